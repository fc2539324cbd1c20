#include "modulekit/JVCustomConfig.h"

#include <mutex>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"

namespace {

std::mutex& sharedLock()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<JVCustomConfig>& sharedSlot()
{
    static std::shared_ptr<JVCustomConfig> config;
    return config;
}

std::optional<std::string> text(const Value& config, std::string_view key)
{
    if (const auto* s = config[key].asString())
        return *s;
    return std::nullopt;
}

} // namespace

JVCustomConfig::JVCustomConfig(Value config) : m_rawConfig(std::move(config))
{
    const Value& appId = m_rawConfig["appId"];
    if (appId.isNumber() || appId.isString())
        m_appId = appId.intValue();
    m_jvAppKey = text(m_rawConfig, "appEncryptKeyProd");
    m_jvAppSecret = text(m_rawConfig, "appEncryptSecretProd");
    m_bundleId = text(m_rawConfig, "packageName");
    m_appScheme = text(m_rawConfig, "app_scheme");
    const Value& archive = m_rawConfig["_archive_config"];
    if (archive.isDictionary() && archive.count() > 0)
        m_gitCommitHash = text(archive, "git_hash").value_or("");
}

std::shared_ptr<JVCustomConfig> JVCustomConfig::configWithJSONData(const Bytes& data)
{
    auto parsed = Value::fromJSON(stringFromBytes(data));
    if (!parsed || !parsed->isDictionary())
        return nullptr;
    Value config = parsed->contains("config") ? (*parsed)["config"] : *parsed;
    if (!config.isDictionary())
        return nullptr;
    return std::make_shared<JVCustomConfig>(std::move(config));
}

std::shared_ptr<JVCustomConfig> JVCustomConfig::sharedInstance()
{
    std::lock_guard guard(sharedLock());
    auto& config = sharedSlot();
    if (config)
        return config;
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResource("custom", "json") : std::nullopt;
    if (!path)
        return nullptr;
    auto data = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!data)
        return nullptr;
    config = configWithJSONData(*data);
    return config;
}

void JVCustomConfig::resetSharedInstance()
{
    std::lock_guard guard(sharedLock());
    sharedSlot().reset();
}

std::optional<std::string> JVCustomConfig::stringSetting(std::string_view key) const { return text(m_rawConfig, key); }
