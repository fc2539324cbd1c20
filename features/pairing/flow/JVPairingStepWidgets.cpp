#include "features/pairing/flow/JVPairingStepWidgets.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UILabel> jv_pairingStepLabel(const std::string& text, double size, std::uint32_t colour, bool bold)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(colour));
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> jv_pairingStepButton(const std::string& title, const std::string& identifier, double corner)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setBackgroundColor(JV_HexColor(0x1E6FFF));
    button->layer()->setCornerRadius(corner);
    button->setAccessibilityIdentifier(identifier);
    return button;
}
