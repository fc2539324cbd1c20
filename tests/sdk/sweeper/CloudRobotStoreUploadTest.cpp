#include "tests/sdk/sweeper/SweeperCloudFixture.h"

#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/sweeper/JarvoSmartSweeperDevice.h"

namespace {

class CloudRobotStoreUpload : public SweeperCloudFixture {
protected:
    struct Put {
        int status { 0 };
        std::string body;
    };

    // A robot's upload as docs/protocols.md 64.4 lays it out.
    Put upload(const std::string& devId, const std::string& path, const std::string& body, const std::string& key,
        double time, const std::string& fileType = {})
    {
        std::string t = std::to_string(static_cast<long long>(time));
        Bytes content(body.begin(), body.end());
        std::string hash = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, content));
        std::string toSign = "PUT\n" + path + "\n" + t + "\n" + hash;
        std::string signature = hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256,
            Bytes(key.begin(), key.end()), Bytes(toSign.begin(), toSign.end())));
        auto request = NSMutableURLRequest::requestWithURL(cloud->url(path, CloudRobotStore::host()));
        request->setHTTPMethod("PUT");
        request->setValue(devId, "X-Kalvor-Device");
        request->setValue(t, "X-Kalvor-Time");
        request->setValue(signature, "X-Kalvor-Signature");
        if (!fileType.empty()) {
            request->setValue(fileType, "X-Kalvor-File-Type");
            request->setValue("{\"area\": 3}", "X-Kalvor-Extend");
        }
        auto put = std::make_shared<std::optional<Put>>();
        auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
        session->uploadTaskWithRequest_fromData_completionHandler(request, content,
            [put](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>&) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                *put = Put { http ? http->statusCode() : 0, std::string(data.begin(), data.end()) };
            })->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return put->has_value(); }, 20.0));
        return put->value_or(Put {});
    }
};

TEST_F(CloudRobotStoreUpload, ARobotStoresOnlyItsOwnSignedFiles)
{
    double now = clock->wallNow();
    std::string own = std::string("/") + kRobot + "/layout/lay.bin";
    struct Case {
        const char* what;
        std::string path;
        std::string key;
        double time;
        int status;
        const char* code;
    };
    const Case cases[] = {
        { "signed with its key", own, kKey, now, 200, "" },
        { "another key", own, "0000000000000000", now, 403, "SignatureDoesNotMatch" },
        { "a clock 400 s off", own, kKey, now - 400, 403, "RequestTimeTooSkewed" },
        { "another device's folder", std::string("/") + kPlug + "/layout/lay.bin", kKey, now, 403, "AccessDenied" },
    };
    for (const auto& c : cases) {
        auto put = upload(kRobot, c.path, std::string("map: ") + c.what, c.key, c.time);
        EXPECT_EQ(put.status, c.status) << c.what << ": " << put.body;
        if (c.status != 200) {
            EXPECT_NE(put.body.find(std::string("<Code>") + c.code + "</Code>"), std::string::npos) << c.what << ": " << put.body;
        }
    }
    const std::string stored = "map: signed with its key";
    EXPECT_EQ(cloud->store().object(std::string("robot") + own), Bytes(stored.begin(), stored.end()));
    EXPECT_FALSE(cloud->store().object(std::string("robot/") + kPlug + "/layout/lay.bin"));
}

TEST_F(CloudRobotStoreUpload, AFileTypeMakesAHistoryRecordTheKitLists)
{
    auto put = upload(kRobot, std::string("/") + kRobot + "/record/1.bin", "run", kKey, clock->wallNow(), "pic");
    ASSERT_EQ(put.status, 200) << put.body;
    auto sweeper = JarvoSmartSweeper::create();
    int answers = 0;
    std::vector<JarvoSmartSweeperHistoryModel> records;
    sweeper->getSweeperHistoryDataWithDevId(kRobot, 10, 0, 1, std::int64_t(clock->wallNow()) + 10,
        [&](auto list, auto total, auto error) {
            ++answers;
            EXPECT_FALSE(error);
            EXPECT_EQ(total, 1u);
            records = list;
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].extend, "{\"area\": 3}");
    EXPECT_EQ(records[0].bucket, CloudRobotStore::kBucket);
    auto call = cloud->receivedCalls("jarvo.m.dev.common.file.list").back();
    EXPECT_EQ(call.params["startTime"].intValue(), 1);
    EXPECT_TRUE(call.params.contains("endTime"));
    // The multi-map records are another type: none.
    answers = 0;
    sweeper->getSweeperMultiHistoryDataWithDevId(kRobot, 10, 0, [&](auto list, auto) { ++answers; EXPECT_TRUE(list.empty()); },
        [&](const NSError& e) { ++answers, ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    auto multi = cloud->receivedCalls("jarvo.m.dev.common.file.list").back();
    EXPECT_EQ(multi.params["fileType"].stringValue(), "collect_recode");
    EXPECT_FALSE(multi.params.contains("startTime")) << "the form without a time range sends none";
    EXPECT_FALSE(multi.params.contains("endTime"));
    answers = 0;
    sweeper->getSweeperMultiHistoryDataWithDevId(kRobot, 10, 0, 5, 50, [&](auto list, auto) { ++answers; EXPECT_TRUE(list.empty()); },
        [&](const NSError& e) { ++answers, ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    auto ranged = cloud->receivedCalls("jarvo.m.dev.common.file.list").back();
    EXPECT_EQ(ranged.params["fileType"].stringValue(), "collect_recode");
    EXPECT_EQ(ranged.params["startTime"].intValue(), 5);
    EXPECT_EQ(ranged.params["endTime"].intValue(), 50);
    answers = 0;
    sweeper->removeAllHistoryDataWithDevId(kRobot, [&](auto error) { ++answers; EXPECT_FALSE(error); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    EXPECT_TRUE(cloud->robotStore().files(kRobot, "pic").empty());
}

TEST_F(CloudRobotStoreUpload, TheRobotsOwnHistoryFormsListItsRunsWithAndWithoutATimeRange)
{
    auto now = std::int64_t(clock->wallNow());
    ASSERT_EQ(upload(kRobot, std::string("/") + kRobot + "/record/1.bin", "run", kKey, now, "pic").status, 200);
    auto robot = std::dynamic_pointer_cast<JarvoSmartSweeperDevice>(
        JarvoSmartDevice::deviceWithDeviceId(kRobot, JarvoSmartSweeperDevice::kClassName));
    ASSERT_TRUE(robot);
    struct Case {
        const char* what;
        bool multi;
        std::optional<std::pair<std::int64_t, std::int64_t>> range;
        const char* fileType;
        std::size_t runs;
    };
    const Case cases[] = {
        { "runs, any time", false, std::nullopt, "pic", 1 },
        { "runs around now", false, std::pair { now - 10, now + 10 }, "pic", 1 },
        { "runs long before", false, std::pair { std::int64_t(1), std::int64_t(50) }, "pic", 0 },
        { "multi-map records, any time", true, std::nullopt, "collect_recode", 0 },
        { "multi-map records in a range", true, std::pair { std::int64_t(5), std::int64_t(50) }, "collect_recode", 0 },
    };
    for (const auto& c : cases) {
        int answers = 0;
        std::vector<JarvoSmartSweeperHistoryModel> records;
        auto listed = [&](std::vector<JarvoSmartSweeperHistoryModel> list, std::uint64_t) { ++answers, records = list; };
        auto failed = [&](const NSError& e) { ++answers, ADD_FAILURE() << c.what << ": " << e.description(); };
        if (c.multi && c.range)
            robot->getSweeperMultiHistoryDataWithLimit(10, 0, c.range->first, c.range->second, listed, failed);
        else if (c.multi)
            robot->getSweeperMultiHistoryDataWithLimit(10, 0, listed, failed);
        else if (c.range)
            robot->getSweeperHistoryDataWithLimit(10, 0, c.range->first, c.range->second, listed, failed);
        else
            robot->getSweeperHistoryDataWithLimit(10, 0, listed, failed);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0)) << c.what;
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_EQ(records.size(), c.runs) << c.what;
        auto call = cloud->receivedCalls("jarvo.m.dev.common.file.list").back();
        EXPECT_EQ(call.params["fileType"].stringValue(), c.fileType) << c.what;
        EXPECT_EQ(call.params.contains("startTime"), c.range.has_value()) << c.what;
        if (c.range) {
            EXPECT_EQ(call.params["startTime"].intValue(), c.range->first) << c.what;
            EXPECT_EQ(call.params["endTime"].intValue(), c.range->second) << c.what;
        }
    }
}

// A robot object's delegate that answers a chosen few of its methods.
struct RobotMethods : JarvoSmartSweepDeviceDelegate {
    bool message { true }, data { true }, status { true }, progress { true };
    std::vector<std::string> heard;

    bool respondsTo_sweeperDevice_didReceiveMessage() const override { return message; }
    void sweeperDevice_didReceiveMessage(JarvoSmartSweeperDevice&, const JarvoSmartSweeperMQTTMessage& m) override
    {
        heard.push_back("message " + m.mapId + " " + std::to_string(m.mapType) + " " + m.mapPath);
    }
    bool respondsTo_sweeperDevice_didReceiveMessage_downloadData_downloadError() const override { return data; }
    void sweeperDevice_didReceiveMessage_downloadData_downloadError(JarvoSmartSweeperDevice&, const JarvoSmartSweeperMQTTMessage&,
        const Bytes& bytes, const std::optional<NSError>& error) override
    {
        heard.push_back("data " + std::string(bytes.begin(), bytes.end()) + (error ? " error" : ""));
    }
    bool respondsTo_sweeperDevice_type_downloadStatus() const override { return status; }
    void sweeperDevice_type_downloadStatus(JarvoSmartSweeperDevice&, const std::string& type, std::int64_t s) override
    {
        heard.push_back("status " + type + " " + std::to_string(s));
    }
    bool respondsTo_sweeperDevice_type_downloadProgress() const override { return progress; }
    void sweeperDevice_type_downloadProgress(JarvoSmartSweeperDevice&, const std::string& type, std::int64_t p) override
    {
        heard.push_back("progress " + type + " " + std::to_string(p));
    }
};

TEST_F(CloudRobotStoreUpload, TheRobotsMessagesReachOnlyTheMethodsItsDelegateAnswers)
{
    auto robot = std::dynamic_pointer_cast<JarvoSmartSweeperDevice>(
        JarvoSmartDevice::deviceWithDeviceId(kRobot, JarvoSmartSweeperDevice::kClassName));
    ASSERT_TRUE(robot);
    auto send = [&](std::int64_t protocol, const std::string& devId, const Value& data) {
        robot->mqttMessage({ protocol, "", data, devId });
    };
    auto state = [](std::int64_t status, std::optional<std::int64_t> rate = std::nullopt) {
        Value inner = Value::dict({ { "status", status } });
        if (rate)
            inner.set("rate", *rate);
        return Value::dict({ { "type", 3 }, { "data", inner } });
    };
    struct Case {
        const char* what;
        Value data;
        bool answersStatus;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        { "loading at 40", state(1, 40), true, { "status 3 1", "progress 3 40" } },
        { "loading, to a delegate without the status", state(1, 40), false, {} },
        { "loading without a rate", state(1), true, { "status 3 1" } },
        { "finished", state(2), true, { "status 3 2" } },
        { "failed", state(-1), true, { "status 3 3" } },
        { "status 0", state(0), true, {} },
        { "status 3", state(3), true, {} },
        { "no inner dictionary", Value::dict({ { "type", 3 }, { "data", "1" } }), true, {} },
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<RobotMethods>();
        delegate->status = c.answersStatus;
        robot->setDelegate(delegate);
        send(61, kRobot, c.data);
        send(61, kPlug, c.data);
        EXPECT_EQ(delegate->heard, c.heard) << c.what;
    }
    // A map notice: of another device, none; told to fetch but without the
    // data method, no fetch.
    auto delegate = std::make_shared<RobotMethods>();
    delegate->data = false;
    robot->setDelegate(delegate);
    robot->setShouldAutoDownloadData(true);
    std::string path = std::string("/") + kRobot + "/layout/lay.bin";
    Value notice = Value::dict({ { "mapId", "7" }, { "mapType", 1 }, { "mapPath", path } });
    send(601, kPlug, notice);
    send(601, kRobot, notice);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->heard, (std::vector<std::string> { "message 7 1 " + path }));
    EXPECT_TRUE(cloud->receivedCalls(path).empty()) << "nothing fetched";
    EXPECT_EQ(configCalls(), 0u);
    // Its data channel's delegate is the one given to the robot, held weakly.
    {
        auto channel = std::make_shared<JarvoSmartDataTransferDelegate>();
        robot->setTransferDelegate(channel);
        EXPECT_EQ(robot->transferDelegate(), channel);
        EXPECT_EQ(robot->dataTransfer()->delegate(), channel);
    }
    EXPECT_FALSE(robot->transferDelegate());
}

// The current files are named from credentials loaded afresh at each call;
// deleting all multi-map records names their type and the robot's home.
TEST_F(CloudRobotStoreUpload, TheRobotsCurrentFilesAndDeletesAskTheCloudEachTime)
{
    auto robot = std::dynamic_pointer_cast<JarvoSmartSweeperDevice>(
        JarvoSmartDevice::deviceWithDeviceId(kRobot, JarvoSmartSweeperDevice::kClassName));
    ASSERT_TRUE(robot);
    for (std::size_t call = 1; call <= 2; ++call) {
        int answers = 0;
        Value paths;
        robot->getSweeperCurrentPathWithSuccess([&](const std::string&, const Value& p) { ++answers, paths = p; },
            [&](const NSError& e) { ++answers, ADD_FAILURE() << e.description(); });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        EXPECT_EQ(configCalls(), call) << "one credentials request a call";
        EXPECT_EQ(paths[JarvoSmartSweeperDevice::kCurrentLayoutKey], Value(std::string("/") + kRobot + "/layout/lay.bin"));
        EXPECT_EQ(paths[JarvoSmartSweeperDevice::kCurrentRouteKey], Value(std::string("/") + kRobot + "/route/rou.bin"));
    }
    int answers = 0;
    robot->removeAllMultiHistoryDataWithSuccess([&] { ++answers; }, [&](const NSError& e) { ++answers, ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    auto all = cloud->receivedCalls(JVSweeperDeviceService::kFileDeleteAllApi);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().params["fileType"], Value("collect_recode"));
    EXPECT_EQ(all.back().common["gid"].intValue(), homeId);
}

} // namespace

namespace {

class CloudRobotStoreVoice : public SweeperCloudFixture {
protected:
    struct Got {
        int status { 0 };
        std::string body;
    };
    Got get(const std::string& target)
    {
        auto request = NSMutableURLRequest::requestWithURL(cloud->url(target, CloudRobotStore::host()));
        auto got = std::make_shared<std::optional<Got>>();
        auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
        session->dataTaskWithRequest_completionHandler(request,
            [got](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>&) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                *got = Got { http ? http->statusCode() : 0, std::string(data.begin(), data.end()) };
            })->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got->has_value(); }, 20.0));
        return got->value_or(Got {});
    }
};

// A robot loads a voice pack from its store whole or a part at a time,
// without credentials: the parts put together are the pack.
TEST_F(CloudRobotStoreVoice, APackIsServedWholeOrByParts)
{
    std::string pack = CloudRobotStore::voicePack("voice-calm");
    ASSERT_EQ(pack.size(), 48u * 1024);
    EXPECT_EQ(pack.substr(0, 14), "KVVPvoice-calm");
    EXPECT_NE(CloudRobotStore::voicePack("voice-bright"), pack);
    Got whole = get("/voice/voice-calm.pack");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, pack);
    std::string joined;
    for (std::size_t from = 0; from < pack.size(); from += 12288) {
        Got part = get("/voice/voice-calm.pack?offset=" + std::to_string(from) + "&length=12288");
        EXPECT_EQ(part.status, 200) << from;
        joined += part.body;
    }
    EXPECT_EQ(joined, pack);
    struct Case {
        const char* target;
        int status;
    };
    for (Case c : { Case { "/voice/voice-loud.pack", 404 }, Case { "/voice/voice-calm.pack?offset=49152&length=10", 416 },
             Case { "/voice/voice-calm.pack?offset=0&length=0", 416 }, Case { "/voice/voice-calm.pack?offset=x&length=5", 416 },
             Case { "/voice/../kalvor-robot/voice-calm.pack", 403 } })
        EXPECT_EQ(get(c.target).status, c.status) << c.target;
}

} // namespace
