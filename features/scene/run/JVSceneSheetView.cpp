/*
 * Puts a dimmed, touch-catching layer over the main window and later strips the view bare, so one
 * object can be shown again. m_showing pairs the two calls and makes repeats harmless.
 */
#include "features/scene/run/JVSceneSheetView.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneSheetView);

bool JVSceneSheetView::cover()
{
    if (m_showing)
        return true;
    auto window = JV_MainWindow();
    if (!window)
        return false;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    setFrame(CGRect::make(0, 0, width, height));
    auto touchLayer = std::make_shared<UIControl>();
    touchLayer->setFrame(CGRect::make(0, 0, width, height));
    touchLayer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    addSubview(touchLayer);
    window->addSubview(sharedFromThis<JVSceneSheetView>());
    m_showing = true;
    return true;
}

void JVSceneSheetView::uncover()
{
    if (!m_showing)
        return;
    m_showing = false;
    removeFromSuperview();
    // Holds the child list while the views detach; subclass cards go too, so the next cover()
    // starts empty.
    auto views = subviews();
    for (const auto& view : views)
        view->removeFromSuperview();
}
