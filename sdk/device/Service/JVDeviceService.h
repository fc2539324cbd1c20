#pragma once
// JVDeviceService: the device kit's cloud calls about devices, gateways and
// sub-devices. Each builds one named API call (and, where a device must be
// completed with its product, the product call "jarvo.m.device.ref.info.list"),
// and on success updates the home cache before it answers.
//
//   auto service = std::make_shared<JVDeviceService>();
//   service->updateGatewayNameToCloud(devId, "Desk lamp", [] { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one of its blocks, on the main queue;
// docs/protocols.md (section 15) lists the calls, their parameters and
// refusals. A reply without the product id a device needs fails with 1501.
// An operation keeps the service alive until its last step, so a caller
// that drops the service still hears the answer.
//
// Thread-safety: start operations on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVReportedDps.h"

class JVDeviceService : public JarvoSmartRequest {
    JV_CLASS(JVDeviceService, JarvoSmartRequest)
public:
    using DevicePtr = std::shared_ptr<JarvoSmartDeviceModel>;
    using Done = std::function<void()>;
    using DeviceSuccess = std::function<void(const DevicePtr& device)>;
    using DevicesSuccess = std::function<void(const std::vector<DevicePtr>& devices)>;

    static constexpr const char* kProductApi = "jarvo.m.device.ref.info.list";

    void getHomeDetailsWithHomeId(std::int64_t homeId, Done success, Failure failure);
    // Refreshes one device's record into the cache.
    void updateGatewayDataFromCloud(const std::string& devId, DeviceSuccess success, Failure failure);
    void updateGatewayDataFromCloud(const std::string& devId, const Value& userInfo, DeviceSuccess success,
        Failure failure);
    void getGatewaySubDeviceListWithGwId(const std::string& gwId, DevicesSuccess success, Failure failure);
    void getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId, DeviceSuccess success,
        Failure failure);
    void getSharedDeviceList(Done success, Failure failure);
    void getSharedGroupList(Done success, Failure failure);
    void removeSubDeviceWithGatewayId(const std::string& gwId, const std::string& devId, Done success,
        Failure failure);
    void resetGateway(const std::string& gwId, const std::string& token, Done success, Failure failure);
    void resetFactory(const std::string& gwId, Done success, Failure failure);
    void updateGatewayNameToCloud(const std::string& gwId, const std::string& name, Done success, Failure failure);
    void updateGatewayWithGatewayId(const std::string& meshId, const std::string& name, Done success,
        Failure failure);
    void updateSubDeviceNameWithGatewayId(const std::string& gwId, const std::string& devId, const std::string& name,
        Done success, Failure failure);
    // Over MQTT (protocol 5) when the target speaks 2.0 or later, the
    // channel is connected and the target has no cloud id; else over HTTP.
    void updateDeviceDpsToCloudWithDevId(const std::string& devId, const Value& dps, Done success, Failure failure);
    // A second later: refresh the device and post its data points.
    void getDeviceDpsWithDevId(const std::string& devId);
    void reportLocationWithDeviceId(const std::string& devId, Done success, Failure failure);
    void getGroupProductInfoWithProductId(const std::string& productId, Done success, Failure failure);
    void reportDeviceDpsWithGwId(const std::string& gwId, const std::string& devId, const Value& dps, Done success,
        Failure failure);
    void updateDeviceIcon(const std::string& iconPath, const std::string& devId, const std::string& name,
        Success success, Failure failure);
    void uploadSign(const std::string& fileName, const std::string& biz, const std::string& type, Success success,
        Failure failure);

    // The cloud message of a cloud publish and where it goes; empty target
    // when no road can be built.
    struct CloudPublish {
        bool overMqtt { false };
        std::string targetId;
        Value body;
    };
    static CloudPublish cloudPublishFor(const JarvoSmartDeviceModel& device, const JarvoSmartDeviceModel* gateway,
        bool mqttConnected, const Value& dps);
    // Dot-separated versions compared as integers over the shorter list.
    static bool versionGreater(const std::string& a, const std::string& b);

private:
    void deviceFromReply(const Value& reply, JVReportedDps::Mark askedAt, std::function<void(const DevicePtr&)> done,
        Failure failure);
};
