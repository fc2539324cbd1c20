// A camera's alarm messages end to end: camsim posts a motion as the
// device, the kit's message client lists it, its picture opens under the
// message's key to camsim's JPEG (read through djpeg, its time-code band
// naming the event's second), its clip plays through the cloud manager,
// a ring posted as sound alone becomes an audio message whose clip plays,
// and an account outside the camera's home neither reads nor removes it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/camera/kit/message/JarvoSmartCameraMessage.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/sdk/camera/kit/CloudFrameRecorder.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudStore.h"
#include "tests/support/ClockWaits.h"

namespace {

// The u64 of a band row read from an RGB picture: 64 cells across, a cell
// white for 1.
std::uint64_t bandRow(const std::string& ppm, std::size_t offset, int width, int row)
{
    std::uint64_t value = 0;
    for (int cell = 0; cell < 64; ++cell) {
        int x = cell * width / 64 + width / 128;
        auto at = offset + (std::size_t(row) * std::size_t(width) + std::size_t(x)) * 3;
        int luma = (std::uint8_t(ppm[at]) + std::uint8_t(ppm[at + 1]) + std::uint8_t(ppm[at + 2])) / 3;
        value = value << 1 | (luma > 128 ? 1 : 0);
    }
    return value;
}


class CameraCloudMessagesTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ApiCloudFixture::SetUp();
        // camsim stamps its uploads with the real time; the cloud checks them against its own.
        auto now = std::chrono::system_clock::now().time_since_epoch();
        clock->setWallTime(double(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        signInAsDemo();
        auto device = cloud->store().device("camsim-porch-01");
        ASSERT_TRUE(device);
        testsupport::writeFile(dir.path() / "ca.pem", cloud->caCertificatePem());
        Value profile = Value::array({ Value::dict({ { "devId", "camsim-porch-01" }, { "name", "Front porch camera" },
            { "kind", "standard" }, { "p2pType", 2 }, { "p2pId", "KVCS-MSG" }, { "password", "pw-msg" },
            { "localKey", device->localKey }, { "productId", device->productId }, { "width", 256 }, { "height", 144 },
            { "fps", 5 } }) });
        std::string base = cloud->url("/");
        camsim = std::make_unique<CamSimProcess>(profile.toJSON(),
            std::vector<std::string> { "--cloud-url", base.substr(0, base.size() - 1), "--cloud-ca", (dir.path() / "ca.pem").string() });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
    }
    void TearDown() override
    {
        camsim.reset();
        ApiCloudFixture::TearDown();
    }

    void signInAsDemo()
    {
        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud->openSession(account->uid, kAppKey);
        ASSERT_TRUE(session);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
    }

    // The event as camsim posts it; the cloud's answer to the upload.
    Value postEvent(const std::string& type)
    {
        std::size_t before = camsim->reports("upload").size();
        camsim->control("camsim-porch-01", Value::dict({ { "event", type } }));
        camsim->pump([&] { return camsim->reports("upload").size() > before; });
        auto reports = camsim->reports("upload");
        return reports.size() > before ? reports.back() : Value();
    }

    struct Listed {
        std::optional<std::vector<JarvoSmartCameraMessageModel>> messages;
        std::optional<NSError> error;
    };
    Listed list(const std::vector<std::string>& codes)
    {
        auto box = std::make_shared<Listed>();
        auto done = std::make_shared<bool>(false);
        double now = clock->wallNow();
        JarvoSmartCameraMessage client("camsim-porch-01", NSTimeZone::UTC());
        client.messagesWithMessageCodes(codes, 0, 20, std::int64_t(now) - 600, std::int64_t(now) + 600,
            [box, done](auto messages) { box->messages = messages, *done = true; },
            [box, done](const NSError& error) { box->error = error, *done = true; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *done; }, 30));
        return *box;
    }

    std::optional<Bytes> download(const std::string& url)
    {
        auto request = std::make_shared<NSMutableURLRequest>(url);
        auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
        auto box = std::make_shared<std::optional<std::optional<Bytes>>>();
        session
            ->dataTaskWithRequest_completionHandler(request,
                [box](const Bytes& body, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                    *box = !error && http && http->statusCode() == 200 ? std::optional<Bytes>(body) : std::nullopt;
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return box->has_value(); }, 30));
        return box->value_or(std::nullopt);
    }

    testsupport::TempDir dir;
    std::unique_ptr<CamSimProcess> camsim;
};

} // namespace

TEST_F(CameraCloudMessagesTest, AnEventsPictureOpensToCamsimsJpegAndItsClipPlays)
{
    camsim->control("camsim-porch-01", Value::dict({ { "event", "earthquake" } }));
    Value upload = postEvent("motion");
    ASSERT_EQ(upload["status"].intValue(), 200) << upload.toJSON();
    EXPECT_EQ(camsim->reports("upload").size(), 1u) << "camsim posts only the events the cloud keeps";
    EXPECT_EQ(upload["event"].stringValue(), "motion");
    EXPECT_EQ(upload["camera"].stringValue(), "camsim-porch-01") << "a report names its camera";

    auto listed = list({ "ipc_motion" });
    ASSERT_TRUE(listed.messages) << (listed.error ? listed.error->description() : "");
    ASSERT_EQ(listed.messages->size(), 1u);
    const auto& message = listed.messages->front();
    EXPECT_EQ(message.msgId, upload["id"].stringValue());
    EXPECT_EQ(message.msgTitle, "Motion detected");
    EXPECT_TRUE(list({ "ipc_doorbell" }).messages->empty()) << "filtered by code";

    auto at = message.attachPic.rfind('@');
    ASSERT_NE(at, std::string::npos) << message.attachPic;
    std::string address = message.attachPic.substr(0, at), key = message.attachPic.substr(at + 1);
    EXPECT_EQ(address.find(key), std::string::npos) << "the key is no part of the address";
    auto blob = download(address);
    ASSERT_TRUE(blob);
    auto jpeg = JVImageAESCoder::decryptData_encryptKey(*blob, key);
    ASSERT_TRUE(jpeg) << jpeg.error().description();
    // The sealing carries no check of its key: under another key the padding
    // still reads as whole about once in 256 tries, but never as the picture.
    auto other = JVImageAESCoder::decryptData_encryptKey(*blob, key.substr(1) + "x");
    EXPECT_TRUE(!other || *other != *jpeg) << "another key opens nothing";

    testsupport::writeFile(dir.path() / "event.jpg", stringFromBytes(*jpeg));
    std::string command = "djpeg -pnm '" + (dir.path() / "event.jpg").string() + "' > '" + (dir.path() / "event.ppm").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "a JPEG djpeg reads";
    std::string ppm = testsupport::readFile(dir.path() / "event.ppm");
    ASSERT_EQ(ppm.substr(0, 15), "P6\n256 144\n255\n");
    // The band: the last 12 rows, row 1 the first 6 of them.
    std::uint64_t bandMs = bandRow(ppm, 15, 256, 144 - 12 + 3);
    EXPECT_EQ(std::int64_t(bandMs / 1000), message.time) << "the picture is the event's instant";

    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(message.attachVideos.count(), 1u);
    std::string clip = message.attachVideos[0].stringValue();
    std::vector<int> responses, finishes;
    EXPECT_EQ(manager->playVideoMessageWithUrl(clip.substr(0, clip.rfind('@')), 1, clip.substr(clip.rfind('@') + 1),
                  [&](int code) { responses.push_back(code); }, [&](int code) { finishes.push_back(code); }),
        0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
    ASSERT_EQ(responses, std::vector<int> { 0 });
    testsupport::advanceUntil(*clock, [&] { return !finishes.empty(); }, 0.1, 80);
    EXPECT_EQ(finishes, std::vector<int> { 0 });
    auto seen = frames->all();
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.front().bandMs, bandMs + 1000) << "played from one second in";
    EXPECT_LT(seen.front().bandMs, bandMs + 2000);
    // A clip's frame information carries the clip's length in ms.
    EXPECT_EQ(seen.front().infoMs, 4000u);
}

TEST_F(CameraCloudMessagesTest, ASoundOnlyRingIsAnAudioMessageThatPlaysPausesAndEnds)
{
    std::size_t before = camsim->reports("upload").size();
    camsim->control("camsim-porch-01", Value::dict({ { "event", "doorbell" }, { "media", "sound" } }));
    camsim->pump([&] { return camsim->reports("upload").size() > before; });
    ASSERT_EQ(camsim->reports("upload").back()["status"].intValue(), 200);
    auto listed = list({ "ipc_doorbell" });
    ASSERT_TRUE(listed.messages && listed.messages->size() == 1u);
    const auto& message = listed.messages->front();
    EXPECT_EQ(message.attachVideos.count(), 0u) << "sound alone is no video";
    ASSERT_EQ(message.attachAudios.count(), 1u);
    std::string clip = message.attachAudios[0].stringValue();
    std::string url = clip.substr(0, clip.rfind('@')), key = clip.substr(clip.rfind('@') + 1);

    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto recorder = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(recorder);
    std::vector<int> responses, finishes;
    EXPECT_EQ(manager->playAudioMessageWithUrl(url, 1, key, [&](int code) { responses.push_back(code); },
                  [&](int code) { finishes.push_back(code); }),
        0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
    ASSERT_EQ(responses, std::vector<int> { 0 });
    testsupport::advanceUntil(*clock, [&] { return recorder->sounds().size() >= 10; }, 0.02, 200);
    EXPECT_EQ(manager->pausePlayAudioMessage(), 0);
    testsupport::settleWork();
    std::size_t paused = recorder->sounds().size();
    testsupport::advanceSettled(*clock, 1.0, 0.1);
    EXPECT_EQ(recorder->sounds().size(), paused) << "a paused clip sends no sound";
    EXPECT_EQ(manager->resumePlayAudioMessage(), 0);
    testsupport::advanceUntil(*clock, [&] { return !finishes.empty(); }, 0.1, 80);
    EXPECT_EQ(finishes, std::vector<int> { 0 });
    testsupport::settleWork();

    auto sounds = recorder->sounds();
    ASSERT_EQ(sounds.size(), 150u) << "20 ms packets from 1 s to the clip's 4 s end";
    EXPECT_TRUE(recorder->all().empty()) << "no picture";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].lengthMs, 4000u);
        EXPECT_EQ(sounds[i].positionMs, 1000 + 20 * i);
        EXPECT_EQ(sounds[i].samples, 320);
    }
    EXPECT_EQ(manager->stopPlayAudioMessage(), 0) << "an ended clip stops quietly";

    // Under another key the clip does not open.
    std::vector<int> refused;
    manager->playAudioMessageWithUrl(url, 0, key.substr(1) + "x", [&](int code) { refused.push_back(code); }, nullptr);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !refused.empty(); }, 30));
    EXPECT_EQ(refused, std::vector<int> { -9 }) << "bad data";
}

TEST_F(CameraCloudMessagesTest, AnAccountOutsideTheHomeNeitherReadsNorRemoves)
{
    ASSERT_EQ(postEvent("doorbell")["status"].intValue(), 200);
    std::string id = list({}).messages.value_or(std::vector<JarvoSmartCameraMessageModel> {}).at(0).msgId;

    signIn("uid-stranger");
    auto refused = list({});
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "DEVICE_NOT_EXIST");
    JarvoSmartCameraMessage stranger("camsim-porch-01", std::nullopt);
    bool removed = false;
    std::optional<NSError> denied;
    stranger.removeMessagesWithMessageIds({ id }, [&] { removed = true; }, [&](const NSError& e) { denied = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return removed || denied.has_value(); }, 30));
    EXPECT_FALSE(removed) << "no success for a removal that removed nothing";
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->stringCode(), "PERMISSION_DENIED");

    signInAsDemo();
    ASSERT_EQ(list({}).messages->size(), 1u) << "a stranger's removal leaves it";
    JarvoSmartCameraMessage owner("camsim-porch-01", std::nullopt);
    removed = false;
    owner.removeMessagesWithMessageIds({ id }, [&] { removed = true; }, [](const NSError&) { });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return removed; }, 30));
    EXPECT_TRUE(list({}).messages->empty());

    auto schemes = std::make_shared<std::optional<std::vector<JarvoSmartCameraMessageSchemeModel>>>();
    owner.getMessageSchemes([schemes](auto list) { *schemes = list; }, [](const NSError&) { });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return schemes->has_value(); }, 30));
    ASSERT_EQ((*schemes)->size(), 4u);
    EXPECT_EQ((**schemes)[0].describe, "All types") << "the filter's way back to every type";
    EXPECT_EQ((**schemes)[3].describe, "Door bell");
    EXPECT_EQ((**schemes)[3].msgCodes, Value::array({ "ipc_doorbell" })) << "a category's codes are kept: " << (**schemes)[3].msgCodes.toJSON();

    // Codes that are no list are no filter: they are dropped, the category kept.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.ipc.msg.sort.tag.get",
        Value::array({ Value::dict({ { "describe", "Door bell" }, { "msgCode", "ipc_doorbell" } }) })));
    schemes->reset();
    owner.getMessageSchemes([schemes](auto list) { *schemes = list; }, [](const NSError&) { });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return schemes->has_value(); }, 30));
    ASSERT_EQ((*schemes)->size(), 1u);
    EXPECT_EQ((**schemes)[0].describe, "Door bell");
    EXPECT_TRUE((**schemes)[0].msgCodes.isNil()) << (**schemes)[0].msgCodes.toJSON();
}

// The days of a month that hold the camera's events, in the client's zone:
// the day of an event just posted and none in the month before; an answer
// that is no list reads as no days; without a camera nothing is asked.
TEST_F(CameraCloudMessagesTest, AMonthsDaysAreThoseWithTheCamerasEvents)
{
    ASSERT_EQ(postEvent("doorbell")["status"].intValue(), 200);
    auto posted = list({}).messages.value_or(std::vector<JarvoSmartCameraMessageModel> {});
    ASSERT_FALSE(posted.empty());
    std::time_t at = std::time_t(posted.front().time);
    std::tm utc {};
    gmtime_r(&at, &utc);
    const long year = utc.tm_year + 1900, month = utc.tm_mon + 1;
    auto days = [&](const std::string& devId, long y, long m) {
        auto box = std::make_shared<std::optional<Value>>();
        JarvoSmartCameraMessage client(devId, NSTimeZone::UTC());
        client.messageDaysForYear_month(y, m, [box](const Value& v) { *box = v; },
            [box](const NSError& error) {
                ADD_FAILURE() << error.description();
                *box = Value();
            });
        if (devId.empty()) {
            // A call that went out stays in flight until the cloud has
            // answered it, so once none is the cloud would have seen it.
            std::size_t asked = cloud->receivedCount("jarvo.m.msg.days.by.json");
            EXPECT_TRUE(callsAnswered());
            EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.days.by.json"), asked) << "asked without a camera";
            EXPECT_FALSE(box->has_value()) << "answered without a camera";
            return Value();
        }
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return box->has_value(); }, 30));
        return box->value_or(Value());
    };
    EXPECT_EQ(days("camsim-porch-01", year, month), Value::array({ std::int64_t(utc.tm_mday) }));
    EXPECT_EQ(days("camsim-porch-01", month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1), Value::array());
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.msg.days.by.json", Value::dict({ { "days", 3 } })));
    EXPECT_EQ(days("camsim-porch-01", year, month), Value::array()) << "an answer that is no list";
    days("", year, month);
}

namespace {

// The demo account and its cameras in the local cloud, no camera running.
class CameraMessageRefusals : public CloudCameraFixture { };

} // namespace

// Without a camera the day, list and scheme calls ask the cloud nothing
// and call neither block; with the zone set to nothing the day call
// neither. Each call from a client with camera and zone is asked and
// answered, so a call that went out would have been seen.
TEST_F(CameraMessageRefusals, CallsWithoutACameraOrAZoneAskNothing)
{
    using Call = std::function<void(JarvoSmartCameraMessage&, std::function<void()> answered)>;
    const Call days = [](JarvoSmartCameraMessage& client, std::function<void()> answered) {
        client.messageDaysForYear_month(2026, 3, [answered](const Value&) { answered(); },
            [answered](const NSError&) { answered(); });
    };
    const Call messages = [](JarvoSmartCameraMessage& client, std::function<void()> answered) {
        client.messagesWithMessageCodes({}, 0, 20, 0, 2'000'000'000, [answered](auto) { answered(); },
            [answered](const NSError&) { answered(); });
    };
    const Call schemes = [](JarvoSmartCameraMessage& client, std::function<void()> answered) {
        client.getMessageSchemes([answered](auto) { answered(); }, [answered](const NSError&) { answered(); });
    };
    struct Case {
        const char* what;
        const char* api;
        Call call;
        const char* devId;
        bool zoneCleared;
    } cases[] = {
        { "the days, no camera", "jarvo.m.msg.days.by.json", days, "", false },
        { "the days, the zone set to nothing", "jarvo.m.msg.days.by.json", days, "camsim-porch-01", true },
        { "the messages, no camera", "jarvo.m.msg.list.by.json", messages, "", false },
        { "the schemes, no camera", "jarvo.m.ipc.msg.sort.tag.get", schemes, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartCameraMessage refused(c.devId, NSTimeZone::UTC());
        if (c.zoneCleared)
            refused.setTimeZone(std::nullopt);
        auto answers = std::make_shared<int>(0);
        std::size_t before = cloud->receivedCount(c.api);
        c.call(refused, [answers] { ++*answers; });
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(cloud->receivedCount(c.api), before) << "asked";
        EXPECT_EQ(*answers, 0) << "a block was called";

        JarvoSmartCameraMessage asking("camsim-porch-01", NSTimeZone::UTC());
        c.call(asking, [answers] { ++*answers; });
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(cloud->receivedCount(c.api), before + 1) << "a client with camera and zone asks";
        EXPECT_EQ(*answers, 1);
    }
}

TEST(CameraMessageRequests, PostDataFollowsTheCallsRules)
{
    struct Case {
        long year, month;
        const char* text;
    } months[] = { { 2021, 12, "2021-12" }, { 2021, 1, "2021-1" }, { 2026, 3, "2026-3" } };
    auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    for (const auto& c : months) {
        Value post = JarvoSmartCameraMessage::daysPostData("cam", c.year, c.month, *berlin);
        EXPECT_EQ(post["json"]["month"].stringValue(), c.text);
        EXPECT_EQ(post["json"]["timeZone"].stringValue(), "Europe/Berlin");
        EXPECT_TRUE(post["json"].isDictionary()) << "a nested object, not text";
    }
    Value all = JarvoSmartCameraMessage::listPostData("cam", {}, 0, 20, 1, 2);
    EXPECT_FALSE(all["json"].contains("msgCodes"));
    EXPECT_EQ(all["json"]["msgType"].intValue(), 4);
    EXPECT_TRUE(all["json"]["keepOrig"].boolValue());
    Value some = JarvoSmartCameraMessage::listPostData("cam", { "ipc_motion", "ipc_sound" }, 0, 20, 1, 2);
    EXPECT_EQ(some["json"]["msgCodes"], Value::array({ "ipc_motion", "ipc_sound" }));

    Value reply = Value::array({ Value::dict({ { "id", 7 }, { "msgTitle", "null" }, { "attachPics", 5 },
                                     { "attachVideos", "not a list" }, { "time", "12" } }),
        "not a message" });
    auto models = JarvoSmartCameraMessageModel::messageModesWithDataArray(reply);
    ASSERT_EQ(models.size(), 1u) << "an element that is no dictionary is skipped";
    EXPECT_EQ(models[0].msgId, "7");
    EXPECT_EQ(models[0].msgTitle, "");
    EXPECT_EQ(models[0].attachPic, "5");
    EXPECT_TRUE(models[0].attachVideos.isNil());
    EXPECT_EQ(models[0].time, 12);
}

TEST_F(CameraCloudMessagesTest, AClipWhosePicturesExceedItsHeaderShowsNone)
{
    std::int64_t now = std::int64_t(clock->wallNow());
    CamSimClip::Shot shot { .name = "Front porch camera", .startMs = std::uint64_t(now - 30) * 1000,
        .endMs = std::uint64_t(now - 28) * 1000 };
    struct Case {
        const char* what;
        int width, height;
        bool shown;
    } cases[] = { { "the header camsim writes", 256, 144, true }, { "a header half the stream's size", 128, 72, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes clip = CamSimClip::film(shot);
        ASSERT_GT(clip.size(), 9u);
        clip[5] = std::uint8_t(c.width >> 8), clip[6] = std::uint8_t(c.width);
        clip[7] = std::uint8_t(c.height >> 8), clip[8] = std::uint8_t(c.height);
        CloudCameraMessages::Event event { "camsim-porch-01", "motion", now - 30, "K3yOfTheEventK3yOfTheEvent123456",
            CamSimUploads::sealPicture(CamSimClip::still(shot), "K3yOfTheEventK3yOfTheEvent123456", Bytes(16, 7)), clip,
            now - 30, now - 28 };
        auto id = CloudCameraMessages::intake(*cloud, event);
        ASSERT_TRUE(id) << id.error().description();
        auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
        auto frames = std::make_shared<CloudFrameRecorder>();
        manager->setDelegate(frames);
        std::vector<int> responses, finishes;
        EXPECT_EQ(manager->playVideoMessageWithUrl(cloud->url("/ipc/clips/" + *id), 0, event.key,
                      [&](int code) { responses.push_back(code); }, [&](int code) { finishes.push_back(code); }),
            0);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
        testsupport::advanceUntil(*clock, [&] { return !finishes.empty(); }, 0.1, 80);
        EXPECT_EQ(!frames->all().empty(), c.shown) << frames->all().size();
    }
}
