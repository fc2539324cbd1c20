#pragma once
// A camera panel's script bridge on the local cloud: the demo account
// signed in, the album in a temporary folder, and the panel script of
// CameraPanelScript for the porch camera.

#include <gtest/gtest.h>

#include "tests/features/camera/script/CameraPanelScript.h"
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
        script.open(dir.path(), "camsim-porch-01", module, event);
        bridge = script.bridge;
        root = script.root;
        context = script.context;
    }
    void TearDown() override
    {
        root.reset();
        bridge.reset();
        script.close();
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        ApiCloudFixture::TearDown();
    }
    void settle() { script.settle(); }
    void run(const std::string& code) { script.run(code); }
    Value probe(const std::string& expression) { return script.probe(expression); }
    Value until(const std::string& expression, double seconds = 30) { return script.until(expression, seconds); }
    std::string picture(const std::string& name, const std::string& bytes)
    {
        testsupport::writeFile(std::filesystem::path(album) / name, bytes);
        return album + "/" + name;
    }

    CameraPanelScript script;
    testsupport::TempDir dir;
    std::string album;
    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
};
