#pragma once
// JVCameraRecordCell: one row of the SD card record list: the type's icon,
// the start's wall-clock time, the type's text and the duration, which is
// sized to its text against the screen's right edge. A type the list does
// not know clears the icon and the text, so a reused row never shows its
// previous record's.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/classic/JVCameraRecordModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/base/JXBaseTableViewCell.h"

class JVCameraRecordCell : public JXBaseTableViewCell {
    JV_CLASS(JVCameraRecordCell, JXBaseTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "cameraRecordCell";
    static constexpr double kRowHeight = 72;

    JVCameraRecordCell();
    void config(const JVCameraRecordModel& record);

    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }
    const std::shared_ptr<UILabel>& startTimeLabel() const { return m_start; }
    const std::shared_ptr<UILabel>& typeLabel() const { return m_type; }
    const std::shared_ptr<UILabel>& durationLabel() const { return m_duration; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_start, m_type, m_duration;
};
