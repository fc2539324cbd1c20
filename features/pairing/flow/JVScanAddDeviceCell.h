#pragma once
// JVScanAddDeviceCell: one row of the Bluetooth scan's list: the device's
// picture (the Bluetooth one until it comes), its name centred on the
// picture, and the bind button at the trailing edge. A row shown can be
// bound: its item's canBind turns true. A tap anywhere on the row, the
// button included, picks it.
//
//   JVScanAddDeviceItemModel item { .name = "Desk lamp", .icon = url };
//   cell->setItemModel(item);
//   cell->setOnPick([] { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;
class UIImageView;
class UILabel;

struct JVScanAddDeviceItemModel {
    bool canBind { false };
    std::string name;
    std::string icon;
};

class JVScanAddDeviceCell : public UITableViewCell {
    JV_CLASS(JVScanAddDeviceCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kPlaceholder = "Activator.bundle/jv_search_ble_icon";
    static constexpr double kRowHeight = 72, kIconSide = 48, kButtonWidth = 66, kButtonHeight = 32;
    static const char* identifier() { return kClassName; }
    // The table's cell under that identifier, else a new one.
    static std::shared_ptr<JVScanAddDeviceCell> cellWithTableView(UITableView& tableView, const NSIndexPath& indexPath);

    JVScanAddDeviceCell();

    void setItemModel(const JVScanAddDeviceItemModel& item);
    const JVScanAddDeviceItemModel& itemModel() const { return m_item; }
    void setOnPick(std::function<void()> pick) { m_onPick = std::move(pick); }

    const std::shared_ptr<UIImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIButton>& activeButton() const { return m_activeButton; }

    void layoutSubviews() override;

private:
    void pick();

    JVScanAddDeviceItemModel m_item;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_activeButton;
    std::function<void()> m_onPick;
};
