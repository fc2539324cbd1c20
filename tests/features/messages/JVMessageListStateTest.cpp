// One list page's state: paging that follows deletions against the local
// cloud, the kinds and keys of deletions and read marks, and day sections
// around midnight and summer time.

#include <algorithm>
#include <set>

#include "features/messages/list/JVMessageListRequests.h"
#include "features/messages/list/JVMessageListState.h"
#include "features/messages/list/JVMessageTableViewHelper.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "tests/features/messages/MessagesCloudFixture.h"
#include "tools/cloud/CloudMessageCalls.h"

namespace {

using State = JVMessageListState;
using Message = JarvoSmartMessageListModel;

// Leaving out the last two arguments gives a read message at time 0, so a test spells out a time
// or an unread mark just where its checks depend on it.
Message message(const std::string& id, const std::string& source, std::int64_t time = 0, bool unread = false)
{
    Message m;
    m.msgId = id;
    m.msgSrcId = source;
    m.time = time;
    m.hasNotRead = unread;
    return m;
}

// Reduces a list to its ids in list order, so one comparison checks both which messages are there
// and how they are ordered.
std::vector<std::string> ids(const std::vector<Message>& list)
{
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m.msgId);
    return out;
}

} // namespace

TEST(JVMessageListState, DeletionsUseTheListsOwnKindAndKeys)
{
    // What deleteRequest must yield for a list of the given type. Alarms are deleted by source
    // where a row has one, the other lists by message id, so the same two picks split differently
    // between ids and sources.
    struct Case {
        State::PageType type;
        std::int64_t msgType;
        std::vector<std::string> ids;
        std::vector<std::string> sources;
    } cases[] = {
        // Selected: a row of source "s1" and a source-less row "m3".
        { State::PageType::Alarms, 1, { "m3" }, { "s1" } },
        { State::PageType::HomeMessages, 2, { "m1", "m3" }, {} },
        { State::PageType::Notices, 3, { "m1", "m3" }, {} },
        { State::PageType::AlarmDetail, 1, { "m1", "m3" }, {} },
    };
    for (const auto& c : cases) {
        State state(c.type);
        EXPECT_EQ(state.msgType(), c.msgType);
        // Both the text "null" and the empty string stand for a message without a source, so m3
        // and m4 have no source to share.
        state.received({ message("m1", "s1"), message("m2", "s1"), message("m3", "null"), message("m4", "") }, true);
        EXPECT_FALSE(state.deleteRequest()) << "nothing selected";
        state.toggle(state.messages()[0]);
        state.toggle(state.messages()[2]);
        auto removal = state.deleteRequest();
        // An assertion rather than an expectation, because the optional is dereferenced right
        // below.
        ASSERT_TRUE(removal);
        EXPECT_EQ(removal->msgType, c.msgType);
        EXPECT_EQ(removal->ids, c.ids);
        EXPECT_EQ(removal->msgSrcIds, c.sources);
    }
}

TEST(JVMessageListState, SourcelessAlarmsAreSelectedOneByOne)
{
    State alarms(State::PageType::Alarms);
    alarms.received({ message("m1", "s1"), message("m2", "s1"), message("m3", "null"), message("m4", "") }, true);
    alarms.toggle(alarms.messages()[0]);
    // Picking m1 stores its source, so m2 from the same source counts as selected without being
    // touched. A deletion by "s1" would cover both rows.
    EXPECT_TRUE(alarms.isSelected(alarms.messages()[1])) << "one source, one key";
    alarms.toggle(alarms.messages()[2]);
    EXPECT_TRUE(alarms.isSelected(alarms.messages()[2]));
    // m4 has no source either, yet stays unselected: rows without a source are told apart by their
    // ids and don't collapse into one shared key.
    EXPECT_FALSE(alarms.isSelected(alarms.messages()[3]));
    EXPECT_FALSE(alarms.allSelected());
    alarms.setSelectAll(true);
    EXPECT_TRUE(alarms.allSelected());
    // Four rows but three keys: "s1" for m1 and m2 together, then m3 and m4 each on their own. The
    // count is of keys, not of rows.
    EXPECT_EQ(alarms.selectedCount(), 3u);
}

TEST(JVMessageListState, ReadMarksSendTheSelectedUnreadIdsUpTo200)
{
    // m0 is read, m1 to m201 are not.
    State alarms(State::PageType::Alarms);
    // 202 messages, each with a source of its own, so that every alarm has its own key and the 201
    // unread ones exceed the limit by exactly one.
    std::vector<Message> page;
    for (int i = 0; i <= 201; ++i)
        page.push_back(message("m" + std::to_string(i), "s" + std::to_string(i), 0, i != 0));
    alarms.received(page, true);

    // With nothing selected the request covers the whole kind and carries no ids.
    auto all = alarms.readRequest();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->api, "jarvo.m.msg.read.all");
    EXPECT_EQ(all->params, Value::dict({ { "msgType", 1 } }));

    alarms.toggle(alarms.messages()[0]);
    // A selection holding just a read message still gives the batch call, with an empty id list.
    // Falling back to the call for the whole kind here would mark messages the user did not pick.
    auto alreadyRead = alarms.readRequest();
    ASSERT_TRUE(alreadyRead);
    EXPECT_EQ(alreadyRead->api, "jarvo.m.msg.read.batch");
    EXPECT_EQ(alreadyRead->params, Value::dict({ { "msgType", 1 }, { "ids", "" } }));

    alarms.setSelectAll(true);
    EXPECT_FALSE(alarms.readRequest()) << "201 unread ids are refused";
    // Dropping m201 leaves m0 to m200 selected. m0 is read and adds no id, so m1 to m200 remain:
    // exactly 200 ids, joined by 199 commas.
    alarms.toggle(alarms.messages()[201]);
    auto most = alarms.readRequest();
    ASSERT_TRUE(most);
    std::string sent = most->params["ids"].stringValue();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ','), 199);
    EXPECT_TRUE(sent.starts_with("m1,m2,"));
    // Marks the selected messages as read in the local list and then leaves the selection empty;
    // m201, toggled off above, keeps its unread mark.
    alarms.applyRead();
    EXPECT_FALSE(alarms.messages()[1].hasNotRead);
    EXPECT_TRUE(alarms.messages()[201].hasNotRead) << "not selected";
    EXPECT_EQ(alarms.selectedCount(), 0u);
}

TEST(JVMessageListState, DaySectionsFollowTheLocalMidnightAcrossSummerTime)
{
    auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    State notices(State::PageType::Notices);
    // 2024-03-31: clocks go from 02:00 to 03:00 (UTC+1 to UTC+2).
    notices.received({
        message("a", "", 1711922340), // 2024-03-31 23:59 CEST
        message("b", "", 1711922460), // 2024-04-01 00:01 CEST
        message("c", "", 1711846740), // 2024-03-31 01:59 CET
        message("d", "", 1711846860), // 2024-03-31 03:01 CEST
        message("e", "", 1711839540), // 2024-03-30 23:59 CET
    }, true);
    // March 31 lasts 23 hours in Berlin, from 1711839600 to 1711922400. Adding a fixed 86400
    // seconds to its start would give 1711926000 and pull "b", at 1711922460, into the wrong day.
    // "b" also comes second in the page, so the sections can't simply follow the order of first
    // appearance.
    auto sections = notices.sections(*berlin);
    ASSERT_EQ(sections.size(), 3u);
    // Newest day first; within a day the list's order.
    EXPECT_EQ(sections[0].first, "2024-04-01");
    EXPECT_EQ(ids(sections[0].second), (std::vector<std::string> { "b" }));
    EXPECT_EQ(sections[1].first, "2024-03-31");
    EXPECT_EQ(ids(sections[1].second), (std::vector<std::string> { "a", "c", "d" }));
    EXPECT_EQ(sections[2].first, "2024-03-30");

    // The same messages in UTC: one midnight further on.
    auto utc = notices.sections(NSTimeZone::UTC());
    // The UTC day runs from 1711843200 to 1711929600. It takes in "b", which is 22:01 on March 31
    // there, while "e" still falls before it.
    ASSERT_EQ(utc.size(), 2u);
    EXPECT_EQ(utc[0].first, "2024-03-31");
    EXPECT_EQ(ids(utc[0].second), (std::vector<std::string> { "a", "b", "c", "d" }));
    EXPECT_EQ(utc[1].first, "2024-03-30");
}

TEST(JVMessageListState, AFailedFirstLoadMayBeAskedForAgain)
{
    State homeMessages(State::PageType::HomeMessages);
    EXPECT_TRUE(homeMessages.needsFirstLoad());
    // Once asked, the first load is no longer needed even though no answer has come, which keeps a
    // second request from starting meanwhile. A failure opens it up again.
    homeMessages.firstLoadAsked();
    EXPECT_FALSE(homeMessages.needsFirstLoad());
    homeMessages.firstLoadFailed();
    EXPECT_TRUE(homeMessages.needsFirstLoad());
    // An empty page is a valid answer: it completes the first load just as a filled one does.
    homeMessages.received({}, true);
    EXPECT_FALSE(homeMessages.needsFirstLoad());
    EXPECT_TRUE(homeMessages.firstLoadDone());
}

class MessageListCloud : public MessagesCloudFixture { };

TEST_F(MessageListCloud, PagingFollowsDeletionsAcrossPages)
{
    // 40 notices, newest first: n40 ... n1.
    for (int i = 1; i <= 40; ++i)
        cloud->messages().addMessage(kUid, Value::dict({ { "id", "n" + std::to_string(i) }, { "msgType", 3 },
            { "time", 1'700'000'000 + i }, { "hasNotRead", true } }));
    State notices(State::PageType::Notices);
    JarvoSmartMessage facade;
    // Loads one page through the facade into the state. Replacing starts at offset 0; otherwise
    // the page is asked for at the state's own offset and appended. The state takes the page
    // before done is called, so the checks after a load see the new rows.
    auto load = [&](bool replace) {
        EXPECT_FALSE(run([&](auto done, auto failed) {
            facade.getMessageListWithType(notices.msgType(), State::kPageSize, replace ? 0 : notices.offset(),
                [&, done](const std::vector<Message>& page) { notices.received(page, replace); done(); }, failed);
        }));
    };
    load(true);
    ASSERT_EQ(notices.messages().size(), 15u);
    // A full page of 15 leaves open whether more follow.
    EXPECT_TRUE(notices.mayHaveMore());

    // Delete two of the first page: the next page starts right after n26.
    notices.toggle(notices.messages()[1]);
    // Rows 1 and 14 of n40 to n26 are n39 and n26, one from the middle and the last of the page.
    notices.toggle(notices.messages()[14]);
    auto removal = notices.deleteRequest();
    ASSERT_TRUE(removal);
    EXPECT_FALSE(run([&](auto done, auto failed) {
        facade.deleteMessageWithType(removal->msgType, removal->ids, std::nullopt, done, failed);
    }));
    // Follows the cloud's deletion and works on the selection, so the request has to be built
    // before it. The offset drops from 15 to 13, in step with the 13 loaded rows the cloud still
    // holds. An offset left at 15 would skip n25 and n24.
    notices.applyDelete();
    EXPECT_EQ(notices.offset(), 13);
    load(false);
    // 13 kept rows plus a page of 15, n25 to n11.
    ASSERT_EQ(notices.messages().size(), 28u);
    EXPECT_EQ(notices.messages()[13].msgId, "n25");
    // A repeated id makes insert return false, which shows rows loaded twice when the offset lags
    // behind.
    std::set<std::string> seen;
    for (const auto& m : notices.messages())
        EXPECT_TRUE(seen.insert(m.msgId).second) << m.msgId << " twice";
    // Asks from offset 28 and gets the last ten, n10 to n1. A page shorter than 15 ends the
    // paging.
    load(false);
    EXPECT_EQ(notices.messages().size(), 38u);
    EXPECT_FALSE(notices.mayHaveMore());
    EXPECT_EQ(notices.messages().back().msgId, "n1");
    EXPECT_EQ(cloud->messages().messagesOf(kUid).size(), 38u);

    // Read marks reach the cloud: one by id, then the rest of the kind.
    notices.toggle(notices.messages()[0]);
    EXPECT_FALSE(run([&](auto done, auto failed) { JVMessageListRequests::send(*notices.readRequest(), done, failed); }));
    // Counts in the cloud's own store, not in the list's state, so it shows what the sent request
    // really changed. Each true adds 1.
    auto unread = [&] {
        std::size_t n = 0;
        for (const auto& m : cloud->messages().messagesOf(kUid))
            n += m["hasNotRead"].boolValue();
        return n;
    };
    EXPECT_EQ(unread(), 37u);
    // Clears the selection, which turns the next readRequest from a batch of ids into the call for
    // the whole kind. Without this step the second send would again name one message.
    notices.applyRead();
    EXPECT_FALSE(run([&](auto done, auto failed) { JVMessageListRequests::send(*notices.readRequest(), done, failed); }));
    EXPECT_EQ(unread(), 0u);
}

TEST_F(MessageListCloud, TheAlarmsOfOneSourceComePagedAndWithoutASourceAllOfThem)
{
    for (int i = 1; i <= 20; ++i)
        cloud->messages().addMessage(kUid, Value::dict({ { "id", "a" + std::to_string(i) }, { "msgType", 1 },
            { "msgSrcId", i % 2 ? "dev-door" : "dev-window" }, { "time", 1'700'000'000 + i } }));
    // Odd numbers belong to the door and even ones to the window, ten each, newest first. At
    // offset 8 the window has a4 and a2 left. Without a source all 20 count: 15 on the first page,
    // and a5 to a1 from offset 15.
    struct Case {
        std::optional<std::string> source;
        std::int64_t offset;
        std::vector<std::string> first;
        std::size_t count;
    } cases[] = {
        { std::string("dev-door"), 0, { "a19", "a17" }, 10 },
        { std::string("dev-window"), 8, { "a4", "a2" }, 2 },
        { std::string("null"), 0, { "a20", "a19" }, 15 },
        { std::nullopt, 15, { "a5", "a4" }, 5 },
    };
    for (const auto& c : cases) {
        std::vector<Message> got;
        EXPECT_FALSE(run([&](auto done, auto failed) {
            JVMessageListRequests::getMessageDetailListWithType(1, c.source, State::kPageSize, c.offset,
                [&, done](std::vector<Message> page) { got = page; done(); }, failed);
        }));
        // Stops here on a wrong count, since the first two rows are read next; each case expects
        // at least two.
        ASSERT_EQ(got.size(), c.count) << c.source.value_or("none");
        EXPECT_EQ(got[0].msgId, c.first[0]);
        EXPECT_EQ(got[1].msgId, c.first[1]);
        auto sent = cloud->receivedCalls("jarvo.m.msg.list").back();
        EXPECT_EQ(sent.version, "5.1");
        EXPECT_EQ(sent.params["keepOrig"], Value(true));
        // A missing source and the text "null" both leave msgSrcId out of the call, so "null"
        // isn't sent as if it were a source.
        EXPECT_EQ(sent.params["msgSrcId"].isNil(), !c.source || *c.source == "null");
    }
}

TEST(JVMessageListState, AnEmptiedSourceLeavesTheAlarmListAndItsPlaceInThePaging)
{
    // Removing "door" takes a1 and a3 out and moves the offset from 4 to 2, so the next page
    // doesn't skip two messages. A source no row has, or an empty one, changes nothing.
    struct Case {
        std::string source;
        std::vector<std::string> left;
        std::int64_t offset;
    };
    for (const auto& c : { Case { "door", { "a2", "a4" }, 2 }, Case { "nowhere", { "a1", "a2", "a3", "a4" }, 4 },
             Case { "", { "a1", "a2", "a3", "a4" }, 4 } }) {
        SCOPED_TRACE(c.source);
        State alarms(State::PageType::Alarms);
        alarms.received({ message("a1", "door"), message("a2", "window"), message("a3", "door"), message("a4", "msg:a4") }, true);
        // Selects the "door" alarms in every case, so the selection must vanish with that source
        // and survive the other two calls.
        alarms.toggle(alarms.messages()[0]);
        alarms.removeSource(c.source);
        EXPECT_EQ(ids(alarms.messages()), c.left);
        EXPECT_EQ(alarms.offset(), c.offset);
        // A removed source is no longer selected.
        EXPECT_EQ(alarms.selectedCount(), c.source == "door" ? 0u : 1u);
    }
}

TEST(JVMessageTableViewHelper, DayTitlesMonthNamesAndNewestFirst)
{
    // Month indexes count from 0 for January to 11 for December; -1 and 12 lie just outside and
    // give no key.
    struct Month {
        int index;
        std::optional<std::string> key;
    };
    for (const auto& c : { Month { 0, "message_center_jan" }, Month { 2, "message_center_mar" },
             Month { 11, "message_center_dec" }, Month { -1, std::nullopt }, Month { 12, std::nullopt } })
        EXPECT_EQ(JVMessageTableViewHelper::getMultiLanguageMonth(c.index), c.key) << c.index;
    EXPECT_EQ(JVMessageTableViewHelper::titleText("2021-03-07"), "07 message_center_mar") << "the day as written";
    EXPECT_EQ(JVMessageTableViewHelper::titleText("2023-11-14"), "14 message_center_nov");
    EXPECT_FALSE(JVMessageTableViewHelper::getContentLabelAttributedText(""));
    auto text = JVMessageTableViewHelper::getContentLabelAttributedText("2021-03-07");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "07 message_center_mar");
    std::vector<std::string> keys { "2023-01-05", "2024-02-01", "2023-12-31" };
    // The index is a position in newest-first order: 2024-02-01, 2023-12-31, 2023-01-05. Days
    // written year first sort as plain text in the order of time.
    EXPECT_EQ(JVMessageTableViewHelper::getSortedCellSectionData(keys, 0), "2024-02-01");
    EXPECT_EQ(JVMessageTableViewHelper::getSortedCellSectionData(keys, 2), "2023-01-05");
    // Index 3 is one past the last of three days, and an empty list has no position 0; both give
    // no value.
    EXPECT_EQ(JVMessageTableViewHelper::getSortedCellSectionData(keys, 3), std::nullopt);
    EXPECT_EQ(JVMessageTableViewHelper::getSortedCellSectionData({}, 0), std::nullopt);

    // The list's sections follow the same order when a page comes oldest first.
    State alarms(State::PageType::Alarms);
    alarms.received({ message("a1", "x", 1'600'000'000), message("a2", "y", 1'700'000'000) }, true);
    auto sections = alarms.sections(*NSTimeZone::timeZoneWithName("UTC"));
    ASSERT_EQ(sections.size(), 2u);
    // The two times lie years apart, so there are two sections, and comparing the day texts is
    // enough to show the newer one leads.
    EXPECT_GT(sections[0].first, sections[1].first);
}

// The ids of a read mark go in the order the user picked the messages,
// not the list's.
TEST(JVMessageListState, ReadMarksNameTheMessagesInTheOrderTheyWereSelected)
{
    // Alarms are selected by source and an alarm's detail rows by id; the order of picking must
    // hold for both kinds of key.
    for (auto type : { State::PageType::Alarms, State::PageType::AlarmDetail }) {
        SCOPED_TRACE(int(type));
        State state(type);
        state.received({ message("m1", "s1", 0, true), message("m2", "s2", 0, true), message("m3", "s3", 0, false),
                           message("m4", "s4", 0, true) },
            true);
        // Picks m4, m1, m3, m2. The read m3 drops out of the request without disturbing the order
        // of the others.
        for (int i : { 3, 0, 2, 1 })
            state.toggle(state.messages()[std::size_t(i)]);
        auto call = state.readRequest();
        ASSERT_TRUE(call);
        EXPECT_EQ(call->params["ids"].stringValue(), "m4,m1,m2") << "m3 is read already";
        // The first toggle removes m4 from the selection and the second adds it at the end, so its
        // earlier place is not kept.
        state.toggle(state.messages()[3]);
        state.toggle(state.messages()[3]);
        EXPECT_EQ(state.readRequest()->params["ids"].stringValue(), "m1,m2,m4") << "picked again, it goes last";
    }
}

// Select-all leaves out a message the cloud gave no id; the rest count as
// all.
TEST(JVMessageListState, SelectAllLeavesOutAMessageWithoutAnId)
{
    // In the alarm list the message without an id is left out although it has the source "s2": a
    // source alone doesn't make it selectable here.
    struct Case {
        State::PageType type;
        std::vector<std::string> ids;
        std::vector<std::string> sources;
    } cases[] = {
        { State::PageType::Alarms, {}, { "s1", "s3" } },
        { State::PageType::HomeMessages, { "m1", "m3" }, {} },
        { State::PageType::Notices, { "m1", "m3" }, {} },
        { State::PageType::AlarmDetail, { "m1", "m3" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        State state(c.type);
        state.received({ message("m1", "s1"), message("", "s2"), message("m3", "s3") }, true);
        state.setSelectAll(true);
        EXPECT_EQ(state.selectedCount(), 2u);
        EXPECT_FALSE(state.isSelected(state.messages()[1]));
        EXPECT_TRUE(state.allSelected()) << "the box shows all picked, so a second tap clears";
        auto removal = state.deleteRequest();
        ASSERT_TRUE(removal);
        EXPECT_EQ(removal->ids, c.ids);
        EXPECT_EQ(removal->msgSrcIds, c.sources);
        state.setSelectAll(false);
        EXPECT_EQ(state.selectedCount(), 0u);
    }
    // When no message has an id, select-all finds nothing to pick. allSelected must then be false
    // rather than true for want of candidates, or the box would show a selection that doesn't
    // exist.
    State nothingNamed(State::PageType::Notices);
    nothingNamed.received({ message("", "") }, true);
    nothingNamed.setSelectAll(true);
    EXPECT_EQ(nothingNamed.selectedCount(), 0u);
    EXPECT_FALSE(nothingNamed.allSelected());
}
