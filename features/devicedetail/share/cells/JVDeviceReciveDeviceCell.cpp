/*
 * Shows one shared device as an icon and a name, filled anew from the row's model whenever the
 * cell is about to appear.
 */
#include "features/devicedetail/share/cells/JVDeviceReciveDeviceCell.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartShareModel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceReciveDeviceCell);

void JVDeviceReciveDeviceCell::initView()
{
    m_icon = std::make_shared<UIImageView>();
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(16));
    m_name->setTextColor(JV_HexColor(0x22242C));
    contentView()->addSubview(m_icon);
    contentView()->addSubview(m_name);
}

void JVDeviceReciveDeviceCell::cellWillAppear()
{
    // A row without an item gets a blank model, which clears the name and the icon.
    auto device = item() ? item()->rawModelAs<JarvoSmartShareDeviceModel>() : JarvoSmartShareDeviceModel {};
    // Cleared first, or a reused cell would keep the previous device's icon when this one has no
    // address.
    m_icon->setImage(nullptr);
    if (!device.iconUrl.empty())
        jv_setImageWithURL(m_icon, device.iconUrl);
    m_name->setText(device.name);
    setNeedsLayout();
}

void JVDeviceReciveDeviceCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_icon->setFrame({ 16, (b.size.height - 48) / 2, 48, 48 });
    // In a 375 wide row the name starts at 80 and is 279 wide, ending 16 short of the edge.
    m_name->setFrame({ 16 + 48 + 16, 0, std::max(0.0, b.size.width - 16 - 48 - 16 - 16), b.size.height });
}
