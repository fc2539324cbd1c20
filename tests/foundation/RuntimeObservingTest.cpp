// Key-path observation: blocks and observer objects hear the changes an
// object announces, once per registration, and registrations end with
// either side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/runtime/NSObjectJVObserving.h"

namespace {

// Observers hear nothing unless the object announces a change itself, which the setter does after
// storing the new value. It keeps the old value first, because the announcement carries both.
class ObservedLamp : public NSObject {
    JV_CLASS(ObservedLamp, NSObject)
public:
    void setBrightness(int value)
    {
        int old = m_brightness;
        m_brightness = value;
        jv_didChangeValueForKey(*this, "brightness", Value(old), Value(value));
    }

private:
    int m_brightness { 0 };
};

class LampWatcher : public NSObject {
    JV_CLASS(LampWatcher, NSObject)
public:
    std::vector<std::string> heard;
};

// Puts a change into one comparable string, so going from 0 to 40 gives "0->40".
std::string change(const Value& before, const Value& after)
{
    return before.stringValue() + "->" + after.stringValue();
}

} // namespace

TEST(RuntimeObserving, EveryBlockOfAKeyPathHearsEachChangeUntilRemoved)
{
    auto lamp = std::make_shared<ObservedLamp>();
    std::vector<std::string> first, second;
    jv_addObserverBlockForKeyPath(*lamp, "brightness", [&](NSObject& o, const Value& b, const Value& a) {
        EXPECT_EQ(&o, lamp.get());
        first.push_back(change(b, a));
    });
    jv_addObserverBlockForKeyPath(*lamp, "brightness", [&](NSObject&, const Value& b, const Value& a) { second.push_back(change(b, a)); });
    // An empty key path and a null block are both turned away, so the count below stays at two.
    jv_addObserverBlockForKeyPath(*lamp, "", [&](NSObject&, const Value&, const Value&) { ADD_FAILURE() << "no key path"; });
    jv_addObserverBlockForKeyPath(*lamp, "brightness", nullptr);
    EXPECT_EQ(jv_observationCount(*lamp), 2u);

    lamp->setBrightness(40);
    // Announces another key path, which must not reach the brightness blocks.
    jv_didChangeValueForKey(*lamp, "colour", Value(1), Value(2));
    lamp->setBrightness(80);
    EXPECT_EQ(first, (std::vector<std::string> { "0->40", "40->80" }));
    EXPECT_EQ(second, first);

    // Removal goes by key path and takes both blocks at once. The repeated call finds nothing and
    // has no effect.
    jv_removeObserverBlockForKeyPath(*lamp, "brightness");
    jv_removeObserverBlockForKeyPath(*lamp, "brightness");
    lamp->setBrightness(10);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(jv_observationCount(*lamp), 0u);
}

TEST(RuntimeObserving, AnObserverIsRegisteredOnceAndEndsWithEitherSide)
{
    auto lamp = std::make_shared<ObservedLamp>();
    auto watcher = std::make_shared<LampWatcher>();
    // The block holds the watcher weakly. A strong capture would be stored with the registration
    // and keep the watcher alive, so the reset further down would not end it.
    auto note = [w = std::weak_ptr<LampWatcher>(watcher)](NSObject&, const Value& b, const Value& a) {
        if (auto self = w.lock())
            self->heard.push_back(change(b, a));
    };
    EXPECT_TRUE(jv_addObserver_forKeyPath(*lamp, watcher, "brightness", note));
    // A registration is identified by observer and key path together: the same pair is refused,
    // while the same watcher may still add "colour".
    EXPECT_FALSE(jv_addObserver_forKeyPath(*lamp, watcher, "brightness", note)) << "already observing";
    EXPECT_TRUE(jv_addObserver_forKeyPath(*lamp, watcher, "colour", note));
    lamp->setBrightness(5);
    EXPECT_EQ(watcher->heard, std::vector<std::string> { "0->5" }) << "one registration, one call";

    jv_removeObserver_forKeyPath(*lamp, *watcher, "brightness");
    lamp->setBrightness(6);
    EXPECT_EQ(watcher->heard.size(), 1u);
    EXPECT_EQ(jv_observationCount(*lamp), 1u);

    // Drops the last strong reference. The remaining "colour" registration stops counting without
    // being removed, and announcing that key path afterwards does no harm.
    watcher.reset();
    EXPECT_EQ(jv_observationCount(*lamp), 0u) << "a gone observer observes nothing";
    jv_didChangeValueForKey(*lamp, "colour", Value(), Value(3));

    auto other = std::make_shared<LampWatcher>();
    // Lives on the stack with no shared_ptr owning it, so registering an observer object on it is
    // refused.
    ObservedLamp unshared;
    EXPECT_FALSE(jv_addObserver_forKeyPath(unshared, other, "brightness", note)) << "only shared objects can be told apart";
}

// An explicit null arrives as nil on both sides, so a block needs only the one isNil check.
TEST(RuntimeObserving, ANullValueReachesTheObserverAsNil)
{
    auto lamp = std::make_shared<ObservedLamp>();
    bool sawNil = false;
    jv_addObserverBlockForKeyPath(*lamp, "name", [&](NSObject&, const Value& b, const Value& a) { sawNil = b.isNil() && a.isNil(); });
    jv_didChangeValueForKey(*lamp, "name", Value::null(), Value::null());
    EXPECT_TRUE(sawNil);
    jv_removeObserverBlockForKeyPath(*lamp, "name");
}
