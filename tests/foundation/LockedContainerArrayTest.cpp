/*
 * Tests the locked array through its reads, searches, edits, callbacks, sorting, copies and
 * loading from property lists. The fixture installs an event recorder through JVCrashProtection,
 * so a bad call can be judged twice: by what it returns and by the reason it reports. Bad indexes
 * and nil objects leave the array as it was. Arrays hold Value unless another element type is
 * named, and the element type decides how a missing element is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableArray.h"
#include "foundation/runtime/JVCrashProtection.h"
#include "tests/support/TestSupport.h"

namespace {

class ArrayRecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    // Only the reason is kept; the event's name is ignored.
    void event(const std::string&, const Value& attributes) override { reasons.push_back(attributes["reason"].stringValue()); }
    std::vector<std::string> reasons;
};

class LockedArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_events = std::make_shared<ArrayRecordingEvents>();
        // The lambda holds its own reference to the recorder, so the recorder lives at least until
        // the lookup is replaced.
        JVCrashProtection::setServiceLookups([events = m_events] { return events; }, nullptr);
    }
    // Without this, faults in later tests of the same process would still go to this test's
    // recorder.
    void TearDown() override { JVCrashProtection::setServiceLookups(nullptr, nullptr); }

    std::shared_ptr<ArrayRecordingEvents> m_events;
};

// Three-way result as the comparators need it: -1, 0 or 1. It compares and doesn't subtract, so
// large values can't overflow.
int ascending(const int& a, const int& b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

TEST_F(LockedArrayTest, ReadsAnswerNilOutOfRangeAndReportIt)
{
    JVSDKSafeMutableArray<> two { "a", "b" };
    EXPECT_EQ(two.objectAtIndex(1), Value("b"));
    EXPECT_TRUE(two.objectAtIndex(5).isNil());
    ASSERT_EQ(m_events->reasons.size(), 1u);
    // The bounds in the message are inclusive: two elements read as [0 .. 1].
    EXPECT_EQ(m_events->reasons[0], "*** -[JVSDKSafeMutableArray objectAtIndex:]: index 5 beyond bounds [0 .. 1]");

    JVSDKSafeMutableArray<> empty;
    EXPECT_TRUE(empty.objectAtIndexedSubscript(0).isNil());
    // Asking an empty array for its first or last object is no fault. The count of reasons rises
    // from 1 to 2 through the subscript alone.
    EXPECT_TRUE(empty.firstObject().isNil());
    EXPECT_TRUE(empty.lastObject().isNil());
    ASSERT_EQ(m_events->reasons.size(), 2u);
    EXPECT_EQ(m_events->reasons[1], "*** -[JVSDKSafeMutableArray objectAtIndexedSubscript:]: index 0 for empty array");

    JVSDKSafeMutableArray<int> numbers { 1, 2 };
    // An int has no nil value, so a typed array answers with nullopt where a Value array answers
    // with a nil Value.
    EXPECT_EQ(numbers.objectAtIndex(2), std::nullopt);
    EXPECT_EQ(numbers.lastObject(), 2);
}

TEST_F(LockedArrayTest, SearchesAndDerivedArrays)
{
    JVSDKSafeMutableArray<int> numbers { 4, 8, 15, 16, 23, 42, 8 };
    EXPECT_TRUE(numbers.containsObject(15));
    EXPECT_FALSE(numbers.containsObject(7));
    EXPECT_EQ(numbers.indexOfObject(8), 1u);
    // A range is a start and a length, and the answer is an index into the whole array. Start 2
    // with length 5 covers 2 to 6 and finds the 8 at 6; length 3 stops at 4 and finds nothing.
    EXPECT_EQ(numbers.indexOfObject_inRange(8, 2, 5), 6u);
    EXPECT_EQ(numbers.indexOfObject_inRange(8, 2, 3), std::nullopt);
    // The order of the searched array decides: 16 stands before 23 there, although the argument
    // names 23 first.
    EXPECT_EQ(numbers.firstObjectCommonWithArray({ 99, 23, 16 }), 16);
    EXPECT_EQ(numbers.objectsAtIndexes({ 0, 2 }), (std::vector<int> { 4, 15 }));
    EXPECT_EQ(numbers.subarrayWithRange(1, 2), (std::vector<int> { 8, 15 }));
    // These calls return new arrays. The joined string below still shows the seven original
    // elements.
    EXPECT_EQ(numbers.arrayByAddingObject(1).size(), 8u);
    EXPECT_EQ(numbers.arrayByAddingObjectsFromArray({ 1, 2 }).back(), 2);
    EXPECT_EQ(numbers.componentsJoinedByString(","), "4,8,15,16,23,42,8");
    EXPECT_EQ(numbers.reverseObjectEnumerator().front(), 8);
    EXPECT_TRUE(m_events->reasons.empty());

    // Start 6 with length 2 would end at 8, but there are seven elements. The result is empty,
    // without the one element that does exist, and one reason is reported. The list with index 7
    // is treated the same way.
    EXPECT_TRUE(numbers.subarrayWithRange(6, 2).empty());
    EXPECT_TRUE(numbers.objectsAtIndexes({ 1, 7 }).empty());
    EXPECT_EQ(m_events->reasons.size(), 2u);
}

TEST_F(LockedArrayTest, IdentityIsPerObject)
{
    auto a = std::make_shared<NSObject>();
    JVSDKSafeMutableArray<> array { Value(std::static_pointer_cast<NSObject>(a)), Value("text") };
    EXPECT_EQ(array.indexOfObjectIdenticalTo(Value(std::static_pointer_cast<NSObject>(a))), 0u);
    // A second object of the same type is not identical, even though it holds nothing different.
    EXPECT_EQ(array.indexOfObjectIdenticalTo(Value(std::make_shared<NSObject>())), std::nullopt);
    // For strings the content decides: a separately built Value with the same text counts as
    // identical.
    EXPECT_EQ(array.indexOfObjectIdenticalTo_inRange(Value("text"), 1, 1), 1u);
    array.removeObjectIdenticalTo(Value(std::static_pointer_cast<NSObject>(a)));
    EXPECT_EQ(array.count(), 1u);
}

TEST_F(LockedArrayTest, ChangesWithValidIndexes)
{
    JVSDKSafeMutableArray<std::string> words;
    words.addObject("b");
    EXPECT_TRUE(words.insertObject("a", 0));
    // An index equal to the count is allowed and appends.
    EXPECT_TRUE(words.insertObject("d", 2));
    // The indexes are positions in the finished array, taken in ascending order. From a, b, d, "c"
    // goes in at 2, which makes four elements, so 4 is then a valid place for "e".
    EXPECT_TRUE(words.insertObjects({ "c", "e" }, { 2, 4 }));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "a", "b", "c", "d", "e" }));
    EXPECT_TRUE(words.setObject("E", 4));
    // Setting at the index just past the end appends, where a smaller index replaces.
    EXPECT_TRUE(words.setObject("f", 5));
    EXPECT_TRUE(words.replaceObjectAtIndex(0, "A"));
    EXPECT_TRUE(words.exchangeObjectAtIndex(1, 2));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "A", "c", "b", "d", "E", "f" }));
    EXPECT_TRUE(words.replaceObjectsAtIndexes({ 1, 2 }, { "B", "C" }));
    // The new part may differ in length from the old: two elements give way to one, and the array
    // shrinks from six to five.
    EXPECT_TRUE(words.replaceObjectsInRange_withObjectsFromArray(3, 2, { "x" }));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "A", "B", "C", "x", "f" }));
    // The last two numbers select part of the source by start and length: 1 and 2 take "D" and "E"
    // and leave out "p" and "q".
    EXPECT_TRUE(words.replaceObjectsInRange_withObjectsFromArray_range(3, 1, { "p", "D", "E", "q" }, 1, 2));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "A", "B", "C", "D", "E", "f" }));

    EXPECT_TRUE(words.removeObjectAtIndex(5));
    // Both indexes refer to the array before the call, so A and C go. Removing them one by one
    // without adjusting would take A and D.
    EXPECT_TRUE(words.removeObjectsAtIndexes({ 0, 2 }));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "B", "D", "E" }));
    words.addObjectsFromArray({ "B", "Z" });
    // Removes every equal element, here the first one and the one just added.
    words.removeObject("B");
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "D", "E", "Z" }));
    // The range covers only "D" and "E", so "Z" stays. The call still answers true, because true
    // means that the range was valid and not that something was removed.
    EXPECT_TRUE(words.removeObject_inRange("Z", 0, 2));
    EXPECT_EQ(words.count(), 3u);
    words.removeObjectsInArray({ "D", "Z" });
    EXPECT_TRUE(words.removeLastObject());
    EXPECT_EQ(words.count(), 0u);
    words.setArray({ "1", "2", "3" });
    EXPECT_TRUE(words.removeObjectsInRange(0, 2));
    EXPECT_EQ(words.snapshot(), (std::vector<std::string> { "3" }));
    words.removeAllObjects();
    EXPECT_EQ(words.count(), 0u);
    EXPECT_TRUE(m_events->reasons.empty());
}

TEST_F(LockedArrayTest, ChangesWithBadIndexesDoNothingAndReport)
{
    JVSDKSafeMutableArray<int> numbers { 1, 2 };
    EXPECT_FALSE(numbers.insertObject(9, 3));
    // The 7 alone would fit at 0, but index 4 lies past the end even after that. Nothing is
    // inserted: a list of indexes is applied whole or not at all.
    EXPECT_FALSE(numbers.insertObjects({ 7, 8 }, { 0, 4 }));
    EXPECT_FALSE(numbers.setObject(9, 3));
    EXPECT_FALSE(numbers.replaceObjectAtIndex(2, 9));
    EXPECT_FALSE(numbers.exchangeObjectAtIndex(0, 2));
    EXPECT_FALSE(numbers.removeObjectAtIndex(2));
    EXPECT_FALSE(numbers.removeObjectsInRange(1, 2));
    EXPECT_FALSE(numbers.removeObjectsAtIndexes({ 0, 5 }));
    // A start past the end is refused even when the length is zero.
    EXPECT_FALSE(numbers.replaceObjectsInRange_withObjectsFromArray(3, 0, { 1 }));
    EXPECT_EQ(numbers.snapshot(), (std::vector<int> { 1, 2 }));
    // Each refused call reports exactly once.
    EXPECT_EQ(m_events->reasons.size(), 9u);
    // The message names the existing elements, though inserting at 2 would also have been
    // accepted.
    EXPECT_EQ(m_events->reasons[0], "*** -[JVSDKSafeMutableArray insertObject:atIndex:]: index 3 beyond bounds [0 .. 1]");

    JVSDKSafeMutableArray<> values;
    values.addObject(Value());
    EXPECT_FALSE(values.insertObject(Value(), 0));
    EXPECT_FALSE(values.removeLastObject());
    EXPECT_EQ(values.count(), 0u);
    // Three more reasons: two for the nil objects and one for removing from an empty array. The
    // one at index 9 belongs to addObject.
    EXPECT_EQ(m_events->reasons.size(), 12u);
    EXPECT_EQ(m_events->reasons[9], "*** -[JVSDKSafeMutableArray addObject:]: object cannot be nil");
}

TEST_F(LockedArrayTest, CallbacksAndSorting)
{
    JVSDKSafeMutableArray<int> numbers { 5, 3, 9, 1 };
    std::vector<std::size_t> indexes;
    // Going backwards changes the order of visits but not the indexes passed. Setting stop ends
    // the loop after the current callback, so 3 and 2 are seen and 1 isn't.
    numbers.enumerateObjectsWithOptions(NSEnumerationReverse, [&](const int&, std::size_t i, bool& stop) {
        indexes.push_back(i);
        stop = i == 2;
    });
    EXPECT_EQ(indexes, (std::vector<std::size_t> { 3, 2 }));
    indexes.clear();
    numbers.enumerateObjectsAtIndexes({ 1, 3 }, 0, [&](const int&, std::size_t i, bool&) { indexes.push_back(i); });
    EXPECT_EQ(indexes, (std::vector<std::size_t> { 1, 3 }));

    auto big = [](const int& v, std::size_t, bool&) { return v > 4; };
    EXPECT_EQ(numbers.indexOfObjectPassingTest(big), 0u);
    // Searching from the end finds the 9 at index 2 before the 5 at index 0.
    EXPECT_EQ(numbers.indexOfObjectWithOptions(NSEnumerationReverse, big), 2u);
    EXPECT_EQ(numbers.indexOfObjectAtIndexes({ 1, 3 }, 0, big), std::nullopt);
    EXPECT_EQ(numbers.indexesOfObjectsPassingTest(big), (JVIndexSet { 0, 2 }));
    EXPECT_EQ(numbers.indexesOfObjectsAtIndexes({ 1, 2 }, 0, big), (JVIndexSet { 2 }));

    // Returns a sorted copy and leaves the array alone, while sortUsingComparator below reorders
    // the array itself.
    EXPECT_EQ(numbers.sortedArrayUsingComparator(ascending), (std::vector<int> { 1, 3, 5, 9 }));
    EXPECT_EQ(numbers.snapshot(), (std::vector<int> { 5, 3, 9, 1 }));
    EXPECT_TRUE(numbers.sortUsingComparator(ascending));
    EXPECT_EQ(numbers.snapshot(), (std::vector<int> { 1, 3, 5, 9 }));
    // Swapping the arguments turns the ascending comparator into a descending one.
    EXPECT_TRUE(numbers.sortWithOptions(NSSortStable, [](const int& a, const int& b) { return ascending(b, a); }));
    EXPECT_EQ(numbers.snapshot(), (std::vector<int> { 9, 5, 3, 1 }));
}

TEST_F(LockedArrayTest, BinarySearchInASortedRange)
{
    JVSDKSafeMutableArray<int> sorted { 1, 3, 3, 3, 7 };
    auto find = [&](int v, unsigned options) {
        return sorted.indexOfObject_inSortedRange_options_usingComparator(v, 0, 5, options, ascending);
    };
    EXPECT_EQ(find(7, 0), 4u);
    EXPECT_EQ(find(3, NSBinarySearchingFirstEqual), 1u);
    EXPECT_EQ(find(3, NSBinarySearchingLastEqual), 3u);
    EXPECT_EQ(find(4, 0), std::nullopt);
    // With the insertion option a miss gives the place where the value would keep the order: 4
    // belongs after the threes and before the 7, at index 4.
    EXPECT_EQ(find(4, NSBinarySearchingInsertionIndex), 4u);
    EXPECT_EQ(find(3, NSBinarySearchingInsertionIndex | NSBinarySearchingFirstEqual), 1u);
    // Together with the last-equal option, the insertion place is one past the last equal element:
    // the last 3 is at index 3, so the answer is 4.
    EXPECT_EQ(find(3, NSBinarySearchingInsertionIndex | NSBinarySearchingLastEqual), 4u);
    // Start 4 with length 2 runs past the five elements, which is a reported fault. The search for
    // 4 above also gives nullopt, but as a plain miss without a report.
    EXPECT_EQ(sorted.indexOfObject_inSortedRange_options_usingComparator(3, 4, 2, 0, ascending), std::nullopt);
    EXPECT_EQ(m_events->reasons.size(), 1u);
}

TEST_F(LockedArrayTest, EqualityCopiesAndDescription)
{
    JVSDKSafeMutableArray<> a { 1, "x" };
    JVSDKSafeMutableArray<> b { 1, "x" };
    EXPECT_TRUE(a.isEqual(a));
    EXPECT_TRUE(a.isEqualToArray(b));
    b.addObject(2);
    EXPECT_FALSE(a.isEqual(b));
    // The hash is the number of elements, so equal arrays hash alike, and it changes as the array
    // grows.
    EXPECT_EQ(b.hash(), 3u);

    auto copy = a.copy();
    // Adding to the copy leaves the source at two elements.
    copy->addObject(3);
    EXPECT_EQ(a.count(), 2u);
    EXPECT_TRUE(a.mutableCopy()->isEqual(a));
    EXPECT_EQ(a.description(), "(\n    1,\n    x\n)");
    // Capacity is room and not content, so the count starts at zero.
    EXPECT_EQ(JVSDKSafeMutableArray<>::initWithCapacity(16)->count(), 0u);
}

TEST_F(LockedArrayTest, ContentsOfFile)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "list.plist",
        R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><string>a</string><integer>2</integer></array></plist>)");
    testsupport::writeFile(dir / "dict.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>a</key><string>b</string></dict></plist>)");
    testsupport::writeFile(dir / "broken.plist", "<plist><array><string>a");

    auto list = JVSDKSafeMutableArray<>::initWithContentsOfFile((dir / "list.plist").string());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->snapshot(), (std::vector<Value> { "a", 2 }));
    // A null pointer covers each way of failing: no file, a root that isn't an array, and a file
    // that can't be parsed.
    EXPECT_EQ(JVSDKSafeMutableArray<>::initWithContentsOfFile((dir / "missing.plist").string()), nullptr);
    EXPECT_EQ(JVSDKSafeMutableArray<>::initWithContentsOfFile((dir / "dict.plist").string()), nullptr);
    EXPECT_EQ(JVSDKSafeMutableArray<>::initWithContentsOfFile((dir / "broken.plist").string()), nullptr);
    EXPECT_TRUE(JVSDKSafeMutableArray<>::initWithContentsOfURL("file://" + (dir / "list.plist").string()));
    // File URLs load as paths do; an https URL gives null.
    EXPECT_EQ(JVSDKSafeMutableArray<>::initWithContentsOfURL("https://example.test/list.plist"), nullptr);
}
