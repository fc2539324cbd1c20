/*
 * Attaches values to an object under keys that are compared by address, and checks how long the
 * values live. Strong entries own what they hold, while weak ones store a proxy that lets its
 * target go. Setting nil removes a single entry, and the remove-all call clears the object
 * completely. Deep copying of nested values is checked as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/runtime/JVWeakProxy.h"
#include "foundation/runtime/NSObjectJVRuntime.h"

namespace {

// Only the addresses matter. Both keys hold the same zero, yet they name two different entries.
const char kTipKey = 0;
const char kOwnerKey = 0;

} // namespace

TEST(RuntimeAssociateTest, StrongValuesLiveUntilReplacedOrRemoved)
{
    NSObject view;
    jv_setAssociate_withKey(view, Value("tip"), &kTipKey);
    EXPECT_EQ(jv_getAssociateWithKey(view, &kTipKey), Value("tip"));
    jv_setAssociate_withKey(view, Value(3), &kTipKey);
    EXPECT_EQ(jv_getAssociateWithKey(view, &kTipKey), Value(3));
    // A nil value takes the entry away instead of storing nil, as hasAttached shows below.
    jv_setAssociate_withKey(view, Value(), &kTipKey);
    EXPECT_TRUE(jv_getAssociateWithKey(view, &kTipKey).isNil());
    EXPECT_FALSE(view.hasAttached(&kTipKey));

    // A null key is ignored for both writing and reading.
    jv_setAssociate_withKey(view, Value("ignored"), nullptr);
    EXPECT_TRUE(jv_getAssociateWithKey(view, nullptr).isNil());

    auto held = std::make_shared<NSObject>();
    std::weak_ptr<NSObject> watch = held;
    jv_setAssociate_withKey(view, Value(std::static_pointer_cast<NSObject>(held)), &kOwnerKey);
    held.reset();
    EXPECT_FALSE(watch.expired()) << "a strong attached value keeps its object";
}

TEST(RuntimeAssociateTest, StringKeysCountByIdentityNotText)
{
    NSObject object;
    // Two named arrays are distinct objects and so have distinct addresses, whereas equal string
    // literals may share one.
    static const char keyA[] = "jv.key";
    static const char keyB[] = "jv.key";
    ASSERT_NE(static_cast<const void*>(keyA), static_cast<const void*>(keyB));
    jv_setAssociate_withStringKey(object, Value(1), keyA);
    EXPECT_EQ(jv_getAssociateWithStringKey(object, keyA), Value(1));
    EXPECT_TRUE(jv_getAssociateWithStringKey(object, keyB).isNil());
    EXPECT_TRUE(jv_getAssociateWithStringKey(object, nullptr).isNil());
}

TEST(RuntimeAssociateTest, WeakValuesAreProxiesThatLetGo)
{
    NSObject cell;
    auto owner = std::make_shared<NSObject>();
    jv_setWeakAssociate_withKey(cell, owner, &kOwnerKey);
    // Reading a weak entry yields the proxy, not the owner, so callers must ask it for its target.
    auto proxy = jv_getAssociateWithKey(cell, &kOwnerKey).objectAs<JVWeakProxy<NSObject>>();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->target(), owner);
    EXPECT_EQ(proxy->className(), std::string("JVWeakProxy"));

    std::weak_ptr<NSObject> watch = owner;
    owner.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(proxy->target(), nullptr);

    static const char name[] = "jv.weak";
    auto other = std::make_shared<NSObject>();
    jv_setWeakAssociate_withStringKey(cell, other, name);
    EXPECT_EQ(jv_getAssociateWithStringKey(cell, name).objectAs<JVWeakProxy<NSObject>>()->target(), other);
}

// The nested "rooms" array is the real test: a copy of the top level alone would pass the change
// of "name" but let "y" show up in the original.
TEST(RuntimeAssociateTest, DeepCopyIsIndependent)
{
    Value original = Value::dict({ { "name", "a" }, { "rooms", Value::array({ "x" }) } });
    Value copy = jv_deepCopy(original);
    EXPECT_EQ(copy, original);
    copy.set("name", "b");
    copy.asDictionary()->at("rooms").append("y");
    EXPECT_EQ(original, Value::dict({ { "name", "a" }, { "rooms", Value::array({ "x" }) } }));
}

TEST(RuntimeAssociateTest, RemoveAllDropsEveryEntryAndReleasesHeldObjects)
{
    NSObject object;
    static const char kOtherCodeKey = 0;
    auto held = std::make_shared<NSObject>();
    std::weak_ptr<NSObject> watch = held;
    jv_setAssociate_withKey(object, Value("tip"), &kTipKey);
    jv_setAssociate_withKey(object, Value(std::static_pointer_cast<NSObject>(held)), &kOwnerKey);
    // Attached directly and not as a Value, to show that removal also reaches entries made outside
    // the associate functions.
    object.setAttached(&kOtherCodeKey, std::string("not a Value"));
    // Leaves the attached entry as the only owner; otherwise `watch` could not expire below.
    held.reset();

    jv_removeAllAssociate(object);
    EXPECT_TRUE(jv_getAssociateWithKey(object, &kTipKey).isNil());
    EXPECT_FALSE(object.hasAttached(&kOwnerKey));
    EXPECT_FALSE(object.hasAttached(&kOtherCodeKey));
    EXPECT_TRUE(watch.expired()) << "removing the entries lets go of what they held";

    jv_removeAllAssociate(object); // nothing left: no effect
    jv_setAssociate_withKey(object, Value(2), &kTipKey);
    EXPECT_EQ(jv_getAssociateWithKey(object, &kTipKey), Value(2)) << "the object takes new values afterwards";
}
