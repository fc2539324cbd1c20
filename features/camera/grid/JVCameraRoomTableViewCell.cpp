/*
 * Builds a table row whose single label is styled once at construction and centred again at each
 * layout pass, from the size its current text needs.
 */
#include "features/camera/grid/JVCameraRoomTableViewCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraRoomTableViewCell);

// Delegates, so that a row made without arguments gets the same label and colours; the class name
// then serves as the reuse identifier.
JVCameraRoomTableViewCell::JVCameraRoomTableViewCell()
    : JVCameraRoomTableViewCell(UITableViewCellStyle::Default, kClassName)
{
}

JVCameraRoomTableViewCell::JVCameraRoomTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
    , m_nameLabel(std::make_shared<UILabel>())
{
    m_nameLabel->setTextColor(UIColor::whiteColor());
    m_nameLabel->setTextAlignment(NSTextAlignment::Center);
    m_nameLabel->setFont(UIFont::systemFontOfSize(17));
    contentView()->addSubview(m_nameLabel);
    setBackgroundColor(JV_HexColor(kBackground));
    contentView()->setBackgroundColor(JV_HexColor(kBackground));
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void JVCameraRoomTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Centred in the content view, as wide as the name needs.
    CGRect content = contentView()->bounds();
    CGSize size = m_nameLabel->sizeThatFits(content.size);
    // Keeps x from going negative: a name that needs 400 points in a row of 320 gets width 320 and
    // x 0.
    size.width = std::min(size.width, content.size.width);
    m_nameLabel->setFrame({ (content.size.width - size.width) / 2, (content.size.height - size.height) / 2, size.width, size.height });
}
