/*
 * Keeps small settings in property list files that several threads and processes may change. A
 * Store holds the file's last known contents and, apart from them, the keys changed here; reads
 * lay the second over the first, then fall back to process-wide registered values. Setting a value
 * fills the pending part and queues a background flush, which locks, rereads, merges and replaces
 * the file. A store with unwritten changes is held strongly until a flush or save has written
 * them. Store's refresh and flush need its lock held, and notifications go out after that lock is
 * released.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileStamp.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"

JV_REGISTER_ABSTRACT_CLASS(NSUserDefaults);

namespace {

// Missing is an ordinary empty suite. Corrupt covers contents that do not parse and also a file
// that could not be opened for another reason than being absent.
enum class ReadResult { Missing, Ok, Corrupt };

ReadResult readDefaultsFile(const std::string& path, Value::Dictionary& out, FileStamp& stamp)
{
    out.clear();
    stamp = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Corrupt;
    // Taken from the open descriptor, so the stamp describes the very file read below even when
    // another process replaces the path in between.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadResult::Corrupt;
    }
    stamp = FileStamp::of(st);
    Bytes bytes;
    bytes.reserve(std::size_t(st.st_size));
    std::uint8_t buf[16384];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        bytes.insert(bytes.end(), buf, buf + r);
    }
    ::close(fd);
    auto parsed = Value::fromPlist(bytes);
    // A well-formed list with another root, such as an array, counts as corrupt too.
    if (!parsed || !parsed->isDictionary())
        return ReadResult::Corrupt;
    out = parsed->dictionaryValue();
    return ReadResult::Ok;
}

// An advisory lock on the suite's lock file, held for one read-merge-write.
class FileLock {
public:
    // Blocks until the lock is free. flock belongs to the open file description, so two FileLocks
    // on one path exclude each other even within a process, and a thread taking a second while
    // holding the first would wait for ever. Failure throws nothing; callers have to ask held().
    explicit FileLock(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd { -1 };
};

// Called with the lock held: only the file this process found unreadable
// moves, not one another process has since put in its place.
void moveCorruptAside(const std::string& path, const FileStamp& seen)
{
    FileStamp now = FileStamp::ofPath(path);
    if (!now.exists || now.ino != seen.ino || now.dev != seen.dev)
        return;
    DamagedFile::moveAside(path, "unreadable");
}

// Recurses into containers, so one null or object deep inside refuses the whole value: an array of
// 1 and a null gives false, an empty array true. Nil is refused here as well, so setObject lets a
// top-level nil through before asking.
bool isPlistValue(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
    case Value::Kind::Object:
        return false;
    case Value::Kind::Array:
        for (const auto& item : v.arrayValue())
            if (!isPlistValue(item))
                return false;
        return true;
    case Value::Kind::Dictionary:
        for (const auto& [k, item] : v.dictionaryValue())
            if (!isPlistValue(item))
                return false;
        return true;
    default:
        return true;
    }
}

std::mutex g_registeredLock;
Value::Dictionary g_registered;

std::mutex g_hookLock;
std::function<void()> g_afterPartialWrite;

// Returns a copy, so g_hookLock is not held while the hook runs.
std::function<void()> partialWriteHook()
{
    std::lock_guard lock(g_hookLock);
    return g_afterPartialWrite;
}

} // namespace

struct NSUserDefaults::Store {
    std::string path;
    std::mutex lock;
    // The file's contents as last read or written. Kept apart from pending so that a flush can
    // replay just this process's changes on newer contents.
    Value::Dictionary base;
    // Keys this process changed since the last write; nil marks a removal.
    Value::Dictionary pending;
    FileStamp stamp;
    bool loaded { false };
    // True while a background flush is queued, so a burst of changes costs one write.
    bool flushScheduled { false };
    // The object that last set a value; a background flush posts its notification through it.
    // Weak, because that object owns this store and a strong pointer would form a cycle.
    std::weak_ptr<NSUserDefaults> lastWriter;

    explicit Store(std::string p) : path(std::move(p)) {}
    ~Store()
    {
        std::lock_guard guard(lock);
        flush();
    }

    // A separate file, because each write replaces the settings file, and a lock on the replaced
    // one would not keep out a process that opens the new one.
    std::string lockPath() const { return path + ".lock"; }

    // Base {a:1, b:2} with pending {a:nil, c:3} gives {b:2, c:3}.
    Value::Dictionary view() const
    {
        Value::Dictionary v = base;
        for (const auto& [k, value] : pending) {
            if (value.isNil())
                v.erase(k);
            else
                v.insert_or_assign(k, value);
        }
        return v;
    }

    // Same precedence as view() without the copy. A nil in pending hides the base value, so a
    // removed key reads as missing even before the flush. The pointer aims into the maps and is
    // good only while the lock is held.
    const Value* lookup(std::string_view key) const
    {
        if (auto it = pending.find(key); it != pending.end())
            return it->second.isNil() ? nullptr : &it->second;
        if (auto it = base.find(key); it != base.end())
            return &it->second;
        return nullptr;
    }

    // Reloads when another writer replaced the file; true when that changed
    // what this process sees. Called with `lock` held.
    bool refresh()
    {
        FileStamp now = FileStamp::ofPath(path);
        if (loaded && now == stamp)
            return false;
        bool wasLoaded = loaded;
        Value::Dictionary before = wasLoaded ? view() : Value::Dictionary {};
        Value::Dictionary data;
        FileStamp seen;
        if (readDefaultsFile(path, data, seen) == ReadResult::Corrupt) {
            FileLock fileLock(lockPath());
            // Another writer may have replaced it meanwhile; look again under the lock.
            if (readDefaultsFile(path, data, seen) == ReadResult::Corrupt) {
                if (fileLock.held())
                    moveCorruptAside(path, seen);
                data.clear();
                // Taken again after the move. Whatever is at the path now, even a bad file that
                // could not be moved, is remembered, so later reads do not parse it again until it
                // changes.
                seen = FileStamp::ofPath(path);
            }
        }
        base = std::move(data);
        stamp = seen;
        loaded = true;
        // A first load is no change. Comparing views rather than bases ignores keys with a pending
        // value: with a=1 pending here, another process's a=2 gives false.
        return wasLoaded && before != view();
    }

    struct FlushResult {
        bool ok { true };
        bool outsideChange { false };
        std::optional<NSError> error;
    };

    // Read-merge-write under the file lock. With nothing pending, only
    // looks for other writers' changes when asked to. Called with `lock` held.
    FlushResult flush(bool refreshWhenClean = false)
    {
        // refresh() may take the file lock itself, so it has to run before this function takes it;
        // called further down it could block on our own lock.
        if (pending.empty()) {
            bool changed = refreshWhenClean && refresh();
            return { true, changed };
        }
        FileLock fileLock(lockPath());
        // Writing without the lock could lose another process's keys, so the changes stay pending
        // instead.
        if (!fileLock.held())
            return { false, false, NSError(NSFileManager::kErrorDomain, 0, "the settings file could not be locked") };
        Value::Dictionary before = view();
        Value::Dictionary current;
        FileStamp seen;
        if (readDefaultsFile(path, current, seen) == ReadResult::Corrupt) {
            moveCorruptAside(path, seen);
            current.clear();
        }
        // Starts from the file, not from base, to keep what others wrote since the last read: base
        // {a:1}, file {a:1, b:2} and pending {a:3} give {a:3, b:2}.
        Value::Dictionary merged = std::move(current);
        for (const auto& [k, value] : pending) {
            if (value.isNil())
                merged.erase(k);
            else
                merged.insert_or_assign(k, value);
        }
        auto bytes = Value(merged).toPlist(Value::PlistFormat::Binary);
        if (!bytes)
            return { false, false, NSError(NSFileManager::kErrorDomain, 0, "the settings could not be encoded") };
        // Under the lock any temporary file of this suite is a dead writer's.
        NSFileManager::removeLeftoverTemporaries(path);
        NSFileManager::AtomicWriteOptions options;
        options.afterPartialWrite = partialWriteHook();
        if (auto written = NSFileManager::writeAtomically(path, *bytes, options); !written)
            return { false, false, written.error() };
        // Reached only after a successful write. The earlier failure returns leave base and
        // pending alone, so the next flush can repeat the merge on fresh contents.
        base = std::move(merged);
        pending.clear();
        // Taken while the file lock still keeps other writers out, so it belongs to the file just
        // written and the next refresh() does not reload it.
        stamp = FileStamp::ofPath(path);
        loaded = true;
        // Pending changes were already part of before, so they alone give false; a key the merge
        // brought in from the file gives true.
        return { true, before != base };
    }
};

namespace {

// Guards both registries below and g_standard(). No store's lock is taken while this one is held.
std::mutex g_storesLock;
std::map<std::string, std::weak_ptr<NSUserDefaults::Store>> g_sharedStores;
std::vector<std::weak_ptr<NSUserDefaults::Store>> g_allStores;
// Allocated once and never destroyed, so it stays usable while the program exits.
std::shared_ptr<NSUserDefaults>& g_standard()
{
    static auto& held = *new std::shared_ptr<NSUserDefaults>();
    return held;
}

// Gathers strong pointers first and lets go of g_storesLock before the slow file work. A write
// that fails here has no later retry.
void flushAllAtExit()
{
    std::vector<std::shared_ptr<NSUserDefaults::Store>> live;
    {
        std::lock_guard lock(g_storesLock);
        for (auto& weak : g_allStores)
            if (auto s = weak.lock())
                live.push_back(std::move(s));
    }
    for (auto& s : live) {
        std::lock_guard lock(s->lock);
        s->flush();
    }
}

// Stores with changes not yet on disk, held so that a write that failed
// (a full disk) is tried again by the next write or at exit rather than
// lost with the last object that used the store.
std::mutex g_unwrittenLock;
// Never destroyed either, so a store still listed at exit does not run its destructor;
// flushAllAtExit makes the last attempt for it.
std::vector<std::shared_ptr<NSUserDefaults::Store>>& g_unwritten()
{
    static auto& held = *new std::vector<std::shared_ptr<NSUserDefaults::Store>>();
    return held;
}

// Called with the store's lock held.
void holdUntilWritten(const std::shared_ptr<NSUserDefaults::Store>& store)
{
    std::lock_guard lock(g_unwrittenLock);
    if (std::find(g_unwritten().begin(), g_unwritten().end(), store) == g_unwritten().end())
        g_unwritten().push_back(store);
}

// Called with the store's lock held (then this one: never the other way);
// the caller holds the store, so it is never destroyed here.
void releaseWhenWritten(const std::shared_ptr<NSUserDefaults::Store>& store, bool written)
{
    if (!written)
        return;
    std::lock_guard lock(g_unwrittenLock);
    std::erase(g_unwritten(), store);
}

// The caller holds g_storesLock. The static makes the exit handler register once, with the first
// store, rather than once per store.
void track(const std::shared_ptr<NSUserDefaults::Store>& store)
{
    static const bool registered = [] {
        std::atexit(flushAllAtExit);
        return true;
    }();
    (void)registered;
    std::erase_if(g_allStores, [](const auto& w) { return w.expired(); });
    g_allStores.push_back(store);
}

std::shared_ptr<DispatchQueue> flushQueue()
{
    static const std::shared_ptr<DispatchQueue>& queue = *new std::shared_ptr<DispatchQueue>(DispatchQueue::serial("jv.userdefaults.flush"));
    return queue;
}

std::string standardSuiteName()
{
    // The first name that passes the check wins: bundle identifier, process name, then a fixed
    // one.
    std::string name = NSBundle::mainBundle()->bundleIdentifier();
    if (!isValidGroupIdentifier(name))
        name = ProcessInfo::processInfo()->processName();
    if (!isValidGroupIdentifier(name))
        name = "kalvorsmart";
    return name;
}

} // namespace

NSUserDefaults::NSUserDefaults(std::string suiteName, std::shared_ptr<Store> store)
    : m_suiteName(std::move(suiteName)), m_store(std::move(store))
{
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::make(std::string suiteName, const std::string& path, bool shared)
{
    std::shared_ptr<Store> store;
    {
        std::lock_guard lock(g_storesLock);
        if (shared) {
            // Finding and filling the slot under one lock keeps two threads from making two stores
            // for one path, whose pending changes would not see each other. The slot is weak:
            // after the last owner goes, the next call makes a new store.
            auto& slot = g_sharedStores[path];
            store = slot.lock();
            if (!store) {
                store = std::make_shared<Store>(path);
                slot = store;
                track(store);
            }
        } else {
            store = std::make_shared<Store>(path);
            track(store);
        }
    }
    return std::make_shared<NSUserDefaults>(std::move(suiteName), std::move(store));
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults()
{
    {
        std::lock_guard lock(g_storesLock);
        if (g_standard())
            return g_standard();
    }
    std::string name = standardSuiteName();
    // Made with g_storesLock released, because make() takes it and the mutex is not recursive. Two
    // threads may both get here; the check below keeps the object stored first, and the discarded
    // one used the same store.
    auto defaults = make(name, preferencesDirectory() + "/" + name + ".plist", true);
    std::lock_guard lock(g_storesLock);
    if (!g_standard())
        g_standard() = std::move(defaults);
    return g_standard();
}

void NSUserDefaults::resetStandardUserDefaults()
{
    std::shared_ptr<NSUserDefaults> old;
    {
        std::lock_guard lock(g_storesLock);
        old = std::move(g_standard());
        g_standard().reset();
    }
    if (old)
        old->synchronize();
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::initWithSuiteName(std::string_view suiteName)
{
    std::string standard = standardSuiteName();
    if (suiteName.empty() || suiteName == standard) {
        auto s = standardUserDefaults();
        // A new object on the standard store: changes are shared at once, but notifications carry
        // this object as their sender.
        return std::make_shared<NSUserDefaults>(s->m_suiteName, s->m_store);
    }
    if (!isValidGroupIdentifier(suiteName) || suiteName == "NSGlobalDomain")
        return nullptr;
    std::string name(suiteName);
    std::string folder;
    if (name.rfind("group.", 0) == 0) {
        auto container = appGroupContainerDirectory(name);
        if (!container)
            return nullptr;
        folder = *container + "/Library/Preferences";
    } else {
        folder = preferencesDirectory();
    }
    std::error_code ec;
    // The error is not reported here; a folder that could not be made shows up when a flush fails
    // to open its lock file.
    std::filesystem::create_directories(folder, ec);
    return make(name, folder + "/" + name + ".plist", true);
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::withFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // The suite is named after the file without its extension, "/tmp/a.plist" giving "a". The
    // store is not shared, so it meets other stores on this path only through the disk.
    return make(std::filesystem::path(path).stem().string(), path, false);
}

const std::string& NSUserDefaults::filePath() const
{
    return m_store->path;
}

Value NSUserDefaults::objectForKey(std::string_view key) const
{
    Value found;
    bool outside = false;
    {
        std::lock_guard lock(m_store->lock);
        outside = m_store->refresh();
        if (const Value* v = m_store->lookup(key))
            found = *v;
    }
    if (outside)
        changed();
    if (!found.isNil())
        return found;
    // A removed key gets here too, so its registered default shows again: registered 5, stored 7,
    // then removed reads 5.
    std::lock_guard lock(g_registeredLock);
    auto it = g_registered.find(key);
    return it == g_registered.end() ? Value() : it->second;
}

bool NSUserDefaults::setObject(const Value& value, std::string_view key)
{
    if (key.empty())
        return false;
    if (!value.isNil() && !isPlistValue(value))
        return false;
    {
        // All these steps share one hold of the lock. Otherwise a flush could write the change and
        // release the store before it was listed, leaving it held with nothing to write.
        std::lock_guard lock(m_store->lock);
        m_store->pending.insert_or_assign(std::string(key), value);
        m_store->lastWriter = std::static_pointer_cast<NSUserDefaults>(shared_from_this());
        holdUntilWritten(m_store);
        scheduleFlush();
    }
    changed();
    return true;
}

void NSUserDefaults::removeObjectForKey(std::string_view key)
{
    setObject(Value(), key);
}

void NSUserDefaults::scheduleFlush()
{
    // The caller holds the store's lock, which guards this flag.
    if (m_store->flushScheduled)
        return;
    m_store->flushScheduled = true;
    flushQueue()->async([weak = std::weak_ptr<Store>(m_store)] {
        auto store = weak.lock();
        if (!store)
            return;
        Store::FlushResult result;
        std::shared_ptr<NSUserDefaults> writer;
        {
            std::lock_guard lock(store->lock);
            // Cleared before the flush and under the lock: a later change waits for the lock, then
            // queues a flush of its own. A failed write queues nothing and leaves its changes for
            // the next flush.
            store->flushScheduled = false;
            result = store->flush();
            releaseWhenWritten(store, store->pending.empty());
            writer = store->lastWriter.lock();
        }
        if (result.outsideChange && writer)
            writer->changed();
    });
}

bool NSUserDefaults::boolForKey(std::string_view key) const
{
    return objectForKey(key).boolValue();
}

std::int64_t NSUserDefaults::integerForKey(std::string_view key) const
{
    return objectForKey(key).intValue();
}

double NSUserDefaults::doubleForKey(std::string_view key) const
{
    return objectForKey(key).doubleValue();
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    if (v.isString() || v.isNumber())
        return v.stringValue();
    return std::nullopt;
}

Value NSUserDefaults::arrayForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    return v.isArray() ? v : Value();
}

Value NSUserDefaults::dictionaryForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    return v.isDictionary() ? v : Value();
}

std::optional<Bytes> NSUserDefaults::dataForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    if (!v.isData())
        return std::nullopt;
    return v.dataValue();
}

void NSUserDefaults::registerDefaults(const Value& dictionary)
{
    if (!dictionary.isDictionary())
        return;
    std::lock_guard lock(g_registeredLock);
    // Keys add up over calls: a later value replaces an earlier one, and no key is taken out.
    for (const auto& [k, v] : dictionary.dictionaryValue())
        g_registered.insert_or_assign(k, v);
}

Value NSUserDefaults::dictionaryRepresentation() const
{
    Value::Dictionary all;
    {
        std::lock_guard lock(g_registeredLock);
        all = g_registered;
    }
    bool outside = false;
    {
        std::lock_guard lock(m_store->lock);
        outside = m_store->refresh();
        // Registered {a:1, b:2} with stored {b:3} gives {a:1, b:3}.
        for (auto& [k, v] : m_store->view())
            all.insert_or_assign(k, v);
    }
    if (outside)
        changed();
    return Value(std::move(all));
}

bool NSUserDefaults::synchronize()
{
    return save().has_value();
}

Status NSUserDefaults::save()
{
    Store::FlushResult result;
    {
        std::lock_guard lock(m_store->lock);
        // With nothing pending, true makes this look for other writers' changes; with something
        // pending, the merge rereads the file anyway.
        result = m_store->flush(true);
        // Empty after a good write and when there was nothing to write; after a failure the store
        // stays listed.
        releaseWhenWritten(m_store, m_store->pending.empty());
    }
    if (result.outsideChange)
        changed();
    if (!result.ok)
        return std::unexpected(result.error.value_or(NSError(NSFileManager::kErrorDomain, 0, "the settings could not be written")));
    return {};
}

void NSUserDefaults::changed() const
{
    // shared_from_this() needs an object owned by a shared_ptr, as make() provides, and throws
    // otherwise. The cast drops const because const reads also post.
    auto self = std::const_pointer_cast<NSObject>(shared_from_this());
    NSNotificationCenter::defaultCenter().postOnMain(kDidChangeNotification, self);
}

void NSUserDefaults::setAfterPartialWriteHookForTesting(std::function<void()> hook)
{
    std::lock_guard lock(g_hookLock);
    g_afterPartialWrite = std::move(hook);
}
