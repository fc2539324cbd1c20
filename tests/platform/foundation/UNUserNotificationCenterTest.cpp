/*
 * Exercises UNUserNotificationCenter, which keeps its list of delivered notifications in a file.
 * Changes are queued and finish later, so a test waits for a completion handler or calls
 * delivered(), whose answer comes after the changes queued before it on the same centre. Waiting
 * goes through NSRunLoop, which lets main queue work such as delegate calls and posts run
 * meanwhile. Most tests open a centre on a file in a temporary folder of their own; the last one
 * uses the process-wide current centre and has to reset its group.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "tests/support/TestSupport.h"

namespace {

// The id is stored twice, as the identifier and inside the user info, so a test can tell whether
// the user info came back from the file intact.
UNNotificationRequest requestNamed(const std::string& id, const std::string& title = "t")
{
    return UNNotificationRequest { id, UNNotificationContent { title, "b", "default", Value::dict({ { "pushRecordId", id } }) } };
}

// Keeps the order of the list, which the tests compare as well as the names.
std::vector<std::string> identifiers(const std::vector<UNNotification>& list)
{
    std::vector<std::string> out;
    for (const auto& n : list)
        out.push_back(n.request.identifier);
    return out;
}

// Waits for everything queued on the centre before now. Each change
// rewrites the shared file, so a long queue on a busy machine takes a
// while; an answer later than the wait lands in state of its own, never in
// a returned frame.
std::vector<UNNotification> delivered(UNUserNotificationCenter& centre)
{
    // Shared between the waiting frame and the handler. Both take the lock, so it does not matter
    // which thread the answer comes on, and `done` tells an empty list from no answer yet.
    struct Answer {
        std::mutex lock;
        bool done { false };
        std::vector<UNNotification> list;
    };
    auto answer = std::make_shared<Answer>();
    centre.getDeliveredNotificationsWithCompletionHandler([answer](std::vector<UNNotification> list) {
        std::lock_guard guard(answer->lock);
        answer->list = std::move(list);
        answer->done = true;
    });
    // After 60 s without an answer this records a failure but does not end the test; the list
    // returned is then empty.
    EXPECT_TRUE(NSRunLoop::runUntil([&] {
        std::lock_guard guard(answer->lock);
        return answer->done;
    }, 60));
    std::lock_guard guard(answer->lock);
    return answer->list;
}

class PresentRecorder : public UNUserNotificationCenterDelegate {
public:
    void userNotificationCenter_willPresentNotification(const std::shared_ptr<UNUserNotificationCenter>&,
        const UNNotification& notification, std::function<void(unsigned)> completionHandler) override
    {
        presented.push_back(notification.request.identifier);
        // Answers at once. The options given here are what the centre reports later as
        // lastPresentationOptions.
        completionHandler(UNNotificationPresentationOptionAlert);
    }
    std::vector<std::string> presented;
};

} // namespace

TEST(UNUserNotificationCenter, TwoProcessesShareOneListThroughTheFile)
{
    testsupport::TempDir dir;
    std::string path = (dir / "delivered.json").string();
    // Two centres on one path play the two processes: what they have in common is the file.
    auto app = UNUserNotificationCenter::withFile(path);
    auto extension = UNUserNotificationCenter::withFile(path);

    std::atomic<int> added { 0 };
    app->addNotificationRequest(requestNamed("a"), [&](const std::optional<NSError>& e) { EXPECT_FALSE(e); ++added; });
    // The second add starts only when the first is done. Otherwise the order a, b would depend on
    // which centre reached the file first.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return added.load() == 1; }, 10));
    extension->addNotificationRequest(requestNamed("b"), [&](const std::optional<NSError>& e) { EXPECT_FALSE(e); ++added; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return added.load() == 2; }, 10));
    EXPECT_EQ(identifiers(delivered(*app)), (std::vector<std::string> { "a", "b" }));

    // The same identifier replaces the earlier notification and moves it last.
    extension->addNotificationRequest(requestNamed("a", "again"), nullptr);
    auto list = delivered(*extension);
    ASSERT_EQ(identifiers(list), (std::vector<std::string> { "b", "a" }));
    EXPECT_EQ(list[1].request.content.title, "again");
    EXPECT_EQ(list[1].request.content.userInfo["pushRecordId"].stringValue(), "a");

    // An identifier that is not in the list is passed over and does not stop the removal of the
    // others.
    app->removeDeliveredNotificationsWithIdentifiers({ "b", "unknown" });
    EXPECT_EQ(identifiers(delivered(*app)), (std::vector<std::string> { "a" }));
    // deliveredNow does not wait for queued changes, so it is asked after delivered() on the other
    // centre has shown that the removal is in the file.
    EXPECT_EQ(identifiers(extension->deliveredNow()), (std::vector<std::string> { "a" }));
    app->removeAllDeliveredNotifications();
    EXPECT_TRUE(delivered(*app).empty());
}

TEST(UNUserNotificationCenter, RefusesARequestWithoutIdentifierAndKeepsTheNewestOnly)
{
    testsupport::TempDir dir;
    auto centre = UNUserNotificationCenter::withFile((dir / "delivered.json").string());
    std::optional<NSError> refused;
    std::atomic<bool> done { false };
    // `refused` is stored before `done` is set, so it can be read without a lock once the wait is
    // over.
    centre->addNotificationRequest(requestNamed(""), [&](const std::optional<NSError>& e) { refused = e; done = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }, 10));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->domain(), "UNErrorDomain");

    // Three more than fit: n0, n1 and n2 are pushed out as the oldest, which leaves n3 at the
    // front and the size at the maximum.
    for (std::size_t i = 0; i < UNUserNotificationCenter::kMaxDelivered + 3; ++i)
        centre->addNotificationRequest(requestNamed("n" + std::to_string(i)), nullptr);
    auto list = delivered(*centre);
    ASSERT_EQ(list.size(), UNUserNotificationCenter::kMaxDelivered);
    EXPECT_EQ(list.front().request.identifier, "n3");
}

TEST(UNUserNotificationCenter, AGarbledFileReadsAsEmptyAndIsReplacedByTheNextChange)
{
    testsupport::TempDir dir;
    std::string path = (dir / "delivered.json").string();
    // Broken in two ways: the array is not closed, so it is not valid JSON, and its elements do
    // not have the shape of a notification.
    testsupport::writeFile(path, "[{\"request\": 5}, \"x\"");
    auto centre = UNUserNotificationCenter::withFile(path);
    EXPECT_TRUE(delivered(*centre).empty());
    centre->addNotificationRequest(requestNamed("a"), nullptr);
    EXPECT_EQ(identifiers(delivered(*centre)), (std::vector<std::string> { "a" }));
}

TEST(UNUserNotificationCenter, AddingPostsAndAsksTheDelegateOnTheMainQueue)
{
    testsupport::TempDir dir;
    auto centre = UNUserNotificationCenter::withFile((dir / "delivered.json").string());
    auto recorder = std::make_shared<PresentRecorder>();
    centre->setDelegate(recorder);
    // Posts of earlier tests' centres are not this test's.
    NSRunLoop::runUntilIdle();
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> posted;
    NSNotificationCenter::defaultCenter().addObserver(owner, UNUserNotificationCenter::kDidAddNotification,
        [&](const NSNotification& n) { posted.push_back(n.userInfo["identifier"].stringValue()); });

    centre->addNotificationRequest(requestNamed("a"), nullptr);
    // Waits for both the delegate call and the post, so the test does not depend on which of them
    // comes first.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !recorder->presented.empty() && !posted.empty(); }, 10));
    EXPECT_EQ(recorder->presented, (std::vector<std::string> { "a" }));
    EXPECT_EQ(posted, (std::vector<std::string> { "a" }));
    EXPECT_EQ(centre->lastPresentationOptions(), std::optional<unsigned>(UNNotificationPresentationOptionAlert));

    // A delegate that went away is not asked.
    recorder.reset();
    centre->addNotificationRequest(requestNamed("b"), nullptr);
    // Looks at the posts alone, since `recorder` is null by now and must not be dereferenced.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return posted.size() == 2; }, 10));
    // Runs what is still queued on the main queue while the locals captured by reference are
    // alive; a call to the delegate that is gone would show up here.
    NSRunLoop::runUntilIdle();
}

TEST(UNUserNotificationCenter, TheCurrentCentreLiesInTheGroupsContainer)
{
    // The group is state of the whole process, read when the current centre is asked for, so it
    // has to be set before the call below.
    UNUserNotificationCenter::setSharedContainerGroup("group.test.notifications");
    auto shared = UNUserNotificationCenter::currentNotificationCenter();
    UNUserNotificationCenter::setSharedContainerGroup("");
    auto own = UNUserNotificationCenter::currentNotificationCenter();
    EXPECT_NE(shared->path().find("/AppGroups/group.test.notifications/Library/Notifications/"), std::string::npos)
        << shared->path();
    EXPECT_EQ(own->path().find("/AppGroups/"), std::string::npos) << own->path();
    EXPECT_NE(shared, own);
    UNUserNotificationCenter::setSharedContainerGroup("group.test.notifications");
    // Going back to a group gives the same centre object again, not a second one on the same file.
    EXPECT_EQ(UNUserNotificationCenter::currentNotificationCenter(), shared);
    // Resets the group so that later tests in this process do not get the centre in the shared
    // container.
    UNUserNotificationCenter::setSharedContainerGroup("");
}
