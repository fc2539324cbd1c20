#pragma once
// Fills a tile record from the device kit's models: name, icon, room and
// ordering keys; group, Bluetooth-only, online, switched-on and upgrading
// flags; the status line (offline reminder, warning with date and time, the
// first two display points, or the upgrade text) with its colours; and the
// quick-operation items.
//
//   JVHomeTileSource source { .device = device, .homeId = homeId, .notice = notice };
//   JVJXHomeDataEntity tile = JVJXHomeDataMappingService::mapping(source);
//
// The device's switch, display and quick-operation points are the record's
// (the cloud JSON's top-level keys when the record has none); its upgrading
// flag is read from the device's cloud record; a group's device model is
// made from the group's product record.
//
// Thread-safety: main thread (reads the fold store and the online tables).

#include <functional>
#include <optional>
#include <string>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/JarvoDeviceNoticeModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

struct JVHomeTileSource {
    std::shared_ptr<JarvoSmartGroupModel> group;
    // The group's product record, from which its device model is made.
    Value groupProductInfo;
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::int64_t homeId { 0 };
    std::shared_ptr<JarvoSmartRoomModel> room;
    // Names a room by id when no room was given (the whole-home page).
    std::function<std::string(std::int64_t roomId, std::int64_t homeId)> roomName;
    std::optional<JarvoDeviceNoticeModel> notice;
    // The icon font's name map, read once by a caller that maps many tiles;
    // without it each icon asks the icon font service.
    const Value* iconMap { nullptr };
};

class JVJXHomeDataMappingService {
public:
    struct Colours {
        const char* text;
        const char* border;
        const char* background;
    };
    static constexpr Colours kDefaultColours { "#81828B", "#EBEBEB", "#F7F8F9" };
    static constexpr Colours kWarningLevel3 { "#FFFFFF", "#E81418", "#F8443B" };
    static constexpr Colours kWarningLevel2 { "#F86E21", "#F8E8CE", "#FDFCEC" };
    static constexpr const char* kQuickColours[4] { "#60CEFF", "#44DB5E", "#FFAE89", "#FFD666" };

    static JVJXHomeDataEntity mapping(const JVHomeTileSource& source);

    static bool isBluetooth(const JVJXHomeDataEntity& entity);
    static bool isDeivceOnline(const JVJXHomeDataEntity& entity);
    static bool switchStatus(const JVJXHomeDataEntity& entity);
    static void statusDisplay(const std::optional<JarvoDeviceNoticeModel>& notice, JVJXHomeDataEntity& entity);
    static void statusQuick(JVJXHomeDataEntity& entity);

    // The device's main switch point id; 0 when it has none.
    static std::int64_t switchDp(const JarvoSmartDeviceModel& device);
    // The tile's points as the record carries them (from the product's
    // shortcut), else as the device's cloud JSON names them at its top.
    static std::string switchDpText(const JarvoSmartDeviceModel& device);
    static Value quickOpDps(const JarvoSmartDeviceModel& device);
    static Value displayDps(const JarvoSmartDeviceModel& device);
    static bool upgrading(const JarvoSmartDeviceModel& device);
};
