/*
 * Shows one partner's picture above its centred name. Loading an item first clears what an earlier
 * one left in the picture, then starts the new download and asks for a layout, since the name's
 * height depends on its text.
 */
#include "features/devicedetail/ui/JVDeviceDetailGridItemCell.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVDeviceDetailGridItemCell);

JVDeviceDetailGridItemCell::JVDeviceDetailGridItemCell()
    : m_icon(std::make_shared<UIImageView>())
    , m_name(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::whiteColor());
    m_name->setFont(UIFont::systemFontOfSize(12));
    m_name->setTextAlignment(NSTextAlignment::Center);
    m_name->setNumberOfLines(2);
    contentView()->addSubview(m_icon);
    contentView()->addSubview(m_name);
}

void JVDeviceDetailGridItemCell::loadData(const Value& item)
{
    // A reused cell (the grid reloads when the partners arrive) would
    // otherwise get the earlier item's picture when its load ends.
    jv_cancelCurrentImageLoad(m_icon);
    m_icon->setImage(nullptr);
    if (item.isNull())
        return;
    m_name->setText(item["name"].stringValue());
    // Without a key no download starts and the picture stays blank.
    if (std::string key = item["imageKey"].stringValue(); !key.empty())
        jv_setImageWithURL(m_icon, key);
    setNeedsLayout();
}

void JVDeviceDetailGridItemCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // The picture ends at 68 and the name starts at 73. In a cell 93.75 wide, the picture's left
    // edge is at 16.875 and the name is 83.75 wide, 5 points from each side.
    m_icon->setFrame({ (b.size.width - 60) / 2, 8, 60, 60 });
    const double width = std::max(0.0, b.size.width - 10);
    const CGSize text = m_name->sizeThatFits({ width, 100 });
    m_name->setFrame({ (b.size.width - width) / 2, 8 + 60 + 5, width, std::ceil(text.height) });
}
