/*
 * Resets the process-wide state that tab tests share, before and after each one, and writes the
 * main bundle a test asks for. Setting up makes no bundle, so a test that needs modules calls
 * makeBundle itself before it uses them.
 */
#include "tests/modulekit/tabbar/TabTestSupport.h"

#include "modulekit/JVModuleManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace tabtest {

void TabFrameworkTest::SetUp()
{
    m_clock = ManualClock::install();
    // The data root has to point into the temporary folder before the defaults are reset, so that
    // the new defaults belong to this test.
    ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
    NSUserDefaults::resetStandardUserDefaults();
    JVModuleManager::resetFramework();
    UIApplication::setSharedApplication(nullptr);
    UIScreen::mainScreen()->reset();
    m_window = std::make_shared<UIWindow>();
    m_window->makeKeyAndVisible();
}

void TabFrameworkTest::TearDown()
{
    m_window->setRootViewController(nullptr);
    m_window->setHidden(true);
    m_window.reset();
    // Work queued by the closing window runs here, while the framework and the main bundle it may
    // use are still in place.
    NSRunLoop::runUntilIdle();
    JVModuleManager::resetFramework();
    NSBundle::setMainBundle(nullptr);
    NSUserDefaults::resetStandardUserDefaults();
    ProcessInfo::processInfo()->setDataRoot({});
}

void TabFrameworkTest::makeBundle(const char* modules, const std::map<std::string, std::string>& files, bool enableException)
{
    static int counter = 0;
    // The counter gives each call a new folder, Tabs1.app and then Tabs2.app, so two bundles made
    // by one test do not share a path.
    m_bundle = m_dir / ("Tabs" + std::to_string(++counter) + ".app");
    std::string plist = "<key>CFBundleIdentifier</key><string>com.kalvor.tabtest</string>";
    if (enableException)
        plist += "<key>JVModuleManager_Enable_Exception</key><true/>";
    testsupport::writeFile(m_bundle / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + plist + "</dict></plist>\n");
    if (modules)
        testsupport::writeFile(m_bundle / "config_modules.json", modules);
    for (const auto& [name, content] : files)
        testsupport::writeFile(m_bundle / name, content);
    // The bundle is opened only once its files are on disk.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(m_bundle.string()));
}

} // namespace tabtest
