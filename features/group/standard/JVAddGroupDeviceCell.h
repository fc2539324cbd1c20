#pragma once
// One candidate of a group editor: icon, name, "home room" and a check
// button; a tap anywhere on the row flips the check and tells the
// delegate. Only a device of device type 5 can be shown offline (status
// text instead of the check); every other device counts as online.
//
//   cell->setDelegate(page);
//   cell->setTag(row);
//   cell->setItem(entry);
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

class JVAddGroupDeviceCell;
class UIButton;
class UIImageView;
class UILabel;

class JVAddGroupDeviceCellDelegate {
public:
    virtual ~JVAddGroupDeviceCellDelegate() = default;
    virtual void didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked) = 0;
};

class JVAddGroupDeviceCell : public UITableViewCell {
    JV_CLASS(JVAddGroupDeviceCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "AddGroupDeviceTableViewCellIdentifier";

    JVAddGroupDeviceCell();

    void setItem(const JarvoSmartGroupDevListModel& item);
    const JarvoSmartGroupDevListModel& model() const { return m_model; }
    void setDelegate(std::weak_ptr<JVAddGroupDeviceCellDelegate> delegate) { m_delegate = std::move(delegate); }
    void doAction();

    // "<home> <room>", or the home's name alone when the device has no room.
    static std::string getRoomNameWithDevId(const std::string& devId);

    std::shared_ptr<UIButton> checkButton() const { return m_checkButton; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> roomNameLabel() const { return m_roomNameLabel; }
    std::shared_ptr<UILabel> statusLabel() const { return m_statusLabel; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();

    JarvoSmartGroupDevListModel m_model;
    std::weak_ptr<JVAddGroupDeviceCellDelegate> m_delegate;
    std::shared_ptr<UIButton> m_checkButton;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel, m_roomNameLabel, m_statusLabel;
    bool m_built { false };
};
