#include "sdk/base/settings/JVSDKStorageKeys.h"

#include <mutex>

namespace {

struct Keys {
    std::mutex lock;
    std::string storeKeyText { JVSDKStorageKeys::kDefaultStoreKeyText };
    std::string certificateStoreKey { JVSDKStorageKeys::kDefaultCertificateStoreKey };
    std::string sessionStorageKey { JVSDKStorageKeys::kDefaultSessionStorageKey };
};

Keys& keys()
{
    static Keys& shared = *new Keys();
    return shared;
}

std::string read(std::string Keys::*field)
{
    auto& k = keys();
    std::lock_guard guard(k.lock);
    return k.*field;
}

void write(std::string Keys::*field, std::string_view text, std::string_view fallback)
{
    auto& k = keys();
    std::lock_guard guard(k.lock);
    k.*field = std::string(text.empty() ? fallback : text);
}

} // namespace

std::string JVSDKStorageKeys::storeKeyText()
{
    return read(&Keys::storeKeyText);
}

void JVSDKStorageKeys::setStoreKeyText(std::string_view text)
{
    write(&Keys::storeKeyText, text, kDefaultStoreKeyText);
}

std::string JVSDKStorageKeys::certificateStoreKey()
{
    return read(&Keys::certificateStoreKey);
}

void JVSDKStorageKeys::setCertificateStoreKey(std::string_view text)
{
    write(&Keys::certificateStoreKey, text, kDefaultCertificateStoreKey);
}

std::string JVSDKStorageKeys::sessionStorageKey()
{
    return read(&Keys::sessionStorageKey);
}

void JVSDKStorageKeys::setSessionStorageKey(std::string_view text)
{
    write(&Keys::sessionStorageKey, text, kDefaultSessionStorageKey);
}

void JVSDKStorageKeys::reset()
{
    setStoreKeyText({});
    setCertificateStoreKey({});
    setSessionStorageKey({});
}
