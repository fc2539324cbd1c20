#pragma once
// The home tab in a key window against the local cloud (the API fixture's
// cloud and manual clock): the steps the tab's suites share. A suite's SetUp
// takes the steps it needs; `restoreHomeProcess` ends its TearDown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "uikit/webimage/JVWebImageAppSession.h"

class HomeTabCloudFixture : public ApiCloudFixture {
protected:
    // A fresh process under `dir`: its data, defaults, store, device kit,
    // cached home, tile states and the default skin.
    void startHomeProcess()
    {
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKey(JVHomeListHandler::kSortTypeKey);
        devicekit::resetKit();
        JVSmartHouseHomeBiz::clearCacheHome();
        JVJXHomeDeviceTempDataUtil::sharedInstance()->removeAllStatus();
        JVHomeIndexViewController::resetProcessState();
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
    }

    // A 375 x 667 screen with the app's strings and pictures, and a white key window.
    void showAppWindow()
    {
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    // Pictures named by URL load from the cloud as in the app, none cached.
    void useCloudPictures()
    {
        JVWebImageAppSession::install();
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
    }

    // The demo account with its home, signed in.
    void signInDemo()
    {
        auto demo = CloudDemo::seed(*cloud);
        ASSERT_TRUE(demo);
        account = *demo;
        auto session = cloud->openSession(account.uid, kAppKey);
        ASSERT_TRUE(session);
        JarvoUser::resetWithUserInfo(cloud->loginResult(account, *session), 6);
    }

    // After ApiCloudFixture::TearDown.
    void restoreHomeProcess()
    {
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    void settle(double seconds = 1)
    {
        // A call the cloud holds on purpose stays in flight: the clock waits
        // only for the others, not for the real-time bound.
        NSRunLoop::runUntil([this] {
            return PeerActivity::runningCount() == 0 && URLLoadActivity::runningTaskCount() <= cloud->heldCount();
        }, 10.0);
        clock->advance(seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // Waits for the cloud's or the broker's answers (real sockets) without
    // moving the clock, then lets the screen settle.
    bool until(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return done();
        }, 60.0);
        settle(0.5);
        return ok;
    }

    // Puts `module`'s one tab in the window, as the tab bar does.
    std::shared_ptr<JVHomeIndexViewController> showModuleTab()
    {
        auto items = module->registModuleTabItems();
        EXPECT_TRUE(items && items->size() == 1);
        if (!items || items->empty())
            return nullptr;
        EXPECT_EQ((*items)[0]->accessibilityIdentifier(), "tab_home");
        auto nav = std::dynamic_pointer_cast<UINavigationController>((*items)[0]->viewController());
        window->setRootViewController(nav);
        settle();
        return std::dynamic_pointer_cast<JVHomeIndexViewController>(nav->viewControllers().front());
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    CloudAccount account;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVSmartHouseImpl> module;

    // The list tile showing `name`, among the current page's rows.
    std::shared_ptr<JVHomeIndexDeviceNormalCellView> tileNamed(JVHomeIndexViewController& home, const std::string& name)
    {
        auto page = home.currentPage();
        if (!page)
            return nullptr;
        for (std::size_t row = 0; row < page->rows().size(); ++row) {
            auto tile = std::dynamic_pointer_cast<JVHomeIndexDeviceNormalCellView>(page->componentViewAtRow(row));
            if (tile && tile->cellData() && tile->cellData()->name == name)
                return tile;
        }
        return nullptr;
    }
};
