// A push registration the system refused, in an app built without a push
// module: the application module hands the error to the SDK, which keeps
// it and sends it with the registration of every sign-in.
#include <gtest/gtest.h>

#include "app/application/JVSmartApplicationModuleImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/services/JVPushNotificationProtocol.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

namespace {

class PushRegistrationCloudTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVModuleManager::resetFramework();
    }
    void TearDown() override
    {
        JVModuleManager::resetFramework();
        ApiCloudFixture::TearDown();
    }
};

TEST_F(PushRegistrationCloudTest, WithoutAPushModuleARefusedRegistrationReachesTheCloudWithItsReason)
{
    ASSERT_EQ(JVModule::serviceOfProtocol<JVPushNotificationProtocol>(), nullptr);
    auto module = std::make_shared<JVSmartApplicationModuleImpl>();
    auto app = UIApplication::sharedApplication();

    // Signed out nothing can be sent; the reason waits for the sign-in.
    module->application_didFailToRegisterForRemoteNotificationsWithError(app,
        NSError("NSCocoaErrorDomain", 3010, "remote notifications are not supported"));
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(cloud->receivedCount("b.m.device.register"), 0u);

    signIn("uid-push-refused");
    NSNotificationCenter::defaultCenter().post(kNotificationLoginSuccess);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") > 0; }, 20.0));
    auto sent = cloud->receivedCalls("b.m.device.register").back().params;
    EXPECT_EQ(sent["pushToken"].stringValue(), "");
    EXPECT_NE(sent["error_info"].stringValue().find("remote notifications are not supported"), std::string::npos)
        << sent.toJSON();
}

} // namespace
