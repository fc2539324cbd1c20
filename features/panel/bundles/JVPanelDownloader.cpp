/*
 * Runs cloud fetches as operation objects that pass through one table, a waiting list and a
 * limited number of running slots, all guarded by m_lock. A request either adds its blocks to the
 * operation already in the table or enqueues a new one. A bundle goes from the upgrade query
 * through the archive download, the file move and the digest check to deliver(); a language pack
 * goes from its query straight there. Delivery leaves the table, queues the callers' blocks, then
 * gives up the slot to the next waiting operation.
 */
#include "features/panel/bundles/JVPanelDownloader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "features/panel/bundles/JVPanelInfo.h"
#include "features/panel/bundles/JVPanelNames.h"
#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only, independent of the locale. The computed digests are compared as they
// are, so this is what lets a cloud digest sent as "9AF0" match "9af0".
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

NSError downloaderError(int code, std::string message)
{
    return NSError(JVPanelDownloader::kErrorDomain, code, std::move(message));
}

std::string networkTypeWord()
{
    switch (JV_NetworkStatus()) {
    case kJVNetworkStatus2G:
        return "GPRS";
    case kJVNetworkStatusWiFi:
        return "WIFI";
    default:
        return "NONE";
    }
}

} // namespace

// One item being fetched. Blocks are added under the downloader's lock and
// taken under it when the operation delivers, so a caller is answered by
// this operation or by a new one, never both and never neither.
struct JVPanelDownloader::JVDownloadBaseOperation : std::enable_shared_from_this<JVDownloadBaseOperation> {
    virtual ~JVDownloadBaseOperation() = default;
    virtual void start() = 0;

    std::string opId;
    std::shared_ptr<DispatchQueue> callbackQueue;
    // Weak because the downloader's table owns the operations; a strong pointer back would keep
    // both alive. Each use locks it and copes with a downloader that is gone.
    std::weak_ptr<JVPanelDownloader> owner;
    std::shared_ptr<JarvoSmartRequest> jvRequest { std::make_shared<JarvoSmartRequest>() };
    // 0 ready, 1 executing, 2 finished.
    std::atomic<std::int64_t> opState { 0 };

    // Runs `work` under the downloader's lock, which also guards every
    // operation's block lists.
    void underJoinLock(const std::function<void()>& work)
    {
        // Callers join through the downloader, so once it is gone the block lists have no other
        // writer and the work can run unlocked. `work` must not take the downloader's lock itself:
        // std::mutex is not recursive.
        auto downloader = owner.lock();
        if (!downloader)
            return work();
        std::lock_guard lock(downloader->m_lock);
        work();
    }
    // The same, after taking the operation out of the table, so later
    // requests start a new one.
    void detachThen(const std::function<void()>& work)
    {
        auto downloader = owner.lock();
        if (!downloader)
            return work();
        std::lock_guard lock(downloader->m_lock);
        auto found = downloader->m_operations.find(opId);
        // The table entry under this id may belong to another operation, because enqueue() never
        // replaces an entry. Only its own entry may be erased, or callers could no longer join the
        // other one.
        if (found != downloader->m_operations.end() && found->second.get() == this)
            downloader->m_operations.erase(found);
        work();
    }
    void finished()
    {
        if (auto downloader = owner.lock())
            downloader->operationFinished(shared_from_this());
        else
            opState = 2;
    }
};

namespace {

struct JVDownloadPanelBundleOperation;

// Passes a bundle download's progress to its operation as the archive
// arrives, so its callers see it grow rather than jump to the end.
class BundleDownloadProgress : public NSURLSessionDelegate {
public:
    explicit BundleDownloadProgress(std::weak_ptr<JVDownloadPanelBundleOperation> operation) : m_operation(std::move(operation)) {}
    void URLSession_downloadTask_didWriteData(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDownloadTask>&, std::int64_t, std::int64_t totalBytesWritten,
        std::int64_t totalBytesExpectedToWrite) override;

private:
    // Weak, since the operation owns the session and this object as its delegate; a strong pointer
    // would close a cycle. Progress that comes after the operation is gone is dropped.
    std::weak_ptr<JVDownloadPanelBundleOperation> m_operation;
};

struct JVDownloadPanelBundleOperation : JVPanelDownloader::JVDownloadBaseOperation {
    std::string uiId, uiPhase, uiType;
    std::vector<JVPanelDownloader::ProgressBlock> progressBlocks;
    std::vector<JVPanelDownloader::BundleCompleteBlock> completeBlocks;
    std::optional<JVUIPanel> panelInfo;
    std::optional<std::string> downloadTargetFile;
    double downloadStartTime { 0 };
    std::string cacheDirectory;
    std::shared_ptr<DispatchQueue> workQueue;
    std::shared_ptr<NSURLSession> session;
    std::shared_ptr<BundleDownloadProgress> progress;

    void start() override
    {
        opState = 1;
        auto self = std::static_pointer_cast<JVDownloadPanelBundleOperation>(shared_from_this());
        jvRequest->requestWithApiName("s.m.ui.upgrade",
            Value::dict({ { "uiId", uiId }, { "uiPhase", uiPhase }, { "uiType", uiType } }), "2.0",
            [self](const Value& result) { self->upgradeAnswered(JVUIPanel::fromValue(result)); },
            [self](const NSError& error) { self->deliver(std::nullopt, 0, error); });
    }

    void upgradeAnswered(JVUIPanel panel)
    {
        panelInfo = panel;
        // Fails before a session exists when the answer names no archive; an empty address and
        // plain http both end here.
        if (!panel.content.starts_with("https://"))
            return deliver(std::nullopt, 0, downloaderError(JVPanelDownloader::NoArchiveAddress, "no archive address"));
        // The version comes from the cloud and the other three from the caller; all four become
        // parts of the archive's file name in downloadEnded(), so they are checked before the
        // download starts.
        if (!JVPanelIsSafeName(panel.version) || !JVPanelIsSafeName(uiId) || !JVPanelIsSafeName(uiPhase)
            || !JVPanelIsSafeName(uiType))
            return deliver(std::nullopt, 0, downloaderError(JVPanelDownloader::UnsafeName, "unsafe bundle name"));

        auto config = JVApiEnvironment::current()->sessionConfiguration();
        config.setTimeoutIntervalForRequest(30);
        auto self = std::static_pointer_cast<JVDownloadPanelBundleOperation>(shared_from_this());
        progress = std::make_shared<BundleDownloadProgress>(self);
        session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(config, progress, workQueue);
        auto request = NSMutableURLRequest::requestWithURL(panel.content);
        request->setTimeoutInterval(60);
        auto task = session->downloadTaskWithRequest_completionHandler(request,
            [self](const std::string& location, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) { self->downloadEnded(location, response, error); });
        // Starts the clock for the slow report here, so time spent waiting for a slot or for the
        // upgrade answer does not count.
        downloadStartTime = Clock::current().wallNow();
        task->resume();
    }

    // On the downloader's work queue.
    void downloadEnded(const std::string& location, const std::shared_ptr<NSURLResponse>& response,
        const std::optional<NSError>& error)
    {
        if (!error) {
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            // An HTTP error page also arrives as a finished download with no error, so the status
            // has to be checked before the body is kept.
            if (http && http->statusCode() != 200)
                return finish(std::nullopt, downloaderError(JVPanelDownloader::HttpStatus,
                                                "archive answered HTTP " + std::to_string(http->statusCode())));
            std::error_code ec;
            fs::create_directories(cacheDirectory, ec);
            // Two phases of one version are two downloads at once: each keeps
            // its own verified file.
            std::string target = (fs::path(cacheDirectory)
                / (uiId + "_" + uiPhase + "_" + uiType + "_" + panelInfo->version + ".tar.gz"))
                                     .string();
            fs::remove(target, ec);
            fs::rename(location, target, ec);
            // A rename cannot cross file systems, so a failed one is retried as a copy; only the
            // copy's result then counts.
            if (ec) {
                ec.clear();
                fs::copy_file(location, target, fs::copy_options::overwrite_existing, ec);
            }
            if (ec) {
                // An exhausted disk quota is reported like a full disk. EDQUOT is compared by
                // number because std::errc has no name for it.
                bool full = ec == std::errc::no_space_on_device || ec.value() == EDQUOT;
                return finish(std::nullopt, NSError(NSFileManager::kErrorDomain,
                    full ? NSFileManager::kFileWriteOutOfSpaceError : NSFileManager::kFileWriteUnknownError,
                    "cannot keep the archive: " + ec.message()));
            }
            downloadTargetFile = target;
        }
        finish(location, error);
    }

    // Common end of a download, failed or not. The slow report comes first, so a slow failure is
    // reported too; downloadTargetFile is set only when the archive was kept, so it can be read
    // once `error` is ruled out.
    void finish(std::optional<std::string>, std::optional<NSError> error)
    {
        reportDownlodaSlowIfNeeded();
        if (error)
            return deliver(downloadTargetFile, 0, *error);
        int bundleType = panelInfo->isBizPack ? 1 : 2;
        std::ifstream in(*downloadTargetFile, std::ios::binary | std::ios::ate);
        // tellg() gives -1 when the file cannot be opened; clamping it to 0 yields an empty buffer
        // instead of a huge allocation, and the digest check then decides.
        Bytes bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The MD5 is required: a missing one was read as empty text and matches no digest.
        bool digestsMatch = jv_md5String(bytes) == lower(panelInfo->fileMd5);
        if (digestsMatch && !panelInfo->fileSha256.empty())
            digestsMatch = jvsdk_sha256String(bytes) == lower(panelInfo->fileSha256);
        if (!digestsMatch) {
            // An archive that failed the check must not stay under its final name.
            std::error_code ec;
            fs::remove(*downloadTargetFile, ec);
            return deliver(std::nullopt, bundleType,
                jvsdk_errorWithErrorCode(JVPanelDownloader::kDigestErrorCode,
                    jv_localized("download_error_with_md5_unrectify")));
        }
        auto size = static_cast<std::int64_t>(bytes.size());
        // A last full count, queued ahead of the completion, brings callers to the end even if the
        // session reported no progress.
        deliverProgress(size, size);
        deliver(downloadTargetFile, bundleType, std::nullopt);
    }

    // Wall-clock seconds become milliseconds: a 12.5 s download gives 12500 and is reported, one
    // of 9.9 s gives 9900 and is not. The answer to the report is ignored, so it cannot change the
    // download's outcome.
    void reportDownlodaSlowIfNeeded()
    {
        double elapsed = (Clock::current().wallNow() - downloadStartTime) * 1000.0;
        if (elapsed < JVPanelDownloader::kSlowDownloadMilliseconds)
            return;
        Value data = Value::dict({ { "logType", "ui_download_time" },
            { "log", Value::dict({ { "elapsed_time", elapsed }, { "network_type", networkTypeWord() }, { "uiid", uiId } }) },
            { "occurTime", Clock::current().wallNow() * 1000.0 } });
        jvRequest->requestWithApiName("jarvo.m.log.report", Value::dict({ { "data", data } }), "1.0",
            [](const Value&) { }, [](const NSError&) { });
    }

    void deliverProgress(std::int64_t written, std::int64_t expected);
    void deliver(std::optional<std::string> file, int bundleType, std::optional<NSError> error);
};

struct JVDownloadLangPackOperation : JVPanelDownloader::JVDownloadBaseOperation {
    std::string productId;
    std::int64_t i18nTime { 0 };
    std::vector<JVPanelDownloader::LangCompleteBlock> completeBlocks;

    // An answer that is not a dictionary counts as an empty pack, not as an error; a nil pack
    // comes with an error. The stamp is not part of the query.
    void start() override
    {
        opState = 1;
        auto self = std::static_pointer_cast<JVDownloadLangPackOperation>(shared_from_this());
        jvRequest->requestWithApiName("jarvo.m.i18n.get",
            Value::dict({ { "productId", productId }, { "moduleName", "h5" }, { "endId", 2 }, { "osId", 0 } }), "1.0",
            [self](const Value& result) { self->deliver(result.isDictionary() ? result : Value::dict(), std::nullopt); },
            [self](const NSError& error) { self->deliver(Value(), error); });
    }

    void deliver(Value pack, std::optional<NSError> error);
};

} // namespace

// The holder is allocated once and never freed, so the instance outlives static destruction. It
// has to live in a shared_ptr for weak_from_this() in the request methods to work.
std::shared_ptr<JVPanelDownloader> JVPanelDownloader::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVPanelDownloader>());
    return instance;
}

JVPanelDownloader::JVPanelDownloader()
    : m_cacheDirectory(JV_CacheDirectory())
    , m_workQueue(DispatchQueue::serial("jv.panel.download"))
{
}

JVPanelDownloader::~JVPanelDownloader() = default;

void JVPanelDownloader::setCacheDirectory(std::string path)
{
    std::lock_guard lock(m_lock);
    m_cacheDirectory = std::move(path);
}

std::string JVPanelDownloader::cacheDirectory() const
{
    std::lock_guard lock(m_lock);
    return m_cacheDirectory;
}

std::size_t JVPanelDownloader::operationCount() const
{
    std::lock_guard lock(m_lock);
    return m_operations.size();
}

// For "abc", "release", "RN" the id is "abc_release_RN". The version is unknown until the cloud
// answers, so it takes no part in joining.
std::string JVPanelDownloader::createOpIdWithUIId(const std::string& uiId, const std::string& uiPhase,
    const std::string& uiType)
{
    return uiId + "_" + uiPhase + "_" + uiType;
}

std::string JVPanelDownloader::createOpIdWithProductId(const std::string& productId, std::int64_t i18nTime)
{
    return productId + "_" + std::to_string(i18nTime);
}

void JVPanelDownloader::downloadPanelBundleWithUIId(const std::string& uiId, const std::string& uiPhase,
    const std::string& uiType, std::shared_ptr<DispatchQueue> callbackQueue, ProgressBlock progressBlock,
    BundleCompleteBlock completeBlock)
{
    if (uiId.empty() || uiPhase.empty() || uiType.empty()) {
        if (completeBlock)
            completeBlock(std::nullopt, 0, downloaderError(MissingIdentity, "missing panel identity"));
        return;
    }
    if (!callbackQueue)
        callbackQueue = DispatchQueue::main();
    std::string opId = createOpIdWithUIId(uiId, uiPhase, uiType);
    {
        // Searching and joining share one lock section, so the operation cannot deliver in between
        // and miss the new block. The section must end before cacheDirectory() and enqueue(),
        // which take the same lock.
        std::lock_guard lock(m_lock);
        auto found = m_operations.find(opId);
        if (found != m_operations.end()) {
            // The cast guards against an id shared across kinds: "a", "b", "5" gives "a_b_5", and
            // so does product "a_b" with stamp 5. On such a clash a new operation is made.
            if (auto bundle = std::dynamic_pointer_cast<JVDownloadPanelBundleOperation>(found->second)) {
                if (progressBlock)
                    bundle->progressBlocks.push_back(std::move(progressBlock));
                if (completeBlock)
                    bundle->completeBlocks.push_back(std::move(completeBlock));
                return;
            }
        }
    }
    auto operation = std::make_shared<JVDownloadPanelBundleOperation>();
    operation->opId = opId;
    operation->uiId = uiId;
    operation->uiPhase = uiPhase;
    operation->uiType = uiType;
    operation->callbackQueue = callbackQueue;
    operation->owner = weak_from_this();
    // Copied now, so a later setCacheDirectory() affects only operations made after it.
    operation->cacheDirectory = cacheDirectory();
    operation->workQueue = m_workQueue;
    if (progressBlock)
        operation->progressBlocks.push_back(std::move(progressBlock));
    if (completeBlock)
        operation->completeBlocks.push_back(std::move(completeBlock));
    enqueue(operation);
}

void JVPanelDownloader::downloadLangsPackWithProductId(const std::string& productId, std::int64_t i18nTime,
    std::shared_ptr<DispatchQueue> callbackQueue, LangCompleteBlock completeBlock)
{
    if (productId.empty()) {
        if (completeBlock)
            completeBlock(Value(), downloaderError(MissingIdentity, "missing product id"));
        return;
    }
    if (!callbackQueue)
        callbackQueue = DispatchQueue::main();
    std::string opId = createOpIdWithProductId(productId, i18nTime);
    {
        std::lock_guard lock(m_lock);
        auto found = m_operations.find(opId);
        if (found != m_operations.end()) {
            if (auto lang = std::dynamic_pointer_cast<JVDownloadLangPackOperation>(found->second)) {
                if (completeBlock)
                    lang->completeBlocks.push_back(std::move(completeBlock));
                return;
            }
        }
    }
    auto operation = std::make_shared<JVDownloadLangPackOperation>();
    operation->opId = opId;
    operation->productId = productId;
    operation->i18nTime = i18nTime;
    operation->callbackQueue = callbackQueue;
    operation->owner = weak_from_this();
    if (completeBlock)
        operation->completeBlocks.push_back(std::move(completeBlock));
    enqueue(operation);
}

void JVPanelDownloader::enqueue(const std::shared_ptr<JVDownloadBaseOperation>& operation)
{
    bool startNow = false;
    {
        std::lock_guard lock(m_lock);
        // A bundle and a language pack may share an id text; the later one
        // simply runs on its own.
        m_operations.emplace(operation->opId, operation);
        // m_running counts taken slots. With four taken, the fifth operation waits in m_pending
        // and is started by operationFinished().
        if (m_running < kMaxConcurrentOperations) {
            ++m_running;
            startNow = true;
        } else {
            m_pending.push_back(operation);
        }
    }
    // Started outside the lock: a request that answers at once would reach deliver(), which locks
    // m_lock again and would deadlock.
    if (startNow)
        operation->start();
}

void JVPanelDownloader::operationFinished(const std::shared_ptr<JVDownloadBaseOperation>& operation)
{
    std::shared_ptr<JVDownloadBaseOperation> next;
    {
        // The freed slot passes to the longest-waiting operation within one lock section, so a new
        // request cannot take it in between and m_running never exceeds the limit.
        std::lock_guard lock(m_lock);
        --m_running;
        if (!m_pending.empty()) {
            next = m_pending.front();
            m_pending.pop_front();
            ++m_running;
        }
    }
    operation->opState = 2;
    if (next)
        next->start();
}

namespace {

void BundleDownloadProgress::URLSession_downloadTask_didWriteData(const std::shared_ptr<NSURLSession>&,
    const std::shared_ptr<NSURLSessionDownloadTask>&, std::int64_t, std::int64_t totalBytesWritten,
    std::int64_t totalBytesExpectedToWrite)
{
    if (auto operation = m_operation.lock())
        operation->deliverProgress(totalBytesWritten, totalBytesExpectedToWrite);
}

void JVDownloadPanelBundleOperation::deliverProgress(std::int64_t written, std::int64_t expected)
{
    std::vector<JVPanelDownloader::ProgressBlock> blocks;
    // Copies the list so that a caller joining on another thread cannot change it during the loop,
    // and no lock is held while blocks are queued.
    underJoinLock([&] { blocks = progressBlocks; });
    for (auto& block : blocks)
        callbackQueue->async([block, written, expected] { block(written, expected); });
}

void JVDownloadPanelBundleOperation::deliver(std::optional<std::string> file, int bundleType, std::optional<NSError> error)
{
    std::vector<JVPanelDownloader::BundleCompleteBlock> blocks;
    detachThen([&] { blocks = completeBlocks; });
    for (auto& block : blocks)
        callbackQueue->async([block, file, bundleType, error] { block(file, bundleType, error); });
    // Lets go of the session, whose download handler holds this operation. finished() comes last,
    // so the callers' blocks are queued before another operation gets the slot.
    session.reset();
    finished();
}

void JVDownloadLangPackOperation::deliver(Value pack, std::optional<NSError> error)
{
    std::vector<JVPanelDownloader::LangCompleteBlock> blocks;
    detachThen([&] { blocks = completeBlocks; });
    for (auto& block : blocks)
        callbackQueue->async([block, pack, error] { block(pack, error); });
    finished();
}

} // namespace
