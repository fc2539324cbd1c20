/*
 * Shows a picture with a caption under it, both centred across the row. initView fixes the
 * picture's size and the words; layoutSubviews then works out the positions from the row's width.
 */
#include "features/devicedetail/share/cells/JVDeivceShareEmptyCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeivceShareEmptyCell);

void JVDeivceShareEmptyCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    m_image = std::make_shared<UIImageView>(UIImage::imageNamed("jv_list_empty"));
    // layoutSubviews reads the picture's size back from these bounds, so they must be set before
    // the first layout.
    m_image->sizeToFit();
    m_title = std::make_shared<UILabel>();
    m_title->setNumberOfLines(0);
    m_title->setAlpha(0.5);
    m_title->setTextColor(JV_HexColor(0x8A8E91));
    m_title->setFont(UIFont::systemFontOfSize(12));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setText(jv_localized("personal_device_no_share"));
    contentView()->addSubview(m_image);
    contentView()->addSubview(m_title);
}

void JVDeivceShareEmptyCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const CGSize image = m_image->bounds().size;
    m_image->setFrame({ (b.size.width - image.width) / 2, 107, image.width, image.height });
    const double maxWidth = std::max(0.0, b.size.width - 32);
    const CGSize text = m_title->sizeThatFits({ maxWidth, 1000 });
    // Rounded up so that a fraction of a point does not force a wrap: in a 375 wide row, text
    // 200.3 wide gets 201 and starts at 87.
    const double width = std::min(maxWidth, std::ceil(text.width));
    m_title->setFrame({ (b.size.width - width) / 2, 107 + image.height + 20, width, std::ceil(text.height) });
}
