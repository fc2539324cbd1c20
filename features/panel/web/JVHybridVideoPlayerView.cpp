/*
 * Wraps the base player's show and hide, using m_shown to pair each saved pop-gesture type with
 * one restore.
 */
#include "features/panel/web/JVHybridVideoPlayerView.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"

JV_REGISTER_CLASS(JVHybridVideoPlayerView);

JVHybridVideoPlayerView::JVHybridVideoPlayerView()
    : JVVideoPlayerView(CGRect::make(0, 0, 0, 0))
{
    setShouldautoPlay(true);
}

void JVHybridVideoPlayerView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    // A repeated show must not save again: it would read the 0 set here, and hide would then leave
    // the swipe off.
    if (auto container = m_container.lock(); container && !m_shown) {
        m_popType = jv_topBarPopGestureType(*container);
        setJv_topBarPopGestureType(*container, 0);
    }
    m_shown = true;
    JVVideoPlayerView::showInView(view);
}

void JVHybridVideoPlayerView::hide()
{
    // Without a preceding show, m_popType holds no saved value to put back.
    if (!m_shown)
        return;
    m_shown = false;
    if (auto container = m_container.lock())
        setJv_topBarPopGestureType(*container, m_popType);
    JVVideoPlayerView::hide();
}
