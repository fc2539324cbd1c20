#pragma once
// Buttons that show a white spinner while their operation runs.
//
// JVCameraLoadingButton (playback controls): its pictures step aside while
// it spins and come back when it stops; a state that only borrowed the
// normal picture saves nothing.
// JVCameraFuncLoadingButton (live-view functions): spinning clears the
// normal picture and disables the button until the loading stops; the owner
// sets the picture again.
// A disabled one shows its picture dimmed.

#include <map>
#include <memory>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/controls/JVButton.h"

class JVCameraLoadingButton : public UIButton {
    JV_CLASS(JVCameraLoadingButton, UIButton)
public:
    using UIButton::UIButton;
    void startLoading();
    void stopLoading();
    std::shared_ptr<UIActivityIndicatorView> indicatorView();

private:
    std::map<unsigned, UIImagePtr> m_savedImages;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
};

class JVCameraFuncLoadingButton : public JVButton {
    JV_CLASS(JVCameraFuncLoadingButton, JVButton)
public:
    static constexpr double kDisabledAlpha = 0.35;
    explicit JVCameraFuncLoadingButton(const CGRect& frame = {});
    void startLoading();
    void stopLoading() { stopLoadingWithEnabled(true); }
    void stopLoadingWithEnabled(bool enabled);
    bool isLoading() const { return m_indicator->isAnimating(); }
    // A spinning button waits for its operation's answer: a page that
    // enables its tools meanwhile (a picture that plays again) leaves it
    // off until stopLoading says otherwise.
    void setEnabled(bool enabled) override;
    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    std::shared_ptr<UIActivityIndicatorView> indecator() const { return m_indicator; }
    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    void dimWhenDisabled();

    UIActivityIndicatorViewStyle m_style { UIActivityIndicatorViewStyle::White };
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    // The picture the spinner stood in for: back when loading ends, unless
    // the page gave the button a new one meanwhile.
    UIImagePtr m_imageBeforeLoading;
};

// A button with its picture above its title, the pair centred: the
// picture's bottom 8 above the middle, the title 16 below the picture.
class JVTopImageButton : public UIButton {
    JV_CLASS(JVTopImageButton, UIButton)
public:
    using UIButton::UIButton;
    void layoutSubviews() override;
};
