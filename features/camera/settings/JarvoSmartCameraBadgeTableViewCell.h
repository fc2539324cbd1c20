#pragma once
// JarvoSmartCameraBadgeTableViewCell: a standard settings row with a red
// round count (the firmware row while an upgrade waits) 10 points left of
// its accessory, or 10 in from the right edge without one. A count of 0
// hides it, and so does reuse.
//
//   cell->setBadgeNumber(1);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "platform/uikit/controls/UILabel.h"

class JarvoSmartCameraBadgeTableViewCell : public JarvoSmartCameraTableViewCell {
    JV_CLASS(JarvoSmartCameraBadgeTableViewCell, JarvoSmartCameraTableViewCell)
public:
    static constexpr double kBadgeSize = 20;
    explicit JarvoSmartCameraBadgeTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = {});

    void setBadgeNumber(std::int32_t number);
    const std::shared_ptr<UIView>& badgeView() const { return m_badgeView; }
    const std::shared_ptr<UILabel>& badgeLabel() const { return m_badgeLabel; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void jv_setupBadgeView();

    std::shared_ptr<UIView> m_badgeView;
    std::shared_ptr<UILabel> m_badgeLabel;
};
