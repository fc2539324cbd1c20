#pragma once
// JVBaseStationSettingRows: which sections and rows a base station's
// settings show, from what is known when the page is built (online,
// shared, points, capability bits, what the settings delegate answers).
// Each row carries its key (the untranslated title) so the page can give
// it its action.
//
// Thread-safety: main thread only (texts are localised here).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"

struct JVBaseStationSettingFacts {
    bool online { false };
    bool shared { false };
    std::string name;
    std::string roomName;
    std::string category;
    bool hasIndicator { false };
    bool indicatorOn { false };
    bool hasRestart { false };
    std::int64_t supportedStorage { 0 };
    bool cloudDiskCapable { false };
    bool delegateShare { false };
    bool delegateFeedback { false };
    bool delegateDesktop { false };
};

class JVBaseStationSettingRows {
public:
    static constexpr const char* kHeadCell = "headCell";
    static constexpr const char* kBadgeCell = "badgeCell";
    static constexpr unsigned kCloudDiskBit = 13;
    static constexpr double kMinHeadHeight = 81;
    using ActionFor = std::function<JarvoSmartCameraSettingRowModel::Action(const std::string& key)>;

    static std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr> build(const JVBaseStationSettingFacts& facts,
        const ActionFor& actionFor);
    // The key a row was built under.
    static std::string keyOf(const JarvoSmartCameraSettingRowModel& row);
    // The class name of the page a row opens, empty for none.
    static std::string pageOf(const JarvoSmartCameraSettingRowModel& row);
};
