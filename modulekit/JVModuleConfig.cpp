#include "modulekit/JVModuleConfig.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVModuleSingleton.h"
#include "platform/foundation/NSBundle.h"

namespace {

constexpr std::string_view kImplSuffix = "Impl";
constexpr const char* kDisableHint =
    " \nif you want to disable this exception, add 'JVModuleManager_Enable_Exception = NO' into your info.plist";

bool isAppExtension(const NSBundle& bundle)
{
    const Value& extension = bundle.infoDictionary()["NSExtension"];
    return extension.isDictionary() && !extension["NSExtensionPointIdentifier"].isNilOrNull();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The configured value as the exception text shows it.
std::string describe(const Value& value)
{
    return value.isString() ? value.stringValue() : value.toJSON();
}

bool contains(const std::vector<std::string>& list, const std::string& cls)
{
    return std::find(list.begin(), list.end(), cls) != list.end();
}

void moveToFront(std::vector<std::string>& list, const std::string& cls)
{
    list.erase(std::remove(list.begin(), list.end(), cls), list.end());
    list.insert(list.begin(), cls);
}

// An index component: exactly the decimal form of a non-negative integer.
std::optional<std::size_t> parseIndex(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::size_t index = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return index;
}

} // namespace

std::shared_ptr<JVModuleConfig> JVModuleConfig::oneInstance()
{
    return JVModuleSingleton<JVModuleConfig>::get();
}

void JVModuleConfig::resetSharedInstance()
{
    JVModuleSingleton<JVModuleConfig>::reset();
}

JVModuleConfig::JVModuleConfig()
{
    loadConfig();
}

void JVModuleConfig::reload()
{
    loadConfig();
}

std::string JVModuleConfig::resolveClassName(const Value& name)
{
    if (!name.isString() || name.stringValue().empty())
        return {};
    std::string cls = name.stringValue();
    auto& registry = ClassRegistry::shared();
    if (registry.hasClass(cls))
        return cls;
    std::string other = cls.ends_with(kImplSuffix) ? cls.substr(0, cls.size() - kImplSuffix.size())
                                                   : cls + std::string(kImplSuffix);
    return !other.empty() && registry.hasClass(other) ? other : std::string();
}

std::string JVModuleConfig::validClassOfConfigClass(const Value& name) const
{
    return resolveClassName(name);
}

std::string JVModuleConfig::validClassOfConfigKeyPath(std::string_view keyPath) const
{
    Value value = configValueForKeyPath(keyPath);
    return value.isString() ? resolveClassName(value) : std::string();
}

Value JVModuleConfig::configValueForKeyPath(std::string_view keyPath) const
{
    if (keyPath.empty())
        return {};
    Value current;
    {
        std::lock_guard lock(m_lock);
        current = m_originalData;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = keyPath.find('.', start);
        std::string_view component = keyPath.substr(start, dot == std::string_view::npos ? keyPath.npos : dot - start);
        if (component.size() >= 2 && component.front() == '[' && component.back() == ']') {
            auto index = parseIndex(component.substr(1, component.size() - 2));
            if (!current.isArray() || !index || *index >= current.count())
                return {};
            current = Value(current[*index]);
        } else {
            if (!current.isDictionary() || component.empty())
                return {};
            current = Value(current[std::string(component)]);
        }
        if (dot == std::string_view::npos)
            return current;
        start = dot + 1;
    }
}

Value JVModuleConfig::originalData() const
{
    std::lock_guard lock(m_lock);
    Value copy = m_originalData;
    if (copy.isDictionary())
        copy.set("internal", Value());
    return copy;
}

std::string JVModuleConfig::applicationModule() const
{
    std::lock_guard lock(m_lock);
    return m_applicationModule;
}

std::vector<std::string> JVModuleConfig::buildModules() const
{
    std::lock_guard lock(m_lock);
    return m_buildModules;
}

std::vector<std::string> JVModuleConfig::moduleOnTabBar() const
{
    std::lock_guard lock(m_lock);
    return m_moduleOnTabBar;
}

std::string JVModuleConfig::tabSelectedModule() const
{
    std::lock_guard lock(m_lock);
    return m_tabSelectedModule;
}

std::map<std::string, std::string> JVModuleConfig::mixMapping() const
{
    std::lock_guard lock(m_lock);
    return m_mixMapping;
}

void JVModuleConfig::loadConfig()
{
    auto bundle = NSBundle::mainBundle();
    bool raise = bundle && bundle->objectForInfoDictionaryKey(kEnableExceptionKey).boolValue();
    bool extension = bundle && isAppExtension(*bundle);

    std::string bytes;
    if (bundle)
        if (auto path = bundle->pathForResource(kResourceName, "json"))
            bytes = readFile(*path);
    if (bytes.empty() && raise)
        throw JVModuleException(JVModuleException::kConfigError, std::string("config_modules.json not found") + kDisableHint);

    Value data;
    if (!bytes.empty()) {
        auto parsed = Value::fromJSON(bytes);
        // The platform's parser takes only an object or an array at the top.
        if (parsed && (parsed->isDictionary() || parsed->isArray()))
            data = std::move(*parsed);
        else if (raise)
            throw JVModuleException(JVModuleException::kConfigError,
                std::string("config_modules.json parsing failed") + kDisableHint);
        else
            JVModuleDebugLog("config_modules.json parsing failed; no modules are loaded");
    }
    if (data.isNil())
        return;

    std::string tabSelected;
    std::vector<std::string> tabs;
    if (!extension) {
        const Value& tabList = data["tabs"];
        const Value& tabSelect = data["tabSelect"];
        if (tabList.isArray()) {
            for (std::size_t i = 0; i < tabList.count(); ++i) {
                std::string cls = resolveClassName(tabList[i]);
                if (cls.empty())
                    continue;
                tabs.push_back(cls);
                if (tabSelect.isString() && tabList[i].isString() && tabList[i].stringValue() == tabSelect.stringValue())
                    tabSelected = cls;
            }
        }
        if (tabSelected.empty() && !tabs.empty())
            tabSelected = tabs.front();
    }

    std::vector<std::string> modules;
    const Value& moduleList = data["modules"];
    if (moduleList.isArray()) {
        for (std::size_t i = 0; i < moduleList.count(); ++i) {
            std::string cls = resolveClassName(moduleList[i]);
            if (cls.empty())
                JVModuleDebugLog("config_modules.json: module " + describe(moduleList[i]) + " names no class; skipped");
            else if (!contains(modules, cls))
                modules.push_back(cls);
        }
    }

    std::optional<std::map<std::string, std::string>> mixMapping;
    const Value& mixMap = data["mixMap"];
    if (mixMap.isDictionary() && mixMap.count() > 0) {
        mixMapping.emplace();
        for (const auto& [key, value] : mixMap.dictionaryValue()) {
            std::string cls = resolveClassName(Value(key));
            std::string partner = resolveClassName(value);
            if (cls.empty() || partner.empty())
                continue;
            (*mixMapping)[cls] = partner;
            modules.erase(std::remove(modules.begin(), modules.end(), partner), modules.end());
        }
    }

    std::string application;
    if (!extension) {
        auto checkRole = [&](const char* key, const char* fallbackKey, const char* role) -> std::string {
            const Value* configured = data.contains(key) ? &data[key] : nullptr;
            if (!configured && fallbackKey && data.contains(fallbackKey))
                configured = &data[fallbackKey];
            if (!configured)
                return {};
            std::string cls = resolveClassName(data[key]);
            if (cls.empty() && fallbackKey)
                cls = resolveClassName(data[fallbackKey]);
            if (cls.empty() || !contains(modules, cls))
                throw JVModuleException(JVModuleException::kConfigError,
                    std::string("Not found any impl class for specify ") + role + " module " + describe(*configured));
            moveToFront(modules, cls);
            return cls;
        };
        application = checkRole("application", "appDelegate", "application");
        checkRole("login", nullptr, "login");
        checkRole("tabStyle", nullptr, "tabStyle");
    }

    std::lock_guard lock(m_lock);
    m_originalData = std::move(data);
    if (!extension) {
        m_moduleOnTabBar = std::move(tabs);
        m_tabSelectedModule = std::move(tabSelected);
        m_applicationModule = std::move(application);
    }
    if (mixMapping)
        m_mixMapping = std::move(*mixMapping);
    m_buildModules = std::move(modules);
}
