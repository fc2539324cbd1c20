#pragma once
// JarvoSmartSweeperDevice: the device object of a robot cleaner. Besides
// every device operation it gives the robot's 601 map notices as objects,
// its protocol-61 download states, its data channel, its storage
// credentials, signed addresses and stored files, its history and its file
// packs, each as a success and failure block API on the device.
//
//   auto robot = std::dynamic_pointer_cast<JarvoSmartSweeperDevice>(
//       JarvoSmartDevice::deviceWithDeviceId(devId, JarvoSmartSweeperDevice::kClassName));
//   robot->setDelegate(self);   // a JarvoSmartSweepDeviceDelegate
//   robot->getSweeperCurrentPathWithSuccess([](auto bucket, const Value& paths) { ... }, failed);
//
// Addresses are always signed for the credentials' own bucket. A failed
// credential load keeps the ones held before. Every operation ends in
// exactly one block on the main queue.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartDataTransfer.h"
#include "sdk/sweeper/JarvoSmartSweeperDelegate.h"

class JarvoSmartSweeperDevice;

class JarvoSmartSweepDeviceDelegate : public JarvoSmartDeviceDelegate {
public:
    virtual bool respondsTo_sweeperDevice_didReceiveMessage() const { return false; }
    virtual void sweeperDevice_didReceiveMessage(JarvoSmartSweeperDevice&, const JarvoSmartSweeperMQTTMessage&) { }
    virtual bool respondsTo_sweeperDevice_didReceiveMessage_downloadData_downloadError() const { return false; }
    virtual void sweeperDevice_didReceiveMessage_downloadData_downloadError(JarvoSmartSweeperDevice&,
        const JarvoSmartSweeperMQTTMessage&, const Bytes& /*data*/, const std::optional<NSError>& /*error*/) { }
    virtual bool respondsTo_sweeperDevice_type_downloadStatus() const { return false; }
    virtual void sweeperDevice_type_downloadStatus(JarvoSmartSweeperDevice&, const std::string& /*type*/,
        std::int64_t /*status*/) { }
    virtual bool respondsTo_sweeperDevice_type_downloadProgress() const { return false; }
    virtual void sweeperDevice_type_downloadProgress(JarvoSmartSweeperDevice&, const std::string& /*type*/,
        std::int64_t /*progress*/) { }
};

class JarvoSmartSweeperDevice : public JarvoSmartDevice {
    JV_CLASS(JarvoSmartSweeperDevice, JarvoSmartDevice)
public:
    using Failure = std::function<void(const NSError&)>;
    using BucketSuccess = std::function<void(const std::string& bucket)>;
    using ConfigSuccess = std::function<void(const std::string& bucket, const Value& pathConfig)>;
    using PathsSuccess = std::function<void(const std::string& bucket, const Value& paths)>;
    using DataSuccess = std::function<void(const Bytes& data)>;
    using ListSuccess = std::function<void(std::vector<JarvoSmartSweeperHistoryModel>, std::uint64_t total)>;
    using Done = std::function<void()>;

    static constexpr const char* kCurrentLayoutKey = "JarvoSmartSweepCurrentLayoutPath";
    static constexpr const char* kCurrentRouteKey = "JarvoSmartSweepCurrentRoutePath";

    bool initWithDeviceId(const std::string& devId) override;
    ~JarvoSmartSweeperDevice() override;

    std::shared_ptr<JarvoSmartSweepDeviceDelegate> sweepDelegate() const;
    bool shouldAutoDownloadData() const { return m_autoDownload; }
    void setShouldAutoDownloadData(bool on) { m_autoDownload = on; }
    const std::optional<JarvoSmartSweeperConfigModel>& configModel() const { return m_config; }
    std::shared_ptr<JVSweeperDeviceService> sweeperService();
    std::shared_ptr<JarvoSmartDataTransfer> dataTransfer();
    // Held weakly; setting it sets the data channel's delegate too.
    std::shared_ptr<JarvoSmartDataTransferDelegate> transferDelegate() const { return m_transferDelegate.lock(); }
    void setTransferDelegate(const std::shared_ptr<JarvoSmartDataTransferDelegate>& delegate);

    void subscribeDeviceDataTransfer();
    void unsubscribeDeviceDataTransfer();

    void initCloudConfigWithSuccess(BucketSuccess success, Failure failure);
    void updateCloudConfigWithSuccess(BucketSuccess success, Failure failure);
    void updateStorageConfigWithSuccess(ConfigSuccess success, Failure failure);
    std::optional<std::string> getCloudFileDownloadURLWithBucket(const std::string& bucket, const std::string& path) const;
    void getSweeperDataWithBucket(const std::string& bucket, const std::string& path, DataSuccess success, Failure failure);
    void getSweeperCurrentPathWithSuccess(PathsSuccess success, Failure failure);

    void getSweeperHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset, std::int64_t startTime,
        std::int64_t endTime, ListSuccess success, Failure failure);
    void getSweeperHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset, ListSuccess success, Failure failure)
    {
        getSweeperHistoryDataWithLimit(limit, offset, -1, -1, std::move(success), std::move(failure));
    }
    void getSweeperMultiHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset, std::int64_t startTime,
        std::int64_t endTime, ListSuccess success, Failure failure);
    void getSweeperMultiHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset, ListSuccess success, Failure failure)
    {
        getSweeperMultiHistoryDataWithLimit(limit, offset, -1, -1, std::move(success), std::move(failure));
    }
    void removeSweeperHistoryDataWithFileIds(const std::vector<std::string>& fileIds, Done success, Failure failure);
    void removeAllHistoryDataWithSuccess(Done success, Failure failure);
    void removeAllMultiHistoryDataWithSuccess(Done success, Failure failure);

    void getFileDownloadInfoWithSuccess(std::function<void(std::vector<JarvoSmartFileDownloadModel>)> success,
        Failure failure);
    void downloadFileWithFileId(const std::string& fileId, std::function<void(const Value&)> success, Failure failure);
    void getFileDownloadRateWithSuccess(std::function<void(JarvoSmartFileDownloadRateModel)> success, Failure failure);

    // The robot's 601 and 61 messages, after the device object's own
    // handling (a proxy registered for both protocols brings them).
    void mqttMessage(const JarvoSmartMQTTMessageModel& message);

private:
    void list(const std::string& fileType, std::uint64_t limit, std::uint64_t offset, std::int64_t startTime,
        std::int64_t endTime, ListSuccess success, Failure failure);
    void removeAll(const std::string& fileType, Done success, Failure failure);
    std::int64_t homeId() const;

    std::shared_ptr<JVSweeperDeviceService> m_service;
    std::shared_ptr<JarvoSmartDataTransfer> m_transfer;
    std::weak_ptr<JarvoSmartDataTransferDelegate> m_transferDelegate;
    std::shared_ptr<JarvoSmartDeviceDelegate> m_proxy;
    std::optional<JarvoSmartSweeperConfigModel> m_config;
    bool m_autoDownload { false };
};
