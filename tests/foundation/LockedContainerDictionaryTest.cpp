/*
 * Tests the locked dictionary: reading, writing, callbacks, copies, equality and its printed form.
 * As an error channel it uses a recorder that the fixture installs in JVCrashProtection, which
 * lets the tests separate a reported fault from a quiet no-op. Entries come out in key order
 * wherever the tests look, so expected keys and values are written as ordered lists. Without
 * template arguments the keys are strings and the objects are Values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "foundation/runtime/JVCrashProtection.h"

namespace {

class DictionaryRecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    // Keeps the reason text only, as that is what the tests compare.
    void event(const std::string&, const Value& attributes) override { reasons.push_back(attributes["reason"].stringValue()); }
    std::vector<std::string> reasons;
};

class LockedDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_events = std::make_shared<DictionaryRecordingEvents>();
        // The recorder is captured by value, so the installed lookup keeps it alive by itself
        // until TearDown clears it.
        JVCrashProtection::setServiceLookups([events = m_events] { return events; }, nullptr);
    }
    void TearDown() override { JVCrashProtection::setServiceLookups(nullptr, nullptr); }

    std::shared_ptr<DictionaryRecordingEvents> m_events;
};

} // namespace

TEST_F(LockedDictionaryTest, ReadsAndWrites)
{
    JVSDKSafeMutableDictionary<> dps;
    EXPECT_EQ(dps.count(), 0u);
    dps.setObject_forKey(true, "1");
    dps.setObject_forKey(25, "2");
    dps.setObject_forKeyedSubscript("x", "3");
    EXPECT_EQ(dps.count(), 3u);
    EXPECT_EQ(dps.objectForKey("2"), Value(25));
    EXPECT_EQ(dps.objectForKeyedSubscript(std::string("1")), Value(true));
    EXPECT_TRUE(dps.objectForKey("missing").isNil());
    EXPECT_EQ(dps.allKeys(), (std::vector<std::string> { "1", "2", "3" }));
    // Values follow the order of their keys, so this list lines up with allKeys.
    EXPECT_EQ(dps.allValues(), (std::vector<Value> { true, 25, "x" }));
    // The answer has one element for each requested key, in the order asked. The marker fills the
    // gap for "9" and keeps the positions aligned.
    EXPECT_EQ(dps.objectsForKeys_notFoundMarker({ "2", "9" }, Value::null()), (std::vector<Value> { 25, Value::null() }));

    dps.setObject_forKey(25, "4");
    // Finds by value, so one object can give several keys.
    EXPECT_EQ(dps.allKeysForObject(25), (std::vector<std::string> { "2", "4" }));

    dps.removeObjectForKey("1");
    // Removing an absent key is not a fault; the check at the end of the test finds no reasons.
    dps.removeObjectForKey("never there");
    dps.removeObjectsForKeys({ "2", "3" });
    EXPECT_EQ(dps.allKeys(), (std::vector<std::string> { "4" }));
    // Merges into what is there, and the new value wins: "4" changes from 25 to 44. setDictionary
    // below drops the old entries instead.
    dps.addEntriesFromDictionary({ { "5", 5 }, { "4", 44 } });
    EXPECT_EQ(dps.objectForKey("4"), Value(44));
    dps.setDictionary({ { "only", 1 } });
    EXPECT_EQ(dps.count(), 1u);
    dps.removeAllObjects();
    EXPECT_EQ(dps.count(), 0u);
    EXPECT_TRUE(m_events->reasons.empty());
}

TEST_F(LockedDictionaryTest, NilObjectsAreReportedOrRemoveAsThePlatformDoes)
{
    JVSDKSafeMutableDictionary<> dictionary { { "k", 1 } };
    // A nil object meets three different rules in this test. This setter refuses it, keeps the old
    // value and reports a reason that names the key.
    dictionary.setObject_forKey(Value(), "k");
    EXPECT_EQ(dictionary.objectForKey("k"), Value(1));
    ASSERT_EQ(m_events->reasons.size(), 1u);
    EXPECT_NE(m_events->reasons[0].find("setObject:forKey:]: object cannot be nil (key: k)"), std::string::npos);

    // The subscript form takes nil as a request to remove the key.
    dictionary.setObject_forKeyedSubscript(Value(), "k");
    EXPECT_EQ(dictionary.count(), 0u);
    EXPECT_EQ(m_events->reasons.size(), 1u) << "subscript removal is not a fault";

    // The dictionary is empty by now, and the skipped nil leaves it so; the next call shows that a
    // real value is stored.
    jvsdk_safeSetObject(dictionary, Value(), "k");
    EXPECT_EQ(m_events->reasons.size(), 1u) << "the safe setter skips nil quietly";
    jvsdk_safeSetObject(dictionary, 2, "k");
    EXPECT_EQ(dictionary.objectForKey("k"), Value(2));
}

TEST_F(LockedDictionaryTest, TypedElementsAndTheirNil)
{
    JVSDKSafeMutableDictionary<std::string, Bytes> keys;
    keys.setObject_forKey(Bytes { 1, 2 }, "dev1");
    EXPECT_EQ(keys.objectForKey("dev1"), Bytes({ 1, 2 }));
    // A missing key gives nullopt here, because Bytes has no nil of its own and an empty value
    // could be a real entry.
    EXPECT_EQ(keys.objectForKey("dev2"), std::nullopt);

    JVSDKSafeMutableDictionary<int, std::shared_ptr<NSObject>> objects;
    auto object = std::make_shared<NSObject>();
    objects.setObject_forKey(object, 7);
    EXPECT_EQ(objects.objectForKey(7), object);
    // A shared_ptr can be null itself, so a missing key gives a null pointer and no optional
    // around it.
    EXPECT_EQ(objects.objectForKey(8), nullptr);
    // A null pointer counts as a nil object, so it is refused and reported and the count stays at
    // 1.
    objects.setObject_forKey(nullptr, 8);
    EXPECT_EQ(objects.count(), 1u);
    EXPECT_EQ(m_events->reasons.size(), 1u);
}

TEST_F(LockedDictionaryTest, CallbacksSeeEveryEntryInOrderAndCanStop)
{
    JVSDKSafeMutableDictionary<std::string, int> scores { { "a", 3 }, { "b", 1 }, { "c", 2 } };
    std::vector<std::string> seen;
    scores.enumerateKeysAndObjectsUsingBlock([&](const std::string& k, const int&, bool&) { seen.push_back(k); });
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b", "c" }));

    seen.clear();
    // Backwards means descending keys. Stop is set while "b" is handled, so "b" is still seen and
    // "a" is not.
    scores.enumerateKeysAndObjectsWithOptions(NSEnumerationReverse, [&](const std::string& k, const int&, bool& stop) {
        seen.push_back(k);
        stop = k == "b";
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "c", "b" }));

    auto ascending = [](const int& a, const int& b) { return a < b ? -1 : a > b ? 1 : 0; };
    // The comparator gets the values, but the keys are returned: 1, 2 and 3 belong to b, c and a.
    EXPECT_EQ(scores.keysSortedByValueUsingComparator(ascending), (std::vector<std::string> { "b", "c", "a" }));
    EXPECT_EQ(scores.keysSortedByValueWithOptions(NSSortStable, ascending), (std::vector<std::string> { "b", "c", "a" }));
    EXPECT_EQ(scores.keysOfEntriesPassingTest([](const std::string&, const int& v, bool&) { return v >= 2; }),
        (std::set<std::string> { "a", "c" }));
}

TEST_F(LockedDictionaryTest, CopiesAreIndependentLockedDictionaries)
{
    JVSDKSafeMutableDictionary<> source { { "a", 1 } };
    std::shared_ptr<JVSDKSafeMutableDictionary<>> copy = source.copy();
    EXPECT_TRUE(copy->isEqual(source));
    // Writes to the copy don't reach the source, which keeps its single entry.
    copy->setObject_forKey(2, "b");
    EXPECT_EQ(source.count(), 1u);
    EXPECT_FALSE(copy->isEqual(source));
    auto mutableCopy = source.mutableCopy();
    EXPECT_TRUE(mutableCopy->isEqualToDictionary(source));

    JVSDKSafeMutableDictionary<> byValue = source;
    byValue.setObject_forKey(3, "c");
    EXPECT_EQ(source.count(), 1u);
    // Assignment replaces the contents and doesn't merge them: the "c" added above is gone, or the
    // two wouldn't be equal.
    byValue = source;
    EXPECT_TRUE(byValue == source);
}

TEST_F(LockedDictionaryTest, EqualityAndHash)
{
    JVSDKSafeMutableDictionary<> a { { "x", 1 } };
    JVSDKSafeMutableDictionary<> b { { "x", 1 } };
    JVSDKSafeMutableDictionary<> c { { "x", 2 } };
    EXPECT_TRUE(a.isEqual(a));
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_FALSE(a.isEqual(c));
    // The hash is the number of entries, here 1, so it can't stand in for a comparison.
    EXPECT_EQ(a.hash(), 1u);
    // Objects come first and keys second, paired by position: 1 goes with "p" and 2 with "q".
    EXPECT_EQ(JVSDKSafeMutableDictionary<>({ Value(1), Value(2) }, { "p", "q" }).snapshot(),
        (JVSDKSafeMutableDictionary<>::Map { { "p", 1 }, { "q", 2 } }));
}

TEST_F(LockedDictionaryTest, Description)
{
    JVSDKSafeMutableDictionary<> dictionary { { "a", 1 }, { "b", "two words" } };
    // One entry to a line in key order, each closed with a semicolon. Text is printed without
    // quotes, even when it contains a space.
    EXPECT_EQ(dictionary.description(), "{\n    a = 1;\n    b = two words;\n}");
    // An empty dictionary prints as a bare pair of braces, without the line break that entries
    // bring.
    EXPECT_EQ(JVSDKSafeMutableDictionary<>().description(), "{}");
}
