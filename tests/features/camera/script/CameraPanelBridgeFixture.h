#pragma once
// A camera panel's script bridge on the local cloud: the demo account
// signed in, the album in a temporary folder, and a panel script that
// records every event of the listened modules (app channel and module
// channel) as [channel, body] in `log`.

#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

class CameraPanelBridgeFixture : public ApiCloudFixture {
protected:
    // The panel listens to `event` of `module` on both channels.
    void openPanel(const std::string& module, const std::string& event)
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        auto session = cloud->openSession(account->uid, kAppKey);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(dir.path().string());
        album = JarvoCameraPhotoStorage::sharedStorage().photoDirectoryPath();
        std::string path = (dir.path() / "panel.js").string();
        std::ofstream(path) << "var log = [];\nfunction rec(tag) { return function (body) { log.push([tag, body]); }; }\n"
            << (event.empty() ? std::string()
                              : "new NativeEventEmitter(NativeModules." + module + ").addListener('" + event + "', rec('module'));\n"
                    + "DeviceEventEmitter.addListener('" + event + "', rec('app'));\n")
            << "AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });\n";
        bridge = JVRCTBridge::make(path);
        bridge->waitForIdle();
        root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
        bridge->setRootView(root);
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId("camsim-porch-01");
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        settle();
    }
    void TearDown() override
    {
        root.reset();
        if (bridge)
            bridge->invalidate();
        NSRunLoop::runUntilIdle();
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        ApiCloudFixture::TearDown();
    }
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            bridge->waitForIdle();
            if (NSRunLoop::runUntilIdle() == 0 && round > 1)
                return;
        }
    }
    void run(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        settle();
    }
    Value probe(const std::string& expression)
    {
        std::string out;
        settle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        settle();
        auto value = Value::fromJSON(out);
        return value ? *value : Value();
    }
    // Waits (bounded) until `expression` is true in the script; its last value.
    Value until(const std::string& expression, double seconds = 30)
    {
        Value value;
        NSRunLoop::runUntil([&] {
            value = probe(expression);
            return value.boolValue();
        }, seconds);
        return value;
    }
    std::string picture(const std::string& name, const std::string& bytes)
    {
        testsupport::writeFile(std::filesystem::path(album) / name, bytes);
        return album + "/" + name;
    }

    testsupport::TempDir dir;
    std::string album;
    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
};
