#pragma once
// JVActivatorTextField: the Wi-Fi steps' text field. Its text, placeholder
// and editing area keep 41 points free on both sides, for the icon on its
// left and the button on its right.
//
//   auto field = std::make_shared<JVActivatorTextField>();
//   field->setLeftIcon("Activator.bundle/jv_wifi_normal");
//
// Thread rule: main thread only.

#include <cstdint>
#include <string>

#include "platform/uikit/controls/UITextField.h"

class JVActivatorTextField : public UITextField {
    JV_CLASS(JVActivatorTextField, UITextField)
public:
    static constexpr double kInset = 41;
    CGRect textRectForBounds(const CGRect& bounds) const override;
    // The icon on the left, always shown; the same name changes nothing.
    void setLeftIcon(const std::string& imageName);
    const std::string& leftIcon() const { return m_leftIcon; }
    // The Wi-Fi steps' hint: light grey (0xA2A3AA), system font 17.
    void setLabelAttributedPlaceholder(const std::string& text);
    static constexpr std::uint32_t kPlaceholderColor = 0xA2A3AA;

private:
    std::string m_leftIcon;
};
