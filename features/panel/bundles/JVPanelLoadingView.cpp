/*
 * Builds a modal progress card in a window of its own and switches it between a spinning icon and
 * a percentage ring. The window pointer doubles as the shown flag: show creates it with the view
 * tree, and hide gives it up at once while the fade still runs. Until that fade completes, a
 * static list owns the window and the animation blocks reach the views through weak pointers.
 * Progress given before the first show has no effect.
 */
#include "features/panel/bundles/JVPanelLoadingView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVPanelProgressRing);
JV_REGISTER_CLASS(JVPanelLoadingView);

// The clamp keeps the drawn sweep within one turn: 1.2 is stored as 1 and -0.1 as 0.
void JVPanelProgressRing::setProgress(double fraction)
{
    m_progress = std::clamp(fraction, 0.0, 1.0);
    setNeedsDisplay();
}

void JVPanelProgressRing::drawRect(const CGRect&)
{
    const CGRect b = bounds();
    const CGFloat thickness = b.size.width * 0.05;
    const CGPoint centre = CGPointMake(b.size.width / 2, b.size.height / 2);
    // A stroke straddles its path, so the radius is pulled in by a full thickness. On the card's
    // 88-point ring the thickness is 4.4 and the radius 39.6, which puts the outer edge at 41.8 of
    // 44.
    const CGFloat radius = std::min(b.size.width, b.size.height) / 2 - thickness;
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    auto arc = [&](double from, double to, std::uint32_t colour) {
        auto path = UIBezierPath::bezierPathWithArcCenter(centre, radius, from, to, true);
        path->setLineWidth(thickness);
        path->setLineCapStyle(CGLineCap::Round);
        ctx->setStrokeColor(UIColor::colorWithHex(colour));
        path->stroke();
    };
    // Angle 0 points to three o'clock, so the sweep starts a quarter turn earlier, at twelve. A
    // progress of 0.25 runs clockwise from -π/2 to 0.
    const double top = -M_PI / 2;
    arc(0, 2 * M_PI, 0xE2E2E2);
    // With round caps an arc of no length could still leave a dot, so zero draws the track alone.
    if (m_progress > 0)
        arc(top, top + 2 * M_PI * m_progress, 0xFF5800);
}

void JVPanelLoadingView::show()
{
    if (m_window)
        return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    m_window = std::make_shared<UIWindow>(screen);
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());
    m_touchLayer = std::make_shared<UIView>();
    m_touchLayer->setFrame(screen);
    m_touchLayer->setBackgroundColor(UIColor::colorWithHex(0x000000, 0.5));
    m_window->addSubview(m_touchLayer);
    setFrame(screen);
    // Added after the dimmed layer so that the card lies above it. sharedFromThis needs this view
    // to be owned by a shared_ptr already.
    m_window->addSubview(sharedFromThis<UIView>());

    m_bgView = std::make_shared<UIView>();
    m_bgView->setFrame(CGRectMake((screen.size.width - 180) / 2, (screen.size.height - 180) / 2, 180, 180));
    m_bgView->setBackgroundColor(UIColor::whiteColor());
    m_bgView->layer()->setCornerRadius(4);
    m_bgView->setClipsToBounds(true);
    addSubview(m_bgView);

    m_loadingIcon = std::make_shared<UIImageView>(UIImage::imageNamed("jv_firmware_loading"));
    // (180 - 88) / 2 = 46 centres the icon; the ring and the percentage label take the same frame,
    // and setProgress decides which of them is visible.
    m_loadingIcon->setFrame(CGRectMake(46, 46, 88, 88));
    m_bgView->addSubview(m_loadingIcon);

    m_progressView = std::make_shared<JVPanelProgressRing>();
    m_progressView->setFrame(CGRectMake(46, 46, 88, 88));
    m_progressView->setBackgroundColor(UIColor::clearColor());
    m_bgView->addSubview(m_progressView);

    m_progressLabel = std::make_shared<UILabel>();
    m_progressLabel->setFrame(CGRectMake(46, 46, 88, 88));
    m_progressLabel->setFont(UIFont::systemFontOfSize(30));
    m_progressLabel->setTextColor(UIColor::colorWithHex(0x303030));
    m_progressLabel->setTextAlignment(NSTextAlignment::Center);
    m_bgView->addSubview(m_progressLabel);

    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setFrame(CGRectMake(0, 46 + 88 + 14, 180, 14));
    m_tipsLabel->setText(jv_localized("jv_keep_power_working"));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(12));
    m_tipsLabel->setTextColor(UIColor::colorWithHex(0x303030));
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setHidden(true);
    m_bgView->addSubview(m_tipsLabel);
    m_subTipsLabel = std::make_shared<UILabel>();
    m_subTipsLabel->setFrame(CGRectMake(0, 46 + 88 + 28, 180, 16));
    m_subTipsLabel->setFont(UIFont::systemFontOfSize(12));
    m_subTipsLabel->setTextColor(UIColor::colorWithHex(0x9B9B9B));
    m_subTipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_subTipsLabel->setHidden(true);
    m_bgView->addSubview(m_subTipsLabel);

    m_window->setAlpha(0);
    m_window->makeKeyAndVisible();
    // Set outside the animation block, so this is the scale from which the card grows.
    m_bgView->setTransform(CGAffineTransform::makeScale(0.1, 0.1));
    auto window = m_window;
    auto card = m_bgView;
    UIView::animateWithDuration_animations(0.3, [window, card] {
        window->setAlpha(1);
        card->setTransform(CGAffineTransform::makeScale(1, 1));
    });
}

void JVPanelLoadingView::hide()
{
    if (!m_window)
        return;
    // Moving the member out makes isShown false right away, so a second hide returns early and the
    // fade works on the local pointer.
    auto window = std::move(m_window);
    auto card = m_bgView;
    auto touch = m_touchLayer;
    window->resignKeyWindow();
    // The fading window is kept here, not by its own animation: an
    // animation stored on the window's layer that held the window would be
    // a cycle whenever the fade never ends (the app or a test stops first).
    closingWindows().push_back(window);
    std::weak_ptr<UIWindow> weakWindow = window;
    std::weak_ptr<UIView> weakCard = card;
    std::weak_ptr<UIView> weakTouch = touch;
    std::weak_ptr<UIView> weak = sharedFromThis<UIView>();
    UIView::animateWithDuration_animations_completion(0.3,
        [weakWindow, weakCard] {
            if (auto window = weakWindow.lock())
                window->setAlpha(0);
            if (auto card = weakCard.lock())
                card->setTransform(CGAffineTransform::makeScale(0.1, 0.1));
        },
        [weakWindow, weakTouch, weak](bool) {
            if (auto touch = weakTouch.lock())
                touch->removeFromSuperview();
            if (auto self = weak.lock())
                self->removeFromSuperview();
            auto window = weakWindow.lock();
            if (!window)
                return;
            window->setHidden(true);
            // This ends the list's ownership; the local pointer keeps the window alive until the
            // block returns.
            std::erase(closingWindows(), window);
        });
}

std::vector<std::shared_ptr<UIWindow>>& JVPanelLoadingView::closingWindows()
{
    // Main thread only, like the views; never destroyed, so a fade still
    // running at exit finds it.
    static auto* windows = new std::vector<std::shared_ptr<UIWindow>>();
    return *windows;
}

void JVPanelLoadingView::setProgress(double percent)
{
    if (!m_progressView)
        return;
    // Exactly 0 stands for no progress yet; 0.3 already counts as known and shows the ring with
    // "0%".
    const bool known = percent != 0;
    m_progressView->setHidden(!known);
    m_progressLabel->setHidden(!known);
    m_loadingIcon->setHidden(known);
    if (!known) {
        m_progressLabel->setText("");
        m_progressView->setProgress(0);
        startAnimation();
        return;
    }
    stopAnimating();
    char text[32];
    // The label takes 0 to 100 and the ring 0 to 1: 37.6 gives "38%" and 0.376.
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    m_progressLabel->setText(text);
    m_progressView->setProgress(percent / 100.0);
}

// One turn per second, repeated until stopAnimating. The fixed key makes a repeated call replace
// the running spin instead of stacking another.
void JVPanelLoadingView::startAnimation()
{
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setToValue(2 * M_PI);
    spin->setDuration(1);
    spin->setRepeatCount(FLT_MAX);
    m_loadingIcon->layer()->addAnimation(spin, "rotationAnimation");
}

void JVPanelLoadingView::stopAnimating() { m_loadingIcon->layer()->removeAllAnimations(); }

// The text is not remembered: before the first show there is no label and it is dropped.
void JVPanelLoadingView::setTips(const std::string& text)
{
    if (m_tipsLabel)
        m_tipsLabel->setText(text);
}

void JVPanelLoadingView::setSubTips(const std::string& text)
{
    if (m_subTipsLabel)
        m_subTipsLabel->setText(text);
}
