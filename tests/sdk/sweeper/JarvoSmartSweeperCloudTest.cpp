/*
 * Runs the sweeper, its device service, the data channel and the voice pack loader against the
 * cloud, store and clock of the shared fixture. A sweeper first loads temporary store credentials
 * for a device, then signs paths with them and downloads, fetching the credentials again when they
 * have expired or the store refuses them. Answers may arrive through the run loop, so the tests
 * spin it until a callback has been counted. Device notices and channel reports do not travel at
 * all: the tests call the receiving methods directly and compare what a recording delegate heard.
 * Calls received by the cloud are counted as differences, since a test may make several.
 */
#include "tests/sdk/sweeper/SweeperCloudFixture.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartDataTransfer.h"
#include "sdk/sweeper/JarvoSmartFileDownload.h"
#include "tools/cloud/CloudReceivedCall.h"

namespace {

// A sweeper not held by a shared pointer would throw from its first call.
static_assert(!std::is_default_constructible_v<JarvoSmartSweeper>, "only create() makes a sweeper");
// Nor would a copy or a moved-to sweeper made from one that is.
static_assert(!std::is_copy_constructible_v<JarvoSmartSweeper> && !std::is_copy_assignable_v<JarvoSmartSweeper>,
    "a sweeper is never copied");
static_assert(!std::is_move_constructible_v<JarvoSmartSweeper> && !std::is_move_assignable_v<JarvoSmartSweeper>,
    "a sweeper is never moved");

class JarvoSmartSweeperCloud : public SweeperCloudFixture { };

TEST_F(JarvoSmartSweeperCloud, CredentialsGoToTheRobotsHomeMembersOnly)
{
    auto sweeper = JarvoSmartSweeper::create();
    // On success loadConfig gives the bucket name, so this compares the whole answer and not just
    // that there was one.
    EXPECT_EQ(loadConfig(*sweeper), std::optional<std::string>(CloudRobotStore::kBucket));
    ASSERT_TRUE(sweeper->configModel());
    EXPECT_EQ(sweeper->configModel()->commonFolder(), std::string("/") + kRobot);

    // From here the calls are made by a second account, which belongs to the same home as the
    // owner and must get the credentials too.
    signInAs(member, "member-uid");
    auto asMember = JarvoSmartSweeper::create();
    EXPECT_EQ(loadConfig(*asMember), std::optional<std::string>(CloudRobotStore::kBucket));

    // The kit has no object for a device it does not know.
    std::optional<NSError> error;
    auto unknown = JarvoSmartSweeper::create();
    EXPECT_FALSE(loadConfig(*unknown, "no-such-robot", &error));
    ASSERT_TRUE(error);
    // This refusal comes from the kit's own device lookup, unlike the cloud's PERMISSION_DENIED in
    // the next test.
    EXPECT_EQ(error->code(), 1501);
    EXPECT_EQ(error->message(), "Invalid devId");
}

TEST_F(JarvoSmartSweeperCloud, TheCloudRefusesADeviceOutsideTheAccountsHomes)
{
    // The kit still holds the robot (cached), but this account is no member of its home.
    signInAs(signIn("stranger-uid"), "stranger-uid");
    auto sweeper = JarvoSmartSweeper::create();
    std::optional<NSError> error;
    EXPECT_FALSE(loadConfig(*sweeper, kRobot, &error));
    ASSERT_TRUE(error);
    EXPECT_NE(error->description().find("PERMISSION_DENIED"), std::string::npos) << error->description();
    // A failed load leaves no credentials behind, so no address can be signed afterwards either.
    EXPECT_FALSE(sweeper->configModel());
    EXPECT_FALSE(sweeper->getCloudFileUrlWithBucket("", "/robot-1/layout/lay.bin"));
}

TEST_F(JarvoSmartSweeperCloud, DownloadsFromBothStoreKinds)
{
    for (const char* provider : { "oss", "s3" }) {
        // Set before the load, because the provider arrives together with the credentials and
        // decides how later addresses are signed.
        cloud->robotStore().setProvider(kRobot, provider);
        auto sweeper = JarvoSmartSweeper::create();
        ASSERT_TRUE(loadConfig(*sweeper)) << provider;
        EXPECT_EQ(sweeper->configModel()->provider, provider);
        std::string path = std::string("/") + kRobot + "/layout/lay.bin";
        // The content names the provider, so a file left over from the first round cannot pass for
        // the second.
        storeFile(path, std::string("map of ") + provider);
        auto answer = download(*sweeper, path);
        // A download must answer exactly once, whether it succeeds or fails, and on the main
        // thread.
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.onMain);
        // The text after << is evaluated only when the check fails, which is when there is an
        // error to describe.
        ASSERT_FALSE(answer.error) << provider << ": " << answer.error->description();
        EXPECT_EQ(std::string(answer.data.begin(), answer.data.end()), std::string("map of ") + provider);
    }
}

TEST_F(JarvoSmartSweeperCloud, AStoredFileOverTheCapIsRefusedNotHeld)
{
    auto sweeper = JarvoSmartSweeper::create();
    ASSERT_TRUE(loadConfig(*sweeper));
    std::string path = std::string("/") + kRobot + "/layout/lay.bin";
    // Written straight into the store under "robot" plus the path, so the object is there whatever
    // limits an upload might have. One byte over the cap is the smallest size that must be
    // refused.
    ASSERT_TRUE(cloud->store().putObject(std::string("robot") + path,
        Bytes(JVSweeperDeviceService::kMaxDownloadBytes + 1, 0x5A), "application/octet-stream", clock->wallNow()));
    auto answer = download(*sweeper, path);
    EXPECT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->message(), "the stored file is too large");
    // Not even the part up to the cap is handed on.
    EXPECT_TRUE(answer.data.empty());
}

TEST_F(JarvoSmartSweeperCloud, EveryRefusalIsAnErrorWithItsStatusAndNoData)
{
    // code is the HTTP status and storeCode the store's own word for the refusal, which is empty
    // for a missing file. A 403 may mean stale credentials, so it costs one more load before the
    // error is passed on; a 404 cannot be cured that way and costs none.
    struct Case {
        const char* provider;
        std::string path;
        long code;
        const char* storeCode;
        std::size_t configLoads; // the first load, and one more after a 403
    };
    const Case cases[] = {
        { "oss", std::string("/") + kRobot + "/layout/missing.bin", 404, "", 1 },
        { "s3", std::string("/") + kRobot + "/layout/missing.bin", 404, "", 1 },
        { "oss", std::string("/") + kPlug + "/layout/lay.bin", 403, "AccessDenied", 2 },
        { "s3", std::string("/") + kStrangerRobot + "/layout/lay.bin", 403, "AccessDenied", 2 },
    };
    for (const auto& c : cases) {
        // Both foreign files really exist, so a 403 speaks of access and not of a missing object.
        storeFile(std::string("/") + kPlug + "/layout/lay.bin", "not yours");
        storeFile(std::string("/") + kStrangerRobot + "/layout/lay.bin", "not yours");
        cloud->robotStore().setProvider(kRobot, c.provider);
        auto sweeper = JarvoSmartSweeper::create();
        // Taken before the first load, so that load counts: 1 in total for a 404, 2 for a 403.
        std::size_t before = configCalls();
        ASSERT_TRUE(loadConfig(*sweeper));
        auto answer = download(*sweeper, c.path);
        EXPECT_EQ(answer.calls, 1);
        ASSERT_TRUE(answer.error) << c.path;
        EXPECT_EQ(answer.error->code(), c.code) << c.provider << " " << c.path;
        EXPECT_EQ(answer.error->stringCode(), c.storeCode);
        EXPECT_TRUE(answer.data.empty()) << "a refusal is never map data";
        // A second refusal with fresh credentials has to end the attempt; a third load here would
        // mean that it keeps retrying.
        EXPECT_EQ(configCalls() - before, c.configLoads) << c.provider << " " << c.path;
    }
}

TEST_F(JarvoSmartSweeperCloud, ExpiredCredentialsAreFetchedAgainOnce)
{
    auto sweeper = JarvoSmartSweeper::create();
    ASSERT_TRUE(loadConfig(*sweeper));
    std::string path = std::string("/") + kRobot + "/route/rou.bin";
    storeFile(path, "route");
    // Five seconds past the lifetime, by the same clock the sweeper reads, so it can tell on its
    // own that the credentials are over.
    clock->advance(CloudRobotStore::kCredentialLifetime + 5);
    // Taken after the first load, so just the renewal is counted.
    std::size_t before = configCalls();
    auto answer = download(*sweeper, path);
    ASSERT_FALSE(answer.error) << answer.error->description();
    EXPECT_EQ(std::string(answer.data.begin(), answer.data.end()), "route");
    EXPECT_EQ(configCalls() - before, 1u);
    // A single request for the file proves that the renewal came first. Had the store refused the
    // old credentials, there would be two, as in the next test.
    EXPECT_EQ(cloud->receivedCount(path), 1u) << "fetched before the store could refuse them";
    EXPECT_GT(sweeper->configModel()->expiresAt(), clock->wallNow());
}

TEST_F(JarvoSmartSweeperCloud, ARefusedSignatureFetchesCredentialsOnceMore)
{
    // The clock is not moved here: by their expiry the credentials still look good, so the sweeper
    // can learn of the trouble only from the store's refusal.
    for (const char* provider : { "oss", "s3" }) {
        cloud->robotStore().setProvider(kRobot, provider);
        auto sweeper = JarvoSmartSweeper::create();
        ASSERT_TRUE(loadConfig(*sweeper));
        std::string path = std::string("/") + kRobot + "/layout/lay.bin";
        storeFile(path, "fresh");
        // The store forgets the credentials (as when they are revoked).
        ASSERT_TRUE(cloud->store().removeDocument("robot.credential", sweeper->configModel()->ak));
        std::size_t before = configCalls();
        // The second provider uses the same path, so requests from the first round must be
        // subtracted.
        std::size_t gets = cloud->receivedCount(path);
        auto answer = download(*sweeper, path);
        ASSERT_FALSE(answer.error) << provider << ": " << answer.error->description();
        EXPECT_EQ(std::string(answer.data.begin(), answer.data.end()), "fresh");
        EXPECT_EQ(configCalls() - before, 1u) << provider;
        // One request refused with the old credentials and one answered with the new ones.
        EXPECT_EQ(cloud->receivedCount(path) - gets, 2u) << provider << ": refused, then fetched";
    }
}

TEST_F(JarvoSmartSweeperCloud, PathsThatWouldSteerTheAddressAreNeverFetched)
{
    auto sweeper = JarvoSmartSweeper::create();
    ASSERT_TRUE(loadConfig(*sweeper));
    for (const char* path : { "@evil.test/robot-1/x", "robot-1/layout/lay.bin", "/robot-1/../robot-9/lay.bin", "" }) {
        EXPECT_FALSE(sweeper->getCloudFileUrlWithBucket("", path)) << path;
        // The download still has to answer once. It ends with the same 1501 as an unknown device,
        // but with its own message.
        auto answer = download(*sweeper, path);
        EXPECT_EQ(answer.calls, 1);
        ASSERT_TRUE(answer.error) << path;
        EXPECT_EQ(answer.error->code(), 1501);
        EXPECT_EQ(answer.error->message(), "URL not be a nil");
    }
    // A path with characters of a URL's syntax stays one object's path.
    auto url = sweeper->getCloudFileUrlWithBucket("", "/robot-1/a?b#c");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->starts_with(std::string(CloudRobotStore::kBucket) + ".store.kalvor.test:")) << *url;
    // '?' and '#' arrive as %3F and %23, so the first plain '?' is the one that opens the signed
    // query. Left as they were, they would cut the object's name short.
    EXPECT_NE(url->find("/robot-1/a%3Fb%23c?"), std::string::npos) << *url;
}

TEST_F(JarvoSmartSweeperCloud, CurrentPathsComeFromTheCommonFolder)
{
    auto sweeper = JarvoSmartSweeper::create();
    std::optional<Value> paths;
    // Both callbacks raise the counter, so the wait ends on a failure too, and the check on paths
    // then tells the two apart.
    int calls = 0;
    // No credentials yet: the facade loads them first.
    sweeper->getSweeperCurrentPathWithDevId(kRobot, [&](const Value& p) { ++calls, paths = p; },
        [&](const NSError&) { ++calls; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
    ASSERT_TRUE(paths);
    EXPECT_EQ((*paths)["mapPath"].stringValue(), "/robot-1/layout/lay.bin");
    EXPECT_EQ((*paths)["routePath"].stringValue(), "/robot-1/route/rou.bin");
    // Loaded: answered within the call.
    int again = 0;
    // No run loop turns between this call and the check, so the callback must run before the call
    // returns. Callers therefore have to expect both an immediate and a later answer.
    sweeper->getSweeperCurrentPathWithDevId(kRobot, [&](const Value&) { ++again; }, [&](const NSError&) { ++again; });
    EXPECT_EQ(again, 1);
}

// Each call's parameters as the cloud reads them: bounds only above 0, the
// home as "gid" in the query part only, the ids to delete as JSON text.
TEST_F(JarvoSmartSweeperCloud, TheServiceSendsEachCallsParametersInTheirPlace)
{
    auto service = std::make_shared<JVSweeperDeviceService>();
    int answers = 0;
    // Counts the answer before checking it, so a failing call ends the wait instead of running
    // into the 20 second limit.
    auto listed = [&](auto, std::uint64_t, std::optional<NSError> error) {
        ++answers;
        EXPECT_FALSE(error) << error->description();
    };
    auto removed = [&](std::optional<NSError> error) {
        ++answers;
        EXPECT_FALSE(error) << error->description();
    };
    // Use it once after each service call. It waits for the answer and sets the counter back to 0;
    // without that reset the next wait would end at once and read an older call. If the cloud
    // received nothing, it gives an empty call, so the following checks fail rather than read past
    // the end.
    auto last = [&](const char* api) {
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0)) << api;
        answers = 0;
        auto calls = cloud->receivedCalls(api);
        return calls.empty() ? CloudReceivedCall {} : calls.back();
    };
    // After the device come the home, limit 5, offset 2 and the time range 100 to 200. Home 0
    // means none, so no "gid" is sent.
    service->getCommonFileListWithDevId(kRobot, 0, 5, 2, 100, 200, "pic", "1.0", listed);
    auto bounded = last(JVSweeperDeviceService::kFileListApi);
    EXPECT_EQ(bounded.params["devId"], Value(kRobot));
    EXPECT_EQ(bounded.params["fileType"], Value("pic"));
    EXPECT_EQ(bounded.params["limit"].intValue(), 5);
    EXPECT_EQ(bounded.params["offset"].intValue(), 2);
    EXPECT_EQ(bounded.params["startTime"].intValue(), 100);
    EXPECT_EQ(bounded.params["endTime"].intValue(), 200);
    EXPECT_FALSE(bounded.common.contains("gid")) << "no home given";

    // -1 and 0 both stand for an open bound and are left out altogether, not sent as numbers.
    service->getCommonFileListWithDevId(kRobot, homeId, 10, 0, -1, 0, "collect_recode", "1.0", listed);
    auto open = last(JVSweeperDeviceService::kFileListApi);
    EXPECT_FALSE(open.params.contains("startTime") || open.params.contains("endTime")) << open.params.toJSON();
    EXPECT_EQ(open.common["gid"].intValue(), homeId);
    EXPECT_FALSE(open.params.contains("gid")) << "never among the business parameters";

    service->removeHistoryDataWithDevId(kRobot, { "f1", "f2" }, "1.0", removed);
    auto ids = last(JVSweeperDeviceService::kFileDeleteApi);
    // The cloud expects one string holding a JSON array, so a real array under "fileIds" would be
    // wrong.
    ASSERT_TRUE(ids.params["fileIds"].isString()) << ids.params.toJSON();
    EXPECT_EQ(ids.params["fileIds"].stringValue(), R"(["f1","f2"])");

    service->removeAllHistoryDataWithDevId(kRobot, homeId, "pic", "1.0", removed);
    auto all = last(JVSweeperDeviceService::kFileDeleteAllApi);
    EXPECT_EQ(all.params["fileType"], Value("pic"));
    EXPECT_EQ(all.common["gid"].intValue(), homeId);
    EXPECT_FALSE(all.params.contains("gid"));

    // Without ids or a file type nothing is sent; the answer says why.
    std::size_t sent = cloud->receivedCalls(JVSweeperDeviceService::kFileDeleteApi).size()
        + cloud->receivedCalls(JVSweeperDeviceService::kFileDeleteAllApi).size();
    std::vector<NSError> refusals;
    service->removeHistoryDataWithDevId(kRobot, {}, "1.0", [&](std::optional<NSError> e) { refusals.push_back(*e); });
    service->removeAllHistoryDataWithDevId(kRobot, homeId, "", "1.0", [&](std::optional<NSError> e) { refusals.push_back(*e); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return refusals.size() == 2; }, 20.0));
    // The refusals are checked in the order the calls were made.
    EXPECT_EQ(refusals[0].message(), "fileIds is empty.");
    EXPECT_EQ(refusals[1].message(), "fileType is nil.");
    EXPECT_EQ(cloud->receivedCalls(JVSweeperDeviceService::kFileDeleteApi).size()
            + cloud->receivedCalls(JVSweeperDeviceService::kFileDeleteAllApi).size(),
        sent);
}

// A delegate that answers some of the three map notices; what it answers
// can change after it was set, which the sweeper does not ask again.
struct SomeNotices : JarvoSmartSweeperDelegate {
    // What the delegate says it responds to. The sweeper asks when the delegate is set, so choose
    // these before setDelegate.
    bool paths { false }, messages { false }, data { false };
    // One line of text per method called, in order, so a test can compare both what was heard and
    // in which order.
    std::vector<std::string> heard;

    bool respondsTo_sweeper_didReciveDataWithDevId_mapType_mapPath() const override { return paths; }
    void sweeper_didReciveDataWithDevId_mapType_mapPath(JarvoSmartSweeper&, const std::string& devId, std::int64_t type,
        const std::string& path) override
    {
        heard.push_back("path " + devId + " " + std::to_string(type) + " " + path);
    }
    bool respondsTo_sweeper_didReciveDataWithDevId_message() const override { return messages; }
    void sweeper_didReciveDataWithDevId_message(JarvoSmartSweeper&, const std::string& devId, const Value& message) override
    {
        heard.push_back("message " + devId + " " + message.toJSON());
    }
    bool respondsTo_sweeper_didReciveDataWithDevId_mapType_mapData_error() const override { return data; }
    void sweeper_didReciveDataWithDevId_mapType_mapData_error(JarvoSmartSweeper&, const std::string& devId, std::int64_t type,
        const Bytes& bytes, const std::optional<NSError>& error) override
    {
        // The bytes stand between two spaces, so an answer without data shows as two spaces in a
        // row. The line ends with the error's code or "ok".
        heard.push_back("data " + devId + " " + std::to_string(type) + " " + std::string(bytes.begin(), bytes.end()) + " "
            + (error ? std::to_string(error->code()) : "ok"));
    }
};

TEST_F(JarvoSmartSweeperCloud, AMapNoticeReachesTheMethodsTheDelegateAnsweredWhenSet)
{
    auto sweeper = JarvoSmartSweeper::createWithDevId(kRobot);
    auto device = JarvoSmartDevice::deviceWithDeviceId(kRobot);
    ASSERT_TRUE(device);
    Value data = Value::dict({ { "mapId", "7" }, { "mapType", 1 }, { "mapPath", "/robot-1/route/rou.bin" } });
    // Hands a map notice straight to the sweeper, as if the device had reported it. Delivery
    // happens within the call, so the tests read the delegate right afterwards.
    auto notice = [&](const std::string& devId, const Value& body) {
        JarvoSmartMQTTMessageModel message;
        message.protocol = JarvoSmartSweeper::kMapProtocol;
        message.devId = devId;
        message.data = body;
        sweeper->device_didReceiveCustomMessage(*device, message);
    };
    struct Case {
        bool paths, messages;
        std::vector<std::string> heard;
    };
    const std::string path = "path robot-1 1 /robot-1/route/rou.bin";
    const std::string message = "message robot-1 " + data.toJSON();
    // With both methods present the path notice comes first and the whole message second; with
    // neither, the notice is dropped. The path form takes its type from "mapType", the message
    // form passes the dictionary unchanged.
    const Case cases[] = {
        { false, true, { message } },
        { true, false, { path } },
        { true, true, { path, message } },
        { false, false, {} },
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<SomeNotices>();
        delegate->paths = c.paths;
        delegate->messages = c.messages;
        sweeper->setDelegate(delegate);
        // The flags hold the answers given at setDelegate. They are what later notices go by.
        EXPECT_EQ(sweeper->delegateFlag().didReciveDataWithDevIdAndMapTypeAndMapPath, c.paths);
        EXPECT_EQ(sweeper->delegateFlag().didReciveDataWithDevIdAndMessage, c.messages);
        EXPECT_FALSE(sweeper->delegateFlag().didReciveDataWithDevIdAndMapData);
        // Answering more later changes nothing until it is set again.
        delegate->paths = delegate->messages = delegate->data = true;
        // Only this notice may be heard. The next is for another device and the last has no
        // dictionary as its data, so c.heard lists the lines of a single notice.
        notice(kRobot, data);
        notice(kPlug, data);
        notice(kRobot, Value("not a dictionary"));
        EXPECT_EQ(delegate->heard, c.heard) << c.paths << c.messages;
    }
    // Without "mapType" the type is 0.
    auto typeless = std::make_shared<SomeNotices>();
    typeless->paths = true;
    sweeper->setDelegate(typeless);
    notice(kRobot, Value::dict({ { "mapPath", "/robot-1/layout/lay.bin" } }));
    EXPECT_EQ(typeless->heard, (std::vector<std::string> { "path robot-1 0 /robot-1/layout/lay.bin" }));
    // A sweeper for no device matches no notice.
    auto none = JarvoSmartSweeper::create();
    auto unheard = std::make_shared<SomeNotices>();
    unheard->messages = true;
    none->setDelegate(unheard);
    // Its devId is left unset, as the sweeper has none either. Two missing ids must not count as a
    // match.
    JarvoSmartMQTTMessageModel anonymous;
    anonymous.protocol = JarvoSmartSweeper::kMapProtocol;
    anonymous.data = data;
    none->device_didReceiveCustomMessage(*device, anonymous);
    EXPECT_TRUE(unheard->heard.empty());
    // A delegate gone away hears nothing, and nothing breaks.
    {
        // The test's own reference ends with this block, before the notice is sent.
        auto gone = std::make_shared<SomeNotices>();
        gone->messages = true;
        sweeper->setDelegate(gone);
    }
    notice(kRobot, data);
}

// Told to, the sweeper fetches each announced file and hands its bytes to
// the delegate once per notice, a refused fetch with its error; not told
// to, it never does.
TEST_F(JarvoSmartSweeperCloud, AnnouncedFilesAreFetchedForTheDelegateOnlyWhenAsked)
{
    storeFile(std::string("/") + kRobot + "/layout/lay.bin", "layout");
    auto sweeper = JarvoSmartSweeper::create();
    // The automatic fetch signs its address like a normal download, so credentials have to be
    // there first.
    ASSERT_TRUE(loadConfig(*sweeper));
    auto delegate = std::make_shared<SomeNotices>();
    // Responds to the data form alone, so each line heard comes from a finished fetch and not from
    // the notice itself.
    delegate->data = true;
    sweeper->setDelegate(delegate);
    auto device = JarvoSmartDevice::deviceWithDeviceId(kRobot);
    auto notice = [&](std::int64_t type, const std::string& path) {
        JarvoSmartMQTTMessageModel message;
        message.protocol = JarvoSmartSweeper::kMapProtocol;
        message.devId = kRobot;
        message.data = Value::dict({ { "mapId", "7" }, { "mapType", type }, { "mapPath", path } });
        sweeper->device_didReceiveCustomMessage(*device, message);
    };
    notice(0, std::string("/") + kRobot + "/layout/lay.bin");
    // Lets a fetch that was wrongly started finish; checking at once would miss it.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(delegate->heard.empty()) << "not asked to fetch";
    sweeper->setShouldAutoDownloadData(true);
    notice(0, std::string("/") + kRobot + "/layout/lay.bin");
    // Nothing is stored under this path, so the fetch ends in a 404 that must reach the delegate
    // as well.
    notice(1, std::string("/") + kRobot + "/route/missing.bin");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->heard.size() == 2; }, 20.0));
    // Two answers are in; running until idle would bring out a surplus third.
    NSRunLoop::runUntilIdle();
    // The two fetches may finish in either order, so the lines are sorted before comparing.
    std::sort(delegate->heard.begin(), delegate->heard.end());
    EXPECT_EQ(delegate->heard, (std::vector<std::string> { "data robot-1 0 layout ok", "data robot-1 1  404" }));
}

// The history forms each ask for their file type with version "1.0" and no
// time range unless given one; a device the kit does not know, or none,
// is refused without a call.
TEST_F(JarvoSmartSweeperCloud, TheHistoryFormsNameTheirFileTypeAndRefuseUnknownDevices)
{
    auto sweeper = JarvoSmartSweeper::create();
    struct Case {
        const char* form;
        // Brings every form down to one shape, a device id and a callback with an optional error,
        // so that a single loop can test them all.
        std::function<void(const std::string& devId, std::function<void(std::optional<NSError>)> done)> call;
        const char* api;
        const char* fileType;
        bool bounded;
        const char* refusal; // for a device the kit does not know
    };
    // These three turn done into the callback each form expects. The returned lambdas copy done,
    // because the answer may come after the adapter has returned.
    auto listed = [](std::function<void(std::optional<NSError>)> done) {
        return [done](auto, std::uint64_t, std::optional<NSError> e) { done(e); };
    };
    auto succeeded = [](std::function<void(std::optional<NSError>)> done) {
        return [done](auto, std::uint64_t) { done(std::nullopt); };
    };
    auto failed = [](std::function<void(std::optional<NSError>)> done) { return [done](const NSError& e) { done(e); }; };
    // Each list call asks for 10 entries from offset 0, and the forms with a time range add 5 and
    // 9 as its start and end. bounded says whether "startTime" must then appear. Single runs are
    // files of type "pic", multi-map records of type "collect_recode", for listing and deleting
    // alike.
    const Case cases[] = {
        { "single runs", [&](auto id, auto done) { sweeper->getSweeperHistoryDataWithDevId(id, 10, 0, listed(done)); },
            JVSweeperDeviceService::kFileListApi, "pic", false, "Invalid devId" },
        { "single runs in a time range",
            [&](auto id, auto done) { sweeper->getSweeperHistoryDataWithDevId(id, 10, 0, 5, 9, listed(done)); },
            JVSweeperDeviceService::kFileListApi, "pic", true, "Invalid devId" },
        { "multi-map records",
            [&](auto id, auto done) { sweeper->getSweeperMultiHistoryDataWithDevId(id, 10, 0, succeeded(done), failed(done)); },
            JVSweeperDeviceService::kFileListApi, "collect_recode", false, "Invalid devId" },
        { "multi-map records in a time range",
            [&](auto id, auto done) {
                sweeper->getSweeperMultiHistoryDataWithDevId(id, 10, 0, 5, 9, succeeded(done), failed(done));
            },
            JVSweeperDeviceService::kFileListApi, "collect_recode", true, "Invalid devId" },
        { "all single runs", [&](auto id, auto done) { sweeper->removeAllHistoryDataWithDevId(id, done); },
            JVSweeperDeviceService::kFileDeleteAllApi, "pic", false, "Invalid devId" },
        { "all multi-map records", [&](auto id, auto done) { sweeper->removeAllMultiHistoryDataWithDevId(id, done); },
            JVSweeperDeviceService::kFileDeleteAllApi, "collect_recode", false, "Invalid devId" },
    };
    for (const auto& c : cases) {
        std::vector<std::optional<NSError>> answers;
        auto done = [&](std::optional<NSError> e) { answers.push_back(e); };
        // The known robot goes first: it shows that the form reaches its cloud call, without which
        // "nothing sent" below would prove little.
        c.call(kRobot, done);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !answers.empty(); }, 20.0)) << c.form;
        EXPECT_FALSE(answers[0]) << c.form << ": " << answers[0]->description();
        auto calls = cloud->receivedCalls(c.api);
        ASSERT_FALSE(calls.empty()) << c.form;
        EXPECT_EQ(calls.back().params["fileType"], Value(c.fileType)) << c.form;
        EXPECT_EQ(calls.back().version, "1.0") << c.form;
        EXPECT_EQ(calls.back().params.contains("startTime"), c.bounded) << c.form;
        // Includes the successful call just made, so any further call would show.
        std::size_t sent = calls.size();
        for (const char* unknown : { "no-such-robot", "" }) {
            // Without this the earlier answer would end the next wait at once.
            answers.clear();
            c.call(unknown, done);
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return !answers.empty(); }, 20.0)) << c.form;
            ASSERT_TRUE(answers[0]) << c.form << " " << unknown;
            EXPECT_EQ(answers[0]->code(), 1501) << c.form;
            EXPECT_EQ(answers[0]->message(), c.refusal) << c.form << " " << unknown;
        }
        EXPECT_EQ(cloud->receivedCalls(c.api).size(), sent) << c.form << ": nothing sent for them";
    }
    // Deleting by ids needs a device id.
    std::optional<NSError> refused;
    int answered = 0;
    sweeper->removeSweeperHistoryDataWithDevId("", { "f1" }, [&](std::optional<NSError> e) { ++answered, refused = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered > 0; }, 20.0));
    ASSERT_TRUE(refused);
    // A missing id has its own message here, where the forms above say "Invalid devId".
    EXPECT_EQ(refused->message(), "devId is nil.");
}

// The data channel without a connection: a device's topic waits with 0,
// each connect report reaches the delegate as 1 and every other one as 2
// (repeats too), and only a listed topic's messages are handed on.
struct ChannelLog : JarvoSmartDataTransferDelegate {
    // States as the delegate receives them, already translated from the channel's numbers.
    std::vector<std::int64_t> states;
    std::vector<std::string> data;
    bool respondsTo_dataTransfer_didUpdateConnectState() const override { return true; }
    void dataTransfer_didUpdateConnectState(JarvoSmartDataTransfer&, std::int64_t state) override { states.push_back(state); }
    bool respondsTo_dataTransfer_didReciveDataWithDevId_data() const override { return true; }
    void dataTransfer_didReciveDataWithDevId_data(JarvoSmartDataTransfer&, const std::string& devId, const Value& d) override
    {
        data.push_back(devId + " " + d.toJSON());
    }
};

TEST_F(JarvoSmartSweeperCloud, TheDataChannelKeepsTopicsAndHandsOnOnlyListedOnes)
{
    auto channel = jvDeviceKitChannel();
    ASSERT_TRUE(channel);
    ASSERT_NE(channel->connectState(), 2) << "no broker in this world";
    auto transfer = JarvoSmartDataTransfer::create();
    auto log = std::make_shared<ChannelLog>();
    transfer->setDelegate(log);
    // A transfer that has never been connected reports 2, the same number its delegate gets for
    // any state but a connect.
    EXPECT_EQ(transfer->connectState(), 2);
    const std::string robotTopic = std::string(JarvoSmartDataTransfer::kTopicPrefix) + kRobot;
    const std::string plugTopic = std::string(JarvoSmartDataTransfer::kTopicPrefix) + kPlug;
    transfer->subscribeMultiDeviceWithDevIds({ kRobot, kPlug });
    EXPECT_EQ(transfer->topicList(), (std::map<std::string, int> { { plugTopic, 0 }, { robotTopic, 0 } }));
    // The channel and the delegate number their states differently. The channel's 2 is the
    // connected state and becomes 1, while 1, 3, 3 and 0 all become 2. The repeated 3 must be
    // passed on twice, as no report is swallowed for being the same as the one before.
    for (std::int64_t state : { 1, 3, 3, 2, 0 })
        transfer->mqttChannel_connectState_error(*channel, state, std::nullopt);
    EXPECT_EQ(log->states, (std::vector<std::int64_t> { 2, 2, 2, 1, 2 }));
    // Hands a message to the transfer as the channel would. The topic is given apart from the
    // device id, because it is the topic that decides whether the message is passed on.
    auto frame = [&](const std::string& devId, const std::string& topic) {
        JarvoSmartResponseMessageModel message;
        message.setDevId(devId);
        message.setMessage(Value::dict({ { "x", 1 } }));
        transfer->mqttChannel_didReceiveMessage_topic(*channel, message, topic);
    };
    frame(kRobot, robotTopic);
    frame(kLamp, std::string(JarvoSmartDataTransfer::kTopicPrefix) + kLamp); // never asked for
    // The device is subscribed but the prefix is not the transfer's, so the whole topic has to
    // match and not just its end.
    frame(kRobot, std::string("other/") + kRobot);
    EXPECT_EQ(log->data, (std::vector<std::string> { std::string(kRobot) + R"( {"x":1})" }));
    transfer->unsubscribeMultiDeviceWithDevId({ kRobot });
    // The robot's entry is removed, not set to 0. The plug's now stands at 1: it was waiting when
    // the connect was reported, and the disconnected state reported last did not set it back.
    EXPECT_EQ(transfer->topicList(), (std::map<std::string, int> { { plugTopic, 1 } }));
    frame(kRobot, robotTopic);
    EXPECT_EQ(log->data.size(), 1u) << "an unsubscribed topic is quiet";
}

// A pack load's reports as the file-pack object hands them on: 1, 2 and 3
// (for -1) only, progress only while loading and only after its status;
// reports of another device or protocol, or without a state, are dropped.
struct PackStates : JarvoSmartFileDownloadDelegate {
    // Whether the delegate offers the progress method; a test can turn it off while the delegate
    // stays set.
    bool progress { true };
    std::vector<std::string> heard;
    bool respondsTo_fileDownloadUpgrade_type_status() const override { return true; }
    void fileDownloadUpgrade_type_status(JarvoSmartFileDownload&, const std::string& type, std::int64_t status) override
    {
        heard.push_back(type + " " + std::to_string(status));
    }
    bool respondsTo_fileDownloadUpgrade_type_progress() const override { return progress; }
    void fileDownloadUpgrade_type_progress(JarvoSmartFileDownload&, const std::string& type, std::int64_t value) override
    {
        heard.push_back(type + " at " + std::to_string(value));
    }
};

TEST_F(JarvoSmartSweeperCloud, APackLoadsReportsReachTheDelegateByTheirState)
{
    // The object looks up its device from the id; the reports below are handed in with that
    // device, whatever devId the message itself carries.
    auto packs = JarvoSmartFileDownload::fileDownloadWithDeviceId(kRobot);
    ASSERT_TRUE(packs->device());
    auto log = std::make_shared<PackStates>();
    packs->setDelegate(log);
    EXPECT_EQ(packs->delegate(), log);
    // Builds the message in the order of its fields: protocol, an empty second field, data and
    // devId.
    auto report = [&](std::int64_t protocol, const std::string& devId, const Value& data) {
        packs->device_didReceiveCustomMessage(*packs->device(), { protocol, "", data, devId });
    };
    // A report nests its state: "type" names the pack, and the inner "data" holds "status" and,
    // while loading, "rate".
    auto state = [](const Value& type, const Value& inner) { return Value::dict({ { "type", type }, { "data", inner } }); };
    struct Case {
        const char* what;
        std::int64_t protocol;
        const char* devId;
        Value data;
        std::vector<std::string> heard;
    };
    // Status -1 is passed on as 3, but an incoming 3 is dropped, so a delegate that hears 3 knows
    // that the load failed. A rate counts only with status 1: the failed case carries one and
    // still gives no progress line. A numeric type is turned into text, 7 into "7".
    const Case cases[] = {
        { "loading at 25", 61, kRobot, state("voice", Value::dict({ { "status", 1 }, { "rate", 25 } })), { "voice 1", "voice at 25" } },
        { "loading, no rate", 61, kRobot, state("voice", Value::dict({ { "status", 1 } })), { "voice 1" } },
        { "finished, a number as its type", 61, kRobot, state(7, Value::dict({ { "status", 2 } })), { "7 2" } },
        { "failed", 61, kRobot, state("voice", Value::dict({ { "status", -1 }, { "rate", 5 } })), { "voice 3" } },
        { "status 3", 61, kRobot, state("voice", Value::dict({ { "status", 3 } })), {} },
        { "no state", 61, kRobot, state("voice", Value("1")), {} },
        { "another device", 61, kPlug, state("voice", Value::dict({ { "status", 2 } })), {} },
        { "another protocol", 601, kRobot, state("voice", Value::dict({ { "status", 2 } })), {} },
    };
    for (const auto& c : cases) {
        log->heard.clear();
        report(c.protocol, c.devId, c.data);
        EXPECT_EQ(log->heard, c.heard) << c.what;
    }
    // Switched off without setting the delegate again and effective at once, so this object does
    // not go by an answer kept from setDelegate as the sweeper does.
    log->progress = false;
    log->heard.clear();
    report(61, kRobot, state("voice", Value::dict({ { "status", 1 }, { "rate", 50 } })));
    EXPECT_EQ(log->heard, (std::vector<std::string> { "voice 1" })) << "no progress method, no progress";

    // Made without a device id, every call fails at once and sends nothing.
    auto none = JarvoSmartFileDownload::fileDownloadWithDeviceId("");
    EXPECT_FALSE(none->device());
    // The sum over all three calls the object can make, compared again at the end.
    std::size_t sent = cloud->receivedCalls(JVSweeperDeviceService::kVoiceListApi).size()
        + cloud->receivedCalls(JVSweeperDeviceService::kVoiceDownloadApi).size()
        + cloud->receivedCalls(JVSweeperDeviceService::kVoiceRateApi).size();
    std::vector<std::string> refusals;
    auto refused = [&](const NSError& e) { refusals.push_back(std::to_string(e.code()) + " " + e.message()); };
    // The success callbacks fail the test if they are ever run, so each call must end in refused.
    none->getFileDownloadInfoWithSuccess([](auto) { ADD_FAILURE(); }, refused);
    none->downloadFileWithFileId("voice-calm", [](const Value&) { ADD_FAILURE(); }, refused);
    none->getFileDownloadRateWithSuccess([](auto) { ADD_FAILURE(); }, refused);
    // Waits for all three refusals, since they need not arrive within the calls.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return refusals.size() == 3; }, 20.0));
    EXPECT_EQ(refusals, (std::vector<std::string>(3, "1501 devId is nil.")));
    EXPECT_EQ(cloud->receivedCalls(JVSweeperDeviceService::kVoiceListApi).size()
            + cloud->receivedCalls(JVSweeperDeviceService::kVoiceDownloadApi).size()
            + cloud->receivedCalls(JVSweeperDeviceService::kVoiceRateApi).size(),
        sent);
}

} // namespace
