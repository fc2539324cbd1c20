#include "foundation/log/JVLogSettings.h"

#include <mutex>

namespace {

std::mutex& settingsLock()
{
    static std::mutex m;
    return m;
}

JVLogSettings::Provider& provider()
{
    static JVLogSettings::Provider p;
    return p;
}

} // namespace

void JVLogSettings::setProvider(Provider p)
{
    std::lock_guard guard(settingsLock());
    provider() = std::move(p);
}

std::string JVLogSettings::logEncryptionKey()
{
    Provider p;
    {
        std::lock_guard guard(settingsLock());
        p = provider();
    }
    if (p) {
        if (auto key = p(kLogEncryptionKeySetting); key && key->size() == 16)
            return *key;
    }
    return kDefaultLogEncryptionKey;
}

std::optional<std::string> JVLogSettings::providedValue(std::string_view setting)
{
    Provider p;
    {
        std::lock_guard guard(settingsLock());
        p = provider();
    }
    return p ? p(setting) : std::nullopt;
}
