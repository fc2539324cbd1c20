#pragma once
// The rows of the room screens:
//   JVSHRoomManagerTableViewCell  a room: its name and how many devices and
//                                 groups it holds (custom data {"count"}),
//                                 raw model the room's record
//   JVSHAddRoomTableViewCell      "add room" (custom data {"title"})
//   JVSHRoomDeviceTableViewCell   a device or group of the room settings:
//                                 icon, name and, outside the room, the
//                                 room it is in (custom data {"name",
//                                 "iconUrl", "subTitle", "subTitleColor"})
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

private:
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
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
