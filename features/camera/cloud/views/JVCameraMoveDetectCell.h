#pragma once
// JVCameraMoveDetectCell: one row of the cloud page's event list: a small
// marker, the event's time, its name and its picture on the right. A
// selected row turns marker and texts amber.
//
//   cell->setDate_eventName_imagePath_encryptKey(date, "Motion detected", url, key);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCameraMoveDetectCell : public UITableViewCell {
    JV_CLASS(JVCameraMoveDetectCell, UITableViewCell)
public:
    static constexpr double kRowHeight = 68;
    explicit JVCameraMoveDetectCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = {});

    void setDate_eventName_imagePath(const NSDate& date, const std::string& name, const std::string& path)
    {
        setDate_eventName_imagePath_encryptKey(date, name, path, {});
    }
    // An empty key loads the picture plain.
    void setDate_eventName_imagePath_encryptKey(const NSDate& date, const std::string& name, const std::string& path,
        const std::string& key);
    void setSelected_animated(bool selected, bool animated) override;
    // "HH:mm:ss" on a 24-hour clock, else "hh:mm:ss a".
    static std::string timeText(const NSDate& date);

    std::shared_ptr<UIView> dotView() const { return m_dot; }
    std::shared_ptr<UILabel> timeLabel() const { return m_time; }
    std::shared_ptr<UILabel> eventNameLabel() const { return m_name; }
    std::shared_ptr<UIImageView> eventImageView() const { return m_image; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_dot;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIImageView> m_image;
};
