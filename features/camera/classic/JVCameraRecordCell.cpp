#include "features/camera/classic/JVCameraRecordCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraRecordCell);

JVCameraRecordCell::JVCameraRecordCell()
    : JXBaseTableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
    double w = JV_ScreenWidth();
    setAccessibilityIdentifier("jarvo_ipc_playback_list");
    m_icon = std::make_shared<UIImageView>(CGRect { 20, 15.5, 41, 41 });
    auto label = [&](CGRect frame, double size, std::uint32_t colour) {
        auto l = std::make_shared<UILabel>();
        l->setFrame(frame);
        l->setFont(UIFont::systemFontOfSize(size));
        l->setTextColor(JV_HexColor(colour));
        l->setText("");
        contentView()->addSubview(l);
        return l;
    };
    contentView()->addSubview(m_icon);
    m_start = label({ 76, 14, 80, 22 }, 16, 0x22242C);
    m_type = label({ 76, 38, 150, 20 }, 12, 0xA2A3AA);
    m_duration = label({ w - 81, 38, 66, 20 }, 12, 0xA2A3AA);
    if (auto line = bottomLineView()) {
        line->setFrame({ 0, 71.5, w, 0.5 });
        line->setHidden(false);
    }
}

void JVCameraRecordCell::config(const JVCameraRecordModel& record)
{
    std::string icon = JVCameraRecordModel::iconName(record.type);
    std::string key = JVCameraRecordModel::typeKey(record.type);
    m_icon->setImage(icon.empty() ? nullptr : jv_ipc_panel_imageNamed(icon));
    m_type->setText(key.empty() ? "" : jv_localized(key));
    m_start->setText(record.startText());
    m_duration->setText(JVCameraRecordModel::durationTimeStampWithStart(record.startTime, record.endTime, jv_localized("ipc_record_time_txt")));
    m_duration->sizeToFit();
    double width = m_duration->frame().size.width;
    m_duration->setFrame({ JV_ScreenWidth() - width - 15, 38, width, 20 });
}
