#pragma once
// JarvoSmartFileDownload: the file packs (voice packs) of one robot: the
// packs offered for it, the order to load one, the state of the load, and
// the robot's own protocol-61 reports of it, handed to a delegate as
// 1 downloading, 2 finished, 3 failed (with the progress while loading).
//
//   auto packs = JarvoSmartFileDownload::fileDownloadWithDeviceId(devId);
//   packs->setDelegate(self);
//   packs->downloadFileWithFileId(id, [](const Value&) {}, [](const NSError&) {});
//
// Every call ends in exactly one block on the main queue; without a device
// id each fails with 1501 "devId is nil." and sends nothing.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartFileDownloadModel.h"

class JarvoSmartDevice;
class JarvoSmartFileDownload;

class JarvoSmartFileDownloadDelegate {
public:
    virtual ~JarvoSmartFileDownloadDelegate() = default;
    virtual bool respondsTo_fileDownloadUpgrade_type_status() const { return false; }
    virtual void fileDownloadUpgrade_type_status(JarvoSmartFileDownload&, const std::string& /*type*/,
        std::int64_t /*status*/) { }
    virtual bool respondsTo_fileDownloadUpgrade_type_progress() const { return false; }
    virtual void fileDownloadUpgrade_type_progress(JarvoSmartFileDownload&, const std::string& /*type*/,
        std::int64_t /*progress*/) { }
};

// A protocol-61 body read: the type text, the state handed on (1, 2 or 3)
// and the progress when status 1 carried one; nullopt for anything else.
struct JarvoSmartDownloadState {
    std::string type;
    std::int64_t status { 0 };
    std::optional<std::int64_t> rate;

    static std::optional<JarvoSmartDownloadState> fromMessage(const Value& data);
};

class JarvoSmartFileDownload : public JarvoSmartDeviceDelegate,
                               public std::enable_shared_from_this<JarvoSmartFileDownload> {
public:
    static constexpr std::int64_t kStateProtocol = 61;

    static std::shared_ptr<JarvoSmartFileDownload> fileDownloadWithDeviceId(const std::string& devId);
    ~JarvoSmartFileDownload() override;

    const std::string& devId() const { return m_devId; }
    // The device object for devId; null when the kit has none.
    const std::shared_ptr<JarvoSmartDevice>& device() const { return m_device; }
    std::shared_ptr<JarvoSmartFileDownloadDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<JarvoSmartFileDownloadDelegate>& delegate) { m_delegate = delegate; }
    // The cloud calls' request object, made on first use.
    std::shared_ptr<JVSweeperDeviceService> request();
    void setRequest(std::shared_ptr<JVSweeperDeviceService> request) { m_request = std::move(request); }

    void getFileDownloadInfoWithSuccess(std::function<void(std::vector<JarvoSmartFileDownloadModel>)> success,
        std::function<void(const NSError&)> failure);
    void downloadFileWithFileId(const std::string& fileId, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
    void getFileDownloadRateWithSuccess(std::function<void(JarvoSmartFileDownloadRateModel)> success,
        std::function<void(const NSError&)> failure);

    void device_didReceiveCustomMessage(JarvoSmartDevice& device, const JarvoSmartMQTTMessageModel& message) override;

    JarvoSmartFileDownload() = default;

private:
    bool refuseWithoutDevice(const std::function<void(const NSError&)>& failure) const;

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JVSweeperDeviceService> m_request;
    std::weak_ptr<JarvoSmartFileDownloadDelegate> m_delegate;
};
