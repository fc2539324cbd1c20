#pragma once
// JVConfigHubInternal: the remote configuration hub.
//
// A value is addressed by group, configuration name and key. The hub finds
// a configuration's record in its memory store, then in the file store of
// the SDK's current environment ("<Documents>/JVConfigHub_<env>"), and
// notes each configuration it did not find so that the next update asks
// the cloud for it. Updates send every stored, declared (JV_CONFIG_USAGE)
// and missed configuration, merge the answered patches on the hub's serial
// queue, and tell the observers of every touched key on the main queue.
//
//   JVConfigHub::startWithAppId("1001");
//   Value v = JVConfigHub::valueForKey("use_new_interaction", "guide", "activator");
//   auto o = JVConfigHub::addObserverForKey("wait", "config", "mosaiq", callback);
//
// Until setupWithAppId() every lookup answers nothing and notes no miss.
// The cloud call and the analytics events go through the installed request
// host (JVLogLibraryHost), which also tells the SDK's environment.
//
// Thread-safety: lookups from any thread; observers are added and removed
// on the hub's queue, where merges run, so a merge sees a stable set.
// Updates are started on the main thread.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/JVConfigFileReadWriter.h"
#include "foundation/config/JVConfigGetter.h"
#include "foundation/config/JVConfigMemoryStore.h"
#include "foundation/config/JVConfigObject.h"
#include "foundation/config/JVConfigObserver.h"
#include "foundation/config/JVConfigPatch.h"
#include "foundation/config/JVConfigRemoteFetcher.h"
#include "foundation/config/JVConfigUpdateScheduler.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

inline constexpr const char* JV_EVENT_CONFIG_TRACKER = "64ac5c91c70e088e8706fc4892a5631e";
inline constexpr const char* JV_EVENT_CONFIG_API = "f50ef440dd30f6572006797cfc943457";

class JVConfigHubInternal : public JVConfigGetter,
                            public JVConfigSetter,
                            public std::enable_shared_from_this<JVConfigHubInternal> {
public:
    using UpdateCompletion = std::function<void(const std::optional<NSError>& error,
        const std::vector<JVConfigPatch>& patches)>;

    // Seconds between the start and the scheduler's making.
    static constexpr double kSchedulerDelay = 3;

    static std::shared_ptr<JVConfigHubInternal> sharedInstance();
    // A hub of its own (tests); the app uses the shared one.
    static std::shared_ptr<JVConfigHubInternal> create();
    // The app id of the hub set up last; new records take it.
    static std::string currentAppId();

    void setupWithAppId(const std::string& appId);
    // Undoes the set-up: no scheduled or foreground update runs until the
    // hub is set up again (a process that ends its session, or a test).
    void shutdown();
    bool isSetup() const;
    bool isUpdating() const { return m_isUpdating.load(); }
    std::string appId() const;

    Value valueForKey(const std::string& key, const std::string& name, const std::string& group);
    // nullptr unless key, name and group are given; the callback may be empty.
    std::shared_ptr<JVConfigObserver> addObserverForKey(const std::string& key, const std::string& name,
        const std::string& group, JVConfigObserver::Callback callback);
    void removeObserver(const std::shared_ptr<JVConfigObserver>& observer);
    // Registrations under "<group>.<name>.<key>" (read on the hub's queue).
    std::size_t observerCountForPath(const std::string& path);

    std::optional<JVConfigMetaData> configWithName(const std::string& name, const std::string& group) override;
    // Nothing until set up; else the file store's records, the declared
    // ones not stored, then the misses.
    std::vector<JVConfigMetaData> allMetaData() override;
    Value queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record) override;

    void setConfig(const JVConfigMetaData& record, const Value& data) override;
    void batchSetConfigs(const std::vector<JVConfigMetaData>& records, const std::vector<Value>& dataArray) override;
    void removeConfigWithName(const std::string& name, const std::string& group) override;
    void removeConfig(const JVConfigMetaData& record) override;
    void removeConfigs(const std::vector<JVConfigMetaData>& records) override;

    // The file store of the current environment, made on first use.
    std::shared_ptr<JVConfigFileReadWriter> localStore();
    std::shared_ptr<JVConfigMemoryStore> memoryStore() const;

    void appendMissMatchWithName(const std::string& name, const std::string& group);
    void resetMissMatch();
    std::vector<JVConfigMetaData> missMatchList() const;

    // "daily", "prepare" or "release"; a changed environment empties the
    // memory store.
    std::string p_getEnv();
    void p_appEnvChangedTo(std::int64_t env);
    static std::string environmentName(std::int64_t env);

    // One update: refuses while one runs (-1) or with nothing to ask (-2).
    // The completion runs before the merge.
    void updateConfigsFromRemoteWithCompleteBlock(UpdateCompletion completion);
    // The merge, queued on the hub's queue.
    void updateMetaDataList(const std::vector<JVConfigMetaData>& records, const std::vector<JVConfigPatch>& patches);
    void apm_trackCoverage(const std::string& trackerId);
    void apm_trackFetchSuccessRate(const std::optional<NSError>& error);
    static void updateConfigsImmediately();

    // The declared configurations allMetaData() adds: the program's
    // JV_CONFIG_USAGE table unless replaced (a hub of a test).
    void setDeclaredUsage(std::optional<std::vector<JVConfigMetaData>> records);

    std::shared_ptr<JVConfigUpdateScheduler> updateScheduler() const;
    std::shared_ptr<JVConfigObject> apmTracker() const;
    const std::shared_ptr<DispatchQueue>& queue() const { return m_queue; }

    // Prefer sharedInstance() or create(); public for std::make_shared.
    JVConfigHubInternal();

private:
    void finishUpdate(std::optional<NSError> error, const std::vector<JVConfigMetaData>& records,
        const std::vector<JVConfigPatch>& patches, const UpdateCompletion& completion);
    std::shared_ptr<JVLogLibraryHost> host() const;

    const std::shared_ptr<DispatchQueue> m_queue { DispatchQueue::serial("JVConfigHub") };
    std::atomic<bool> m_isUpdating { false };

    mutable std::mutex m_lock;
    bool m_isSetup { false };
    // Bumped by each set-up and shutdown, so a scheduler made late for an
    // older set-up is not installed.
    std::uint64_t m_setupGeneration { 0 };
    std::string m_appId;
    std::int64_t m_lastEnv { 2 };
    std::map<std::string, std::shared_ptr<JVConfigFileReadWriter>> m_localStoreMap;
    std::shared_ptr<JVConfigMemoryStore> m_memoryStore { std::make_shared<JVConfigMemoryStore>() };
    std::vector<JVConfigMetaData> m_missMatchList;
    std::shared_ptr<JVConfigRemoteFetcher> m_remoteFetcher;
    std::shared_ptr<JVConfigUpdateScheduler> m_updateScheduler;
    std::shared_ptr<JVConfigObject> m_apmTracker;
    std::optional<std::vector<JVConfigMetaData>> m_declaredUsage;

    // Only touched on m_queue.
    std::map<std::string, std::vector<std::shared_ptr<JVConfigObserver>>> m_observersMap;
};
