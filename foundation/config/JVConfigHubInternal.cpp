/*
 * Answers lookups from memory first, then from the current environment's file store, and brings
 * both up to date with cloud patches. Set-up comes first: without it lookups, writes and updates
 * return early. An update collects allMetaData(), sends it, passes the answer to finishUpdate()
 * and merges on m_queue. m_lock guards the hub's plain fields and is not recursive, so a method
 * that takes it must not be called while it is held. The observer map has no lock and relies on
 * m_queue running one block at a time.
 */
#include "foundation/config/JVConfigHubInternal.h"

#include <algorithm>

#include "foundation/config/JVConfigDiffPatcher.h"
#include "foundation/config/JVConfigEncryptUtil.h"
#include "foundation/config/JVConfigHubError.h"
#include "foundation/config/JVConfigUsage.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "platform/foundation/SandboxPaths.h"

// The hub's own remote values.
JV_CONFIG_USAGE("mosaiq", "tracker");
JV_CONFIG_USAGE("mosaiq", "config");

namespace {

std::mutex& appIdLock()
{
    static std::mutex m;
    return m;
}

// One id for the whole process, not one per hub: with two hubs, the one set up last decides what
// new records carry.
std::string& lastAppId()
{
    static std::string id;
    return id;
}

// Key for comparing records by group and name alone, such as "mosaiq:config"; versions are left
// out on purpose of the match in allMetaData(). A missing part counts as empty text.
std::string seriesText(const JVConfigMetaData& r) { return r.group.value_or("") + ":" + r.name.value_or(""); }

} // namespace

JVConfigHubInternal::JVConfigHubInternal() = default;

std::shared_ptr<JVConfigHubInternal> JVConfigHubInternal::sharedInstance()
{
    // The shared_ptr is allocated and not freed, so the hub is not destroyed at process exit while
    // other threads or static destructors may still call it.
    static const std::shared_ptr<JVConfigHubInternal>& hub = *new std::shared_ptr<JVConfigHubInternal>(create());
    return hub;
}

std::shared_ptr<JVConfigHubInternal> JVConfigHubInternal::create() { return std::make_shared<JVConfigHubInternal>(); }

std::string JVConfigHubInternal::currentAppId()
{
    std::lock_guard guard(appIdLock());
    return lastAppId();
}

std::shared_ptr<JVLogLibraryHost> JVConfigHubInternal::host() const { return JVLogLibraryHost::installed(); }

// Starts the hub, or restarts it under another app id. An empty id changes nothing. Observers and
// noted misses survive a restart; the stores, fetcher, scheduler and tracker are made anew.
void JVConfigHubInternal::setupWithAppId(const std::string& appId)
{
    if (appId.empty())
        return;
    {
        // Set before anything else, because every JVConfigMetaData built from here on reads this
        // id in its constructor.
        std::lock_guard guard(appIdLock());
        lastAppId() = appId;
    }
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(m_lock);
        m_appId = appId;
        m_localStoreMap.clear();
        // Replaced rather than cleared: a lookup still holding the old store finishes on it and
        // cannot put old data into the new one.
        m_memoryStore = std::make_shared<JVConfigMemoryStore>();
        m_isSetup = true;
        m_remoteFetcher = std::make_shared<JVConfigRemoteFetcher>();
        generation = ++m_setupGeneration;
    }
    std::weak_ptr<JVConfigHubInternal> weak = weak_from_this();
    // The block holds the hub weakly, so a pending start does not keep it alive.
    DispatchQueue::main()->after(kSchedulerDelay, [weak, generation] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->m_lock);
            // With set-ups at 0 s and 1 s, the block due at 3 s holds generation 1, sees 2 and
            // returns; the block due at 4 s installs its scheduler. A shutdown() in between stops
            // a block the same way.
            if (self->m_setupGeneration != generation)
                return;
        }
        auto scheduler = JVConfigUpdateScheduler::create(
            [weak] {
                if (auto hub = weak.lock())
                    hub->updateConfigsFromRemoteWithCompleteBlock(nullptr);
            },
            self);
        std::lock_guard guard(self->m_lock);
        self->m_updateScheduler = std::move(scheduler);
    });
    // Watches key "id" of mosaiq/tracker and reports each new value it is told of. It is made
    // before m_lock is taken, because it is given this hub and any lookup through it needs that
    // lock.
    auto tracker = JVConfigObject::create("id", "tracker", "mosaiq", JVConfigValueClass::string(), Value(""),
        [weak](const std::string&, const std::string&, const std::string&, const Value&, const Value& newValue) {
            if (auto hub = weak.lock())
                hub->apm_trackCoverage(newValue.stringValue());
        },
        shared_from_this());
    std::lock_guard guard(m_lock);
    m_apmTracker = std::move(tracker);
}

// Stores and observers are kept. An update already sent still runs to its end, but with m_isSetup
// false its merge writes nothing, since batchSetConfigs() returns early.
void JVConfigHubInternal::shutdown()
{
    std::lock_guard guard(m_lock);
    ++m_setupGeneration;
    m_isSetup = false;
    m_updateScheduler.reset();
    m_apmTracker.reset();
}

bool JVConfigHubInternal::isSetup() const
{
    std::lock_guard guard(m_lock);
    return m_isSetup;
}

std::string JVConfigHubInternal::appId() const
{
    std::lock_guard guard(m_lock);
    return m_appId;
}

// The pointer is copied under m_lock and used after its release. The store has its own lock, and
// the caller's copy stays valid if a new set-up swaps the member.
std::shared_ptr<JVConfigMemoryStore> JVConfigHubInternal::memoryStore() const
{
    std::lock_guard guard(m_lock);
    return m_memoryStore;
}

void JVConfigHubInternal::setDeclaredUsage(std::optional<std::vector<JVConfigMetaData>> records)
{
    std::lock_guard guard(m_lock);
    m_declaredUsage = std::move(records);
}

std::shared_ptr<JVConfigUpdateScheduler> JVConfigHubInternal::updateScheduler() const
{
    std::lock_guard guard(m_lock);
    return m_updateScheduler;
}

std::shared_ptr<JVConfigObject> JVConfigHubInternal::apmTracker() const
{
    std::lock_guard guard(m_lock);
    return m_apmTracker;
}

// MARK: lookups

Value JVConfigHubInternal::valueForKey(const std::string& key, const std::string& name, const std::string& group)
{
    auto record = configWithName(name, group);
    if (!record)
        return Value();
    // Held in memory: read the one key rather than copy the whole data.
    if (auto value = memoryStore()->valueForKeyOfConfig(*record, key))
        return *value;
    // Reached when only the file store has the data; this call also puts it into memory, so the
    // next lookup takes the short way.
    return queryDataByConfigInfo(record)[key];
}

std::optional<JVConfigMetaData> JVConfigHubInternal::configWithName(const std::string& name, const std::string& group)
{
    if (name.empty() || group.empty() || !isSetup())
        return std::nullopt;
    // An environment switch must empty the memory store before it answers.
    p_getEnv();
    if (auto r = memoryStore()->configWithName(name, group))
        return r;
    if (auto r = localStore()->configWithName(name, group))
        return r;
    // Noted only after both stores failed, so that the next update asks the cloud for it.
    appendMissMatchWithName(name, group);
    return std::nullopt;
}

Value JVConfigHubInternal::queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record)
{
    if (!record || !isSetup())
        return Value();
    p_getEnv();
    // One pointer serves both the read and the later write, so both act on the same store even if
    // a set-up replaces it in between.
    auto memory = memoryStore();
    Value data = memory->queryDataByConfigInfo(record);
    if (!data.isNil())
        return data;
    data = localStore()->queryDataByConfigInfo(record);
    // Only a dictionary is cached; an empty answer is not, so a later lookup tries the file again.
    if (data.isDictionary())
        memory->setConfig(*record, data);
    return data;
}

std::vector<JVConfigMetaData> JVConfigHubInternal::allMetaData()
{
    if (!isSetup())
        return {};
    // Stored records go first and win over declared ones of the same group and name, because they
    // carry the version really held. If mosaiq/config is stored at version 3, its declared entry
    // is skipped.
    std::vector<JVConfigMetaData> out = localStore()->allMetaData();
    std::vector<std::string> stored;
    for (const auto& r : out)
        stored.push_back(seriesText(r));
    std::vector<JVConfigMetaData> declared;
    std::string ownAppId;
    {
        std::lock_guard guard(m_lock);
        declared = m_declaredUsage ? *m_declaredUsage : JVConfigUsage::userConfigUsage();
        ownAppId = m_appId;
    }
    // The program's table is made once, under whichever app id was current
    // then; what this hub asks for is asked under its own.
    for (auto& r : declared)
        if (std::find(stored.begin(), stored.end(), seriesText(r)) == stored.end()) {
            r.appId = ownAppId;
            out.push_back(std::move(r));
        }
    auto misses = missMatchList();
    out.insert(out.end(), misses.begin(), misses.end());
    return out;
}

// MARK: writes

void JVConfigHubInternal::setConfig(const JVConfigMetaData& record, const Value& data)
{
    if (!isSetup() || !data.isDictionary())
        return;
    // Memory is written before the file, so lookups see the new data without waiting for the disk.
    // Data that is not a dictionary is dropped for both.
    memoryStore()->setConfig(record, data);
    localStore()->setConfig(record, data);
}

void JVConfigHubInternal::batchSetConfigs(const std::vector<JVConfigMetaData>& records,
    const std::vector<Value>& dataArray)
{
    if (!isSetup() || records.empty() || dataArray.empty())
        return;
    memoryStore()->batchSetConfigs(records, dataArray);
    localStore()->batchSetConfigs(records, dataArray);
}

void JVConfigHubInternal::removeConfigWithName(const std::string& name, const std::string& group)
{
    if (!isSetup())
        return;
    // Removal reaches memory and the current environment's files only; a copy stored under another
    // environment stays.
    memoryStore()->removeConfigWithName(name, group);
    localStore()->removeConfigWithName(name, group);
}

void JVConfigHubInternal::removeConfig(const JVConfigMetaData& record)
{
    if (!isSetup())
        return;
    memoryStore()->removeConfig(record);
    localStore()->removeConfig(record);
}

void JVConfigHubInternal::removeConfigs(const std::vector<JVConfigMetaData>& records)
{
    if (!isSetup())
        return;
    memoryStore()->removeConfigs(records);
    localStore()->removeConfigs(records);
}

// MARK: stores and environment

std::string JVConfigHubInternal::environmentName(std::int64_t env)
{
    switch (env) {
    // 0 and 1 have names of their own; 2 and every other number fall to "release".
    case 0:
        return "daily";
    case 1:
        return "prepare";
    default:
        return "release";
    }
}

// Also the place where an environment switch is noticed, so lookups call it even when they ignore
// the name.
std::string JVConfigHubInternal::p_getEnv()
{
    auto h = host();
    // Without a host the environment is 2, the same value m_lastEnv starts with, so a first call
    // without a host clears nothing.
    std::int64_t env = h ? h->sdkEnvironment() : 2;
    bool changed = false;
    {
        std::lock_guard guard(m_lock);
        changed = env != m_lastEnv;
        m_lastEnv = env;
    }
    // Done after the guard's block has ended: p_appEnvChangedTo() calls memoryStore(), which takes
    // m_lock again and would deadlock inside it.
    if (changed)
        p_appEnvChangedTo(env);
    return environmentName(env);
}

void JVConfigHubInternal::p_appEnvChangedTo(std::int64_t) { memoryStore()->clearMemoryStore(); }

std::shared_ptr<JVConfigFileReadWriter> JVConfigHubInternal::localStore()
{
    // Asked for before m_lock is taken, since p_getEnv() takes it too.
    std::string env = p_getEnv();
    std::lock_guard guard(m_lock);
    // One store per environment is kept, so switching from "daily" to "release" and back finds the
    // first one again until the next set-up empties the map.
    auto& store = m_localStoreMap[env];
    if (!store)
        store = JVConfigFileReadWriter::create(documentsDirectory() + "/JVConfigHub_" + env,
            JVConfigEncryptUtil::encryptLocalData, JVConfigEncryptUtil::decryptLocalData);
    return store;
}

void JVConfigHubInternal::appendMissMatchWithName(const std::string& name, const std::string& group)
{
    // Version 0 and no data id, as nothing is held for this configuration yet.
    auto r = JVConfigMetaData::createMetaDataWithGroup(group, name, 0, std::nullopt, JV_AppVersion());
    if (!r)
        return;
    std::lock_guard guard(m_lock);
    m_missMatchList.push_back(*r);
}

void JVConfigHubInternal::resetMissMatch()
{
    std::lock_guard guard(m_lock);
    m_missMatchList.clear();
}

std::vector<JVConfigMetaData> JVConfigHubInternal::missMatchList() const
{
    std::lock_guard guard(m_lock);
    return m_missMatchList;
}

// MARK: observers

std::shared_ptr<JVConfigObserver> JVConfigHubInternal::addObserverForKey(const std::string& key,
    const std::string& name, const std::string& group, JVConfigObserver::Callback callback)
{
    if (key.empty() || name.empty() || group.empty())
        return nullptr;
    auto observer = std::make_shared<JVConfigObserver>(group, name, key, std::move(callback));
    // Waits for the queue, so the observer is registered on return and no merge sees a half-made
    // entry. A merge posts its callbacks to the main queue without waiting, so a callback may add
    // observers itself.
    m_queue->sync([&] { m_observersMap[JVConfigPath { group, name, key }.observerPath()].push_back(observer); });
    return observer;
}

void JVConfigHubInternal::removeObserver(const std::shared_ptr<JVConfigObserver>& observer)
{
    if (!observer || observer->key.empty() || observer->name.empty() || observer->group.empty())
        return;
    // Does not wait: the observer goes once earlier blocks on the queue are done, and a callback
    // that a merge has already collected can still run after this returns.
    m_queue->async([weak = weak_from_this(), observer] {
        auto self = weak.lock();
        if (!self)
            return;
        std::string path = JVConfigPath { observer->group, observer->name, observer->key }.observerPath();
        auto it = self->m_observersMap.find(path);
        if (it == self->m_observersMap.end())
            return;
        std::erase(it->second, observer);
        // An emptied list is dropped with its path, so paths nobody watches do not pile up in the
        // map.
        if (it->second.empty())
            self->m_observersMap.erase(it);
    });
}

std::size_t JVConfigHubInternal::observerCountForPath(const std::string& path)
{
    std::size_t count = 0;
    m_queue->sync([&] {
        auto it = m_observersMap.find(path);
        count = it == m_observersMap.end() ? 0 : it->second.size();
    });
    return count;
}

// MARK: updates

void JVConfigHubInternal::updateConfigsImmediately() { sharedInstance()->updateConfigsFromRemoteWithCompleteBlock(nullptr); }

void JVConfigHubInternal::updateConfigsFromRemoteWithCompleteBlock(UpdateCompletion completion)
{
    bool idle = false;
    // Set-up is tested first so that a hub not set up never claims the flag. The exchange lets
    // just one of several callers in; from here on each way out has to release the flag.
    if (!isSetup() || !m_isUpdating.compare_exchange_strong(idle, true)) {
        if (completion)
            completion(NSError(kJVConfigHubErrorDomain, kJVConfigHubBusyError, kJVConfigHubBusyMessage), {});
        return;
    }
    auto records = allMetaData();
    if (records.empty()) {
        m_isUpdating = false;
        if (completion)
            completion(NSError(kJVConfigHubErrorDomain, kJVConfigHubNothingToUpdateError,
                           kJVConfigHubNothingToUpdateMessage),
                {});
        return;
    }
    std::shared_ptr<JVConfigRemoteFetcher> fetcher;
    {
        std::lock_guard guard(m_lock);
        // Copied under the lock, so a set-up that swaps the fetcher cannot release it during the
        // call.
        fetcher = m_remoteFetcher;
    }
    fetcher->fetchConfigPatchForMetaData(records,
        [weak = weak_from_this(), records, completion](const std::optional<NSError>& error,
            const std::vector<JVConfigPatch>& patches) {
            if (auto self = weak.lock())
                self->finishUpdate(error, records, patches, completion);
        });
}

void JVConfigHubInternal::finishUpdate(std::optional<NSError> error, const std::vector<JVConfigMetaData>& records,
    const std::vector<JVConfigPatch>& patches, const UpdateCompletion& completion)
{
    if (error) {
        // Released before the completion, so the completion may start a new try at once. On
        // success the flag stays set until the merge ends, and an update started from the
        // completion is refused with -1.
        m_isUpdating = false;
        if (completion)
            completion(error, {});
    } else {
        if (completion)
            completion(std::nullopt, patches);
        updateMetaDataList(records, patches);
        // Skipped on an error, so the misses are still there for the next update to ask about.
        resetMissMatch();
    }
    apm_trackFetchSuccessRate(error);
}

void JVConfigHubInternal::updateMetaDataList(const std::vector<JVConfigMetaData>& records,
    const std::vector<JVConfigPatch>& patches)
{
    // Holds the hub strongly, so the merge is finished and the flag released even if all other
    // owners let go.
    m_queue->async([self = shared_from_this(), records, patches] {
        std::vector<std::shared_ptr<JVConfigObserver>> toCall;
        std::vector<JVConfigMetaData> newRecords;
        std::vector<Value> newData;
        for (const auto& patch : patches) {
            auto held = std::find_if(records.begin(), records.end(),
                [&](const JVConfigMetaData& r) { return r.isSameSeriesTo(patch); });
            // A partial patch needs the data it was made against; a full one can stand alone, so
            // it is taken even for a configuration that was not sent.
            if (held == records.end() && !patch.isFull)
                continue;
            Value current = held == records.end() ? Value() : self->queryDataByConfigInfo(*held);
            Value next;
            auto record = JVConfigDiffPatcher::applyPatch(patch, current, next);
            // Both lists grow together, as batchSetConfigs() pairs them by index; a patch that
            // gives no record or no data adds to neither.
            if (record && !next.isNil()) {
                newRecords.push_back(*record);
                newData.push_back(next);
            }
            std::vector<std::string> touched;
            const Value& data = patch.patchData();
            // A full patch touches each top-level key of its data. A partial one holds its keys
            // one level down: { "c": { "wait": 5 } } touches "wait", not "c".
            if (patch.isFull) {
                for (const auto& entry : data.dictionaryValue())
                    touched.push_back(entry.first);
            } else {
                for (const char* member : { "i", "c", "d" })
                    for (const auto& entry : data[member].dictionaryValue())
                        touched.push_back(entry.first);
            }
            for (const auto& key : touched) {
                // Has to equal the path addObserverForKey() registers under: key "wait" of
                // mosaiq/config gives "mosaiq.config.wait".
                std::string path = patch.group.value_or("") + "." + patch.name.value_or("") + "." + key;
                if (auto it = self->m_observersMap.find(path); it != self->m_observersMap.end())
                    toCall.insert(toCall.end(), it->second.begin(), it->second.end());
            }
        }
        // Stored before the callbacks are posted, since each callback reads its value through
        // valueForKey() when it runs, not from the patch.
        if (!newRecords.empty())
            self->batchSetConfigs(newRecords, newData);
        DispatchQueue::main()->async([weak = std::weak_ptr<JVConfigHubInternal>(self), toCall] {
            auto hub = weak.lock();
            if (!hub)
                return;
            for (const auto& o : toCall)
                if (o->callback)
                    o->callback(o->group, o->name, o->key, hub->valueForKey(o->key, o->name, o->group));
        });
        // Last on purpose: an update let in earlier could collect the old versions from the stores
        // and ask for the same patches again.
        self->m_isUpdating = false;
    });
}

void JVConfigHubInternal::apm_trackCoverage(const std::string& trackerId)
{
    if (auto h = host())
        h->sendEvent(JV_EVENT_CONFIG_TRACKER, Value::dict({ { "trackerId", trackerId } }));
}

void JVConfigHubInternal::apm_trackFetchSuccessRate(const std::optional<NSError>& error)
{
    auto h = host();
    if (!h)
        return;
    // A success sends only { "result": true }; a failure adds the message and code.
    Value attributes = Value::dict({ { "result", !error.has_value() } });
    if (error) {
        attributes.set("errorMsg", error->localizedDescription());
        attributes.set("errorCode", Value(static_cast<long long>(error->code())));
    }
    h->sendEvent(JV_EVENT_CONFIG_API, attributes);
}
