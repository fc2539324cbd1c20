/*
 * Turns a table cell into a centred text button whose colours come from the row's item. setItem()
 * fills it, and each layout pass centres the label again and strips the hairlines.
 */
#include "features/camera/classicsettings/JVCameraSettingButtonCell.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraSettingButtonCell);

JVCameraSettingButtonCell::JVCameraSettingButtonCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    textLabel()->setFont(UIFont::systemFontOfSize(16));
    textLabel()->setTextAlignment(NSTextAlignment::Center);
}

void JVCameraSettingButtonCell::setItem(const Value& item)
{
    textLabel()->setText(item["title"].stringValue());
    const Value& colour = item["titleColor"];
    // A number is read as 0xRRGGBB; a titleColor of another type gives the theme's sub colour.
    textLabel()->setTextColor(colour.isNumber() ? JV_HexColor(std::uint32_t(colour.intValue()))
                                                : JVTheme::themedColor(&JVTheme::list_sub_color, 0xA2A3AA));
    setBackgroundColor(item["backgroundColor"].stringValue() == "white" ? UIColor::whiteColor() : UIColor::clearColor());
}

void JVCameraSettingButtonCell::layoutSubviews()
{
    // The base goes first because it places the label itself and would undo the centring.
    UITableViewCell::layoutSubviews();
    auto label = textLabel();
    label->sizeToFit();
    label->setCenter(CGPoint { bounds().size.width / 2, bounds().size.height / 2 });
    // Separator lines are hairline subviews: a button row shows none. A copy
    // of the list: each removal changes the cell's own.
    auto subs = subviews();
    // The content view is spared by name, since it may itself have no height yet.
    for (const auto& sub : subs)
        if (sub->frame().size.height <= 1 && sub != contentView())
            sub->removeFromSuperview();
}
