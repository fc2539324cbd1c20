#pragma once
// The rows of the nearby add page (JVNearbyDeviceAddViewController):
//
// - JVNearbyDeviceAddInfoCell: a device with its picture and name; an
//   added one is marked added, reads "Added" and has the rename pencil
//   (its question is asked here, the name handed to the delegate); a
//   found one not added has the add mark instead.
// - JVNearbyDeviceAddErrorCell: a device the cloud refused, with the
//   reason; the reason is a link to the device's feedback thread.
// - JVNearbyDeviceAddRoomCell: one button per room of the home, wrapping;
//   a tap chooses that room, a tap on the chosen one chooses none.
// - JVNearbyDeviceAddSeperatorCell: the heading above the devices found
//   and not added, a line on each side.
//
// Thread rule: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class UIButton;
class UIImageView;
class UILabel;
class JVNearbyDeviceAddInfoCell;
class JVNearbyDeviceAddRoomCell;

class JVNearbyDeviceAddInfoCellDelegate {
public:
    virtual ~JVNearbyDeviceAddInfoCellDelegate() = default;
    virtual void infoCell_didChangeName(JVNearbyDeviceAddInfoCell& cell, const std::string& name) = 0;
};

class JVNearbyDeviceAddRoomCellDelegate {
public:
    virtual ~JVNearbyDeviceAddRoomCellDelegate() = default;
    // `room` null: no room chosen.
    virtual void roomCell_didSelectRoom(JVNearbyDeviceAddRoomCell& cell, const std::shared_ptr<JarvoSmartRoomModel>& room) = 0;
};

// A cell of these rows, from the table under its class name or new.
template<class Cell> std::shared_ptr<Cell> jv_nearbyAddCell(UITableView& tableView)
{
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(Cell::kClassName)))
        return reused;
    return std::make_shared<Cell>(UITableViewCellStyle::Default, Cell::kClassName);
}

class JVNearbyDeviceAddInfoCell : public UITableViewCell {
    JV_CLASS(JVNearbyDeviceAddInfoCell, UITableViewCell)
public:
    JVNearbyDeviceAddInfoCell();
    JVNearbyDeviceAddInfoCell(UITableViewCellStyle style, std::string reuseIdentifier);
    // 50 on the 375-point design.
    static double cellHeight();

    // The entry, with the name to show (a pending rename, else its own).
    void setDeviceModel(const JVActivatorDeviceModelPtr& entry, const std::string& shownName);
    const JVActivatorDeviceModelPtr& deviceModel() const { return m_entry; }
    void setAlreadyAdded(bool added);
    bool alreadyAdded() const { return m_alreadyAdded; }
    void setDelegate(std::weak_ptr<JVNearbyDeviceAddInfoCellDelegate> delegate) { m_delegate = std::move(delegate); }
    // The rename question, filled with the record's name.
    void editButtonAction();
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UIButton> editBtn() const { return m_editBtn; }
    std::shared_ptr<UIImageView> addBtn() const { return m_addBtn; }

    void layoutSubviews() override;

private:
    void build();

    JVActivatorDeviceModelPtr m_entry;
    bool m_wired { false };
    bool m_alreadyAdded { false };
    std::weak_ptr<JVNearbyDeviceAddInfoCellDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UIImageView> m_tipImageView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_tipLabel;
    std::shared_ptr<UIButton> m_editBtn;
    std::shared_ptr<UIImageView> m_addBtn;
};

class JVNearbyDeviceAddErrorCell : public UITableViewCell {
    JV_CLASS(JVNearbyDeviceAddErrorCell, UITableViewCell)
public:
    JVNearbyDeviceAddErrorCell();
    JVNearbyDeviceAddErrorCell(UITableViewCellStyle style, std::string reuseIdentifier);
    // The reason as drawn: bound elsewhere adds "could not be added" and the
    // underlined feedback link.
    static NSAttributedString errorText(const JVActivatorDeviceModel& entry);
    // The reason's height wrapped at 295 on the 375-point design, and 60.
    static double cellHeight(const JVActivatorDeviceModel& entry);

    void setDeviceModel_error(const JVActivatorDeviceModelPtr& entry);
    const JVActivatorDeviceModelPtr& deviceModel() const { return m_entry; }
    void errorActionStart();
    std::shared_ptr<UIButton> errorAction() const { return m_errorAction; }

    void layoutSubviews() override;

private:
    void build();

    JVActivatorDeviceModelPtr m_entry;
    bool m_wired { false };
    double m_errorTextHeight { 0 };
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UIImageView> m_errorIcon;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<UIButton> m_errorAction;
};

class JVNearbyDeviceAddRoomCell : public UITableViewCell {
    JV_CLASS(JVNearbyDeviceAddRoomCell, UITableViewCell)
public:
    JVNearbyDeviceAddRoomCell();
    JVNearbyDeviceAddRoomCell(UITableViewCellStyle style, std::string reuseIdentifier);
    // 40 a line of buttons and 20; next to nothing without rooms.
    static double cellHeightWithRoomArr(const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& rooms);
    // Where the buttons of these names go, in the cell.
    static std::vector<CGRect> buttonFrames(const std::vector<std::string>& names);
    // A room button's width: its name in the 13-point font and the padding,
    // never wider than one line (`lineWidth`: the card's width).
    static double roomButtonWidth(const std::string& name, double lineWidth);

    void setRoomArray(std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms);
    void setDevice(const std::string& devId) { m_devId = devId; }
    const std::string& device() const { return m_devId; }
    // Acts only on another room (none counts as id 0): redraws and tells
    // the delegate.
    void setSelectRoom(const std::shared_ptr<JarvoSmartRoomModel>& room);
    // A room shown again after reuse: marked without telling anyone.
    void showSelectRoom(const std::shared_ptr<JarvoSmartRoomModel>& room);
    const std::shared_ptr<JarvoSmartRoomModel>& selectRoom() const { return m_selectRoom; }
    void setDelegate(std::weak_ptr<JVNearbyDeviceAddRoomCellDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<UIButton>>& avaliableButtonArray() const { return m_buttons; }

    void layoutSubviews() override;

private:
    void reloadRoomButtons();
    void buttonTapped(std::size_t index);

    std::vector<std::shared_ptr<JarvoSmartRoomModel>> m_rooms;
    std::string m_devId;
    std::shared_ptr<JarvoSmartRoomModel> m_selectRoom;
    std::weak_ptr<JVNearbyDeviceAddRoomCellDelegate> m_delegate;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

class JVNearbyDeviceAddSeperatorCell : public UITableViewCell {
    JV_CLASS(JVNearbyDeviceAddSeperatorCell, UITableViewCell)
public:
    JVNearbyDeviceAddSeperatorCell();
    JVNearbyDeviceAddSeperatorCell(UITableViewCellStyle style, std::string reuseIdentifier);
    // 24 on the 375-point design.
    static double cellHeight();
    std::shared_ptr<UILabel> tipLabel() const { return m_tipLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_tipLabel;
    std::shared_ptr<UIView> m_leftLine;
    std::shared_ptr<UIView> m_rightLine;
};
