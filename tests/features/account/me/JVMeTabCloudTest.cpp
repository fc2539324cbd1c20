/*
 * Runs the me tab's services against a test cloud: red dots, time zones, nickname and unit, and
 * the identity check for a forgotten pattern. For the dots, a test stores unread counts in the
 * cloud, the badge service fetches them in one batch and keeps them as tips, and the biz object
 * hands them to its delegates, which record every push. Services and biz are shared instances, so
 * the fixture resets them around each test. Calls answer later on the run loop, so tests wait for
 * a condition, and the throttles are measured on the manual clock.
 */
#include <gtest/gtest.h>

#include "features/account/me/JVAccountTimeZoneService.h"
#include "features/account/me/JVGestureIdentityCheck.h"
#include "features/account/me/JVSmartUserCenterBadgeService.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVSmartUserCenterBizKitImpl.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tests/support/AppResources.h"

namespace {

// Records every push in order, one list for each kind of dot. The length of a list tells how many
// refreshes have arrived, and its last entry tells what the user would see now.
struct Dots : JVTabBarBadgeRefreshProtocol, JVMessageCenterRedDotRefreshProtocol, JVHelpCenterRedDotRefreshProtocol {
    void didNotifyTabBarBadgeRefresh(bool show) override { tab.push_back(show); }
    void didNotifyMessageCenterRedDotRefresh(bool show) override { message.push_back(show); }
    void didNotifyHelpCenterRedDotRefresh(bool show) override { help.push_back(show); }
    std::vector<bool> tab, message, help;
};

class MeTabCloud : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        // The sign-in comes before the tips are cleared, and the id is kept because both the
        // cloud's data and the stored tips are looked up by it.
        session = signIn("uid-me");
        uid = session.uid;
        badges = JVSmartUserCenterBadgeService::sharedInstance();
        // The reset drops what the shared service remembers from an earlier test; a remembered
        // refresh time could throttle the first fetch of this one.
        badges->reset();
        badges->clearProfileTips();
        biz = JVSmartUserCenterBiz::sharedInstance();
        biz->reset();
        biz->setBadgeDelegate(dots);
        biz->setMessageDelegate(dots);
        biz->setHelpDelegate(dots);
        JarvoSmartUser::sharedInstance()->setUserService(nullptr);
        JVAccountTimeZoneService::sharedInstance()->reset();
    }

    void TearDown() override
    {
        // The shared objects are put back before the base fixture takes its own set-up down.
        biz->reset();
        badges->reset();
        ApiCloudFixture::TearDown();
    }

    // Runs the batch and waits for its one answer.
    std::pair<int, std::optional<NSError>> refresh()
    {
        // The counter and the error live on the heap and the callbacks hold their own references,
        // so an answer that comes after the wait has given up still writes to valid memory.
        auto calls = std::make_shared<int>(0);
        auto error = std::make_shared<std::optional<NSError>>();
        badges->getUsercenterByBatchWithSuccess([calls] { ++*calls; },
            [calls, error](const NSError& e) { ++*calls; *error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *calls > 0; }, 20.0));
        // The wait ends with the first answer. Draining the loop afterwards gives a second one the
        // chance to arrive, so a count of 1 really means one answer.
        NSRunLoop::runUntilIdle();
        return { *calls, *error };
    }

    CloudSession session;
    std::string uid;
    std::shared_ptr<JVSmartUserCenterBadgeService> badges;
    std::shared_ptr<JVSmartUserCenterBiz> biz;
    std::shared_ptr<Dots> dots { std::make_shared<Dots>() };
};

TEST_F(MeTabCloud, EachAnswerSetsItsDotAndAnyOfThemTheTabBadge)
{
    // Message unread, feedback unread and user message are three separate sources, and the tab
    // badge is on when at least one of them is. A user message alone lights the tab but neither of
    // the two dots; three feedback answers light the help dot and the tab.
    struct Case {
        const char* name;
        std::map<std::string, int> kinds;
        int feedback;
        int userNew;
        bool message, help, tab;
    } cases[] = {
        { "nothing new", { { "alarm", 0 }, { "family", 0 } }, 0, 0, false, false, false },
        { "one kind of message", { { "alarm", 0 }, { "family", 1 } }, 0, 0, true, false, true },
        { "no kinds at all", {}, 0, 0, false, false, false },
        { "three feedback answers", { { "alarm", 0 } }, 3, 0, false, true, true },
        { "a user message alone", { { "alarm", 0 } }, 0, 1, false, false, true },
        { "a message and no user message", { { "alarm", 1 } }, 0, 0, true, false, true },
        { "all three", { { "alarm", 1 } }, 1, 1, true, true, true },
    };
    for (const auto& c : cases) {
        CloudMeTabCalls::RedDots answer;
        // The cases share one user, so messages of the case before are removed first. Otherwise
        // its unread alarm would light the dot again.
        cloud->messages().clearMessages(uid);
        // The table names the kinds, while the cloud stores numbers. at() throws on a kind that is
        // not in this map, so a misspelled case fails loudly.
        const std::map<std::string, int> kindNumbers { { "alarm", 1 }, { "family", 2 }, { "notification", 3 } };
        for (const auto& [kind, unread] : c.kinds)
            cloud->messages().addMessage(uid, Value::dict({ { "id", kind }, { "msgType", kindNumbers.at(kind) },
                { "time", 1000 }, { "hasNotRead", unread == 1 } }));
        answer.feedbackUnread = c.feedback;
        answer.userMessageNew = c.userNew;
        // Replaces the user's whole answer, so feedback and user message need no clearing between
        // cases.
        cloud->meTab().setRedDots(uid, answer);
        auto [calls, error] = refresh();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(badges->messageTips(), c.message) << c.name;
        EXPECT_EQ(badges->helpCenterTips(), c.help) << c.name;
        EXPECT_EQ(badges->profileTips(), c.tab) << c.name;
        // An off tip is removed, never stored as another value.
        EXPECT_EQ(JVSLKVOperator::stringValueForKey("kDefaultMessageTips" + uid).isNil(), !c.message) << c.name;
    }
}

TEST_F(MeTabCloud, RefreshesAreThrottledToOneAMinuteOnThePlatformClock)
{
    CloudMeTabCalls::RedDots answer;
    answer.feedbackUnread = 2;
    cloud->meTab().setRedDots(uid, answer);
    // Waits on the number of help pushes, because a throttled refresh also pushes, from the stored
    // dots, and sends no call that could be waited for.
    auto waitForPush = [&](std::size_t pushes) {
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return dots->help.size() >= pushes; }, 20.0));
        NSRunLoop::runUntilIdle();
    };

    badges->getUserNewMessageRedDot();
    waitForPush(1);
    EXPECT_EQ(cloud->receivedCount("jarvo.council.feedback.unread.count"), 1u);
    EXPECT_EQ(dots->help.back(), true);
    EXPECT_EQ(dots->tab.back(), true);

    clock->advance(59);
    // This refresh comes 59 s after the first. It pushes the dots again, which makes two pushes,
    // but the cloud's call count stays at 1.
    badges->getUserNewMessageRedDot();
    waitForPush(2);
    EXPECT_EQ(cloud->receivedCount("jarvo.council.feedback.unread.count"), 1u) << "59 s: the stored dots only";

    // One more second makes 59 + 1 = 60 since the first fetch, and the refresh goes to the cloud
    // again. The throttled try in between did not start the minute anew.
    clock->advance(1);
    badges->getUserNewMessageRedDot();
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.council.feedback.unread.count") == 2; }, 20.0));
    waitForPush(3);

    // The clock stands still between these calls, so a throttle would stop both. Two more pushes
    // make five, and two more calls make 2 + 2 = 4.
    badges->forciblyRefreshMessageRedDot();
    badges->forciblyRefreshMessageRedDot();
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return dots->help.size() >= 5; }, 20.0));
    EXPECT_EQ(cloud->receivedCount("jarvo.council.feedback.unread.count"), 4u) << "forced refreshes both reach the cloud";
}

// The login module's notifies reach the me tab's module: a sign-in fetches
// the red dots before the tab is opened, a sign-out hides the old user's.
TEST_F(MeTabCloud, ASignInFetchesTheRedDotsAndASignOutHidesThem)
{
    CloudMeTabCalls::RedDots answer;
    answer.feedbackUnread = 1;
    cloud->meTab().setRedDots(uid, answer);
    auto module = std::make_shared<JVSmartUserCenterBizKitImpl>();
    auto notify = JVModuleNotifyManager::oneInstance();
    // A module that names no notifies gives an empty list here, and the size check below then ends
    // the test.
    const auto names = module->registRespondsNotifies().value_or(std::vector<std::string> {});
    ASSERT_EQ(names.size(), 4u);
    for (const auto& name : names)
        notify->registResponder(module, name);
    int userInfoUpdates = 0;
    // The shared pointer serves only as the observer's identity: its address is what removes the
    // block again at the end.
    auto observer = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(observer, JXNotificationUpdateUserInfo,
        [&](const NSNotification&) { ++userInfoUpdates; });

    struct Case {
        const char* notifyName;
        std::size_t fetches;
        int updates;
    };
    // The expected numbers are running totals, as neither counter is reset between the two
    // sign-ins: one fetch after the first, two after the second.
    const Case signIns[] = { { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, 1, 1 },
        { JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess, 2, 2 } };
    for (const auto& c : signIns) {
        SCOPED_TRACE(c.notifyName);
        clock->advance(61); // past the refresh throttle
        notify->triggerNotify_withUserInfo(c.notifyName, Value());
        // The count is read straight after the trigger, without a turn of the run loop, so the
        // update notification has to be posted during the call itself.
        EXPECT_EQ(userInfoUpdates, c.updates) << "the user row refreshes";
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.council.feedback.unread.count") == c.fetches; }, 20.0));
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !dots->help.empty() && dots->help.back(); }, 20.0));
    }

    for (const char* signOut : { JVModuleLoginNotifyProtocol::kUserDidLogOut, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut }) {
        SCOPED_TRACE(signOut);
        // Switched on before each sign-out, so the false below can only come from the notify just
        // triggered.
        biz->setShouldShow(true);
        notify->triggerNotify_withUserInfo(signOut, Value());
        EXPECT_FALSE(biz->shouldShow());
    }
    // The block refers to a local counter, so it must be gone before the test returns. The module
    // is taken off the shared manager for the same reason: later tests would trigger it too.
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    for (const auto& name : names)
        notify->unregistResponder(module, name);
}

TEST_F(MeTabCloud, TheForegroundRefreshWaitsAMinuteAfterTheBackground)
{
    // The first refresh after launch passes; its time starts the minute.
    biz->applicationDidBecomeActive();
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.user.msg.new") == 1; }, 20.0));
    NSRunLoop::runUntilIdle();
    // The fetch counts are totals that include the launch refresh: after 59 s away it is still 1,
    // after 60 s it is 2.
    for (auto [away, fetches] : { std::pair { 59.0, 1u }, std::pair { 60.0, 2u } }) {
        biz->applicationDidBecomeUnactive();
        clock->advance(away);
        biz->applicationDidBecomeActive();
        // For 59 s the condition already holds and the wait returns at once. Draining the loop
        // then gives an unwanted fetch the chance to show before the count is compared.
        NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.user.msg.new") == fetches; }, 5.0);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(cloud->receivedCount("jarvo.m.user.msg.new"), fetches) << away << " s away";
    }
}

TEST_F(MeTabCloud, ABatchWithoutASessionEndsInExactlyOneFailure)
{
    CloudMeTabCalls::RedDots answer;
    answer.feedbackUnread = 1;
    cloud->meTab().setRedDots(uid, answer);
    // A batch that works comes first, which shows that the set-up is sound and that the later
    // failure comes from the ended session.
    ASSERT_EQ(refresh().first, 1);
    ASSERT_TRUE(badges->helpCenterTips());

    JarvoUser::clearUserInfo(); // the calls now go without a session
    session = signIn("uid-me-2");
    // The session is ended in the cloud only. The client still holds its sid and sends the calls,
    // which the cloud then refuses.
    ASSERT_TRUE(cloud->endSession(session.sid));
    // A batch is several calls, and with a dead session more than one can fail. The caller must
    // still hear of it once, and refresh() counts both success and failure.
    auto [calls, error] = refresh();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error);
}

TEST_F(MeTabCloud, TimeZonesRoundTripThroughTheCloud)
{
    auto service = JVAccountTimeZoneService::sharedInstance();
    // The optional tells an answer that has not come yet from one that came with an empty list.
    std::optional<std::vector<JVTimeZoneModel>> zones;
    // No failure callback is given, so a refused call shows up as a timeout of the wait below.
    service->getTimeZoneList([&](const std::vector<JVTimeZoneModel>& list) { zones = list; }, nullptr);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return zones.has_value(); }, 20.0));
    ASSERT_EQ(zones->size(), CloudMeTabCalls::timeZones().size());
    ASSERT_TRUE(service->timeZoneList());
    // Only the list is passed in. The zone to look up is the signed-in user's own, so the same
    // list gives another text after an update.
    EXPECT_EQ(JVAccountTimeZoneService::getTimeZoneDisplayWithList(*zones), "(UTC+08:00) Shanghai, Asia")
        << "a new account's zone";

    auto user = JarvoSmartUser::sharedInstance();
    for (const char* id : { "Europe/Berlin", "America/New_York" }) {
        int done = 0;
        // A success adds 1 and a failure adds 10, so a value of 1 means success, 10 means failure,
        // and both are told apart from no answer, which is 0.
        user->updateTimeZoneWithTimeZoneId(id, [&] { ++done; }, [&](const NSError&) { done += 10; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done > 0; }, 20.0));
        ASSERT_EQ(done, 1) << id;
        EXPECT_EQ(cloud->store().account(uid)->timezoneId, id);
    }
    // The list has not been fetched again; the text follows the last of the two updates, New York.
    EXPECT_EQ(JVAccountTimeZoneService::getTimeZoneDisplayWithList(*zones), "(UTC-05:00) New York, America");

    int refused = 0;
    user->updateTimeZoneWithTimeZoneId("Nowhere/Atlantis", [&] { refused = 1; }, [&](const NSError&) { refused = 2; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return refused > 0; }, 20.0));
    EXPECT_EQ(refused, 2);
    // The list holds just the refused zone. The refusal left the user on New York, which is not in
    // this list, so there is nothing to show. Had the refused id been kept, this would give a
    // text.
    EXPECT_EQ(JVAccountTimeZoneService::getTimeZoneDisplayWithList({ { "Somewhere", "Nowhere/Atlantis" } }), std::nullopt);
}

TEST_F(MeTabCloud, NicknameAndUnitRoundTripAndTheAvatarRowShowsThem)
{
    // Loads the app's texts for as long as this object lives. The row's texts below are compared
    // in English, so it must outlast them.
    testsupport::ScopedAppTexts texts;
    auto user = JarvoSmartUser::sharedInstance();
    EXPECT_EQ(biz->avatarItemInfo()["userName"].stringValue(), "Bind a phone number")
        << "neither phone nor e-mail";
    // The account starts without a nickname, so the row shows a prompt; the saved name takes its
    // place further down.
    EXPECT_EQ(biz->avatarItemInfo()["nickName"].stringValue(), "Set a nickname");
    int done = 0;
    user->updateNickname("Mira", [&] { ++done; }, [&](const NSError&) { done += 10; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done > 0; }, 20.0));
    ASSERT_EQ(done, 1);
    // The counter goes back to 0 before each call, or the next wait would end at once on the last
    // call's result.
    done = 0;
    user->updateTempUnitWithTempUnit(2, [&] { ++done; }, [&](const NSError&) { done += 10; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done > 0; }, 20.0));
    ASSERT_EQ(done, 1);
    done = 0;
    // Loads the user's data again, so the checks below compare three places: the cloud's account,
    // the client's user and the row built from it.
    user->updateUserInfo([&] { ++done; }, [&](const NSError&) { done += 10; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done > 0; }, 20.0));
    EXPECT_EQ(cloud->store().account(uid)->nickname, "Mira");
    EXPECT_EQ(cloud->store().account(uid)->tempUnit, 2);
    EXPECT_EQ(user->tempUnit(), 2);
    EXPECT_EQ(biz->avatarItemInfo()["nickName"].stringValue(), "Mira");
    EXPECT_EQ(biz->avatarItemInfo()["url"].stringValue(), "user");
}

TEST_F(MeTabCloud, AForgottenPatternIsProvedWithTheLoginPasswordOrACodeToTheOwnNumber)
{
    // The identity check works on the signed-in user, so the fixture's user makes way for one with
    // a known password, an e-mail and a phone number.
    JarvoUser::clearUserInfo();
    CloudAccount account;
    account.uid = "uid-lock-owner";
    account.email = "owner@example.com";
    account.mobile = "15112345678";
    account.countryCode = "49";
    account.regionCode = "EU";
    auto created = cloud->createAccount(account, "Pw-owner-1");
    // Both this and the session below are checked before they are dereferenced.
    ASSERT_TRUE(created);
    auto opened = cloud->openSession(created->uid, kAppKey);
    ASSERT_TRUE(opened);
    // Signs the client in with the answer that the cloud gives to a login, so the client's user
    // carries the same fields as after a real one.
    JarvoUser::resetWithUserInfo(cloud->loginResult(*created, *opened), 6);

    JVGestureIdentityCheck check;
    // Turns one check into one word: ok, the error's code, or error when the failure has no code.
    // An empty string is left for no answer at all. The list is shared with the callbacks, so a
    // late answer still has somewhere to go, and its size shows a double answer.
    auto run = [&](const std::function<void(JVGestureIdentityCheck::Done, JVGestureIdentityCheck::Failure)>& start) {
        auto outcome = std::make_shared<std::vector<std::string>>();
        start([outcome] { outcome->push_back("ok"); },
            [outcome](const NSError& e) { outcome->push_back(e.stringCode().empty() ? "error" : e.stringCode()); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !outcome->empty(); }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome->size(), 1u);
        return outcome->empty() ? std::string() : outcome->front();
    };
    EXPECT_EQ(run([&](auto ok, auto fail) { check.checkEmailPasswd("Pw-owner-1", ok, fail); }), "ok");
    EXPECT_EQ(run([&](auto ok, auto fail) { check.checkEmailPasswd("Pw-owner-2", ok, fail); }), "USER_PASSWD_WRONG");

    // The code is issued inside the cloud and read directly, as no text message can be received
    // here. An issue that is refused becomes an empty string and stops the test.
    std::string code = cloud->verificationCodes().issue("49", "15112345678", cloud->now()).value_or("");
    ASSERT_FALSE(code.empty());
    // The issued code could happen to be all zeros, so the wrong one is chosen to differ from it
    // in either case.
    std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(run([&](auto ok, auto fail) { check.checkMobileCode("49", "15112345678", wrong, ok, fail); }),
        "USER_REG_PHONE_CODE_ERROR");
    // The code is right but the number is not the account's own. The answer is a different error
    // from that for a wrong code, so it is the number that is refused.
    EXPECT_EQ(run([&](auto ok, auto fail) { check.checkMobileCode("49", "15199999999", code, ok, fail); }), "PARAM_ERROR");
    // The right pair comes last, which shows that neither the wrong code nor the foreign number
    // used the issued code up.
    EXPECT_EQ(run([&](auto ok, auto fail) { check.checkMobileCode("49", "15112345678", code, ok, fail); }), "ok");
}

} // namespace
