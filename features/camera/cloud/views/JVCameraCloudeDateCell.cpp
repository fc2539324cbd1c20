#include "features/camera/cloud/views/JVCameraCloudeDateCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCloudeDateCell);

JVCameraCloudeDateCell::JVCameraCloudeDateCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    setBackgroundColor(UIColor::clearColor());
    setAccessibilityIdentifier("jarvo_ipc_cloud_date");
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(14));
    m_label->setTextColor(JV_HexColor(0x99A0B4));
    m_label->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_label);
}

void JVCameraCloudeDateCell::setDate(const std::string& text)
{
    m_label->setText(text);
    setNeedsLayout();
}

void JVCameraCloudeDateCell::setSelected(bool selected)
{
    UICollectionViewCell::setSelected(selected);
    m_label->setFont(selected ? UIFont::boldSystemFontOfSize(20) : UIFont::systemFontOfSize(14));
    m_label->setTextColor(selected ? UIColor::whiteColor() : JV_HexColor(0x99A0B4));
    setNeedsLayout();
}

void JVCameraCloudeDateCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    CGSize text = m_label->sizeThatFits({ 200, b.size.height });
    m_label->setFrame({ (b.size.width - text.width) / 2, (b.size.height - text.height) / 2, text.width, text.height });
}
