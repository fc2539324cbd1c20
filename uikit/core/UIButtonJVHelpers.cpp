/*
 * Builds the button in the longest function, and the two shorter ones pass null or a zero frame
 * for what they leave out. A null font or colour skips its setter instead of being handed to the
 * button.
 */
#include "uikit/core/UIButtonJVHelpers.h"

#include "platform/uikit/controls/UILabel.h"

std::shared_ptr<UIButton> jv_buttonWithFont_textColor_backgroundColor_frame(const UIFontPtr& font,
    const UIColorPtr& textColor, const UIColorPtr& backgroundColor, const CGRect& frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    if (font)
        button->titleLabel()->setFont(font);
    if (textColor)
        button->setTitleColor(textColor, UIControlStateNormal);
    if (backgroundColor)
        button->setBackgroundColor(backgroundColor);
    button->setFrame(frame);
    return button;
}

std::shared_ptr<UIButton> jv_buttonWithFont_textColor_backgroundColor(const UIFontPtr& font, const UIColorPtr& textColor,
    const UIColorPtr& backgroundColor)
{
    // The zero frame gives the button no area until the caller or a layout sets one.
    return jv_buttonWithFont_textColor_backgroundColor_frame(font, textColor, backgroundColor, CGRect::zero());
}

std::shared_ptr<UIButton> jv_buttonWithFont_textColor(const UIFontPtr& font, const UIColorPtr& textColor)
{
    return jv_buttonWithFont_textColor_backgroundColor_frame(font, textColor, nullptr, CGRect::zero());
}
