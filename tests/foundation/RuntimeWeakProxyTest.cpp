/*
 * Checks a proxy that refers to its target weakly and forwards member calls while the target
 * lives. Once the last owner lets go, the same calls return default values and do not fail. Timers
 * built on the proxy follow the same rule and stop themselves when their target is gone; a manual
 * clock moves them without real waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/runtime/JVWeakProxy.h"
#include "platform/foundation/Dispatch.h"

namespace {

class JVTicker : public NSObject {
public:
    void tick() { ++ticks; }
    int angle() const { return 90; }
    std::string label(const std::string& prefix) const { return prefix + "!"; }
    std::string description() const override { return "<JVTicker>"; }

    int ticks { 0 };
};

// A plain class: the proxy works for objects that are not NSObjects too.
struct Plain {
    int value() const { return 5; }
};

} // namespace

TEST(RuntimeWeakProxyTest, ForwardsToTheLiveTargetAndYieldsNothingAfter)
{
    auto target = std::make_shared<JVTicker>();
    auto proxy = JVWeakProxy<JVTicker>::proxyWithTarget(target);
    EXPECT_TRUE(proxy->isProxy());
    EXPECT_EQ(proxy->target(), target);
    EXPECT_EQ(proxy->send(&JVTicker::angle), 90);
    EXPECT_EQ(proxy->send(&JVTicker::label, std::string("hi")), "hi!");
    proxy->send(&JVTicker::tick);
    EXPECT_EQ(target->ticks, 1);
    EXPECT_EQ(proxy->description(), "<JVTicker>");
    // The local variable is the one owner, so the reset below really destroys the target.
    EXPECT_EQ(target.use_count(), 1) << "the proxy must not own its target";

    target.reset();
    EXPECT_EQ(proxy->target(), nullptr);
    // A call on a dead target returns the default of its result type: 0 for int here, an empty
    // string below.
    EXPECT_EQ(proxy->send(&JVTicker::angle), 0);
    EXPECT_EQ(proxy->send(&JVTicker::label, std::string("hi")), "");
    proxy->send(&JVTicker::tick);
    EXPECT_EQ(proxy->description(), "<JVWeakProxy: nil>");
    EXPECT_EQ(proxy->hash(), std::hash<JVTicker*>()(nullptr));
}

TEST(RuntimeWeakProxyTest, EqualityFollowsTheTarget)
{
    auto target = std::make_shared<JVTicker>();
    // The target of the third proxy is a temporary, gone at the end of this statement, so that
    // proxy is already empty when it is compared.
    JVWeakProxy<JVTicker> a(target), b(target), other(std::make_shared<JVTicker>());
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(other));
    target.reset();
    // Two empty proxies are not equal, although they once shared a target.
    EXPECT_FALSE(a.isEqual(b));

    auto plain = std::make_shared<Plain>();
    JVWeakProxy<Plain> plainProxy(plain);
    EXPECT_EQ(plainProxy.send(&Plain::value), 5);
    // Plain has no description() to forward to, so the proxy gives its own text.
    EXPECT_EQ(plainProxy.description(), "<JVWeakProxy>");
}

TEST(RuntimeWeakProxyTest, RepeatingTimerDoesNotKeepItsTargetAlive)
{
    auto clock = ManualClock::install();
    auto target = std::make_shared<JVTicker>();
    std::weak_ptr<JVTicker> watch = target;
    auto timer = JVWeakProxy<JVTicker>::scheduledTimer(1.0, target, &JVTicker::tick, true);
    // Three seconds at an interval of 1.0 give three ticks within a single advance.
    clock->advance(3.0);
    EXPECT_EQ(target->ticks, 3);
    EXPECT_TRUE(timer->isValid());

    target.reset();
    EXPECT_TRUE(watch.expired()) << "the timer kept its target alive";
    // The timer notices the loss when it next comes due, so the clock must move before it turns
    // invalid.
    clock->advance(1.0);
    EXPECT_FALSE(timer->isValid()) << "a timer whose target is gone invalidates itself";
    clock->advance(5.0);
}

TEST(RuntimeWeakProxyTest, OneShotTimerFiresOnce)
{
    auto clock = ManualClock::install();
    auto target = std::make_shared<JVTicker>();
    // A callable taking the target works as well as a member function. Four intervals of 0.5 fit
    // into the 2.0 seconds, so a repeating timer would have reached 40.
    auto timer = JVWeakProxy<JVTicker>::scheduledTimer(0.5, target, [](JVTicker& t) { t.ticks += 10; }, false);
    clock->advance(2.0);
    EXPECT_EQ(target->ticks, 10);
    EXPECT_FALSE(timer->isValid());
}
