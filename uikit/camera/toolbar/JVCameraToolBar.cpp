/*
 * Lays out a row of buttons around a raised middle one and keeps the talk animation view centred
 * on it. The overrides call the base class first and then bring the animation view into line:
 * setItems adds it on top, the enabling calls pass the state on, and layout moves it. It is
 * created on first use by whichever call needs it. The background picture is drawn separately, for
 * the owner to place.
 */
#include "uikit/camera/toolbar/JVCameraToolBar.h"

#include <cmath>
#include <numbers>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraToolBar);

JVCameraToolBar::JVCameraToolBar(const CGRect& frame) : JVCameraBaseToolBar(frame) { setBackgroundColor(UIColor::blackColor()); }

std::shared_ptr<JVCameraTalkAnimatingView> JVCameraToolBar::animatingView()
{
    if (!m_animatingView) {
        m_animatingView = std::make_shared<JVCameraTalkAnimatingView>(CGRect::make(0, 0, 64, 64));
        // It covers the middle button, so touches must fall through to that button; this also
        // shuts off the stop button inside the view.
        m_animatingView->setUserInteractionEnabled(false);
    }
    return m_animatingView;
}

std::shared_ptr<UIImageView> JVCameraToolBar::backgroundView()
{
    if (!m_backgroundView)
        m_backgroundView = std::make_shared<UIImageView>(toolBarBackgroundImage());
    return m_backgroundView;
}

// Five buttons give 2, four give 1 and one gives 0. An empty bar gives −1, which is no valid
// index.
long JVCameraToolBar::middleIndex() const { return long(std::ceil(double(m_buttons.size()) / 2)) - 1; }

void JVCameraToolBar::setItems(std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> items)
{
    JVCameraBaseToolBar::setItems(std::move(items));
    // Adding a view that is already a child moves it to the front, so it ends up above the buttons
    // after a change of items.
    addSubview(animatingView());
}

void JVCameraToolBar::enableButton_atIndex(bool enabled, long index)
{
    JVCameraBaseToolBar::enableButton_atIndex(enabled, index);
    if (index == middleIndex())
        animatingView()->setEnabled(enabled);
}

void JVCameraToolBar::enableAllButton(bool enabled)
{
    JVCameraBaseToolBar::enableAllButton(enabled);
    animatingView()->setEnabled(enabled);
}

UIImagePtr JVCameraToolBar::toolBarBackgroundImage() const
{
    const double W = JV_ScreenWidth(), H = bounds().size.height;
    auto context = CGContext::bitmap({ W, H }, UIScreen::mainScreen()->scale());
    if (!context)
        return nullptr;
    context->setFillColor(JV_HexColor(0x2F333F));
    context->fillRect(CGRect::make(0, 18, W, H - 18));
    context->beginPath();
    // The half circle is centred at y 43, so its top touches y 0 and its flat side lies below the
    // band's upper edge at 18, where the two shapes merge.
    context->addArc({ W / 2, 43 }, 43, std::numbers::pi, 2 * std::numbers::pi, false);
    context->closePath();
    context->fillPath();
    return CGContext::imageByFinishing(std::move(context));
}

void JVCameraToolBar::layoutSubviews()
{
    JVCameraBaseToolBar::layoutSubviews();
    const long n = long(m_buttons.size());
    // Handled apart because the spacing below divides by n − 1.
    if (n < 2) {
        // A lone button is the raised one, centred.
        if (n == 1) {
            m_buttons[0]->setFrame(CGRect::make((bounds().size.width - 86) / 2, 0, 86, 86));
            animatingView()->setCenter(m_buttons[0]->center());
        }
        return;
    }
    const double W = bounds().size.width;
    const long m = middleIndex();
    // The width left beside the 86 wide middle button, shared by the others. With W 386 and four
    // buttons d is 100: the buttons start at 0, 100, 186 and 286, and the last ends at 386.
    const double d = (W - 86) / double(n - 1);
    for (long i = 0; i < n; ++i) {
        auto& b = m_buttons[std::size_t(i)];
        if (i == m) {
            b->setFrame(CGRect::make(d * double(m), 0, 86, 86));
            b->setBackgroundImage(nullptr, UIControlStateHighlighted);
            animatingView()->setCenter(b->center());
        } else if (i < m) {
            b->setFrame(CGRect::make(d * double(i), 17, d, 69));
        } else {
            // One of the i slots before this button is the middle one, which takes 86 instead of
            // d.
            b->setFrame(CGRect::make(d * double(i - 1) + 86, 17, d, 69));
        }
    }
    if (m_animatingView)
        bringSubviewToFront(m_animatingView.get());
}
