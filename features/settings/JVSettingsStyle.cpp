#include "features/settings/JVSettingsStyle.h"

#include <algorithm>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

UIColorPtr JVSettingsStyle::themeColor(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback)
{
    return JVTheme::themedColor(getter, fallback);
}

CGSize JVSettingsStyle::textSize(const std::string& text, double fontSize, double width)
{
    UILabel label;
    label.setNumberOfLines(0);
    label.setFont(UIFont::systemFontOfSize(fontSize));
    label.setText(text);
    CGSize size = label.sizeThatFits({ std::max(0.0, width), 1000 });
    size.width = std::min(size.width, std::max(0.0, width));
    size.height = std::min(size.height, 1000.0);
    return size;
}

std::shared_ptr<UIView> JVSettingsStyle::selectedBackground()
{
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    return view;
}
