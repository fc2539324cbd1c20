/*
 * Registers C++ member functions under selector strings, then calls them by name with boxed values
 * and checks what comes back. The test classes carry one method per kind of argument or result,
 * and registration sits at namespace scope beside each class, so the tests need no setup for it. A
 * call takes its arguments from a dictionary with integer-like keys, looks the selector up through
 * the object's class and its superclasses, and returns either a boxed result or an error. Methods
 * without a result prove that they ran by appending to the object's call log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/JVBoxedValue.h"
#include "foundation/runtime/JVCrashProtection.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "foundation/runtime/NSObjectJVRuntime.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

struct Rect {
    double x, y, width, height;
};

// Each method stands for a different signature the table must adapt: no result, text, integer,
// double, bool, struct, object, optional, raw Value and a typed notification.
class JVSelectorBase : public NSObject {
    JV_CLASS(JVSelectorBase, NSObject)
public:
    void reset() { calls.push_back("reset"); }
    std::string join(const std::string& a, const std::string& b) const { return a + "|" + b; }
    std::int64_t add(std::int64_t a, std::int64_t b) const { return a + b; }
    double half(double v) const { return v / 2; }
    bool isReady() const { return true; }
    Rect frame() const { return { 1, 2, 30, 40 }; }
    // Needs an owner that is a shared_ptr, which is why the tests create their objects with
    // make_shared; shared_from_this throws std::bad_weak_ptr on an object without one.
    std::shared_ptr<NSObject> self() { return shared_from_this(); }
    std::optional<std::string> maybe(bool give) const { return give ? std::optional<std::string>("yes") : std::nullopt; }
    Value echo(const Value& v) const { return v; }
    void takeNote(const NSNotification& note) { calls.push_back("note:" + note.name); }

    // Log of the methods that return nothing. Its order matters, since tests compare the whole
    // vector.
    std::vector<std::string> calls;
};
JV_REGISTER_CLASS(JVSelectorBase);
JV_REGISTER_SELECTOR(JVSelectorBase, "reset", &JVSelectorBase::reset);
// Two colons, two parameters: a selector's colons line up with the arguments of the function it
// names.
JV_REGISTER_SELECTOR(JVSelectorBase, "join:with:", &JVSelectorBase::join);
JV_REGISTER_SELECTOR(JVSelectorBase, "add:to:", &JVSelectorBase::add);
JV_REGISTER_SELECTOR(JVSelectorBase, "half:", &JVSelectorBase::half);
JV_REGISTER_SELECTOR(JVSelectorBase, "isReady", &JVSelectorBase::isReady);
JV_REGISTER_SELECTOR(JVSelectorBase, "frame", &JVSelectorBase::frame);
JV_REGISTER_SELECTOR(JVSelectorBase, "self", &JVSelectorBase::self);
JV_REGISTER_SELECTOR(JVSelectorBase, "maybe:", &JVSelectorBase::maybe);
JV_REGISTER_SELECTOR(JVSelectorBase, "echo:", &JVSelectorBase::echo);
JV_REGISTER_SELECTOR(JVSelectorBase, "takeNote:", &JVSelectorBase::takeNote);

// The base reset() is not virtual, so overriding happens in the table: the name "reset" is
// registered again here and leads to resetHarder().
class JVSelectorDerived : public JVSelectorBase {
    JV_CLASS(JVSelectorDerived, JVSelectorBase)
public:
    void derivedOnly() { calls.push_back("derived"); }
    void resetHarder() { calls.push_back("reset harder"); }
};
JV_REGISTER_CLASS(JVSelectorDerived);
JV_REGISTER_SELECTOR(JVSelectorDerived, "derivedOnly", &JVSelectorDerived::derivedOnly);
// A subclass's own entry wins over the inherited one.
JV_REGISTER_SELECTOR(JVSelectorDerived, "reset", &JVSelectorDerived::resetHarder);

// Not one of the app's own classes by its name.
class PlainSelectorThing : public NSObject {
    JV_CLASS(PlainSelectorThing, NSObject)
};
JV_REGISTER_CLASS(PlainSelectorThing);

// Keeps the event id and the reason of each reported fault as one string, so a test can check both
// the number and the text of the reports.
class SelectorFaultEvents : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        reasons.push_back(eventId + " " + attributes["reason"].stringValue());
    }
    std::vector<std::string> reasons;
};

} // namespace

TEST(RuntimeSelectorTest, ArgumentsComeInTheOrderOfTheirIntegerKeys)
{
    auto object = std::make_shared<JVSelectorBase>();
    // Keys give the order, not the position: "0" sorts before "2", so "first" becomes a and
    // "second" becomes b. The gap at "1" does not shift anything or insert a default.
    auto joined = jv_performSelector_withObjects(*object, "join:with:", Value::dict({ { "2", "second" }, { "0", "first" } }));
    // Stops here on an error, because the next line dereferences the result.
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, Value("first|second"));
    // Numeric order, not text order: "10" comes after "9".
    auto again = jv_performSelector_withObjects(*object, "join:with:", Value::dict({ { "10", "b" }, { "9", "a" } }));
    EXPECT_EQ(*again, Value("a|b"));
}

TEST(RuntimeSelectorTest, ResultsAreBoxedByType)
{
    auto object = std::make_shared<JVSelectorBase>();
    // Arguments are converted to the parameter type: the text "2" becomes the integer 2, and 40 +
    // 2 gives 42.
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "add:to:", Value::dict({ { "0", 40 }, { "1", "2" } })), Value(42));
    // The integer 5 reaches the double parameter as 5.0; an integer division would have given 2
    // instead of 2.5.
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "half:", Value::dict({ { "0", 5 } })), Value(2.5));
    EXPECT_EQ(*jv_performSelector(*object, "isReady"), Value(true));
    // A void method succeeds with a nil value, which is different from a failed call, where there
    // is no value to dereference.
    EXPECT_TRUE(jv_performSelector(*object, "reset")->isNil());
    EXPECT_EQ(jv_performSelector(*object, "self")->objectValue(), object);
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "maybe:", Value::dict({ { "0", true } })), Value("yes"));
    // An empty optional also becomes nil, so a caller cannot tell it from a void result.
    EXPECT_TRUE(jv_performSelector_withObjects(*object, "maybe:", Value::dict({ { "0", false } }))->isNil());
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "echo:", Value::dict({ { "0", Value::array({ 1 }) } })),
        Value::array({ 1 }));

    auto frame = jv_performSelector(*object, "frame");
    ASSERT_TRUE(frame);
    // A struct has no Value form of its own, so it travels inside a JVBoxedValue object and is
    // read back by naming its exact type.
    auto box = frame->objectAs<JVBoxedValue>();
    ASSERT_TRUE(box);
    const Rect* rect = box->get<Rect>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width, 30);
    EXPECT_EQ(rect->height, 40);
}

TEST(RuntimeSelectorTest, MissingArgumentsAreDefaultsAndExtrasAreIgnored)
{
    auto object = std::make_shared<JVSelectorBase>();
    // Both missing integers arrive as 0, so the sum is 0 and the call still counts as a success.
    EXPECT_EQ(*jv_performSelector(*object, "add:to:"), Value(0));
    // The method takes two parameters, so 99 under key "2" is dropped and 1 + 2 gives 3.
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "add:to:", Value::dict({ { "0", 1 }, { "1", 2 }, { "2", 99 } })),
        Value(3));
}

TEST(RuntimeSelectorTest, UnansweredSelectorIsAnError)
{
    auto object = std::make_shared<JVSelectorBase>();
    auto result = jv_performSelector(*object, "noSuchThing:");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain(), kJVSelectorNotFound);
    EXPECT_EQ(result.error().message(), "-[JVSelectorBase noSuchThing:]:unrecognized selector sent to instance");
    EXPECT_FALSE(jv_respondsToSelector(*object, "noSuchThing:"));
    // Lookup climbs from a class to its superclasses and does not go down: a base object does not
    // answer what its subclass registered.
    EXPECT_FALSE(jv_respondsToSelector(*object, "derivedOnly"));
}

// The app's own classes survive a message they do not answer on the
// record; any other class's caller alone hears of it.
TEST(RuntimeSelectorTest, AnUnansweredSelectorOfOurOwnClassIsRecorded)
{
    auto events = std::make_shared<SelectorFaultEvents>();
    // The lookup holds its own reference to the recorder and stays installed for the whole process
    // until it is replaced.
    JVCrashProtection::setServiceLookups([events] { return events; }, nullptr);
    auto ours = std::make_shared<JVSelectorBase>();
    auto plain = std::make_shared<PlainSelectorThing>();
    // Three sends, one report: this one fails on a JV class and is recorded, the next fails on
    // PlainSelectorThing and is not, and the last succeeds.
    EXPECT_FALSE(jv_performSelector(*ours, "noSuchThing:"));
    EXPECT_FALSE(jv_performSelector(*plain, "noSuchThing:"));
    EXPECT_TRUE(jv_performSelector(*ours, "reset"));
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and the
    // recorder would stay hooked up for later tests.
    JVCrashProtection::setServiceLookups(nullptr, nullptr);
    ASSERT_EQ(events->reasons.size(), 1u);
    EXPECT_EQ(events->reasons[0], std::string(JV_EVENT_CRASH_PROTECTION_LOG)
            + " -[JVSelectorBase noSuchThing:]:unrecognized selector sent to instance");
}

TEST(RuntimeSelectorTest, SubclassesAnswerInheritedSelectorsAndOverride)
{
    auto object = std::make_shared<JVSelectorDerived>();
    EXPECT_TRUE(jv_respondsToSelector(*object, "derivedOnly"));
    EXPECT_TRUE(jv_respondsToSelector(*object, "join:with:"));
    EXPECT_EQ(*jv_performSelector_withObjects(*object, "join:with:", Value::dict({ { "0", "x" }, { "1", "y" } })),
        Value("x|y"));
    ASSERT_TRUE(jv_performSelector(*object, "reset"));
    ASSERT_TRUE(jv_performSelector(*object, "derivedOnly"));
    // There is no "reset" entry, which shows that the subclass's function replaces the inherited
    // one and does not run in addition to it.
    EXPECT_EQ(object->calls, (std::vector<std::string> { "reset harder", "derived" }));
    // The count is found through the superclass too. An unknown selector gives nullopt, so it
    // cannot be mistaken for one that takes 0 arguments.
    EXPECT_EQ(JVSelectorTable::shared().argumentCount("JVSelectorDerived", "join:with:"), 2u);
    EXPECT_EQ(JVSelectorTable::shared().argumentCount("JVSelectorDerived", "nothing"), std::nullopt);
}

TEST(RuntimeSelectorTest, TypedArgumentsPassThroughTheTable)
{
    auto object = std::make_shared<JVSelectorBase>();
    NSNotification note { "kNotificationHomeChanged", nullptr, Value() };
    // Goes to the table directly, because the parameter is a C++ struct: std::any carries it with
    // its type, without passing through a Value.
    ASSERT_TRUE(JVSelectorTable::shared().invoke(*object, "takeNote:", { std::any(note) }));
    EXPECT_EQ(object->calls, (std::vector<std::string> { "note:kNotificationHomeChanged" }));
}

TEST(RuntimeSelectorTest, ClassInformation)
{
    auto object = std::make_shared<JVSelectorDerived>();
    EXPECT_EQ(jv_className(*object), "JVSelectorDerived");
    EXPECT_EQ(jv_superClass("JVSelectorDerived"), "JVSelectorBase");
    EXPECT_EQ(jv_superClass("JVSelectorBase"), "NSObject");
    // An unknown class name gives an empty string and not an error.
    EXPECT_EQ(jv_superClass("NoSuchClass"), "");
}
