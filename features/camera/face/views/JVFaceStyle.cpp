/*
 * Supplies colours, labels and a two-label row layout to the face screens. The colour getters ask
 * the theme on each call and keep nothing, so a label holds the colour it was made with.
 */
#include "features/camera/face/views/JVFaceStyle.h"

#include <algorithm>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Takes a pointer to a JVTheme getter so that both colours share one fallback path: a missing
// theme and a getter that returns null both end in the fixed grey.
UIColorPtr themed(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback)
{
    auto theme = JVTheme::theme();
    auto colour = theme ? ((*theme).*getter)() : nullptr;
    return colour ? colour : JV_HexColor(fallback);
}

} // namespace

UIColorPtr jvFacePrimaryColor() { return themed(&JVTheme::list_primary_color, 0x303030); }
UIColorPtr jvFaceSubColor() { return themed(&JVTheme::list_sub_color, 0x8A8E91); }

std::shared_ptr<UILabel> jvFaceLabel(double fontSize, std::uint32_t colour, const std::string& text)
{
    return jvFaceLabel(fontSize, JV_HexColor(colour), text);
}

std::shared_ptr<UILabel> jvFaceLabel(double fontSize, UIColorPtr colour, const std::string& text)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(std::move(colour));
    label->setText(text);
    return label;
}

void jvFaceLayOutNameValue(UIView& row, UILabel& name, UILabel& value)
{
    CGRect b = row.bounds();
    CGSize nameSize = name.sizeThatFits({ b.size.width, b.size.height });
    // The name is measured first and the value gets what remains. In a row 320 wide, a name of 100
    // leaves 175, so a value of 250 is cut to 175 and starts at 130. A name of 400 is held to 290
    // and leaves the value no width.
    double nameWidth = std::min(nameSize.width, std::max(0.0, b.size.width - 30));
    name.setFrame({ 15, (b.size.height - nameSize.height) / 2, nameWidth, nameSize.height });
    CGSize valueSize = value.sizeThatFits({ b.size.width, b.size.height });
    double room = std::max(0.0, b.size.width - 15 - (15 + nameWidth + 15));
    double valueWidth = std::min(valueSize.width, room);
    value.setFrame({ b.size.width - 15 - valueWidth, (b.size.height - valueSize.height) / 2, valueWidth, valueSize.height });
}
