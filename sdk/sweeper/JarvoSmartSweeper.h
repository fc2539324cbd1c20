#pragma once
// JarvoSmartSweeper: the robot-cleaner kit's per-device entry for map
// panels. It hears the robot's 601 notices (a new map or route file in its
// store), loads the robot's storage credentials, signs download addresses
// with them, downloads stored files, names the current map and route files
// and lists and deletes cleaning-history files.
//
//   auto sweeper = JarvoSmartSweeper::create();
//   sweeper->setDelegate(self);
//   sweeper->initCloudConfigWithDevId(devId, [](auto bucket, auto error) { ... });
//   auto url = sweeper->getCloudFileUrlWithBucket(bucket, "/dev/layout/lay.bin");   // no scheme
//   sweeper->getSweeperDataWithBucket(bucket, path, [](const Bytes& data, auto error) { ... });
//
// Stored bytes are handed on undecoded. Credentials that have run out (by
// the server-corrected clock) are fetched again once before a download,
// and once more after a store refusal of 403; a download that cannot be
// signed ends in error 1501 "URL not be a nil". Every asynchronous call
// ends in exactly one completion, on the main queue. Credentials and
// signed addresses are never logged.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartSweeperConfigModel.h"
#include "sdk/sweeper/JarvoSmartSweeperDelegate.h"

class JarvoSmartDevice;

class JarvoSmartSweeper : public JarvoSmartDeviceDelegate, public std::enable_shared_from_this<JarvoSmartSweeper> {
    // Only create() makes one: its methods hand out weak references to
    // themselves, which a sweeper not owned by a shared pointer cannot.
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr std::int64_t kMapProtocol = 601;
    static constexpr const char* kLayoutSuffix = "/layout/lay.bin";
    static constexpr const char* kRouteSuffix = "/route/rou.bin";

    using BucketCompletion = std::function<void(std::optional<std::string> bucket, std::optional<NSError>)>;
    using DataCompletion = std::function<void(const Bytes& data, std::optional<NSError>)>;
    using PathsSuccess = std::function<void(const Value& paths)>;
    using Failure = std::function<void(const NSError&)>;
    using PathsCompletion = std::function<void(std::optional<std::string> mapPath, std::optional<std::string> routePath,
        std::optional<NSError>)>;
    using ListCompletion = JVSweeperDeviceService::ListCompletion;
    using ListSuccess = std::function<void(std::vector<JarvoSmartSweeperHistoryModel>, std::uint64_t total)>;
    using ErrorCompletion = JVSweeperDeviceService::ErrorCompletion;

    static std::shared_ptr<JarvoSmartSweeper> create();
    static std::shared_ptr<JarvoSmartSweeper> createWithDevId(const std::string& devId);
    ~JarvoSmartSweeper() override;
    // A copy would be owned by no shared pointer, and so would a moved-to
    // object: either's methods would throw.
    JarvoSmartSweeper(const JarvoSmartSweeper&) = delete;
    JarvoSmartSweeper& operator=(const JarvoSmartSweeper&) = delete;

    const std::string& devId() const { return m_devId; }
    // Which of the delegate's three methods it answers, asked as it was set.
    struct DelegateFlag {
        bool didReciveDataWithDevIdAndMapTypeAndMapPath { false };
        bool didReciveDataWithDevIdAndMessage { false };
        bool didReciveDataWithDevIdAndMapData { false };
    };
    const DelegateFlag& delegateFlag() const { return m_delegateFlag; }
    const std::optional<JarvoSmartSweeperConfigModel>& configModel() const { return m_config; }
    void setDelegate(const std::shared_ptr<JarvoSmartSweeperDelegate>& delegate);
    bool shouldAutoDownloadData() const { return m_autoDownload; }
    void setShouldAutoDownloadData(bool on) { m_autoDownload = on; }
    // The device object for devId; null until one is set.
    const std::shared_ptr<JarvoSmartDevice>& device() const { return m_device; }
    // The cloud calls' request object, made on first use; tests and the
    // device object may hand in their own.
    std::shared_ptr<JVSweeperDeviceService> request();
    void setRequest(std::shared_ptr<JVSweeperDeviceService> request) { m_request = std::move(request); }

    void initCloudConfigWithDevId(const std::string& devId, BucketCompletion complete);
    void updateCloudConfigWithDevId(const std::string& devId, BucketCompletion complete)
    {
        initCloudConfigWithDevId(devId, std::move(complete));
    }
    // nullopt without credentials, without a path or for a path that is no
    // object path; "" for a store kind other than "oss" and "s3". The
    // bucket named is the one signed for.
    std::optional<std::string> getCloudFileUrlWithBucket(const std::string& bucket, const std::string& path) const;
    void getSweeperDataWithBucket(const std::string& bucket, const std::string& path, DataCompletion complete);
    // {"mapPath", "routePath"}; at once when credentials are loaded.
    void getSweeperCurrentPathWithDevId(const std::string& devId, PathsSuccess success, Failure failure);
    void getSweeperCurrentPathWithDevId(const std::string& devId, PathsCompletion complete);

    // Cleaning history: "pic" single runs, "collect_recode" multi-map records.
    void getSweeperFileListWithDevId(const std::string& devId, std::uint64_t limit, std::uint64_t offset,
        std::int64_t startTime, std::int64_t endTime, const std::string& fileType, const std::string& version,
        ListSuccess success, Failure failure);
    void getSweeperHistoryDataWithDevId(const std::string& devId, std::uint64_t limit, std::uint64_t offset,
        ListCompletion complete);
    void getSweeperHistoryDataWithDevId(const std::string& devId, std::uint64_t limit, std::uint64_t offset,
        std::int64_t startTime, std::int64_t endTime, ListCompletion complete);
    void getSweeperMultiHistoryDataWithDevId(const std::string& devId, std::uint64_t limit, std::uint64_t offset,
        ListSuccess success, Failure failure);
    void getSweeperMultiHistoryDataWithDevId(const std::string& devId, std::uint64_t limit, std::uint64_t offset,
        std::int64_t startTime, std::int64_t endTime, ListSuccess success, Failure failure);
    void deleteHistoryDataWithDevId(const std::string& devId, const std::vector<std::string>& fileIds,
        const std::string& version, ErrorCompletion complete);
    void removeSweeperHistoryDataWithDevId(const std::string& devId, const std::vector<std::string>& fileIds,
        ErrorCompletion complete)
    {
        deleteHistoryDataWithDevId(devId, fileIds, "1.0", std::move(complete));
    }
    void deleteAllHistoryDataWithDevId(const std::string& devId, const std::string& fileType,
        const std::string& version, ErrorCompletion complete);
    void removeAllHistoryDataWithDevId(const std::string& devId, ErrorCompletion complete)
    {
        deleteAllHistoryDataWithDevId(devId, "pic", "1.0", std::move(complete));
    }
    void removeAllMultiHistoryDataWithDevId(const std::string& devId, ErrorCompletion complete)
    {
        deleteAllHistoryDataWithDevId(devId, "collect_recode", "1.0", std::move(complete));
    }

    void device_didReceiveCustomMessage(JarvoSmartDevice& device, const JarvoSmartMQTTMessageModel& message) override;

    // The two current paths of a configuration.
    static Value currentPaths(const JarvoSmartSweeperConfigModel& config);

    explicit JarvoSmartSweeper(Private) { }

private:
    void loadConfig(BucketCompletion complete);

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JVSweeperDeviceService> m_request;
    std::optional<JarvoSmartSweeperConfigModel> m_config;
    std::weak_ptr<JarvoSmartSweeperDelegate> m_delegate;
    DelegateFlag m_delegateFlag;
    bool m_autoDownload { false };
    bool m_registered { false };
};
