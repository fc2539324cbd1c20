#pragma once
// JVSweeperDeviceService: the robot-cleaner kit's cloud calls (storage
// credentials, cleaning-history files, file packs) and the download of one
// stored file by its signed address.
//
//   auto service = std::make_shared<JVSweeperDeviceService>();
//   service->getStorageConfigWithDevId(devId, [](auto config, auto error) { ... });
//   service->downloadRequestWithURL("https://" + url, [](const Bytes& data, auto error) { ... });
//
// Every completion runs once, on the main queue. A download answers data
// only for HTTP 200; any other status is an error in the SDK's domain whose
// code is the status, with the store's XML "Error" (its "Code" as the
// error's string code, "Code: Message" as its message) when the body is
// one, and no data. Bodies over kMaxDownloadBytes fail as they arrive
// (never held whole). Signed addresses are never logged.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/sweeper/JarvoSmartFileDownloadModel.h"
#include "sdk/sweeper/JarvoSmartSweeperConfigModel.h"
#include "sdk/sweeper/JarvoSmartSweeperHistoryModel.h"

class JVSweeperDeviceService : public JarvoSmartRequest {
    JV_CLASS(JVSweeperDeviceService, JarvoSmartRequest)
public:
    static constexpr const char* kStorageConfigApi = "jarvo.m.dev.storage.config.get";
    static constexpr const char* kFileListApi = "jarvo.m.dev.common.file.list";
    static constexpr const char* kFileDeleteApi = "jarvo.m.common.file.delete";
    static constexpr const char* kFileDeleteAllApi = "jarvo.m.common.file.all.delete";
    static constexpr const char* kVoiceListApi = "jarvo.m.product.voice.list";
    static constexpr const char* kVoiceDownloadApi = "jarvo.m.product.voice.download";
    static constexpr const char* kVoiceRateApi = "jarvo.m.product.voice.rate";
    static constexpr std::size_t kMaxDownloadBytes = 64u << 20;

    using ConfigCompletion = std::function<void(std::optional<JarvoSmartSweeperConfigModel>, std::optional<NSError>)>;
    using ListCompletion = std::function<void(std::vector<JarvoSmartSweeperHistoryModel>, std::uint64_t total,
        std::optional<NSError>)>;
    using ErrorCompletion = std::function<void(std::optional<NSError>)>;
    using DataCompletion = std::function<void(const Bytes& data, std::optional<NSError>)>;
    using PackListCompletion = std::function<void(std::vector<JarvoSmartFileDownloadModel>, std::optional<NSError>)>;
    using ValueCompletion = std::function<void(const Value& result, std::optional<NSError>)>;
    using RateCompletion = std::function<void(std::optional<JarvoSmartFileDownloadRateModel>, std::optional<NSError>)>;

    // A successful answer that is no dictionary gives no model and no error.
    void getStorageConfigWithDevId(const std::string& devId, ConfigCompletion complete);
    // startTime and endTime of 0 or less send no bound; homeId 0 or less no "gid".
    void getCommonFileListWithDevId(const std::string& devId, std::int64_t homeId, std::uint64_t limit,
        std::uint64_t offset, std::int64_t startTime, std::int64_t endTime, const std::string& fileType,
        const std::string& version, ListCompletion complete);
    void removeHistoryDataWithDevId(const std::string& devId, const std::vector<std::string>& fileIds,
        const std::string& version, ErrorCompletion complete);
    void removeAllHistoryDataWithDevId(const std::string& devId, std::int64_t homeId, const std::string& fileType,
        const std::string& version, ErrorCompletion complete);
    void downloadRequestWithURL(const std::string& url, DataCompletion complete);
    void getFileDownloadInfoWithDevId(const std::string& devId, PackListCompletion complete);
    void downloadFileWithDevId(const std::string& devId, const std::string& fileId, ValueCompletion complete);
    void getFileDownloadRateWithDevId(const std::string& devId, RateCompletion complete);

    // The error a refused download becomes (also for tests of the rule).
    static NSError storeRefusal(int status, const std::string& contentType, const Bytes& body);
};
