#pragma once
// The QR mode's step views, for cameras that read their Wi-Fi from the
// phone's screen: the introduction (11) and the QR code itself (10), which
// holds the Wi-Fi name, password and pairing token (docs/protocols.md
// 30.10) at error-correction level M. While the code shows the screen
// stays awake; leaving the window gives the idle timer back as it was.
// Each reports to its flow through a block.
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVAActivatorQrcodeIntroduceView : public UIView {
    JV_CLASS(JVAActivatorQrcodeIntroduceView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorQrcodeIntroduceView> make();
    // The category's own texts and picture; an empty one keeps the built-in
    // text, an address that is not a web one keeps the placeholder picture.
    void updateTitle(const std::string& title, const std::string& content, const std::string& iconUrl,
        const std::string& btnText);
    const std::string& title() const { return m_title->text(); }
    const std::string& content() const { return m_content->text(); }
    std::string buttonTitle() const { return m_next->titleForState(UIControlStateNormal).value_or(""); }
    UIImagePtr picture() const { return m_picture->image(); }
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    void layoutSubviews() override;

private:
    static constexpr const char* kIntroPlaceholder = "Activator.bundle/jv_qrcode_preview";
    void build();
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_content;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_next;
    std::function<void()> m_onNext;
};

class JVAActivatorQRCodePrepareView : public UIView {
    JV_CLASS(JVAActivatorQRCodePrepareView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorQRCodePrepareView> make();
    ~JVAActivatorQRCodePrepareView() override;
    // The code's text is kept only in the picture drawn from it.
    void setToken(const std::string& token, const std::string& ssid, const std::string& password);
    UIImagePtr codeImage() const { return m_code->image(); }
    // The category's tip and button texts; empty ones keep the built-in texts.
    void updateTips(const std::string& tip, const std::string& btnText);
    // The help line, which shows the tip.
    const std::string& tips() const { return m_tint->text(); }
    // The code's side: the step's width less 44 points (250 on the smallest phone).
    double codeSide() const;
    std::string buttonTitle() const { return m_next->titleForState(UIControlStateNormal).value_or(""); }
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    void didMoveToWindow() override;
    void layoutSubviews() override;
    // The code readable again after a page over the step: the screen at
    // the code's brightness and the app's comings and goings followed.
    void setScreenMaxBrightness() { keepAwake(true); }
    void registNotification();
    // The help line: the camera help page over the step.
    void helpAction();

    static constexpr double kCodeBrightness = 0.7;
    double originBrightness() const { return m_originBrightness; }

private:
    void build();
    void keepAwake(bool awake);
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIButton> m_next;
    std::shared_ptr<UILabel> m_tint;
    std::shared_ptr<UIImageView> m_code;
    std::function<void()> m_onNext;
    // The idle timer's state before the code showed; none while it does not.
    std::optional<bool> m_idleBefore;
    double m_originBrightness { 0.5 };
    bool m_bright { false };
};
