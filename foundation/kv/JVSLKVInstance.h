#pragma once
// JVSLKVInstance: owner of the app's one key-value store.
//
// The store is opened at the first call of defaultInstance() and kept for
// the life of the process. Its identifier and key come from the bundle
// identifier and the SDK device id (md5 of "<bundle id>_<device id>": the
// whole digest names the store, its middle 16 characters are the key);
// both are derived anew at every start and never stored.
//
//   JVSLKVInstance::defaultInstance()->kvInstance()->getString("k");
//
// kvInstance() is null when the store could not be opened (a full or
// read-only disk); JVSLKVOperator then writes nothing and reads only the
// user defaults.
//
// Thread-safety: defaultInstance() creates the instance once even when
// several threads ask at the same moment.

#include <memory>
#include <string>

#include "foundation/kv/JVSLKVStore.h"
#include "platform/foundation/Bytes.h"

class JVSLKVInstance {
public:
    static std::shared_ptr<JVSLKVInstance> defaultInstance();

    explicit JVSLKVInstance(std::shared_ptr<JVSLKVStore> store) : m_store(std::move(store)) {}

    const std::shared_ptr<JVSLKVStore>& kvInstance() const { return m_store; }

    // "<bundle id>_<SDK device id>"
    static std::string sourceText();
    // 32 lower-case hex digits.
    static std::string storeIdentifier();
    static Bytes storeKey();
    // Where the stores live: "JVSLKV" in Application Support.
    static std::string storeDirectory();

private:
    std::shared_ptr<JVSLKVStore> m_store;
};
