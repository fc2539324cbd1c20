#pragma once
// JVCameraRoomTableViewCell: a dark row with one room's name, centred, for
// a list of rooms beside the camera tiles.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCameraRoomTableViewCell : public UITableViewCell {
    JV_CLASS(JVCameraRoomTableViewCell, UITableViewCell)
public:
    static constexpr std::uint32_t kBackground = 0x1B1B1B;

    JVCameraRoomTableViewCell();
    JVCameraRoomTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_nameLabel;
};
