/*
 * A see-through layer of buttons and gesture recognisers that reports what the user does to a
 * delegate and shows the state it is told. The three tool buttons use loading state 1 for on, 2
 * for off and 0 while a request is out: handshake enters 0 and asks the delegate, and setMuted,
 * setMicOn or setHD leaves it with the real result. Gestures are caught by a separate view beneath
 * the buttons, so a touch on a button is not also a tap or a pan. Full screen changes which
 * controls show, the sound icons and the spacing, and lets a tap slide the controls away.
 */
#include "features/camera/classic/JVCameraPreviewMaskView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVCameraPreviewMaskView);

JVCameraPreviewMaskView::JVCameraPreviewMaskView(const CGRect& frame)
{
    setFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(true);
    // Added before the controls so that it lies under them; they receive their own touches, and
    // the rest of the area goes to the recognisers.
    m_gestureView = std::make_shared<UIView>();
    m_gestureView->setUserInteractionEnabled(true);
    addSubview(m_gestureView);

    // Icons only: a screen reader says what each does.
    auto button = [&](const char* image, CGRect rect, const char* identifier, const char* label) {
        auto b = std::make_shared<UIButton>();
        b->setFrame(rect);
        b->setImage(jv_ipc_panel_imageNamed(image), UIControlStateNormal);
        if (identifier)
            b->setAccessibilityIdentifier(identifier);
        b->setAccessibilityLabel(jv_localized(label));
        return b;
    };
    m_backButton = button("jv_camera_landscape_back", { 0, 0, 58, 58 }, "jarvo_ipc_landscape_back", "jv_accessibility_exit_fullscreen");
    m_backButton->setHidden(true);
    m_fullScreenButton = button("jv_camera_fullscreen_icon", { frame.size.width - 44, frame.size.height - 42, 42, 42 }, "jarvo_ipc_full",
        "ipc_basic_fullscreen");
    m_playButton = button("jv_camera_playback_bigPlay", { 0, 0, 70, 70 }, "jarvo_ipc_play", "jv_accessibility_play");
    m_playButton->setHidden(true);

    auto tool = [&](CGSize size, const char* identifier) {
        auto b = std::make_shared<JVLoadingButton>();
        b->setFrame({ 0, 0, size.width, size.height });
        b->setAccessibilityIdentifier(identifier);
        return b;
    };
    m_muteButton = tool({ 42, 42 }, "jarvo_ipc_mute");
    // For the sound button state 1 means muted, so it shows the sound-off icon, and state 2 the
    // sound-on one. setMuted uses the same numbers.
    m_muteButton->setImage_forLoadingState(jv_ipc_panel_imageNamed(muteButtonImage(true, false)), 1);
    m_muteButton->setImage_forLoadingState(jv_ipc_panel_imageNamed(muteButtonImage(false, false)), 2);
    m_muteButton->setLoadingState(2);
    m_micButton = tool({ 42, 42 }, "jarvo_ipc_talk");
    m_micButton->setImage_forLoadingState(jv_ipc_panel_imageNamed("jv_camera_landscape_mic"), 1);
    m_micButton->setImage_forLoadingState(jv_ipc_panel_imageNamed("jv_camera_landscape_unmic"), 2);
    m_micButton->setLoadingState(2);
    // State 1 shows the HD title and state 2 the standard one. The button starts in 1, while the
    // other two start in 2.
    m_hdButton = tool({ 60, 28 }, "jarvo_ipc_hd");
    m_hdButton->setTitle_forLoadingState(jv_localized("pps_hd"), 1);
    m_hdButton->setTitle_forLoadingState(jv_localized("pps_standard"), 2);
    m_hdButton->setTitleColor_forLoadingState(UIColor::whiteColor(), 2);
    m_hdButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_hdButton->layer()->setCornerRadius(14);
    m_hdButton->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    m_hdButton->setLoadingState(1);

    m_toolBar = std::make_shared<UIView>();
    m_toolBar->setFrame({ 0, 0, 0, kToolBarHeight });
    for (const auto& b : { m_muteButton, m_micButton, m_hdButton })
        m_toolBar->addSubview(b);

    // The label is made here but not added to the mask; setShowSignal(true) does that.
    m_infoLabel = std::make_shared<UILabel>();
    m_infoLabel->setFrame({ 0, 6, 0, 24 });
    m_infoLabel->setText("");
    m_infoLabel->setFont(UIFont::systemFontOfSize(10));
    m_infoLabel->setTextColor(UIColor::whiteColor());
    m_infoLabel->setTextAlignment(NSTextAlignment::Center);
    m_infoLabel->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    m_infoLabel->layer()->setCornerRadius(4);
    m_infoLabel->setClipsToBounds(true);

    // The controls hold the mask weakly through their own lifetime: they
    // are its subviews and die with it.
    auto self = this;
    m_backButton->addTarget([self](UIControl&) {
        if (auto d = self->delegate())
            d->maskViewDidback(*self);
    }, UIControlEventTouchUpInside);
    m_playButton->addTarget([self](UIControl&) {
        if (auto d = self->delegate())
            d->maskViewDidPlay(*self);
    }, UIControlEventTouchUpInside);
    m_fullScreenButton->addTarget([self](UIControl&) {
        if (auto d = self->delegate())
            d->maskViewDidFullScreen(*self);
    }, UIControlEventTouchUpInside);
    m_muteButton->addTarget([self](UIControl&) { self->muteAction(); }, UIControlEventTouchUpInside);
    m_micButton->addTarget([self](UIControl&) { self->micAction(); }, UIControlEventTouchUpInside);
    m_hdButton->addTarget([self](UIControl&) { self->hdAction(); }, UIControlEventTouchUpInside);

    addSubview(m_backButton);
    addSubview(m_fullScreenButton);
    addSubview(m_playButton);
    addSubview(m_toolBar);
    addGestures();
}

const char* JVCameraPreviewMaskView::muteButtonImage(bool muted, bool fullScreen)
{
    if (fullScreen)
        return muted ? "jv_camera_landscape_soundOff" : "jv_camera_landscape_soundOn";
    return muted ? "jv_camera_soundOff_icon" : "jv_camera_soundOn_icon";
}

// Each recogniser calls one handler below, which passes the event on to the delegate.
void JVCameraPreviewMaskView::addGestures()
{
    // Weak: the recognisers live on the gesture view, which lives in the mask.
    auto self = this;
    // One recogniser per direction bit, so each handler knows its own direction without having to
    // ask the recogniser.
    for (unsigned direction : { 1u, 2u, 4u, 8u }) {
        auto swipe = std::make_shared<UISwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget([self, direction](UIGestureRecognizer&) { self->swipeAction(direction); });
        m_gestureView->addGestureRecognizer(swipe);
    }
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    // So short a press begins almost with the touch itself. It serves to learn when the finger
    // lifts, which is how pressAction ends a swipe.
    press->setMinimumPressDuration(0.01);
    press->addTarget([self](UIGestureRecognizer& g) { self->pressAction(g.state()); });
    m_gestureView->addGestureRecognizer(press);
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([self](UIGestureRecognizer& g) {
        self->pinchAction(g.state(), static_cast<UIPinchGestureRecognizer&>(g).scale());
    });
    m_gestureView->addGestureRecognizer(pinch);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([self](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        CGPoint t = p.translationInView(self);
        self->panAction(t);
        // Resetting the translation makes each report a step since the last one, not the distance
        // from the start: a drag reaching 5 and then 12 points reports 5 and 7. The value must be
        // read before this reset.
        p.setTranslation({ 0, 0 }, self);
    });
    m_gestureView->addGestureRecognizer(pan);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([self](UIGestureRecognizer&) { self->tapAction(); });
    m_gestureView->addGestureRecognizer(tap);
}

// Puts a tool button in its waiting state while the delegate is asked. An answer of true leaves it
// there until a setter such as setMuted gives the result; false, no answer or no delegate puts the
// former state back.
void JVCameraPreviewMaskView::handshake(JVLoadingButton& button, Ask ask)
{
    unsigned was = button.loadingState();
    // State 0 means a request is still out, so a second tap is dropped.
    if (was == 0)
        return;
    // Set before asking, so that a delegate which calls the setter at once and answers true has
    // its state kept and not overwritten by the 0.
    button.setLoadingState(0);
    auto d = delegate();
    std::optional<bool> keep = d ? ((*d).*ask)(*this) : std::nullopt;
    if (keep && *keep)
        return;
    button.setLoadingState(was);
}

void JVCameraPreviewMaskView::setMuted(bool muted)
{
    m_muted = muted;
    m_muteButton->setLoadingState(muted ? 1 : 2);
}

void JVCameraPreviewMaskView::setMicOn(bool on)
{
    m_micOn = on;
    m_micButton->setLoadingState(on ? 1 : 2);
}

void JVCameraPreviewMaskView::setHD(bool hd)
{
    m_hd = hd;
    m_hdButton->setLoadingState(hd ? 1 : 2);
}

void JVCameraPreviewMaskView::setPaused(bool paused)
{
    m_paused = paused;
    m_playButton->setHidden(!paused);
}

// Only the controls that suit the mode stay: the back button in full screen, the full-screen
// button and signal label otherwise. Both sound icons are replaced, so a later change of state
// also shows the right set.
void JVCameraPreviewMaskView::setFullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
    m_fullScreenButton->setHidden(fullScreen);
    m_backButton->setHidden(!fullScreen);
    m_infoLabel->setHidden(fullScreen);
    m_muteButton->setImage_forLoadingState(jv_ipc_panel_imageNamed(muteButtonImage(true, fullScreen)), 1);
    m_muteButton->setImage_forLoadingState(jv_ipc_panel_imageNamed(muteButtonImage(false, fullScreen)), 2);
    // The tool bar's margin and gaps depend on the mode, so it has to be laid out again.
    setNeedsLayout();
}

void JVCameraPreviewMaskView::setShowSignal(bool show)
{
    m_showSignal = show;
    if (show) {
        // Removing and adding again brings the label to the front of the mask's subviews.
        m_infoLabel->removeFromSuperview();
        addSubview(m_infoLabel);
    }
    m_infoLabel->setHidden(!show);
}

// Zero and below is read as a level in dBm, 1 to 98 as a percentage: -60 gives "-60dBm" and 55
// gives "55%". From 99 up there is no text.
std::optional<std::string> JVCameraPreviewMaskView::signalString(std::int64_t signal)
{
    if (signal <= 0)
        return std::to_string(signal) + "dBm";
    if (signal < 99)
        return std::to_string(signal) + "%";
    return std::nullopt;
}

void JVCameraPreviewMaskView::setSignal(std::int64_t signal)
{
    m_signal = signal;
    // While the label is off the value is only stored.
    if (m_showSignal)
        refreshSignal();
}

void JVCameraPreviewMaskView::refreshSignal()
{
    auto value = signalString(m_signal);
    // A value without text leaves the label as it was, with the last good reading.
    if (!value)
        return;
    m_infoLabel->setText(jv_localized("ipc_panel_netstatus_signal") + " : " + *value);
    // The 18 points are room around the text, and the right edge stays 8 points from the mask's.
    // Text 82 wide gives a label 100 wide, at x = 212 in a mask of 320.
    double width = m_infoLabel->sizeThatFits({ 200, 20 }).width + 18;
    m_infoLabel->setFrame({ bounds().size.width - 8 - width, 6, width, 24 });
}

// Hiding takes the button out of the bar instead of only making it invisible, because
// layoutSubviews gives room to every subview of the bar.
void JVCameraPreviewMaskView::hideToolButton(const std::shared_ptr<JVLoadingButton>& button, bool hide)
{
    if (hide) {
        button->removeFromSuperview();
        return;
    }
    if (button->superview().get() != m_toolBar.get())
        m_toolBar->addSubview(button);
    setNeedsLayout();
}

// The back and play buttons are left out, so full screen can still be left while the others are
// disabled.
void JVCameraPreviewMaskView::setAllButtonEnable(bool enabled)
{
    for (const auto& b : { std::static_pointer_cast<UIControl>(m_muteButton), std::static_pointer_cast<UIControl>(m_micButton),
             std::static_pointer_cast<UIControl>(m_hdButton), std::static_pointer_cast<UIControl>(m_fullScreenButton) })
        b->setEnabled(enabled);
}

void JVCameraPreviewMaskView::swipeAction(unsigned direction)
{
    // Remembered so that the lift of this finger, seen by pressAction, is reported as the swipe's
    // stop.
    m_swipeOn = true;
    if (auto d = delegate())
        d->maskView_swipeStart(*this, direction);
}

void JVCameraPreviewMaskView::pressAction(UIGestureRecognizerState state)
{
    bool ended = state == UIGestureRecognizerState::Ended || state == UIGestureRecognizerState::Cancelled
        || state == UIGestureRecognizerState::Failed;
    // Every touch ends a press, but only one that followed a swipe sends a stop, and the flag is
    // cleared so that it is sent once.
    if (!ended || !m_swipeOn)
        return;
    m_swipeOn = false;
    if (auto d = delegate())
        d->maskViewSwipeStop(*this);
}

// The recogniser's scale counts from the start of the pinch, so the previous value is kept and
// pinchStep gets both. At the end it returns to 1, where the next pinch starts.
void JVCameraPreviewMaskView::pinchAction(UIGestureRecognizerState state, double scale)
{
    if (state == UIGestureRecognizerState::Ended) {
        m_lastScale = 1;
        return;
    }
    if (state != UIGestureRecognizerState::Changed)
        return;
    if (auto d = delegate())
        d->maskView_pinchWithScale(*this, pinchStep(scale, m_lastScale));
    m_lastScale = scale;
}

void JVCameraPreviewMaskView::panAction(CGPoint translation)
{
    if (auto d = delegate())
        d->maskView_panWithPoint(*this, translation);
}

// The delegate hears of every tap; only in full screen do the back button and tool bar also slide
// out or back in.
void JVCameraPreviewMaskView::tapAction()
{
    if (auto d = delegate())
        d->maskViewDidTap(*this);
    if (!m_fullScreen)
        return;
    double h = bounds().size.height;
    // There is no flag for this: a back button above the top edge means the controls are out.
    // Sliding out moves it to y = -58, its own height, and the bar to just below the bottom edge.
    bool hidden = m_backButton->frame().origin.y < 0;
    UIView::animateWithDuration_animations(0.3, [this, hidden, h] {
        CGRect back = m_backButton->frame(), bar = m_toolBar->frame();
        if (hidden) {
            back.origin.y = 0;
            bar.origin.y = h - bar.size.height;
        } else {
            back.origin.y = -back.size.height;
            bar.origin.y = h;
        }
        m_backButton->setFrame(back);
        m_toolBar->setFrame(bar);
    });
}

void JVCameraPreviewMaskView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize s = bounds().size;
    m_gestureView->setFrame({ 0, 0, s.width, s.height });
    // Back at the top, with the tool bar at the bottom below: a layout pass brings controls that a
    // tap slid out into view again.
    m_backButton->setFrame({ 0, 0, 58, 58 });
    if (m_showSignal) {
        CGRect info = m_infoLabel->frame();
        // The label keeps its width and is moved with the right edge when the mask changes size.
        info.origin.x = s.width - 8 - info.size.width;
        m_infoLabel->setFrame(info);
    }
    m_playButton->setFrame({ (s.width - 70) / 2, (s.height - 70) / 2, 70, 70 });
    // Buttons are set side by side in subview order and centred in height. With widths 42, 42 and
    // 60 they start at x = 0, 45 and 90, or 0, 48 and 96 in full screen.
    double x = 0, gap = m_fullScreen ? 6 : 3;
    for (const auto& sub : m_toolBar->subviews()) {
        CGSize size = sub->frame().size;
        sub->setFrame({ x, (kToolBarHeight - size.height) / 2, size.width, size.height });
        x += size.width + gap;
    }
    // After the loop x is the bar's width, the last gap included: 153 for those three buttons, 162
    // in full screen.
    m_toolBar->setFrame({ m_fullScreen ? 12.0 : 2.0, s.height - kToolBarHeight, x, kToolBarHeight });
    m_fullScreenButton->setFrame({ s.width - 44, s.height - 42, 42, 42 });
}
