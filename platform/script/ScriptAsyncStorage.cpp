/*
 * Gives scripts a persistent store of string keys and values, kept as one JSON dictionary in a
 * single file. Each method checks its arguments, reads the whole file and, if it changes
 * something, writes the whole file back; no copy stays in memory between calls. One process-wide
 * lock guards the file across all instances. Results go to the script's callback with the error
 * first, null meaning success.
 */
#include "platform/script/ScriptAsyncStorage.h"

#include <mutex>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"

JV_REGISTER_CLASS(ScriptAsyncStorage);
JV_REGISTER_SCRIPT_MODULE(ScriptAsyncStorage)

namespace {

// Allocated and never destroyed, so a thread still running while the process exits can lock it.
std::mutex& storageLock()
{
    static auto& lock = *new std::mutex();
    return lock;
}

// Under the lock. A missing or unreadable file is an empty store.
Value readStore()
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(ScriptAsyncStorage::storagePath());
    if (!bytes)
        return Value::dict();
    // Text that is not JSON, or JSON that is not a dictionary, also counts as an empty store.
    auto stored = Value::fromJSON(std::string(bytes->begin(), bytes->end()));
    return stored && stored->isDictionary() ? *stored : Value::dict();
}

// Under the lock.
Status writeStore(const Value& store)
{
    std::string text = store.toJSON();
    auto folder = libraryDirectory() + "/ScriptAsyncStorage";
    // The folder must exist before the file can be written in it, as on the very first write.
    if (auto made = NSFileManager::defaultManager()->createDirectoryAtPath(folder, true); !made)
        return made;
    return NSFileManager::writeAtomically(ScriptAsyncStorage::storagePath(), Bytes(text.begin(), text.end()));
}

// Errors reach the script as a list even when there is one: [{"message": "Invalid key"}].
Value errorList(const std::string& message)
{
    return Value::array({ Value::dict({ { "message", message } }) });
}

// An empty list passes, so multiGet with no keys succeeds with no pairs.
bool allStrings(const Value& list)
{
    if (!list.isArray())
        return false;
    for (const auto& item : list.arrayValue())
        if (!item.isString())
            return false;
    return true;
}

} // namespace

std::string ScriptAsyncStorage::storagePath() { return libraryDirectory() + "/ScriptAsyncStorage/manifest.json"; }

// Takes the lock itself, and std::mutex is not recursive, so a caller must not already hold it.
void ScriptAsyncStorage::clearAllData()
{
    std::lock_guard lock(storageLock());
    // Nothing stored is already clear.
    (void)NSFileManager::defaultManager()->removeItemAtPath(storagePath());
}

ScriptAsyncStorage::ScriptAsyncStorage()
{
    exportMethod("multiGet", [](const ScriptCall& call) {
        auto done = call.callback(1);
        if (!allStrings(call[0]))
            return void(done({ errorList("Invalid key"), Value::null() }));
        Value store;
        {
            // Held only for the read; the answer is built from the local copy after the lock is
            // released.
            std::lock_guard lock(storageLock());
            store = readStore();
        }
        Value pairs = Value::array();
        // One pair per requested key, in the order asked and with repeats kept. A key that is not
        // stored gets null.
        for (const auto& key : call[0].arrayValue())
            pairs.append(Value::array({ key, store.contains(key.stringValue()) ? store[key.stringValue()] : Value::null() }));
        done({ Value::null(), pairs });
    });
    exportMethod("multiSet", [](const ScriptCall& call) {
        auto done = call.callback(1);
        const Value& pairs = call[0];
        bool valid = pairs.isArray();
        // The whole list is checked before the store is touched, so one bad pair, such as ["a",
        // 1], rejects the call and nothing is written.
        for (std::size_t i = 0; valid && i < pairs.count(); ++i)
            valid = pairs[i].isArray() && pairs[i].count() == 2 && pairs[i][0].isString() && pairs[i][1].isString();
        if (!valid)
            return void(done({ errorList("Invalid key or value") }));
        // The lock spans both read and write. Otherwise two calls could start from the same
        // contents and the later write would drop the other's keys.
        std::lock_guard lock(storageLock());
        Value store = readStore();
        for (const auto& pair : pairs.arrayValue())
            store.set(pair[0].stringValue(), pair[1]);
        auto written = writeStore(store);
        done({ written ? Value::null() : errorList(written.error().message()) });
    });
    exportMethod("multiRemove", [](const ScriptCall& call) {
        auto done = call.callback(1);
        if (!allStrings(call[0]))
            return void(done({ errorList("Invalid key") }));
        // Reading, removing and writing back form one step under the lock, as in multiSet. The
        // file is rewritten even for an empty list.
        std::lock_guard lock(storageLock());
        Value store = readStore();
        for (const auto& key : call[0].arrayValue())
            store.remove(key.stringValue());
        auto written = writeStore(store);
        done({ written ? Value::null() : errorList(written.error().message()) });
    });
    exportMethod("getAllKeys", [](const ScriptCall& call) {
        Value store;
        {
            std::lock_guard lock(storageLock());
            store = readStore();
        }
        Value keys = Value::array();
        for (const auto& [key, value] : store.dictionaryValue())
            keys.append(Value(key));
        // This method takes no arguments, so its callback is at position 0 instead of 1.
        call.callback(0)({ Value::null(), keys });
    });
    exportMethod("clear", [](const ScriptCall& call) {
        clearAllData();
        call.callback(0)({ Value::null() });
    });
}
