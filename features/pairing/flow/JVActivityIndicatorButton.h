#pragma once
// JVActivityIndicatorButton: a step's next or done button that, while its
// step works, is disabled and shows a small white spinner 5 points left of
// its centred title.
//
//   auto next = JVActivityIndicatorButton::make("Next", "add_device_confirm");
//   next->startActivityIndicating();   // ... endActivityIndicating()
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"

class JVActivityIndicatorButton : public UIButton {
    JV_CLASS(JVActivityIndicatorButton, UIButton)
public:
    // Styled as the steps' buttons are (jv_pairingStepButton).
    static std::shared_ptr<JVActivityIndicatorButton> make(const std::string& title, const std::string& identifier,
        double corner = 22);

    // The brand's colours (the theme's primary_button_bg_color and
    // primary_button_font_color; the kit's blue and white without them).
    void applyThemeColours();
    // The same background as pictures, with a #DDDDDD one while disabled,
    // so a disabled button reads as off.
    void applyThemeBackgroundImages();

    void startActivityIndicating();
    void endActivityIndicating();
    bool isIndicating() const { return m_spinner && m_spinner->isAnimating(); }
    std::shared_ptr<UIActivityIndicatorView> spinner() const { return m_spinner; }

private:
    std::shared_ptr<UIActivityIndicatorView> m_spinner;
};
