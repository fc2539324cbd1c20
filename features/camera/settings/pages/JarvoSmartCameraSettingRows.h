#pragma once
// JarvoSmartCameraSettingRows: the main camera settings list as a pure
// function of what the page knows of the camera: online, shared, an NVR
// channel, its data points and codes, its capability bits, what the
// settings delegate answers, the offline reminder and the partner section.
// The page turns rows into cells and binds their actions by key.
//
//   JarvoSmartCameraSettingFacts facts = page->facts();
//   auto sections = JarvoSmartCameraSettingRows::build(facts, [&](const std::string& key) { return actionFor(key); });
//
// Each row's key is the text key of its title ("ipc_sdcard_settings"); the
// head row's key is "headCell". Rows that open a sub-page by name carry
// the class name in extData.
//
// Thread-safety: main thread only (texts are localised when built).

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"
#include "platform/foundation/Value.h"

struct JarvoSmartCameraSettingFacts {
    bool online { false };
    bool shared { false };
    bool moduleFramework { true };
    bool nvrChannel { false };
    // The camera's current data points by id, and the codes it offers.
    Value dps { Value::Dictionary {} };
    std::set<std::string> codes;
    // The device's capability mask (bits 13, 15, 28 matter here).
    std::uint64_t capability { 0 };
    bool couldChangeAudioMode { false };
    bool delegateFeedback { false };
    bool delegateShare { false };
    bool delegateDesktop { false };
    bool showOffline { false };
    bool offlineEnabled { false };
    std::string name;
    std::string roomName;
    JarvoSmartCameraSettingSectionModel::SectionPtr thirdPartySection;
};

class JarvoSmartCameraSettingRows {
public:
    static constexpr const char* kHeadCell = "headCell";
    static constexpr const char* kBadgeCell = "badgeCell";
    static constexpr double kLastFooterHeight = 35;
    using ActionFor = std::function<JarvoSmartCameraSettingRowModel::Action(const std::string& key)>;

    static std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr> build(const JarvoSmartCameraSettingFacts& facts,
        const ActionFor& actionFor);
    // Whether any of the ten detection points is present.
    static bool shouldShowDetectRow(const Value& dps);
    // "<room label>：<room>", nothing without a room name.
    static std::optional<std::string> headRightText(const std::string& roomName);
    // The key a row was built under.
    static std::string keyOf(const JarvoSmartCameraSettingRowModel& row);
};
