#pragma once
// The views of the multi-control group page's table: its header (the
// group's name, rename and add buttons), a member row (a device key), the
// "add an associated device" row shown before any member is known, the
// rounded foot of the member section and the group's on/off row.
//
//   auto header = std::make_shared<JVDeviceBindTableViewHeader>(CGRect::make(0, 0, width, 56));
//   header->setDelegate(page);
//   header->setGroupName(name);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/group/linkage/bind/JVDeviceBindHeaderView.h"
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIAlertAction;
class UIImageView;
class UILabel;
class UISwitch;

class JVDeviceBindTableViewHeaderDelegate {
public:
    virtual ~JVDeviceBindTableViewHeaderDelegate() = default;
    // A group with members exists.
    virtual bool mcGroupExitDevice() = 0;
    virtual void addAction() = 0;
    virtual void changeMultiControlGroupNameComplete() = 0;
};

class JVDeviceBindTableViewHeader : public UIView {
    JV_CLASS(JVDeviceBindTableViewHeader, UIView)
public:
    // A name takes 1 to 15 characters.
    static constexpr std::size_t kNameLimit = 15;
    explicit JVDeviceBindTableViewHeader(const CGRect& frame = CGRect::zero());

    void setDelegate(std::weak_ptr<JVDeviceBindTableViewHeaderDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& groupName() const { return m_groupName; }
    void setGroupName(const std::string& name);
    void layoutSubviews() override;
    // The rename alert; without a group it shows the tip instead.
    void editBtnAction();
    void addBtnAction();
    static bool nameFits(const std::string& text);

private:
    void build();

    std::string m_groupName;
    std::weak_ptr<JVDeviceBindTableViewHeaderDelegate> m_delegate;
    std::shared_ptr<UILabel> m_groupNameLabel;
    std::shared_ptr<JVDeviceBindButton> m_editGroupNameBtn, m_addDeviceAssociateBtn;
    std::shared_ptr<UIAlertAction> m_saveAction;
};

class JVDeviceBindListCell : public UITableViewCell {
    JV_CLASS(JVDeviceBindListCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceBindListCell";
    JVDeviceBindListCell();
    void setListModel(const JVDeviceBindListModel& model);
    const JVDeviceBindListModel& listModel() const { return m_model; }
    std::shared_ptr<UILabel> actionShowLabel() const { return m_key; }
    void layoutSubviews() override;

private:
    JVDeviceBindListModel m_model;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title, m_room, m_key;
};

class JVDeviceBindEmptyActionCell : public UITableViewCell {
    JV_CLASS(JVDeviceBindEmptyActionCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceBindEmptyActionCell";
    JVDeviceBindEmptyActionCell();
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UILabel> m_centerLabel;
};

// The group's on/off row: a flip posts the status notification when a
// group exists, else shows the tip.
class JVDeviceBindSwitchCell : public UITableViewCell {
    JV_CLASS(JVDeviceBindSwitchCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceBindSwitchCell";
    JVDeviceBindSwitchCell();
    void setIsEnable(bool enable);
    void setIsExistMultiControl(bool exists) { m_exists = exists; }
    std::shared_ptr<UISwitch> swicth() const { return m_switch; }
    void layoutSubviews() override;

private:
    void switchAction();

    bool m_exists { false };
    bool m_targetSet { false };
    std::shared_ptr<UIView> m_back;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UISwitch> m_switch;
};

class JVDeviceBindTableFootView : public UIView {
    JV_CLASS(JVDeviceBindTableFootView, UIView)
public:
    JVDeviceBindTableFootView();
};

inline constexpr const char* kJVDeviceBindSelectDeviceNotificationName = "kJVDeviceBindSelectDeviceNotificationName";
inline constexpr const char* kNotificationMultiControlGroupStatusChanged = "kNotificationMultiControlGroupStatusChanged";
