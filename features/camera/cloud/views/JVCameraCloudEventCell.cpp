#include "features/camera/cloud/views/JVCameraCloudEventCell.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCloudEventCell);

JVCameraCloudEventCell::JVCameraCloudEventCell(const CGRect& frame)
    : UIView(frame)
{
    setAccessibilityIdentifier("jarvo_ipc_cloud_list_shortcut");
    m_image = std::make_shared<UIImageView>();
    m_image->setFrame({ 0, 0, 160, 90 });
    m_image->setBackgroundColor(JV_HexColor(0x2F3139));
    m_image->layer()->setCornerRadius(2);
    m_image->setClipsToBounds(true);
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_time = std::make_shared<UILabel>();
    m_time->setTextColor(UIColor::whiteColor());
    m_time->setFont(UIFont::systemFontOfSize(10));
    m_more = std::make_shared<UILabel>();
    m_more->setText(jv_localized("ipc_live_page_cstorage_more"));
    m_more->setTextColor(UIColor::colorWithWhite(1, 0.6));
    m_more->setFont(UIFont::systemFontOfSize(14));
    m_more->setTextAlignment(NSTextAlignment::Center);
    m_more->setNumberOfLines(0);
    m_more->setHidden(true);
    addSubview(m_image);
    addSubview(m_time);
    addSubview(m_more);
}

NSAttributedString JVCameraCloudEventCell::dateStringWithDate(const NSDate& date)
{
    NSTextAttributes style { .font = UIFont::boldSystemFontOfSize(26), .foregroundColor = UIColor::colorWithWhite(1, 0.6) };
    if (jv_is24HourClock())
        return NSAttributedString(jv_stringWithFormat(date, "HH:mm"), style);
    NSAttributedString text(jv_stringWithFormat(date, "hh:mm a"), style);
    if (text.length() >= 2)
        text.addAttributes({ .font = UIFont::boldSystemFontOfSize(12) }, { text.length() - 2, 2 });
    return text;
}

void JVCameraCloudEventCell::setImagePath_time_encryptKey(const std::string& path, const NSDate& date,
    const std::string& key)
{
    jv_setAESImageWithPath_encryptKey(m_image, path, key);
    m_time->setAttributedText(dateStringWithDate(date));
    setNeedsLayout();
}

void JVCameraCloudEventCell::setIsAdditional(bool additional)
{
    m_isAdditional = additional;
    if (!additional)
        return;
    m_time->setHidden(true);
    m_more->setHidden(false);
    m_image->layer()->setBorderWidth(1);
    m_image->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.1));
    m_image->layer()->setCornerRadius(2);
    m_image->setBackgroundColor(UIColor::clearColor());
}

void JVCameraCloudEventCell::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    double pictureH = std::min(112.0, b.size.height);
    m_image->setFrame({ 0, b.size.height - pictureH, b.size.width, pictureH });
    CGSize time = m_time->sizeThatFits(b.size);
    m_time->setFrame({ 0, 0, time.width, time.height });
    m_more->setFrame({ 15, b.size.height - pictureH, std::max(0.0, b.size.width - 30), pictureH });
}
