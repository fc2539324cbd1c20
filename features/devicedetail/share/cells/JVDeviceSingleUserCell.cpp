/*
 * Shows one sharing member as a picture with two lines of text beside it. cellWillAppear fills the
 * views from the row and requests a layout, because layoutSubviews measures the texts to centre
 * the two lines as one block.
 */
#include "features/devicedetail/share/cells/JVDeviceSingleUserCell.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartShareModel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSingleUserCell);

void JVDeviceSingleUserCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_avatar = std::make_shared<UIImageView>();
    // Half of the 48-point side set in layoutSubviews, which makes a circle; the two must change
    // together. The clipping below is what cuts the picture to it.
    m_avatar->layer()->setCornerRadius(24);
    m_avatar->setClipsToBounds(true);
    m_avatar->setAccessibilityIdentifier("share_member_avatar");
    m_user = std::make_shared<UILabel>();
    m_user->setFont(UIFont::systemFontOfSize(16));
    m_user->setTextColor(JV_HexColor(0x1A1B21));
    m_phone = std::make_shared<UILabel>();
    m_phone->setFont(UIFont::systemFontOfSize(13));
    m_phone->setTextColor(JV_HexColor(0x91919A));
    contentView()->addSubview(m_avatar);
    contentView()->addSubview(m_user);
    contentView()->addSubview(m_phone);
}

void JVDeviceSingleUserCell::cellWillAppear()
{
    // A cell with no item shows an empty member, so nothing of the previous one stays.
    auto member = item() ? item()->rawModelAs<JarvoSmartShareMemberModel>() : JarvoSmartShareMemberModel {};
    auto placeholder = UIImage::imageNamed("jv_user_icon_default");
    if (member.iconUrl.empty())
        m_avatar->setImage(placeholder);
    else
        jv_setImageWithURL(m_avatar, member.iconUrl, placeholder);
    // A member the cloud names with nothing is known by the account.
    m_user->setText(member.nickName.empty() ? member.userName : member.nickName);
    // Without a nickname both lines show the same account.
    m_phone->setText(member.userName);
    setNeedsLayout();
}

void JVDeviceSingleUserCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_avatar->setFrame({ 16, (b.size.height - 48) / 2, 48, 48 });
    const double left = 16 + 48 + 16;
    const double width = std::max(0.0, b.size.width - left - 16);
    const double name = std::ceil(m_user->sizeThatFits({ width, 100 }).height);
    const double account = std::ceil(m_phone->sizeThatFits({ width, 100 }).height);
    // In a cell 72 high with lines of 20 and 16, top is 18: the name spans 18 to 38 and the
    // account 38 to 54.
    const double top = (b.size.height - name - account) / 2;
    m_user->setFrame({ left, top, width, name });
    m_phone->setFrame({ left, top + name, width, account });
}
