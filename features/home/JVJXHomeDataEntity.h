#pragma once
// One tile of a home-screen page: what the device and group tiles draw (name,
// icon, room, online and switch state, status line, quick-operation items),
// filled by JVJXHomeDataMappingService from the device kit's models.
//
// Thread-safety: a plain value built and read on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

struct JVSHDeviceStatusItemEntity {
    std::optional<std::string> statusIcon;
    std::string statusTitle;
    std::string subTitle;
    bool isWarning { false };
};

struct JVJXHomeQuickDataEntity {
    std::string imageName;
    std::string title;
    std::string subTitle;
    std::string iconColor;
    Value dpId;
    bool isItemEnable { false };
};

// Answers JVSHDeviceNormalCellData, the tiles' data protocol.
struct JVJXHomeDataEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVJXHomeDataEntity"; }
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel;
    std::shared_ptr<JarvoSmartGroupModel> groupModel;
    bool isMultipleRow { false };
    std::string name;
    std::string iconUrl;
    std::string room;
    std::string devId;
    std::optional<std::string> groupId;
    std::string statusColor;
    std::string statusBackgroundColor;
    std::string statusBorderColor;
    std::int64_t displayOrder { 0 };
    std::int64_t homeDisplayOrder { 0 };
    bool isOnline { false };
    bool isOpen { false };
    bool isQuickToggle { false };
    bool isGroup { false };
    bool showIconMask { false };
    bool showBoldFont { false };
    bool isUpgrading { false };
    bool isBluetooth { false };
    std::vector<JVSHDeviceStatusItemEntity> statusData;
    // Unset for a group of standard-instruction devices.
    std::optional<std::vector<JVJXHomeQuickDataEntity>> quickDatas;
    bool showQuickControlView { false };
};
