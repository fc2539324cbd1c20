#include "uikit/core/UILabelJVHelpers.h"

namespace {

std::shared_ptr<UILabel> makeLabel(const std::string& text, const UIFontPtr& font, const UIColorPtr& textColor)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setTextColor(textColor);
    label->setFont(font);
    return label;
}

} // namespace

std::shared_ptr<UILabel> jv_labelWithText_font_textColor_frame(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor, const CGRect& frame)
{
    auto label = makeLabel(text, font, textColor);
    if (frame == CGRect::zero())
        label->sizeToFit();
    else
        label->setFrame(frame);
    return label;
}

std::shared_ptr<UILabel> jv_labelWithText_font_textColor(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor)
{
    return jv_labelWithText_font_textColor_frame(text, font, textColor, CGRect::zero());
}

std::shared_ptr<UILabel> jv_labelWithText_font_textColor_widthMax(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor, double widthMax)
{
    auto label = makeLabel(text, font, textColor);
    label->setNumberOfLines(0);
    // The largest single-precision value stands for "no height limit".
    CGSize size = label->sizeThatFits({ widthMax, 3.4028234663852886e38 });
    label->setFrame(CGRect { {}, size });
    return label;
}
