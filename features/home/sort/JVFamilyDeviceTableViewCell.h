#pragma once
// One row of the device sort page: a device or group with its icon, name
// and room, movable by its drag handle. The row's description holds the
// device or group model as its raw model.
//
// Thread-safety: main thread.

#include <memory>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class UIImageView;
class UILabel;

class JVFamilyDeviceTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVFamilyDeviceTableViewCellItem, JVTableViewCellItem)
public:
    JVFamilyDeviceTableViewCellItem();

    bool isDevice() const { return m_isDevice; }
    void setIsDevice(bool v) { m_isDevice = v; }
    const std::shared_ptr<JarvoSmartRoomModel>& roomModel() const { return m_roomModel; }
    void setRoomModel(std::shared_ptr<JarvoSmartRoomModel> room) { m_roomModel = std::move(room); }

    std::shared_ptr<JarvoSmartDeviceModel> device() const { return rawModelAs<std::shared_ptr<JarvoSmartDeviceModel>>(); }
    std::shared_ptr<JarvoSmartGroupModel> group() const { return rawModelAs<std::shared_ptr<JarvoSmartGroupModel>>(); }
    std::string name() const;
    std::string iconUrl() const;
    std::int64_t homeDisplayOrder() const;
    // {"bizId": devId or groupId, "bizType": "6" device or "5" group}.
    Value orderEntry() const;

private:
    bool m_isDevice { false };
    std::shared_ptr<JarvoSmartRoomModel> m_roomModel;
};

class JVFamilyDeviceTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilyDeviceTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }

private:
    void nameReorderHandle();

    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_icon;
};
