// Calls that open a session, answered by the cloud with a success that
// holds no session: nobody is signed in, nothing is announced, and a
// region switch keeps the session it had.
#include "tests/sdk/base/account/AccountCloudFixture.h"

namespace {

class JarvoSmartUserSessionReplyTest : public AccountCloudFixture {
protected:
    struct Reply {
        const char* what;
        Value result;
        bool holdsSession;
    };
    struct Call {
        const char* what;
        const char* api;
        bool signedInFirst;
        std::function<void(JarvoSmartUser&, Done, Failure)> road;
    };

    static std::vector<Reply> replies()
    {
        return {
            { "true", Value(true), false },
            { "a text", Value("sid-1"), false },
            { "an empty object", Value::dict(), false },
            { "no sid", Value::dict({ { "uid", "uid-ann" }, { "ecode", "e" } }), false },
            { "an empty sid", Value::dict({ { "sid", "" }, { "uid", "uid-ann" } }), false },
            { "no uid", Value::dict({ { "sid", "sid-forged" } }), false },
            { "a session", Value::dict({ { "sid", "sid-new" }, { "uid", "uid-ann" }, { "ecode", "e" } }), true },
        };
    }
};

TEST_F(JarvoSmartUserSessionReplyTest, AReplyWithoutASessionSignsNobodyInAndAnnouncesNothing)
{
    makeAccount();
    cloud->linkSocialIdentity("wx", "wx-code-1", "uid-ann");
    const Call calls[] = {
        { "password", "jarvo.m.user.email.password.login", false,
            [](JarvoSmartUser& u, Done d, Failure f) { u.loginByEmail(kCountry, kEmail, kPassword, d, f); } },
        { "social", "jarvo.m.user.wx.login", false,
            [](JarvoSmartUser& u, Done d, Failure f) { u.loginByWechat(kCountry, "wx-code-1", d, f); } },
        { "region switch", "jarvo.m.user.area.select", true,
            [](JarvoSmartUser& u, Done d, Failure f) { u.switchUserRegion("AZ", d, f); } },
    };
    for (const Call& call : calls) {
        for (const Reply& reply : replies()) {
            SCOPED_TRACE(std::string(call.what) + ", " + reply.what);
            JarvoUser::clearUserInfo();
            NSRunLoop::runUntilIdle();
            std::string before;
            if (call.signedInFirst) {
                Road in = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
                ASSERT_TRUE(in.succeeded);
                before = JarvoUser::sharedInstance()->sid();
            }
            cloud->injectFault(CloudFault::overrideResult(call.api, reply.result));
            NotificationCount announced(kNotificationLoginSuccess);
            Road road = run([&](Done d, Failure f) { call.road(*user, d, f); });
            NSRunLoop::runUntilIdle();
            if (reply.holdsSession) {
                EXPECT_TRUE(road.succeeded);
                EXPECT_EQ(announced.count(), 1);
                EXPECT_TRUE(JarvoUser::isLogin());
                EXPECT_EQ(JarvoUser::sharedInstance()->sid(), "sid-new");
            } else {
                ASSERT_TRUE(road.error);
                EXPECT_EQ(road.error->code(), 1501);
                EXPECT_EQ(announced.count(), 0);
                EXPECT_EQ(JarvoUser::isLogin(), call.signedInFirst) << "what was stored stays";
                if (call.signedInFirst) {
                    EXPECT_EQ(JarvoUser::sharedInstance()->sid(), before);
                }
            }
            cloud->clearFaults();
        }
    }
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
}

} // namespace
