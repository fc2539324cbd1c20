/*
 * Checks the pattern lock from the stored pattern up to the moment the lock is shown or taken
 * away. The service keeps a pattern and a count of failures under the signed-in user's id, and the
 * gate locks only when there is a user, a pattern and a switched-on lock. The gate shows and hides
 * the lock through two callbacks, which the fixture merely counts, and it follows background,
 * foreground and session notifications. Gate, user and key-value store are shared by the whole
 * process, so the fixture resets them around each test. Effects of an unlock are read after the
 * run loop has been drained.
 */
#include <gtest/gtest.h>

#include "features/account/me/JVGestureLockGate.h"
#include "features/account/me/JVGesturePasswdService.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/session/JarvoUser.h"

namespace {

class GestureLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed start time and a manual clock make waits of 30 s or 300 s exact and instant.
        clock = ManualClock::install(1'700'000'000.0);
        JVSLKVOperator::createKVInstance();
        signIn("uid-lock");
        gate = JVGestureLockGate::sharedInstance();
        // The gate is a shared instance, so lock state from an earlier test is dropped before this
        // test's callbacks are set.
        gate->reset();
        gate->setPresenter([this] { ++presented; }, [this] { ++dismissed; });
    }

    void TearDown() override
    {
        gate->reset();
        // The foreground these tests post also wakes the me tab's red-dot
        // refresh when an earlier test made it; its call must end here, not
        // outlive the program.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
    }

    void signIn(const std::string& uid)
    {
        // The user has to be set first, because the pattern is kept under a key that ends in the
        // user id and the clearing below must hit this user's entries.
        JarvoUser::resetWithUserInfo(Value::dict({ { "uid", uid }, { "sid", "sid-" + uid }, { "ecode", "e" },
                                         { "username", uid } }),
            6);
        JVGesturePasswdService::removeGesturePasswd();
        JVGesturePasswdService::gesturePasswdIsEnable(false);
        // Without this, failures or a running wait left by an earlier test with the same id would
        // turn a Right or Wrong verdict into Waiting.
        JVSLKVOperator::removeValueForKeys({ std::string(JVGesturePasswdService::kFailuresKey) + "_" + uid,
            std::string(JVGesturePasswdService::kWaitUntilKey) + "_" + uid });
    }

    void lockOn()
    {
        ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("0,3,6,7"));
        JVGesturePasswdService::gesturePasswdIsEnable(true);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVGestureLockGate> gate;
    int presented { 0 };
    int dismissed { 0 };
};

TEST_F(GestureLock, PatternsNeedFourDistinctNodes)
{
    // Entries are counted once each and must be numbers: 0,1,2,2 has four entries but three nodes,
    // and an empty entry or a letter spoils the whole pattern. Four is the smallest length kept,
    // and the last case uses all nine nodes.
    struct Case {
        const char* pattern;
        bool kept;
    } cases[] = { { "4", false }, { "0,1,2", false }, { "0,1,2,2", false }, { "0,1,a,3", false }, { "", false },
        { "0,,1,2", false }, { "0,1,2,3", true }, { "8,4,0,3,6,7,2,1,5", true } };
    for (const auto& c : cases) {
        // A pattern kept by an earlier case would make hasGesturePasswd true for a refused one, so
        // each case starts without any.
        JVGesturePasswdService::removeGesturePasswd();
        EXPECT_EQ(JVGesturePasswdService::setGesturePasswd(c.pattern), c.kept) << c.pattern;
        EXPECT_EQ(JVGesturePasswdService::hasGesturePasswd(), c.kept) << c.pattern;
    }
}

TEST_F(GestureLock, ThePatternIsKeptAsASaltedDigest)
{
    // The test reads the stored text itself, so it builds the same key as the service: the prefix,
    // an underscore and the user id.
    const std::string key = std::string(JVGesturePasswdService::kPasswdKey) + "_uid-lock";
    ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("0,4,8,5"));
    std::string first = JVSLKVOperator::stringValueForKey(key).stringValue();
    ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("0,4,8,5"));
    std::string second = JVSLKVOperator::stringValueForKey(key).stringValue();
    EXPECT_EQ(first.find("0,4,8,5"), std::string::npos);
    EXPECT_TRUE(first.starts_with("pbkdf2-sha256$"));
    EXPECT_NE(first, second) << "a fresh salt each time";
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,4,8,5"), JVGesturePasswdService::Verdict::Right);
    // A shorter pattern that matches the start of the right one is still Wrong, and it does not
    // count as having no pattern.
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,4,8"), JVGesturePasswdService::Verdict::Wrong);

    // A pattern an earlier version kept in clear still opens, once, and is then digested.
    JVSLKVOperator::setStringValue_forKey(Value("2,4,6,8"), key);
    // The first check compares with the clear text and replaces it by a digest. The second check
    // below shows that the pattern still opens after that change.
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("2,4,6,8"), JVGesturePasswdService::Verdict::Right);
    EXPECT_TRUE(JVSLKVOperator::stringValueForKey(key).stringValue().starts_with("pbkdf2-sha256$"));
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("2,4,6,8"), JVGesturePasswdService::Verdict::Right);

    // Each user has their own pattern.
    signIn("uid-other");
    // The first user's pattern is still stored, but under another key, so the new user gets
    // NoPattern and not Wrong.
    EXPECT_FALSE(JVGesturePasswdService::hasGesturePasswd());
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("2,4,6,8"), JVGesturePasswdService::Verdict::NoPattern);
}

TEST_F(GestureLock, WrongPatternsInARowMakeTheUserWaitLongerEachTime)
{
    using V = JVGesturePasswdService::Verdict;
    lockOn();
    // Starting at 1, the loop makes kFreeAttempts - 1 wrong tries, which cost no wait. The next
    // one reaches the limit and starts the first 30 s.
    for (int i = 1; i < JVGesturePasswdService::kFreeAttempts; ++i) {
        EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("1,2,3,4"), V::Wrong);
        EXPECT_EQ(JVGesturePasswdService::remainingWait(), 0) << i;
    }
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("1,2,3,4"), V::Wrong);
    EXPECT_DOUBLE_EQ(JVGesturePasswdService::remainingWait(), 30);
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,3,6,7"), V::Waiting) << "even the right one waits";
    clock->advance(29);
    // Tries during a wait are refused before they count. After these two, the next wrong pattern
    // gives 60 s, a single doubling.
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,3,6,7"), V::Waiting);
    clock->advance(1);
    // The end of a wait does not give the free tries back: one more wrong pattern is enough to
    // start the next, longer wait.
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("1,2,3,4"), V::Wrong);
    EXPECT_DOUBLE_EQ(JVGesturePasswdService::remainingWait(), 60) << "the wait doubles";
    clock->advance(60);
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("1,2,3,4"), V::Wrong);
    EXPECT_DOUBLE_EQ(JVGesturePasswdService::remainingWait(), 120);
    clock->advance(120);
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,3,6,7"), V::Right);
    EXPECT_EQ(JVGesturePasswdService::failedAttempts(), 0);
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("1,2,3,4"), V::Wrong);
    EXPECT_EQ(JVGesturePasswdService::remainingWait(), 0) << "a right pattern starts the count again";
}

TEST_F(GestureLock, TheLockComesBackAfterThreeHundredSecondsAwayCountedFromTheUnlock)
{
    lockOn();
    gate->start();
    ASSERT_TRUE(gate->show()) << "the first foreground after launch locks";
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(gate->isScreenUnlock());

    // A slow unlock: the user needed 400 s.
    clock->advance(400);
    // 400 s have passed since the lock appeared, more than the 300 s limit. Because the count
    // starts again at the unlock, show() below finds no time away and does not lock.
    gate->unlocked();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(gate->isScreenUnlock());
    EXPECT_FALSE(gate->show()) << "no lock again right after the unlock";

    struct Case {
        double away;
        bool locks;
    } cases[] = { { 299, false }, { 300, true } };
    for (const auto& c : cases) {
        // The first round goes to the background at the very time of the unlock, so 299 s is both
        // the time away and the time since the unlock, one second short of the limit.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
        clock->advance(c.away);
        NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(gate->isLocked(), c.locks) << c.away << " s away";
        // Opens the gate again, so a lock seen in one round cannot be left over from another.
        if (gate->isLocked()) {
            gate->unlocked();
            NSRunLoop::runUntilIdle();
        }
    }
}

TEST_F(GestureLock, NoLockWithoutASignedInUserASwitchedOnLockAndAPattern)
{
    // Each row takes away just one of the three conditions and keeps the other two, so a gate that
    // forgot one of them would lock in that row.
    struct Case {
        const char* name;
        bool signedIn, pattern, enabled;
    } cases[] = { { "lock off", true, true, false }, { "no pattern", true, false, true },
        { "nobody signed in", false, true, true } };
    for (const auto& c : cases) {
        gate->reset();
        // Signing in also removes the pattern and the switch of the previous case, so it comes
        // before this case sets its own.
        signIn("uid-lock");
        if (c.pattern) {
            ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("0,1,2,5"));
        }
        JVGesturePasswdService::gesturePasswdIsEnable(c.enabled);
        // Signing out comes last, since the pattern is stored under the id of the signed-in user.
        if (!c.signedIn)
            JarvoUser::clearUserInfo();
        EXPECT_FALSE(gate->enableGesture()) << c.name;
        EXPECT_FALSE(gate->show()) << c.name;
        EXPECT_TRUE(gate->isScreenUnlock()) << c.name;
    }
}

TEST_F(GestureLock, RoutesWaitWhileTheLockIsTheLaunchRootAndRunOnceAfterTheUnlock)
{
    lockOn();
    // This locks without calling the presenter, unlike show(), which calls it once.
    ASSERT_TRUE(gate->enableGesture());
    EXPECT_EQ(presented, 0) << "the application shows the lock as its root";
    EXPECT_FALSE(gate->isScreenUnlock());
    int first = 0, second = 0;
    gate->unlockTask([&] { ++first; });
    gate->unlockTask([&] { ++second; });
    // A turn of the run loop is not enough to start a waiting task; only unlocked() releases it.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(second, 0);
    gate->unlocked();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(first, 0) << "a later task replaces an earlier one";
    EXPECT_EQ(second, 1);
    gate->unlocked();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(second, 1) << "once";
}

TEST_F(GestureLock, AnEndedSessionTakesTheLockAway)
{
    lockOn();
    gate->start();
    ASSERT_TRUE(gate->show());
    // The lock goes away without a call of unlocked(): the end of the session runs the dismiss
    // callback by itself.
    NSNotificationCenter::defaultCenter().post(JarvoSmartUserNotificationUserSessionInvalid);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(gate->isScreenUnlock());
    EXPECT_EQ(dismissed, 1);
}

} // namespace
