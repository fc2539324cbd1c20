/*
 * Lays four buttons over the playback picture, passes their taps to callbacks supplied by the
 * page, and shows or hides them as told. The constructor wires the buttons once, to handlers that
 * look up the stored callback at the moment of the tap, so callbacks can be set or replaced later.
 * setFullScreen sets the mask's own frame and swaps the full-screen and exit buttons, while
 * layoutSubviews places the buttons inside the bounds.
 */
#include "features/camera/classic/JVCameraPlaybackMaskView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVCameraPlaybackMaskView);

JVCameraPlaybackMaskView::JVCameraPlaybackMaskView(const CGRect& frame)
{
    setFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    // Icons only: a screen reader says what each does.
    auto button = [&](const char* image, double size, const char* identifier, const char* label) {
        auto b = std::make_shared<UIButton>();
        // Only a starting frame: layoutSubviews repeats the sizes 42, 70 and 58, so a size changed
        // here must change there too.
        b->setFrame({ 0, 0, size, size });
        b->setImage(jv_ipc_panel_imageNamed(image), UIControlStateNormal);
        b->setAccessibilityIdentifier(identifier);
        b->setAccessibilityLabel(jv_localized(label));
        addSubview(b);
        return b;
    };
    m_full = button("jv_camera_fullscreen_icon", 42, "jarvo_ipc_full", "ipc_basic_fullscreen");
    m_play = button("jv_camera_playback_bigPlay", 70, "jarvo_ipc_playback_play", "jv_accessibility_play");
    m_exit = button("jv_camera_landscape_back", 58, "jarvo_ipc_landscape_back", "jv_accessibility_exit_fullscreen");
    m_mute = std::make_shared<JVCameraLoadingButton>();
    m_mute->setFrame({ 0, 0, 42, 42 });
    m_mute->setAccessibilityIdentifier("jarvo_ipc_mute");
    addSubview(m_mute);
    // The first state goes through the ordinary setters, so icon, flag and visibility agree from
    // the start. They need the buttons, hence the place after their creation.
    mute(true);
    pause(false);
    // Taps reach the actions only while the mask is alive and they are set.
    auto send = [](std::function<void()>& action) {
        if (action)
            action();
    };
    // send takes the member by reference, so it sees the callback stored when the tap comes, not
    // the empty one of construction.
    m_mute->addTarget([this, send](UIControl&) mutable { send(m_muteAction); }, UIControlEventTouchUpInside);
    m_play->addTarget([this, send](UIControl&) mutable { send(m_playAction); }, UIControlEventTouchUpInside);
    m_full->addTarget([this](UIControl&) {
        if (m_fullScreenAction)
            m_fullScreenAction(true);
    }, UIControlEventTouchUpInside);
    m_exit->addTarget([this](UIControl&) {
        if (m_fullScreenAction)
            m_fullScreenAction(false);
    }, UIControlEventTouchUpInside);
    setFullScreen(false, frame);
}

void JVCameraPlaybackMaskView::pause(bool paused) { m_play->setHidden(!paused); }

void JVCameraPlaybackMaskView::setFullScreen(bool fullScreen, const CGRect& frame)
{
    m_fullScreen = fullScreen;
    setFrame(frame);
    m_full->setHidden(fullScreen);
    m_exit->setHidden(!fullScreen);
    setNeedsLayout();
}

void JVCameraPlaybackMaskView::mute(bool muted)
{
    m_muted = muted;
    m_mute->setImage(jv_ipc_panel_imageNamed(muted ? "jv_camera_soundOff_icon" : "jv_camera_soundOn_icon"), UIControlStateNormal);
}

void JVCameraPlaybackMaskView::startSoundLoading()
{
    m_soundLoading = true;
    m_mute->startLoading();
}

void JVCameraPlaybackMaskView::stopSoundLoading(bool muted)
{
    m_soundLoading = false;
    m_mute->stopLoading();
    // The icon follows the caller's final state, which after a failed change is the old one.
    mute(muted);
}

void JVCameraPlaybackMaskView::hideView(const std::shared_ptr<UIView>& view, bool hidden, bool animated)
{
    if (!animated) {
        // A fade-out leaves alpha at 0; without this a view shown again unanimated would stay
        // invisible.
        view->setAlpha(1);
        view->setHidden(hidden);
        return;
    }
    if (!hidden) {
        // Unhidden before the fade, because a hidden view draws nothing whatever its alpha.
        view->setHidden(false);
        UIView::animateWithDuration_animations(kFadeSeconds, [view] { view->setAlpha(1); });
        return;
    }
    std::weak_ptr<UIView> weak = view;
    UIView::animateWithDuration_animations_completion(kFadeSeconds, [view] { view->setAlpha(0); }, [weak](bool) {
        if (auto v = weak.lock())
            v->setHidden(true);
    });
}

std::shared_ptr<UITapGestureRecognizer> JVCameraPlaybackMaskView::tapRecognizer(int taps, std::function<void()> action)
{
    auto tap = std::make_shared<UITapGestureRecognizer>([action](UIGestureRecognizer&) {
        if (action)
            action();
    });
    tap->setNumberOfTapsRequired(taps);
    addGestureRecognizer(tap);
    return tap;
}

void JVCameraPlaybackMaskView::addSingleTapTarget(std::function<void()> action)
{
    if (m_singleTap)
        removeGestureRecognizer(m_singleTap.get());
    m_singleTap = tapRecognizer(1, std::move(action));
    // The wait belongs to the recognizer, so a replaced single tap needs it set anew.
    // addDoubleTapTarget does the same from its side, which lets the two be added in either order.
    if (m_doubleTap)
        m_singleTap->requireGestureRecognizerToFail(m_doubleTap);
}

void JVCameraPlaybackMaskView::addDoubleTapTarget(std::function<void()> action)
{
    if (m_doubleTap)
        removeGestureRecognizer(m_doubleTap.get());
    m_doubleTap = tapRecognizer(2, std::move(action));
    if (m_singleTap)
        m_singleTap->requireGestureRecognizerToFail(m_doubleTap);
}

void JVCameraPlaybackMaskView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize s = bounds().size;
    // In bounds of 320 by 180 the full-screen button lands at (276, 138), the play button at (125,
    // 55) and the sound button at (2, 138).
    m_full->setFrame({ s.width - 2 - 42, s.height - 42, 42, 42 });
    m_play->setFrame({ (s.width - 70) / 2, (s.height - 70) / 2, 70, 70 });
    m_mute->setFrame({ 2, s.height - 42, 42, 42 });
    m_exit->setFrame({ 0, 0, 58, 58 });
}
