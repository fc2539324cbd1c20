#include "features/camera/cloud/views/JVCameraMoveDetectCell.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraMoveDetectCell);

namespace {
constexpr unsigned kIdle = 0x99A0B4;
constexpr unsigned kSelected = 0xFFC400;
} // namespace

JVCameraMoveDetectCell::JVCameraMoveDetectCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("jarvo_ipc_cloud_list");
    m_dot = std::make_shared<UIView>();
    m_dot->setBackgroundColor(JV_HexColor(kIdle));
    m_dot->layer()->setCornerRadius(3);
    m_time = std::make_shared<UILabel>();
    m_time->setFont(UIFont::systemFontOfSize(14));
    m_time->setTextColor(JV_HexColor(kIdle));
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(13));
    m_name->setTextColor(JV_HexColor(kIdle));
    m_image = std::make_shared<UIImageView>();
    m_image->setBackgroundColor(JV_HexColor(0x2F3139));
    m_image->setClipsToBounds(true);
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_dot, m_time, m_name, m_image })
        contentView()->addSubview(part);
}

std::string JVCameraMoveDetectCell::timeText(const NSDate& date)
{
    return jv_stringWithFormat(date, jv_is24HourClock() ? "HH:mm:ss" : "hh:mm:ss a");
}

void JVCameraMoveDetectCell::setDate_eventName_imagePath_encryptKey(const NSDate& date, const std::string& name,
    const std::string& path, const std::string& key)
{
    m_time->setText(timeText(date));
    m_name->setText(name);
    jv_setAESImageWithPath_encryptKey(m_image, path, key);
    setNeedsLayout();
}

void JVCameraMoveDetectCell::setSelected_animated(bool selected, bool animated)
{
    UITableViewCell::setSelected_animated(selected, animated);
    auto colour = JV_HexColor(selected ? kSelected : kIdle);
    m_dot->setBackgroundColor(colour);
    m_time->setTextColor(colour);
    m_name->setTextColor(colour);
}

void JVCameraMoveDetectCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double mid = b.size.height / 2;
    m_dot->setFrame({ 10, mid - 3, 6, 6 });
    CGSize time = m_time->sizeThatFits({ b.size.width, b.size.height });
    m_time->setFrame({ 26, mid - time.height / 2, time.width, time.height });
    double nameX = 26 + time.width + 8;
    double nameW = std::max(0.0, b.size.width - 122 - nameX);
    m_name->setFrame({ nameX, mid - 10, nameW, 20 });
    m_image->setFrame({ b.size.width - 10 - 102, mid - 29, 102, 58 });
}
