#pragma once
// JVBleMeshAddGroupDeviceCell: one node of a mesh group editor, on a white
// card: the icon in a rounded tile, the name, and a check image (checked
// for a member); an offline node shows "cannot be managed" instead of the
// check. The name sits a little higher for a node reached over the mesh
// locally. The row is tapped as a whole; the page moves the node.
//
//   cell->setItem(entry, meshBleOnline);
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

class UIImageView;
class UILabel;

class JVBleMeshAddGroupDeviceCell : public UITableViewCell {
    JV_CLASS(JVBleMeshAddGroupDeviceCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "AddGroupDeviceTableViewCellIdentifier";
    static constexpr double kHeight = 108;

    JVBleMeshAddGroupDeviceCell();
    // `entry.online` is the device's online state; `meshBleOnline` whether
    // the phone reaches it over the mesh itself.
    void setItem(const JarvoSmartGroupDevListModel& entry, bool meshBleOnline);
    const JarvoSmartGroupDevListModel& model() const { return m_model; }
    void layoutSubviews() override;

    std::shared_ptr<UIView> cardView() const { return m_card; }
    std::shared_ptr<UIImageView> iconTile() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIImageView> checkImageView() const { return m_check; }
    std::shared_ptr<UILabel> offlineLabel() const { return m_offline; }

private:
    JarvoSmartGroupDevListModel m_model;
    bool m_meshBleOnline { false };
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIImageView> m_icon, m_check;
    std::shared_ptr<UILabel> m_title, m_offline;
};
