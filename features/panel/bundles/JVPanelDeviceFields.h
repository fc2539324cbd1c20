#pragma once
// The panel fields of a device record (panel id, version, phase and kind,
// the language stamp, the app-version gates) read from the cloud's device
// JSON that the home cache keeps (`originJson`), until the device objects
// carry them as fields of their own. Switching is one change here.
//
//   JVPanelInfo info = JVPanelDeviceFields::panelInfoByScene(*device, 0);
//   std::int64_t stamp = JVPanelDeviceFields::i18nTime(*device);
//
// Thread-safety: reads the record through its own lock; any thread.

#include <cstdint>
#include <string>

#include "features/panel/bundles/JVPanelInfo.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVPanelDeviceFields {
public:
    static std::string uiId(const JarvoSmartDeviceModel& device);
    static std::string uiVersion(const JarvoSmartDeviceModel& device);
    static std::string uiPhase(const JarvoSmartDeviceModel& device);
    static std::string uiType(const JarvoSmartDeviceModel& device);
    static std::string uiName(const JarvoSmartDeviceModel& device);
    static std::string category(const JarvoSmartDeviceModel& device);
    static std::string runtimeEnv(const JarvoSmartDeviceModel& device);
    static std::int64_t i18nTime(const JarvoSmartDeviceModel& device);
    // Absent means found (true).
    static bool rnFind(const JarvoSmartDeviceModel& device);
    static double lpv(const JarvoSmartDeviceModel& device);

    // Scene 0: the record's own four fields; any other scene: the identity
    // cached for the product and scene, or nullopt.
    static std::optional<JVPanelInfo> panelInfoByScene(const JarvoSmartDeviceModel& device, std::int64_t scene);
    static void cachePanelInfo(const JarvoSmartDeviceModel& device, const JVPanelInfo& info, std::int64_t scene);
};
