#include "features/camera/settings/JarvoSmartCameraPanelConfigCache.h"

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "platform/foundation/NSFileManager.h"

namespace {

constexpr const char* kPanelCacheDomain = "JarvoSmartCameraSettingErrorDomain";

bool isPanelCacheKey(const std::string& key)
{
    if (key.size() != 32)
        return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

Value storableValue(const Value& v, std::size_t depth)
{
    switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
    case Value::Kind::Object:
        return Value();
    case Value::Kind::Array: {
        if (depth >= JarvoSmartCameraPanelConfigCache::kMaxNesting)
            return Value();
        Value out = Value::array();
        for (const auto& item : v.arrayValue())
            if (Value kept = storableValue(item, depth + 1); !kept.isNil())
                out.append(kept);
        return out;
    }
    case Value::Kind::Dictionary: {
        if (depth >= JarvoSmartCameraPanelConfigCache::kMaxNesting)
            return Value();
        Value out = Value::Dictionary {};
        for (const auto& [key, item] : v.dictionaryValue())
            if (Value kept = storableValue(item, depth + 1); !kept.isNil())
                out.set(key, kept);
        return out;
    }
    default:
        return v;
    }
}

} // namespace

std::string JarvoSmartCameraPanelConfigCache::defaultPath()
{
    return JV_FilePath(JV_DocDirectory(), kFileName).value_or(kFileName);
}

std::string JarvoSmartCameraPanelConfigCache::keyForDevice(const std::string& devId)
{
    return jv_md5String(devId);
}

Result<Value> JarvoSmartCameraPanelConfigCache::readEntries(const Bytes& file)
{
    auto parsed = Value::fromPlist(file);
    if (!parsed)
        return std::unexpected(parsed.error());
    if (!parsed->isDictionary())
        return std::unexpected(NSError(kPanelCacheDomain, 2, "the panel configuration cache is not a dictionary"));
    Value entries = Value::Dictionary {};
    for (const auto& [key, config] : parsed->dictionaryValue())
        if (isPanelCacheKey(key) && config.isDictionary())
            entries.set(key, config);
    return entries;
}

JarvoSmartCameraPanelConfigCache::JarvoSmartCameraPanelConfigCache(std::string path)
    : m_path(std::move(path))
{
    if (auto bytes = NSFileManager::defaultManager()->contentsAtPath(m_path))
        if (auto entries = readEntries(*bytes))
            m_entries = *entries;
}

Value JarvoSmartCameraPanelConfigCache::configForDevice(const std::string& devId) const
{
    if (devId.empty())
        return Value();
    return m_entries[keyForDevice(devId)];
}

Value JarvoSmartCameraPanelConfigCache::storable(const Value& config)
{
    return storableValue(config, 0);
}

Status JarvoSmartCameraPanelConfigCache::setConfig(const Value& config, const std::string& devId)
{
    if (devId.empty())
        return {};
    Value entries = m_entries;
    entries.set(keyForDevice(devId), config.isDictionary() ? storable(config) : Value());
    auto bytes = entries.toPlist(Value::PlistFormat::XML);
    if (!bytes)
        return std::unexpected(bytes.error());
    m_entries = std::move(entries);
    return write(*bytes);
}

void JarvoSmartCameraPanelConfigCache::clear()
{
    m_entries = Value::Dictionary {};
    auto files = NSFileManager::defaultManager();
    if (files->fileExistsAtPath(m_path))
        (void)files->removeItemAtPath(m_path);
}

Status JarvoSmartCameraPanelConfigCache::write(const Bytes& plist) const
{
    NSFileManager::AtomicWriteOptions options;
    options.afterPartialWrite = m_afterPartialWrite;
    return NSFileManager::writeAtomically(m_path, plist, options);
}
