#include "tests/modulekit/ModuleTestSupport.h"

#include "modulekit/JVModuleManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"

namespace moduletest {

namespace {

std::mutex& eventLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
}

std::string infoPlist(BundleOptions options)
{
    std::string body = "<key>CFBundleIdentifier</key><string>com.kalvor.moduletest</string>";
    if (options.enableException)
        body += "<key>JVModuleManager_Enable_Exception</key><true/>";
    if (options.appExtension)
        body += "<key>NSExtension</key><dict><key>NSExtensionPointIdentifier</key>"
                "<string>com.apple.usernotifications.service</string></dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

} // namespace

void record(std::string event)
{
    std::lock_guard lock(eventLock());
    eventLog().push_back(std::move(event));
}

std::vector<std::string> events()
{
    std::lock_guard lock(eventLock());
    return eventLog();
}

void clearEvents()
{
    std::lock_guard lock(eventLock());
    eventLog().clear();
}

long indexOf(const std::string& event)
{
    auto log = events();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == event)
            return long(i);
    return -1;
}

std::string fixture(const std::string& name)
{
    return testsupport::readFile(testsupport::sourceDir() / "tests/modulekit/fixtures" / name);
}

void FrameworkTest::SetUp()
{
    ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
    NSUserDefaults::resetStandardUserDefaults();
    JVModuleManager::resetFramework();
    clearEvents();
}

void FrameworkTest::TearDown()
{
    JVModuleManager::resetFramework();
    NSBundle::setMainBundle(nullptr);
    NSUserDefaults::resetStandardUserDefaults();
    ProcessInfo::processInfo()->setDataRoot({});
    clearEvents();
}

void FrameworkTest::makeBundle(const char* config, BundleOptions options)
{
    // A new folder each time: bundles are kept per folder.
    static int counter = 0;
    auto folder = m_dir / ("Bundle" + std::to_string(++counter) + ".app");
    testsupport::writeFile(folder / "Info.plist", infoPlist(options));
    if (config)
        testsupport::writeFile(folder / "config_modules.json", config);
    NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
}

void FrameworkTest::makeBundleFromFixture(const std::string& name, BundleOptions options)
{
    std::string text = fixture(name);
    makeBundle(text.c_str(), options);
}

} // namespace moduletest
