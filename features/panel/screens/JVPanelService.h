#pragma once
// JVPanelService: the per-panel service object every panel screen owns. It
// answers, for one device: where the stored bundle (or web page) of its
// panel lies, whether the bundle or the language pack must be fetched, and
// the panel's own cloud calls (data-point history, properties, hardware
// records, and any API a web panel passes through).
//
//   auto service = std::make_shared<JVPanelService>(device);
//   if (auto path = service->panelPath()) load(*path);
//   service->deviceDpHisGet(gwId, devId, "1", "0", "1700000000000", onRecords, onError);
//
// Every cloud call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVPanelService : public JarvoSmartRequest {
    JV_CLASS(JVPanelService, JarvoSmartRequest)
public:
    using Success = JarvoSmartRequest::Success;
    using Failure = JarvoSmartRequest::Failure;

    explicit JVPanelService(std::shared_ptr<JarvoSmartDeviceModel> device,
        std::shared_ptr<JVPanelPersistentStore> store = nullptr);

    std::int64_t scene() const { return m_scene; }
    void setScene(std::int64_t scene) { m_scene = scene; }
    const std::shared_ptr<JarvoSmartDeviceModel>& deviceModel() const { return m_device; }

    // The entry file of the stored panel (business pack first); cached once
    // found.
    std::optional<std::string> panelPath();
    // Never cached; `bizPack` tells which one was found.
    std::optional<std::string> rnPanelPathWithBizPack(bool* bizPack);
    bool needDownloadPanel() const;
    bool needDownloadLanguage() const;

    // "BLE", "WIFI" or "NONE"; `localReachable`: the device has a local
    // link (onlineMode 0).
    static std::string getPanelNetworkType(const JarvoSmartDeviceModel& device, bool localReachable, bool internet);
    // "all", "mqtt", "none" or "local".
    static std::string getPanelNetType(bool localReachable, bool internet, bool mqttConnected);

    void deviceDpHisTimeIndex(const std::string& gwId, const std::string& devId, const std::string& dpId,
        Success success, Failure failure);
    void deviceDpHisGet(const std::string& gwId, const std::string& devId, const std::string& dpId,
        const std::string& start, const std::string& end, Success success, Failure failure);
    // The reply is dropped; success gets nil.
    void devicePropertySave(bool bizType, const std::string& devId, const std::string& code, const Value& value,
        Success success, Failure failure);
    void devicePropertyGet(bool bizType, const std::string& devId, Success success, Failure failure);
    void deviceHardwareInfo(Success success, Failure failure);
    void meshSubDeviceHardwareInfo(const std::string& meshId, Success success, Failure failure);
    // Any API for a web panel: "n4h5", "gwId" and "devId" join the
    // parameters; the current home goes along as "gid".
    void getDataFromCloudViaApp(const std::optional<std::string>& gwId, const std::optional<std::string>& devId,
        const std::string& apiName, const std::string& version, const Value& postData,
        std::optional<std::int64_t> homeId, Success success, Failure failure);

private:
    std::shared_ptr<JarvoSmartDeviceModel> m_device;
    std::shared_ptr<JVPanelPersistentStore> m_store;
    std::int64_t m_scene { 0 };
    std::optional<std::string> m_panelPath;
};
