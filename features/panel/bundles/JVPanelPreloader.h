#pragma once
// JVPanelPreloader: makes sure a device's panel bundle and its product's
// language pack are in the panel store before the panel opens, one device
// at a time. For a panel scene it first asks the cloud which panel the
// product has for it ("jarvo.p.ui.info.get") and caches the answer. While a
// panel the user asked for is fetched, a progress display covers the screen.
//
//   JVPanelPreloader::sharedInstance()->preparePanelForDevice(device, 0, true,
//       [](const std::optional<NSError>& error) { ... });       // main queue, once
//   JVPanelPreloader::sharedInstance()->preloadPanelsByDevices(devices);   // silent
//
// Preparations run in order on the preload queue; a user's preparation
// overtakes silent preloads that have not started. The completion gets the
// panel part's error (download, 1501 digest, 1502 unpack), else the
// language part's, else nothing.
//
// Thread-safety: call from the main queue; results come back on it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "features/panel/bundles/JVPanelDownloader.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

// What shows download progress (the loading card); main queue only.
class JVPanelProgressDisplay {
public:
    virtual ~JVPanelProgressDisplay() = default;
    virtual void show() = 0;
    // Percent, 0 to 100; 0 spins the icon.
    virtual void setProgress(double percent) = 0;
    virtual void hide() = 0;
};

class JVPanelPreloader : public std::enable_shared_from_this<JVPanelPreloader> {
public:
    using Completion = std::function<void(const std::optional<NSError>& error)>;
    using DisplayFactory = std::function<std::shared_ptr<JVPanelProgressDisplay>()>;

    static std::shared_ptr<JVPanelPreloader> sharedInstance();
    // The store and downloader to use; tests give their own.
    JVPanelPreloader(std::shared_ptr<JVPanelPersistentStore> store, std::shared_ptr<JVPanelDownloader> downloader);

    void setDisplayFactory(DisplayFactory factory);
    // Receives the record of every bundle download ("uiId", "uiVersion",
    // "dId", "pId", "duration", "isBizPack", "tarFileSize" or "errorCode").
    using DownloadRecordSink = std::function<void(const Value& record)>;
    void setDownloadRecordSink(DownloadRecordSink sink);

    void preparePanelForDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, std::int64_t scene,
        bool showProgress, Completion completeBlock);
    void preloadPanelsByDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);
    void preloadAllProductPanels() { }

    // Preparations queued or running.
    std::size_t pendingCount() const;

    struct Job;

private:
    void schedule(const std::shared_ptr<Job>& job, bool urgent);
    void runNext();
    void runJob(const std::shared_ptr<Job>& job);
    void prefetch(const std::shared_ptr<Job>& job, std::function<void()> then);
    void preload(const std::shared_ptr<Job>& job);
    void checkAllTaskFinished(const std::shared_ptr<Job>& job);

    std::shared_ptr<JVPanelPersistentStore> m_store;
    std::shared_ptr<JVPanelDownloader> m_downloader;
    std::shared_ptr<DispatchQueue> m_queue;
    mutable std::mutex m_lock;
    std::deque<std::shared_ptr<Job>> m_pending;
    bool m_running { false };
    DisplayFactory m_displayFactory;
    DownloadRecordSink m_recordSink;
};
