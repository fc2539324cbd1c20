/*
 * Runs panel preparations one at a time. A request becomes a Job in m_pending; runNext takes the
 * front one, runJob settles which panel is wanted, preload fetches what the store lacks, and
 * checkAllTaskFinished reports the result and calls runNext again. m_running stays set along that
 * chain, so a new request starts it only when it has stopped. A job has to reach
 * checkAllTaskFinished, or those behind it would never start. m_lock guards the pending list, the
 * running flag and the replaceable callbacks, while a job's progress bits change on m_queue.
 */
#include "features/panel/bundles/JVPanelPreloader.h"

#include <filesystem>

#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/bundles/JVPanelLoadingView.h"
#include "features/panel/screens/JVPanelLogHelper.h"
#include "sdk/base/api/JarvoSmartRequest.h"

// One preparation, shared by the callbacks it starts: they keep it alive until both parts have
// reported.
struct JVPanelPreloader::Job {
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::int64_t scene { 0 };
    bool showProgress { false };
    Completion completeBlock;
    std::optional<JVPanelInfo> panelInfo;
    std::shared_ptr<JVPanelProgressDisplay> display;
    std::shared_ptr<JarvoSmartRequest> jvRequest { std::make_shared<JarvoSmartRequest>() };
    // Bit 1 the panel part is done, bit 2 the language part; only changed
    // on the preload queue.
    int opStatus { 0 };
    // Kept apart so that checkAllTaskFinished can put the panel's error first, whichever part
    // failed earlier.
    std::optional<NSError> panelError, langError;
    // Stops a second report: the check posted at the end of preload can run after a download
    // callback has already finished the job.
    bool finished { false };
};

namespace {

// Devices with another panel type have nothing to fetch and never enter the queue.
bool hasBundle(const std::string& uiType)
{
    return uiType == "RN" || uiType == "H5";
}

} // namespace

std::shared_ptr<JVPanelPreloader> JVPanelPreloader::sharedInstance()
{
    // The shared pointer is allocated once and not freed, so static destruction at exit cannot
    // take the preloader away from work still on its queue.
    static auto& instance = *new auto([] {
        auto preloader = std::make_shared<JVPanelPreloader>(JVPanelPersistentStore::sharedInstance(),
            JVPanelDownloader::sharedInstance());
        preloader->setDisplayFactory([] { return std::make_shared<JVPanelLoadingView>(); });
        preloader->setDownloadRecordSink([](const Value& record) { JVPanelLogHelper::panel_trackEvent(4, record); });
        return preloader;
    }());
    return instance;
}

JVPanelPreloader::JVPanelPreloader(std::shared_ptr<JVPanelPersistentStore> store,
    std::shared_ptr<JVPanelDownloader> downloader)
    : m_store(std::move(store))
    , m_downloader(std::move(downloader))
    , m_queue(DispatchQueue::serial("jv.panel.preload"))
{
}

void JVPanelPreloader::setDisplayFactory(DisplayFactory factory)
{
    std::lock_guard lock(m_lock);
    m_displayFactory = std::move(factory);
}

void JVPanelPreloader::setDownloadRecordSink(DownloadRecordSink sink)
{
    std::lock_guard lock(m_lock);
    m_recordSink = std::move(sink);
}

std::size_t JVPanelPreloader::pendingCount() const
{
    std::lock_guard lock(m_lock);
    return m_pending.size() + (m_running ? 1 : 0);
}

void JVPanelPreloader::preparePanelForDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    std::int64_t scene, bool showProgress, Completion completeBlock)
{
    // The completion still goes through the main queue, without an error, so a caller there sees
    // it after this call has returned, as with a real preparation.
    if (!device || !hasBundle(JVPanelDeviceFields::uiType(*device))) {
        DispatchQueue::main()->async([completeBlock] {
            if (completeBlock)
                completeBlock(std::nullopt);
        });
        return;
    }
    auto job = std::make_shared<Job>();
    job->device = device;
    job->scene = scene;
    job->showProgress = showProgress;
    job->completeBlock = std::move(completeBlock);
    job->panelInfo = JVPanelDeviceFields::panelInfoByScene(*device, scene);
    if (showProgress) {
        // Stays true while the scene's panel is unknown, so the display covers the cloud lookup as
        // well. For RN either the biz pack or the full bundle is enough, but a stored panel whose
        // language pack is missing still shows the display.
        bool needsDownload = true;
        if (job->panelInfo) {
            const auto& info = *job->panelInfo;
            bool panelStored = info.uiType == "RN"
                ? (m_store->rnPanelExistWithUiId(info.uiId, info.uiVersion, true)
                    || m_store->rnPanelExistWithUiId(info.uiId, info.uiVersion, false))
                : m_store->h5PanelExistWithUiId(info.uiId, info.uiVersion);
            needsDownload = !panelStored
                || !m_store->productLangExistWithProductId(device->productId(), JVPanelDeviceFields::i18nTime(*device));
        }
        if (needsDownload) {
            DisplayFactory factory;
            {
                // Copied out so that the factory runs without m_lock; one that called a locking
                // method of the preloader would otherwise block on it.
                std::lock_guard lock(m_lock);
                factory = m_displayFactory;
            }
            if (factory && (job->display = factory())) {
                job->display->show();
                job->display->setProgress(0);
            }
        }
    }
    schedule(job, true);
}

void JVPanelPreloader::preloadPanelsByDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    for (const auto& device : devices) {
        if (!device || !hasBundle(JVPanelDeviceFields::uiType(*device)))
            continue;
        // Without a completion or a display the job counts as silent, and schedule lets urgent
        // ones pass it.
        auto job = std::make_shared<Job>();
        job->device = device;
        job->panelInfo = JVPanelDeviceFields::panelInfoByScene(*device, 0);
        schedule(job, false);
    }
}

void JVPanelPreloader::schedule(const std::shared_ptr<Job>& job, bool urgent)
{
    bool start = false;
    {
        std::lock_guard lock(m_lock);
        if (urgent) {
            // After earlier urgent ones, before every silent preload.
            auto at = m_pending.begin();
            // A completion marks a job a user waits for. With U1, S1, S2 pending, where only U1
            // has one, a new urgent job goes in at index 1, giving U1, new, S1, S2. A running job
            // has already left the list and is not interrupted.
            while (at != m_pending.end() && (*at)->completeBlock)
                ++at;
            m_pending.insert(at, job);
        } else {
            m_pending.push_back(job);
        }
        // Tested and set under the lock that queued the job, so of two callers only one starts the
        // chain; the other's job is picked up by a later runNext.
        if (!m_running) {
            m_running = true;
            start = true;
        }
    }
    if (start)
        m_queue->async([weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->runNext();
        });
}

void JVPanelPreloader::runNext()
{
    std::shared_ptr<Job> job;
    {
        // The empty test and the clearing of m_running must share one lock. Otherwise a job queued
        // between them would find the flag set, start nothing and be left waiting.
        std::lock_guard lock(m_lock);
        if (m_pending.empty()) {
            m_running = false;
            return;
        }
        job = m_pending.front();
        m_pending.pop_front();
    }
    runJob(job);
}

void JVPanelPreloader::runJob(const std::shared_ptr<Job>& job)
{
    // Scene 0 needs no lookup, and a cached scene panel is used at once; an answer that refreshes
    // the cache serves later jobs, as this one already holds its panelInfo.
    if (job->scene == 0 || job->panelInfo) {
        // A cached scene answer is refreshed in the background.
        if (job->scene != 0)
            prefetch(job, nullptr);
        return preload(job);
    }
    auto self = shared_from_this();
    // The lookup's callback hops back to m_queue because preload changes opStatus, which belongs
    // to that queue.
    prefetch(job, [self, job] { self->m_queue->async([self, job] { self->preload(job); }); });
}

void JVPanelPreloader::prefetch(const std::shared_ptr<Job>& job, std::function<void()> then)
{
    auto device = job->device;
    std::int64_t scene = job->scene;
    job->jvRequest->requestWithApiName("jarvo.p.ui.info.get",
        Value::dict({ { "pid", device->productId() }, { "scene", scene } }), "1.0",
        [device, scene, then](const Value& answer) {
            // An answer of another shape leaves the cached panel as it was.
            if (answer.isDictionary())
                JVPanelDeviceFields::cachePanelInfo(*device, JVPanelInfo::fromSceneAnswer(answer), scene);
            if (then)
                then();
        },
        [then](const NSError&) {
            // A failed lookup must also continue, or the job would never finish and the queue
            // would stop behind it.
            if (then)
                then();
        });
}

void JVPanelPreloader::preload(const std::shared_ptr<Job>& job)
{
    // Reads what prefetch has just cached. After a failed lookup this can still be empty; the
    // blank info below then matches neither type and counts as not stored.
    if (!job->panelInfo)
        job->panelInfo = JVPanelDeviceFields::panelInfoByScene(*job->device, job->scene);
    JVPanelInfo info = job->panelInfo.value_or(JVPanelInfo {});
    bool panelStored = false;
    if (info.uiType == "RN")
        panelStored = m_store->rnPanelExistWithUiId(info.uiId, info.uiVersion, true)
            || m_store->rnPanelExistWithUiId(info.uiId, info.uiVersion, false);
    else if (info.uiType == "H5")
        panelStored = m_store->h5PanelExistWithUiId(info.uiId, info.uiVersion);
    const std::string productId = job->device->productId();
    const std::int64_t i18nTime = JVPanelDeviceFields::i18nTime(*job->device);
    bool langStored = m_store->productLangExistWithProductId(productId, i18nTime);

    auto self = shared_from_this();
    if (panelStored) {
        job->opStatus |= 1;
    } else {
        // The duration runs from here to the download callback and leaves out unpacking, since the
        // record is built before the archive is stored.
        const double started = Clock::current().wallNow();
        m_downloader->downloadPanelBundleWithUIId(info.uiId, info.uiPhase, info.uiType, m_queue,
            [job](std::int64_t written, std::int64_t expected) {
                // Without a known total there is no percentage to show. With one, 512 of 2048
                // bytes gives 25.
                if (!job->display || expected <= 0)
                    return;
                double percent = static_cast<double>(written) / static_cast<double>(expected) * 100.0;
                DispatchQueue::main()->async([display = job->display, percent] { display->setProgress(percent); });
            },
            [self, job, info, started](const std::optional<std::string>& file, int bundleType,
                const std::optional<NSError>& error) {
                Value record = Value::dict({ { "uiId", info.uiId }, { "uiVersion", info.uiVersion },
                    { "dId", job->device->devId() }, { "pId", job->device->productId() },
                    { "duration", Clock::current().wallNow() - started }, { "isBizPack", bundleType == 1 ? 1 : 0 } });
                // Bundle type 0 counts as no archive even when a file is named; type 1 is stored
                // as a biz pack, any other as a full bundle.
                if (file && bundleType != 0 && !error) {
                    std::error_code sizeError;
                    auto size = std::filesystem::file_size(*file, sizeError);
                    if (!sizeError)
                        record.set("tarFileSize", static_cast<std::int64_t>(size));
                    NSError storeError;
                    // The store can answer false and leave the error untouched, for example on
                    // missing arguments. Code 0 is therefore replaced by a "not stored" error, so
                    // the failure carries a real code.
                    if (!self->m_store->storePanelWithTarFile(*file, info.uiId, info.uiType, info.uiVersion,
                            bundleType == 1, &storeError))
                        job->panelError = storeError.code() ? storeError
                                                            : NSError("JVPanelPersistentStoreErrorDomain", 1, "not stored");
                    // The archive is not needed once unpacking was tried, whether it worked or
                    // not; a failed removal is ignored.
                    std::error_code ec;
                    std::filesystem::remove(*file, ec);
                } else {
                    job->panelError = error.value_or(NSError(JVPanelDownloader::kErrorDomain, 0, "no archive"));
                    record.set("errorCode", job->panelError->domain() + "," + std::to_string(job->panelError->code()));
                }
                // The sink is called outside m_lock so that it may use the preloader's locking
                // methods.
                DownloadRecordSink sink;
                {
                    std::lock_guard lock(self->m_lock);
                    sink = self->m_recordSink;
                }
                if (sink)
                    sink(record);
                // Set on failure too: the bit means the part has ended, and panelError tells how.
                job->opStatus |= 1;
                self->checkAllTaskFinished(job);
            });
    }
    if (langStored) {
        job->opStatus |= 2;
    } else {
        m_downloader->downloadLangsPackWithProductId(productId, i18nTime, m_queue,
            [self, job, productId, i18nTime](const Value& pack, const std::optional<NSError>& error) {
                // A nil pack without an error is a failure as well, and gets an error of its own
                // so that the completion does not report success.
                if (error || pack.isNil()) {
                    job->langError = error.value_or(NSError(JVPanelDownloader::kErrorDomain, 0, "no language pack"));
                } else {
                    NSError storeError;
                    if (!self->m_store->storeProductLangWithJSONObj(pack, productId, i18nTime, &storeError))
                        job->langError = storeError;
                }
                job->opStatus |= 2;
                self->checkAllTaskFinished(job);
            });
    }
    // Covers the case where both parts were stored and no callback will come. Posting it rather
    // than calling it also keeps a long run of stored panels from nesting runNext ever deeper on
    // the stack.
    m_queue->async([self, job] { self->checkAllTaskFinished(job); });
}

void JVPanelPreloader::checkAllTaskFinished(const std::shared_ptr<Job>& job)
{
    // With the panel stored and the language pack still loading, opStatus is 1 and this returns;
    // the language callback adds 2, making 3, and the job ends.
    if (job->opStatus != 3 || job->finished)
        return;
    job->finished = true;
    std::optional<NSError> error = job->panelError ? job->panelError : job->langError;
    // The display is hidden before the completion runs, so a panel opened from there is not
    // covered by it.
    DispatchQueue::main()->async([job, error] {
        if (job->display)
            job->display->hide();
        if (job->completeBlock)
            job->completeBlock(error);
    });
    // m_running is still set here, so the chain goes straight on to the next job or clears the
    // flag itself.
    runNext();
}
