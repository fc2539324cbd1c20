/*
 * Shows one Row at a time: cellWillAppear reads it from the item and setTitle_selected writes the
 * title, the flag and a new accessory image. Both the ticked and the unticked state are written in
 * full, so a reused cell keeps nothing of its former row.
 */
#include "features/messages/dnd/JVMessageItemSelectCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageItemSelectCell);

void JVMessageItemSelectCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    textLabel()->setFont(UIFont::systemFontOfSize(16));
    textLabel()->setTextColor(JV_HexColor(0x22242C));
}

void JVMessageItemSelectCell::cellWillAppear()
{
    // No item gives an empty title and no tick.
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    setTitle_selected(row.title, row.selected);
}

void JVMessageItemSelectCell::setTitle_selected(const std::string& title, bool selected)
{
    textLabel()->setText(title);
    m_ticked = selected;
    std::shared_ptr<UIImageView> tick;
    if (selected) {
        auto image = UIImage::imageNamed("jv_message_checked");
        // Template mode lets the tint set below colour the image.
        tick = std::make_shared<UIImageView>(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : image);
        tick->setTintColor(JV_HexColor(0xFFC400));
    } else {
        tick = std::make_shared<UIImageView>(UIImage::imageNamed("jv_message_unchecked"));
    }
    tick->sizeToFit();
    setAccessoryView(tick);
}
