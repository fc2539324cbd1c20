// The brand's configuration files in the main bundle: config_modules.json,
// custom.json and config_tab_style.json. Their readers take any bytes; what
// the module list keeps names loaded classes, in a consistent shape.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleConfig.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/tabbar/JVModuleTabbarStyleImpl.h"
#include "platform/foundation/NSBundle.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

// A bundle folder of our own, the main bundle while a target runs.
class FuzzBundle {
public:
    FuzzBundle()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jv-fuzz-bundle-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~FuzzBundle()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    void write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    // Makes this the main bundle until the returned guard goes away.
    struct Installed {
        ~Installed() { NSBundle::setMainBundle(nullptr); }
    };
    Installed install() const
    {
        NSBundle::setMainBundle(NSBundle::bundleWithPath(m_path.string()));
        return {};
    }

private:
    std::filesystem::path m_path;
};

const FuzzBundle& bundle()
{
    static const FuzzBundle shared;
    return shared;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

int moduleConfig(const std::uint8_t* data, std::size_t size)
{
    (void)JVCustomConfig::configWithJSONData(Bytes(data, data + size));

    bundle().write("config_modules.json", data, size);
    auto installed = bundle().install();
    std::shared_ptr<JVModuleConfig> config;
    try {
        config = std::make_shared<JVModuleConfig>();
    } catch (const JVModuleException& e) {
        // A role naming no loaded module is refused by name.
        JV_FUZZ_CHECK(e.name() == JVModuleException::kConfigError);
        return 0;
    }
    auto modules = config->buildModules();
    auto& registry = ClassRegistry::shared();
    for (const auto& cls : modules)
        JV_FUZZ_CHECK(registry.hasClass(cls));
    for (const auto& cls : config->moduleOnTabBar())
        JV_FUZZ_CHECK(registry.hasClass(cls));
    std::string selected = config->tabSelectedModule();
    JV_FUZZ_CHECK(selected.empty() || contains(config->moduleOnTabBar(), selected));
    std::string application = config->applicationModule();
    JV_FUZZ_CHECK(application.empty() || contains(modules, application));
    (void)config->configValueForKeyPath("modules.[0]");
    (void)config->mixMapping();
    return 0;
}

int tabStyle(const std::uint8_t* data, std::size_t size)
{
    // One tab module, so that "customTabs" keys have a tab to name.
    static constexpr std::string_view kModules = R"({"modules": ["JVModuleTabbarStyleImpl"], "tabs": ["JVModuleTabbarStyleImpl"]})";
    bundle().write("config_modules.json", reinterpret_cast<const std::uint8_t*>(kModules.data()), kModules.size());
    bundle().write("config_tab_style.json", data, size);
    auto installed = bundle().install();
    static const bool served = [] {
        JVModule::registService(JVModuleConfig::kClassName, JVModuleConfigBlueprint::kProtocolName);
        return true;
    }();
    (void)served;
    JVModuleConfig::resetSharedInstance();
    auto style = std::make_shared<JVModuleTabbarStyleImpl>();
    for (const auto& [cls, entry] : style->configDic())
        JV_FUZZ_CHECK(!cls.empty() && entry);
    return 0;
}

} // namespace jvfuzz
