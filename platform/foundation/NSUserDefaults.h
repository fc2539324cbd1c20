#pragma once
// NSUserDefaults: small settings kept across launches, per program
// (standardUserDefaults) or shared by the app and its extension through the
// app group's suite (initWithSuiteName("group.…")).
//
//   auto defaults = NSUserDefaults::standardUserDefaults();
//   defaults->setObject(Value(3.5), "JVTimeOffset");
//   double offset = defaults->doubleForKey("JVTimeOffset");   // 0 when unset
//
//   auto shared = NSUserDefaults::initWithSuiteName("group.com.kalvor.smart");
//   shared->setObject(Value(uuid), "JVUniqueIdentifier");
//   shared->synchronize();                  // on disk now, for the extension
//
// Storage: a binary property list, Library/Preferences/<suite>.plist under
// the data root (the app group's suites inside AppGroups/<group>/). Changes
// are written soon after they are made, on a background queue, or at once
// by synchronize(), and when the program exits. A write takes an advisory
// lock on "<file>.lock", reads the file again, applies only the keys this
// process changed, and replaces the file atomically, so two processes never
// lose each other's keys and a crash never leaves a torn file. Reads notice
// a file changed by another process (inode, size, times) and reload it.
// A file that cannot be read as a dictionary is moved aside to
// "<file>.corrupt" and the suite starts empty.
//
// Objects for one suite within a process share one store, so they see each
// other's changes at once. withFile() makes a store of its own, for tools
// and for tests that stand in for a second process.
//
// Every change made here, and every change noticed on disk, posts
// "NSUserDefaultsDidChangeNotification" (object: the defaults) on the main
// queue.
//
// Thread-safety: every call is safe from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class NSUserDefaults : public NSObject {
    JV_CLASS(NSUserDefaults, NSObject)
public:
    static constexpr const char* kDidChangeNotification = "NSUserDefaultsDidChangeNotification";

    // The program's own defaults, named after the main bundle's identifier.
    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    // Writes out and forgets the standard defaults; the next call makes them
    // afresh (after a test moved the data root or the main bundle).
    static void resetStandardUserDefaults();
    // An empty name or the main bundle's identifier opens the program's own
    // defaults; a name that is not a plain identifier (letters, digits, '.',
    // '-', '_') gives nullptr.
    static std::shared_ptr<NSUserDefaults> initWithSuiteName(std::string_view suiteName);
    // Defaults kept in `path`, with a store of their own.
    static std::shared_ptr<NSUserDefaults> withFile(const std::string& path);

    Value objectForKey(std::string_view key) const;
    // Nil removes the key. Values that a property list cannot hold (the null
    // marker, objects) are refused: false and nothing changes.
    bool setObject(const Value& value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Typed reads, with the platform's answers for missing or other values.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const { return float(doubleForKey(key)); }
    // Texts, and numbers as text; nullopt otherwise.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The value when it is of that kind; nil otherwise.
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;
    std::optional<Bytes> dataForKey(std::string_view key) const;

    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { setObject(Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }

    // Fallbacks for keys that are not set, for this process only and not
    // written out; shared by every suite, as on the platform.
    static void registerDefaults(const Value& dictionary);
    // Everything visible: registered defaults overlaid with stored values.
    Value dictionaryRepresentation() const;

    // Writes pending changes and reads what others wrote. False when the
    // file could not be written (the changes stay pending).
    bool synchronize();
    // The same, with the reason a write failed (NSFileManager::isOutOfSpace
    // tells a full disk). Changes a write could not save are kept and
    // written by the next write or at exit, even when no object of the
    // suite is left.
    Status save();

    const std::string& suiteName() const { return m_suiteName; }
    const std::string& filePath() const;

    // Called with the temporary file half written; a test makes the writer
    // die there to show that the previous file survives.
    static void setAfterPartialWriteHookForTesting(std::function<void()> hook);

    struct Store;
    NSUserDefaults(std::string suiteName, std::shared_ptr<Store> store);

private:
    static std::shared_ptr<NSUserDefaults> make(std::string suiteName, const std::string& path, bool shared);
    void changed() const;
    void scheduleFlush();

    std::string m_suiteName;
    std::shared_ptr<Store> m_store;
};
