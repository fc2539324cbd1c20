#include "features/messages/center/JVMCSettingInfoCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMCSettingInfoCell);

void JVMCSettingInfoCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_detail = std::make_shared<UILabel>();
    m_detail->setFont(UIFont::systemFontOfSize(14));
    m_detail->setTextColor(JV_HexColor(0x81828B));
    m_detail->setTextAlignment(NSTextAlignment::Right);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_grey_arrow"));
    for (const auto& v : { std::static_pointer_cast<UIView>(m_title), std::static_pointer_cast<UIView>(m_detail),
             std::static_pointer_cast<UIView>(m_arrow) })
        contentView()->addSubview(v);
}

void JVMCSettingInfoCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_title->setText(data["title"].stringValue());
    m_detail->setText(data["detail"].stringValue());
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
    setNeedsLayout();
}

// Laid out with the row's own size, whenever it is known.
void JVMCSettingInfoCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    if (!m_title)
        return;
    CGRect b = contentView()->bounds();
    double w = b.size.width > 0 ? b.size.width : 375, h = b.size.height > 0 ? b.size.height : 56;
    m_title->setFrame({ 16, 0, w * 0.6, h });
    m_detail->setFrame({ w - 40 - 120, 0, 120, h });
    m_arrow->setFrame({ w - 32, (h - 16) / 2, 16, 16 });
}
