#include "features/camera/cloud/views/JVCameraCloudeDateCell.h"

#include <algorithm>
#include <cmath>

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
    m_shown = selected;
    m_label->setTextColor(selected ? UIColor::whiteColor() : JV_HexColor(0x99A0B4));
    setNeedsLayout();
}

void JVCameraCloudeDateCell::applyFont()
{
    double size = m_shown ? 20 : 14;
    auto fontOf = [this](double points) { return m_shown ? UIFont::boldSystemFontOfSize(points) : UIFont::systemFontOfSize(points); };
    m_label->setFont(fontOf(size));
    double room = contentView()->bounds().size.width;
    double wide = m_label->sizeThatFits({ 1000, contentView()->bounds().size.height }).width;
    if (room > 0 && wide > room) {
        m_label->setFont(fontOf(std::floor(size * room / wide * 10) / 10));
        // A font's width does not shrink quite in step with its size.
        while (m_label->sizeThatFits({ 1000, 100 }).width > room && m_label->font()->pointSize() > 6)
            m_label->setFont(fontOf(m_label->font()->pointSize() - 0.5));
    }
}

void JVCameraCloudeDateCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    applyFont();
    CGRect b = contentView()->bounds();
    CGSize text = m_label->sizeThatFits({ 200, b.size.height });
    text.width = std::min(text.width, b.size.width);
    m_label->setFrame({ (b.size.width - text.width) / 2, (b.size.height - text.height) / 2, text.width, text.height });
}
