#pragma once
// JVPanelDownloader: fetches panel bundles and language packs from the
// cloud, one running operation per item however many callers ask.
//
// A bundle: "s.m.ui.upgrade" names the archive, which is downloaded over
// the SDK's HTTPS session into Caches as <uiId>_<uiType>_<version>.tar.gz;
// its MD5 (and its SHA-256 when the answer carries one) must match before
// anyone sees the file. Downloads slower than 10 s are reported with
// "jarvo.m.log.report". A language pack is "jarvo.m.i18n.get".
//
//   JVPanelDownloader::sharedInstance()->downloadPanelBundleWithUIId("abc", "release", "RN", queue,
//       [](std::int64_t written, std::int64_t expected) { ... },
//       [](const std::optional<std::string>& file, int type, const std::optional<NSError>& error) { ... });
//
// Every caller's completion runs exactly once on the operation's callback
// queue (the first caller's, the main queue when none): with the checked
// file and bundle type 1 (business pack) or 2 (full bundle), or with an
// error. A request for an item that is already queued or running joins it;
// one made while the operation delivers starts a new one. At most four
// operations run at once.
//
// Thread-safety: every method may be called from any thread; no work
// blocks the main queue.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVPanelDownloader : public std::enable_shared_from_this<JVPanelDownloader> {
public:
    using ProgressBlock = std::function<void(std::int64_t written, std::int64_t expected)>;
    using BundleCompleteBlock = std::function<void(const std::optional<std::string>& file, int bundleType,
        const std::optional<NSError>& error)>;
    using LangCompleteBlock = std::function<void(const Value& pack, const std::optional<NSError>& error)>;

    static constexpr const char* kErrorDomain = "JVPanelDownloaderErrorDomain";
    // 1 missing identity, 2 no usable archive address, 3 a cloud name that
    // cannot become a file name, 4 the archive's HTTP status was not 200.
    enum Code { MissingIdentity = 1, NoArchiveAddress = 2, UnsafeName = 3, HttpStatus = 4 };
    static constexpr int kDigestErrorCode = 1501;
    static constexpr int kMaxConcurrentOperations = 4;
    static constexpr double kSlowDownloadMilliseconds = 10'000;

    static std::shared_ptr<JVPanelDownloader> sharedInstance();
    JVPanelDownloader();
    ~JVPanelDownloader();

    // Where archives are written (Caches by default).
    void setCacheDirectory(std::string path);
    std::string cacheDirectory() const;

    void downloadPanelBundleWithUIId(const std::string& uiId, const std::string& uiPhase, const std::string& uiType,
        std::shared_ptr<DispatchQueue> callbackQueue, ProgressBlock progressBlock, BundleCompleteBlock completeBlock);
    void downloadLangsPackWithProductId(const std::string& productId, std::int64_t i18nTime,
        std::shared_ptr<DispatchQueue> callbackQueue, LangCompleteBlock completeBlock);

    static std::string createOpIdWithUIId(const std::string& uiId, const std::string& uiPhase,
        const std::string& uiType);
    static std::string createOpIdWithProductId(const std::string& productId, std::int64_t i18nTime);

    // Queued and running operations.
    std::size_t operationCount() const;

    struct JVDownloadBaseOperation;

private:
    friend struct JVDownloadBaseOperation;
    void enqueue(const std::shared_ptr<JVDownloadBaseOperation>& operation);
    void operationFinished(const std::shared_ptr<JVDownloadBaseOperation>& operation);

    mutable std::mutex m_lock;
    std::map<std::string, std::shared_ptr<JVDownloadBaseOperation>> m_operations;
    std::deque<std::shared_ptr<JVDownloadBaseOperation>> m_pending;
    int m_running { 0 };
    std::string m_cacheDirectory;
    std::shared_ptr<DispatchQueue> m_workQueue;
};
