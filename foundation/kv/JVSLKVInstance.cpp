/*
 * Builds the process's single store on first use: one source text yields both its name and its
 * key, and call_once keeps whatever the opening gave. A null store is kept too, so a failed
 * opening is not retried before the next start.
 */
#include "foundation/kv/JVSLKVInstance.h"

#include <mutex>

#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/kv/NSStringJVSLHash.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/SandboxPaths.h"

std::shared_ptr<JVSLKVInstance> JVSLKVInstance::defaultInstance()
{
    static std::once_flag once;
    // Allocated and never freed, so it stays usable while other static objects are destroyed at
    // exit.
    static std::shared_ptr<JVSLKVInstance>& instance = *new std::shared_ptr<JVSLKVInstance>();
    std::call_once(once, [] {
        auto store = JVSLKVStore::open(storeDirectory(), storeIdentifier(), storeKey());
        instance = std::make_shared<JVSLKVInstance>(store ? *store : nullptr);
    });
    return instance;
}

std::string JVSLKVInstance::sourceText()
{
    return NSBundle::mainBundle()->bundleIdentifier() + "_" + JVSDKDevice::jvsdk_UUID().value_or("");
}

std::string JVSLKVInstance::storeIdentifier()
{
    return jvsdk_md5String(sourceText());
}

Bytes JVSLKVInstance::storeKey()
{
    return bytesFromString(md5JVSLHashToLower16Bit(sourceText()));
}

std::string JVSLKVInstance::storeDirectory()
{
    return applicationSupportDirectory() + "/JVSLKV";
}
