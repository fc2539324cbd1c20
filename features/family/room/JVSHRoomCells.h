#pragma once
// The rows of the room screens:
//   JVSHRoomManagerTableViewCell  a room: its name and how many devices and
//                                 groups it holds (custom data {"count"}),
//                                 raw model the room's record
//   JVSHAddRoomTableViewCell      "add room" (custom data {"title"})
//   JVSHRoomDeviceTableViewCell   a device or group of the room settings:
//                                 icon, name and the room it is in or will
//                                 leave (custom data {"name", "iconUrl",
//                                 "subTitle", "subTitleColor"}); drawn as
//     JVSHImageTableViewCell          a row built in the room: a square
//                                     icon, the name in the middle
//     JVSHImageSubTitleTableViewCell  a row built elsewhere in the home: a
//                                     rounded icon over the room's name
//                                 A row keeps its class when it is moved.
//   JVSHRoomNameTableViewCell     the room's name (custom data {"name"})
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVSHRoomManagerTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSHRoomManagerTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    // Names the table's delete and reorder controls for UI tests.
    void layoutSubviews() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> countLabel() const { return m_countLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_countLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVSHAddRoomTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSHAddRoomTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;

private:
    std::shared_ptr<UILabel> m_titleLabel;
};

class JVSHRoomDeviceTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSHRoomDeviceTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    void layoutSubviews() override;

protected:
    virtual double iconCornerRadius() const { return 6; }
    virtual const char* placeholderName() const { return "DURezadIviverirArovudeVir.bundle/jv_device_empty"; }
    // What UI tests call the row's edit control.
    virtual const char* editControlIdentifier() const { return "roomset_outroom"; }

private:
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
};

class JVSHImageTableViewCell : public JVSHRoomDeviceTableViewCell {
    JV_CLASS(JVSHImageTableViewCell, JVSHRoomDeviceTableViewCell)
protected:
    double iconCornerRadius() const override { return 0; }
    const char* placeholderName() const override { return "JVSmartRoomDefaultUISkin.bundle/images/jv_room_device_empty"; }
    const char* editControlIdentifier() const override { return "room_delete"; }
};

class JVSHImageSubTitleTableViewCell : public JVSHRoomDeviceTableViewCell {
    JV_CLASS(JVSHImageSubTitleTableViewCell, JVSHRoomDeviceTableViewCell)
};

class JVSHRoomNameTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSHRoomNameTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
