#pragma once
// JVCameraCloudEventCell: one item of the live page's cloud-event strip:
// the event's picture with its time over the top-left corner, or, as the
// strip's extra item, a framed "more" text that opens the cloud page.
//
//   cell->setImagePath_time_encryptKey(event.snapshotUrl, date, cloudKey);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/text/NSAttributedString.h"

class JVCameraCloudEventCell : public UIView {
    JV_CLASS(JVCameraCloudEventCell, UIView)
public:
    explicit JVCameraCloudEventCell(const CGRect& frame = {});

    void setImagePath_time(const std::string& path, const NSDate& date) { setImagePath_time_encryptKey(path, date, {}); }
    // An empty key loads the picture plain.
    void setImagePath_time_encryptKey(const std::string& path, const NSDate& date, const std::string& key);
    // "HH:mm" bold, or "hh:mm a" with the AM/PM mark small.
    static NSAttributedString dateStringWithDate(const NSDate& date);
    bool isAdditional() const { return m_isAdditional; }
    void setIsAdditional(bool additional);

    std::shared_ptr<UIImageView> imageView() const { return m_image; }
    std::shared_ptr<UILabel> timeLabel() const { return m_time; }
    std::shared_ptr<UILabel> addtionalLabel() const { return m_more; }

    void layoutSubviews() override;

private:
    bool m_isAdditional { false };
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_more;
};
