// Start-up of the module framework with 60 modules: from the start time
// taken in main to the application module's root screen, the figure the app
// reports as "startupTime". Each iteration starts the framework afresh:
// module list, registrations, hooks, launch tasks, the notify and the
// application module.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRegisterProtocol.h"
#include "modulekit/StartTime.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"

namespace {

constexpr int kModules = 60;

std::string moduleName(int i) { return "BenchModule" + std::to_string(i); }
std::string taskName(int i) { return "BenchTask" + std::to_string(i); }

// One class, registered under 60 names, as 60 feature modules would be.
class BenchModule : public NSObject, public JVModuleRegisterProtocol {
public:
    static constexpr const char* kClassName = "BenchModule";
    explicit BenchModule(int index = 0) : m_index(index), m_name(moduleName(index)) {}
    const char* className() const override { return m_name.c_str(); }

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override
    {
        return std::vector { JVModuleServiceInfo("BenchService" + std::to_string(m_index), m_name) };
    }
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        return std::vector<std::string> { "bench" + std::to_string(m_index) };
    }
    std::optional<std::vector<std::string>> registRespondsNotifies() override
    {
        return std::vector<std::string> { JVModuleManager::kModulesDidFinishLoadingNotify };
    }
    std::optional<std::vector<std::string>> registLaunchTasks() override
    {
        return std::vector<std::string> { taskName(m_index) };
    }
    void modulesDidFinishLoading() { ++m_notified; }

private:
    int m_index;
    std::string m_name;
    int m_notified { 0 };
};

class BenchTask : public NSObject, public JVLaunchTaskProtocol {
public:
    static constexpr const char* kClassName = "BenchTask";
    explicit BenchTask(int index = 0) : m_name(taskName(index)) {}
    const char* className() const override { return m_name.c_str(); }
    static unsigned long runMode() { return 666; }
    void start() override { benchmark::DoNotOptimize(m_name.size()); }

private:
    std::string m_name;
};

class BenchApplication : public NSObject, public JVModuleApplicationBlueprint {
    JV_CLASS(BenchApplication, NSObject)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value&) override
    {
        // The root screen starts from the tab items, as the app's does.
        if (auto tabs = JVModule::tabService())
            tabs->reloadTabItemAttributesIfNil();
        lastStartupMs() = (JVAbsoluteTimeGetCurrent() - StartTime) * 1000.0;
        return true;
    }
    void reloadRootViewController() override {}
    void resetRootViewController(const std::shared_ptr<UIViewController>&) override {}
    std::shared_ptr<UIViewController> currentRootViewController() override { return nullptr; }

    static double& lastStartupMs()
    {
        static double ms = 0;
        return ms;
    }
};

const bool kRegistered = [] {
    auto& classes = ClassRegistry::shared();
    classes.registerClass("BenchModule", "NSObject", nullptr);
    classes.registerClass("BenchTask", "NSObject", nullptr);
    classes.registerClass("BenchApplication", "NSObject", [] { return std::make_shared<BenchApplication>(); });
    for (int i = 0; i < kModules; ++i) {
        classes.registerClass(moduleName(i), "BenchModule", [i] { return std::make_shared<BenchModule>(i); });
        classes.registerClass(taskName(i), "BenchTask", [i] { return std::make_shared<BenchTask>(i); });
    }
    JVSelectorTable::shared().registerMethod<BenchModule>(JVModuleManager::kModulesDidFinishLoadingNotify,
        &BenchModule::modulesDidFinishLoading);
    JVClassMethodTable::shared().registerMethod<BenchTask>("runMode", &BenchTask::runMode);
    return true;
}();

// A bundle and data root of its own, removed at the end.
class BenchSandbox {
public:
    BenchSandbox()
    {
        m_root = std::filesystem::temp_directory_path() / ("jv_bench_module_startup_" + std::to_string(::getpid()));
        auto bundle = m_root / "Bench.app";
        std::filesystem::create_directories(bundle);
        std::string modules;
        for (int i = 0; i < kModules; ++i)
            modules += "\"" + moduleName(i) + "\", ";
        std::ofstream(bundle / "config_modules.json")
            << "{\"modules\": [" << modules << "\"BenchApplication\"], \"application\": \"BenchApplication\"}";
        std::ofstream(bundle / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                             << "<key>CFBundleIdentifier</key><string>com.kalvor.bench</string>"
                                             << "</dict></plist>\n";
        ProcessInfo::processInfo()->setDataRoot((m_root / "data").string());
        NSUserDefaults::resetStandardUserDefaults();
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
    }
    ~BenchSandbox()
    {
        JVModuleManager::resetFramework();
        NSBundle::setMainBundle(nullptr);
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::filesystem::path m_root;
};

void BM_ModuleFrameworkStartup60(benchmark::State& state)
{
    benchmark::DoNotOptimize(kRegistered);
    NSRunLoop::adoptCurrentThreadAsMain();
    BenchSandbox sandbox;
    double totalMs = 0;
    std::int64_t started = 0;
    for (auto _ : state) {
        BenchApplication::lastStartupMs() = -1;
        JVModuleManager::resetFramework();
        StartTime = JVAbsoluteTimeGetCurrent();
        auto manager = JVModuleManager::sharedInstance();
        manager->application_didFinishLaunchingWithOptions(nullptr, {});
        NSRunLoop::runUntilIdle();
        totalMs += BenchApplication::lastStartupMs();
        // Set once the modules have all loaded.
        started += BenchApplication::lastStartupMs() >= 0;
    }
    state.counters["startupTime_ms"] = benchmark::Counter(totalMs / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kModules);
    benchDid(state, started, "started");
}
BENCHMARK(BM_ModuleFrameworkStartup60)->Unit(benchmark::kMicrosecond);

} // namespace
