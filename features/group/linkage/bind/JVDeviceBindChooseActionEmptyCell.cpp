/*
 * A single table row fills the space under the navigation bar with a picture and a line of text.
 * The constructor sets the fixed content, and layoutSubviews centres both from their measured
 * sizes. The table has to give the row emptyViewHeight() for the picture to land near the middle
 * of the screen.
 */
#include "features/group/linkage/bind/JVDeviceBindChooseActionEmptyCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceBindChooseActionEmptyCell);

JVDeviceBindChooseActionEmptyCell::JVDeviceBindChooseActionEmptyCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::colorWithHex(0xF7F7F7));
    contentView()->setBackgroundColor(UIColor::colorWithHex(0xF7F7F7));
    m_image = std::make_shared<UIImageView>(UIImage::imageNamed("jv_list_empty"));
    m_label = std::make_shared<UILabel>();
    m_label->setText(jv_localized("devicelist_nodevice"));
    m_label->setFont(UIFont::systemFontOfSize(12));
    m_label->setTextColor(UIColor::colorWithHex(0x8A8E91));
    m_label->setAlpha(0.5);
    m_label->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_image);
    contentView()->addSubview(m_label);
}

double JVDeviceBindChooseActionEmptyCell::emptyViewHeight()
{
    return JV_ScreenHeight() - JV_NaviBarHeight();
}

void JVDeviceBindChooseActionEmptyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // A picture that could not be loaded counts as size zero, and the text then stands just below
    // the centre line.
    const CGSize picture = m_image->image() ? m_image->image()->size() : CGSize {};
    // The picture's centre lies 30 points above the row's middle, and the text starts 8 below the
    // picture. In a row 600 high with a picture 80 high, the picture spans 230 to 310 and the text
    // starts at 318.
    const double centreY = b.size.height / 2 - 30;
    m_image->setFrame(CGRect::make((b.size.width - picture.width) / 2, centreY - picture.height / 2, picture.width, picture.height));
    const CGSize text = m_label->sizeThatFits(CGSize { b.size.width, b.size.height });
    m_label->setFrame(CGRect::make((b.size.width - text.width) / 2, centreY + picture.height / 2 + 8, text.width, text.height));
}
