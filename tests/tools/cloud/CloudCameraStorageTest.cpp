// A camera's cloud storage and alarm messages: the plan's state, the days,
// periods, objects and events of the seeded history, objects that open
// only with a live read authority and the storage secret, and messages
// that the camera posts as the device, read and removed by members only.
#include <gtest/gtest.h>

#include <cctype>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudDeviceHistory.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudRobotDemo.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace {

// 2026-12-20 20:00:00 UTC.
constexpr std::int64_t kNow = 1797796800;
// Midnight UTC of the same day, 1797724800, which is 20807 whole days of 86400 seconds. The tests
// write times of day as offsets from it, such as kToday + 6 * 3600 for 06:00.
constexpr std::int64_t kToday = kNow - 20 * 3600;

// Reads count bytes from position at as one big-endian number: the bytes 01 02 give 1 * 256 + 2 =
// 258. The cast to uint8_t matters where char is signed, because a byte like FF would otherwise
// widen to all ones and overwrite the higher bytes. The range must lie inside bytes, and count
// must be 8 at most or the top bytes are shifted out.
std::uint64_t readBe(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// Runs the cloud at a fixed moment, kNow, signed in as the owner of the seeded cameras. Tests
// change the moment through clock and the caller through signIn (a stranger) and signInAsDemo
// (back to the owner), and bring in new alarms with event().
class CloudCameraStorageTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // The clock is installed before the base class sets the cloud up, so whatever that set-up
        // and the seeds read as the present is kNow. The seeded history is counted back from it,
        // and the tests expect its dates literally.
        clock = ManualClock::install(double(kNow));
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
        signInAsDemo();
    }

    // Opens a new session for the demo account and puts it into the client. Tests call it again
    // after signIn() to return to the owner's view.
    void signInAsDemo()
    {
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud.openSession(account->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
        demoUid = account->uid;
    }

    // Returns the whole envelope, for the tests that expect a refusal and read its errorCode.
    Value call(const std::string& api, const std::string& version, Value params)
    {
        return client->call(api, version, std::move(params)).envelope;
    }
    // For calls that must succeed: reports the full envelope if they do not, then returns the
    // result alone. The test goes on after a failure, with whatever result the envelope had.
    Value ok(const std::string& api, const std::string& version, Value params)
    {
        Value envelope = call(api, version, std::move(params));
        EXPECT_TRUE(envelope["success"].boolValue()) << api << " " << envelope.toJSON();
        return envelope["result"];
    }

    // Builds a complete, valid event of the porch camera: a still sealed under the event's key and
    // a film of one second that starts at the event's time. Tests change single fields of it to
    // get a sound, another camera or a spoiled event.
    CloudCameraMessages::Event event(const std::string& type, std::int64_t time)
    {
        CamSimClip::Shot shot { .name = "Front porch camera", .startMs = std::uint64_t(time) * 1000,
            .endMs = std::uint64_t(time) * 1000 + 1000 };
        // The unsealed still is kept in the fixture, so a test can seal it again and compare the
        // result with what the cloud serves.
        jpeg = CamSimClip::still(shot);
        CloudCameraMessages::Event e;
        e.devId = "camsim-porch-01";
        e.type = type;
        e.time = time;
        e.key = "K3yOfTheEventK3yOfTheEvent123456";
        // The fixed IV of sixteen 7s makes the sealing repeatable: the same still and key give the
        // same bytes, which the byte-for-byte comparison of the served picture relies on.
        e.picture = CamSimUploads::sealPicture(jpeg, e.key, Bytes(16, 7));
        e.clip = CamSimClip::film(shot);
        // Clip times are in seconds and those of the shot in milliseconds, so the shot's 1000 ms
        // are one second here.
        e.clipStart = time;
        e.clipEnd = time + 1;
        return e;
    }

    std::shared_ptr<ManualClock> clock;
    // The owner's account id, set by signInAsDemo, for tests that register a phone or ask the
    // message store directly.
    std::string demoUid;
    Bytes jpeg;
};

} // namespace

TEST_F(CloudCameraStorageTest, ThePlanStateFollowsTheCamera)
{
    // One camera for each state a plan can be in: two running, one expired and one that has no
    // plan and so answers with an error instead of a status.
    struct Case {
        const char* devId;
        const char* status; // nullptr: no plan
    } cases[] = {
        { "camsim-porch-01", "running" },
        { "camsim-garden-01", "running" },
        { "camsim-garage-01", "expire" },
        { "camsim-hall-01", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        // The instance id is the camera's device id and decides the answer. The client id here
        // belongs to no camera in particular.
        Value reply = call("jarvo.customer.user.instance.served.get", "1.0",
            Value::dict({ { "clientId", "camsim.any" }, { "instanceId", c.devId } }));
        if (c.status) {
            EXPECT_EQ(reply["result"]["servedStatus"].stringValue(), c.status);
        } else {
            EXPECT_EQ(reply["errorCode"].stringValue(), "SERVED_NOT_EXISTED");
        }
    }
}

TEST_F(CloudCameraStorageTest, DaysCountInTheCallersZone)
{
    // The seeded history has 50 s a day, 30 s at 06:00 and 20 s at 15:00 UTC. A zone moves the
    // borders between days but not the sum: ten hours east, 30 + 6 * 50 + 20 = 350 s over eight
    // days, the same as 7 * 50 s in UTC.
    struct Case {
        const char* zone;
        std::size_t days;
        const char* first;
        std::int64_t firstSeconds;
        const char* last;
        std::int64_t lastSeconds;
    } cases[] = {
        { "+00:00", 7, "2026-12-14", 50, "2026-12-20", 50 },
        // 15:00 UTC is 01:00 of the next day ten hours east.
        { "+10:00", 8, "2026-12-14", 30, "2026-12-21", 20 },
        // 06:00 UTC is 23:00 of the day before seven hours west.
        { "-07:00", 8, "2026-12-13", 30, "2026-12-20", 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        Value days = ok("jarvo.m.ipc.storage.info.day.count", "1.0",
            Value::dict({ { "devId", "camsim-porch-01" }, { "timeZone", c.zone } }));
        // Fatal, since the lines below index the first and the last day. The full answer is
        // printed because a wrong count usually needs the dates to be understood.
        ASSERT_EQ(days.count(), c.days) << days.toJSON();
        EXPECT_EQ(days[0]["uploadDay"].stringValue(), c.first);
        EXPECT_EQ(days[0]["sumDuration"].intValue(), c.firstSeconds);
        EXPECT_EQ(days[c.days - 1]["uploadDay"].stringValue(), c.last);
        EXPECT_EQ(days[c.days - 1]["sumDuration"].intValue(), c.lastSeconds);
    }
    Value expired = ok("jarvo.m.ipc.storage.info.day.count", "1.0",
        Value::dict({ { "devId", "camsim-garage-01" }, { "timeZone", "+00:00" } }));
    // The garage camera's plan has run out, yet its seven days are still listed. They end on the
    // 10th, ten days before the present.
    ASSERT_EQ(expired.count(), 7u);
    EXPECT_EQ(expired[6]["uploadDay"].stringValue(), "2026-12-10") << "an expired plan keeps its old days";
    // This call takes an offset such as "+10:00" and refuses a zone's name. The message calendar
    // further down does the opposite: it wants a name and refuses an offset.
    EXPECT_EQ(call("jarvo.m.ipc.storage.info.day.count", "1.0",
                  Value::dict({ { "devId", "camsim-porch-01" }, { "timeZone", "Berlin" } }))["errorCode"].stringValue(),
        "PARAM_ERROR");
}

TEST_F(CloudCameraStorageTest, ADaysPeriodsNameTheirObjectsAndEvents)
{
    // 86399 is the last second of the day, so the range covers the 20th and nothing of the 21st.
    Value pieces = ok("jarvo.m.ipc.storage.timeline.get", "1.0",
        Value::dict({ { "devId", "camsim-porch-01" }, { "timeGT", kToday }, { "timeLT", kToday + 86399 } }));
    ASSERT_EQ(pieces.count(), 2u) << pieces.toJSON();
    EXPECT_EQ(pieces[0]["startTime"].intValue(), kToday + 6 * 3600);
    EXPECT_EQ(pieces[0]["endTime"].intValue(), kToday + 6 * 3600 + 30);
    EXPECT_EQ(pieces[1]["startTime"].intValue(), kToday + 15 * 3600);

    // Asks for the first prefix twice and for one that names no period. The answer must have two
    // entries, in the order of the periods.
    Value prefixes = ok("jarvo.m.ipc.storage.prefixs.get", "1.0",
        Value::dict({ { "devId", "camsim-porch-01" },
            { "prefixs", Value::array({ pieces[0]["prefix"], pieces[1]["prefix"], pieces[0]["prefix"], "camsim-porch-01/12" }) } }));
    ASSERT_EQ(prefixes.count(), 2u) << "repeats and unknown prefixes name nothing more";
    EXPECT_EQ(prefixes[0]["objects"].count(), 3u) << "30 s in 10 s objects";
    // The second period is 20 s long, which makes two objects of 10 s.
    EXPECT_EQ(prefixes[1]["objects"].count(), 2u);
    // Objects count from 0, so index 2 begins after two whole objects, 20 s into the period.
    EXPECT_EQ(prefixes[0]["objects"][2]["startTime"].intValue(), kToday + 6 * 3600 + 20);

    // Pages of the day's two events. A limit of -1 takes everything from the offset on, and an
    // offset past the end gives an empty page, not an error.
    struct Case {
        std::int64_t offset;
        std::int64_t limit;
        std::vector<std::string> describes;
    } cases[] = {
        { 0, -1, { "Motion detected", "Sound detected" } },
        { 1, -1, { "Sound detected" } },
        { 0, 1, { "Motion detected" } },
        { 2, 5, {} },
    };
    for (const auto& c : cases) {
        // Folds the page into one number that differs for each case: -1, 99, 1 and 205.
        SCOPED_TRACE(c.offset * 100 + c.limit);
        Value events = ok("jarvo.m.ipc.storage.event.timerange.query", "2.0",
            Value::dict({ { "devId", "camsim-porch-01" }, { "timeGT", kToday }, { "timeLT", kToday + 86399 },
                { "offset", c.offset }, { "limit", c.limit } }));
        // The total stays 2 whatever the page, so the app can tell how many events there are from
        // a short or empty page.
        EXPECT_EQ(events["totalCount"].intValue(), 2);
        ASSERT_EQ(events["datas"].count(), c.describes.size());
        for (std::size_t i = 0; i < c.describes.size(); ++i) {
            EXPECT_EQ(events["datas"][i]["describe"].stringValue(), c.describes[i]);
            EXPECT_EQ(events["datas"][i]["v"].intValue(), 2);
        }
    }
}

TEST_F(CloudCameraStorageTest, ObjectsOpenOnlyWithALiveAuthorityAndTheSecret)
{
    // Two things are needed to see a recording: the storage secret, which opens an object's bytes,
    // and a read authority, which lets the object be fetched. They come from separate calls and
    // the test tries each of them alone.
    std::string secret = ok("jarvo.m.ipc.storage.secret.get", "1.0", Value::dict({ { "devId", "camsim-porch-01" } }))["encryptKey"].stringValue();
    ASSERT_EQ(secret.size(), 32u);
    Value authority = ok("jarvo.m.ipc.storage.read.authority.get", "2.0",
        Value::dict({ { "devId", "camsim-porch-01" }, { "buckets", Value::array({ CloudCameraStorage::kBucket }) } }));
    std::string token = authority["token"].stringValue();
    EXPECT_EQ(authority["expireTime"].intValue(), CloudCameraStorage::kAuthoritySeconds);
    std::int64_t start = kToday + 6 * 3600;
    // An object's name is the camera, the start of its period and its index. Index 1 is the second
    // object, 10 to 20 s into the 06:00 period.
    std::string name = "camsim-porch-01/" + std::to_string(start) + "/1";
    std::string url = cloud.url("/ipc/storage/" + name);
    // The host is the API's origin with its slash; the object's address follows the path.
    EXPECT_EQ(authority["host"].stringValue(), "https://api.kalvor.test:" + std::to_string(cloud.port()) + "/");
    // The host ends with a slash and the path begins with one, so substr(1) drops the second. What
    // the app puts together this way must be the very address fetched below.
    EXPECT_EQ(authority["host"].stringValue() + authority["path"].stringValue().substr(1) + std::to_string(start) + "/1", url);

    auto got = client->raw("GET", url, "", { { "X-Storage-Authority", token } });
    ASSERT_EQ(got.status, 200) << got.body;
    // The object is sealed to the camera's id, the segment label and its own name, not just to the
    // secret. All of them have to be given again exactly, which the two failing calls below show.
    auto plain = CloudCrypto::open(bytesFromString(secret), bytesFromString("camsim-porch-01"),
        CloudCameraStorage::kSegmentLabel, bytesFromString(name), bytesFromString(got.body));
    ASSERT_TRUE(plain) << "the object opens under the storage secret";
    std::string clip = stringFromBytes(*plain);
    EXPECT_EQ(clip.substr(0, 4), "JVCS");
    // Right after the clip's header stand eight big-endian bytes with the first time in
    // milliseconds: the period's start plus the 10 s of object 0.
    EXPECT_EQ(readBe(clip, CamSimClip::kHeaderSize, 8), std::uint64_t(start + 10) * 1000) << "object 1 starts 10 s in";
    EXPECT_FALSE(CloudCrypto::open(bytesFromString(secret + "x"), bytesFromString("camsim-porch-01"),
        CloudCameraStorage::kSegmentLabel, bytesFromString(name), bytesFromString(got.body)))
        << "a wrong secret does not open it";
    // Appending "0" turns the name's ending "/1" into "/10". The right secret then still fails, so
    // one object's bytes can't pass for another's.
    EXPECT_FALSE(CloudCrypto::open(bytesFromString(secret), bytesFromString("camsim-porch-01"),
        CloudCameraStorage::kSegmentLabel, bytesFromString(name + "0"), bytesFromString(got.body)))
        << "nor does another object's name";

    // Valid in itself, but issued for the garden camera. The porch camera's objects and pictures
    // must refuse it.
    Value gardenAuthority = ok("jarvo.m.ipc.storage.read.authority.get", "1.0", Value::dict({ { "devId", "camsim-garden-01" } }));
    // With a missing or foreign authority the answer is 401. With the right one, an address that
    // names nothing is 404: the 30 s period has objects 0 to 2, so "/3" is just past its end.
    struct Case {
        const char* what;
        std::string url;
        std::string token;
        int status;
    } cases[] = {
        { "no authority", url, "", 401 },
        { "another camera's authority", url, gardenAuthority["token"].stringValue(), 401 },
        { "past the period's end", cloud.url("/ipc/storage/camsim-porch-01/" + std::to_string(start) + "/3"), token, 404 },
        { "no such period", cloud.url("/ipc/storage/camsim-porch-01/" + std::to_string(start + 1) + "/0"), token, 404 },
        { "a path that is no number", cloud.url("/ipc/storage/camsim-porch-01/..%2f/0"), token, 404 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HTTPHeaderFields headers;
        // Without a token the header is left out altogether, so the first case tests a missing
        // header and not an empty one.
        if (!c.token.empty())
            headers["X-Storage-Authority"] = c.token;
        EXPECT_EQ(client->raw("GET", c.url, "", headers).status, c.status);
    }
    // Naming a bucket other than the storage's own is refused, even for the camera's owner.
    EXPECT_EQ(call("jarvo.m.ipc.storage.read.authority.get", "2.0",
                  Value::dict({ { "devId", "camsim-porch-01" }, { "buckets", Value::array({ "other" }) } }))["errorCode"].stringValue(),
        "PERMISSION_DENIED");

    // An event's picture asks for the same authority as its objects.
    std::string snapshot = cloud.url("/ipc/snapshot/camsim-porch-01/" + std::to_string(start + 5));
    EXPECT_EQ(client->raw("GET", snapshot, "").status, 401);
    EXPECT_EQ(client->raw("GET", snapshot, "", { { "X-Storage-Authority", gardenAuthority["token"].stringValue() } }).status, 401);
    auto picture = client->raw("GET", snapshot, "", { { "X-Storage-Authority", token } });
    ASSERT_EQ(picture.status, 200) << picture.body;
    // A sealed picture starts with 64 bytes that come before the ciphertext, so a body has to be
    // longer than that to hold any picture.
    EXPECT_GT(picture.body.size(), 64u);

    // The authority was issued at kNow and is tried again exactly kAuthoritySeconds later. It must
    // already be refused at that second, so its last valid moment lies before it.
    clock->setWallTime(double(kNow + CloudCameraStorage::kAuthoritySeconds));
    auto expired = client->raw("GET", url, "", { { "X-Storage-Authority", token } });
    EXPECT_EQ(expired.status, 401);
    // The other refusals are 401 as well; the text shows that this one comes from the age of the
    // authority.
    EXPECT_NE(expired.body.find("expired"), std::string::npos) << expired.body;
}

TEST_F(CloudCameraStorageTest, StrangersGetNothingOfTheCamera)
{
    signIn();
    // Holds the parameters of all five calls below at once. Each call finds what it needs, so the
    // refusal comes from who is asking and not from a missing field.
    Value params = Value::dict({ { "devId", "camsim-porch-01" }, { "timeZone", "+00:00" }, { "timeGT", kToday },
        { "timeLT", kToday + 86399 }, { "prefixs", Value::array({ "camsim-porch-01/1" }) } });
    for (const char* api : { "jarvo.m.ipc.storage.info.day.count", "jarvo.m.ipc.storage.secret.get",
             "jarvo.m.ipc.storage.timeline.get", "jarvo.m.ipc.storage.prefixs.get", "jarvo.m.ipc.storage.read.authority.get" }) {
        SCOPED_TRACE(api);
        Value reply = call(api, "1.0", params);
        // To a stranger the camera looks like one that does not exist, whichever of the calls is
        // tried.
        EXPECT_EQ(reply["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    }
    EXPECT_EQ(call("jarvo.customer.user.instance.served.get", "1.0", Value::dict({ { "instanceId", "camsim-porch-01" } }))["errorCode"]
                  .stringValue(),
        "DEVICE_NOT_EXIST");
}

TEST_F(CloudCameraStorageTest, AnEventBecomesAMessageAndARecording)
{
    // One minute before the present, 19:59 UTC, later than both seeded periods of the day.
    std::int64_t at = kNow - 60;
    auto id = CloudCameraMessages::intake(cloud, event("motion", at));
    ASSERT_TRUE(id) << id.error().description();

    // The list as the camera's own message page asks for it. The range covers today up to the
    // present, and the seeded recordings are not messages, so just the new event is expected.
    Value list = ok("jarvo.m.msg.list.by.json", "1.0",
        Value::dict({ { "json", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "msgType", 4 }, { "limit", 10 },
                                    { "offset", 0 }, { "startTime", kToday }, { "endTime", kNow }, { "keepOrig", true } }) } }));
    ASSERT_EQ(list["datas"].count(), 1u) << list.toJSON();
    Value message = list["datas"][0];
    EXPECT_EQ(message["msgCode"].stringValue(), "ipc_motion");
    EXPECT_EQ(message["time"].intValue(), at);
    std::string pics = message["attachPics"].stringValue();
    // The attachment is the address, an "@" and the key that opens it. The last "@" is searched
    // for, because an address may contain one while this key does not.
    auto split = pics.rfind('@');
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(pics.substr(split + 1), "K3yOfTheEventK3yOfTheEvent123456");
    // Fetched without a storage authority: the bytes come sealed, and the key is in the message,
    // which members alone can read.
    auto picture = client->raw("GET", pics.substr(0, split), "");
    ASSERT_EQ(picture.status, 200);
    // The cloud must pass the camera's bytes on unchanged. Sealing the kept still again with the
    // same key and IV gives exactly what was taken in.
    EXPECT_EQ(picture.body, stringFromBytes(CamSimUploads::sealPicture(jpeg, "K3yOfTheEventK3yOfTheEvent123456", Bytes(16, 7))));
    std::string clipText = message["attachVideos"][0].stringValue();
    std::string clipUrl = clipText.substr(0, clipText.rfind('@'));
    auto clip = client->raw("GET", clipUrl, "");
    ASSERT_EQ(clip.status, 200);
    // The clip was taken in unsealed and is served sealed, under the event's key and tied to the
    // message's id and the clip label.
    auto opened = CloudCrypto::open(bytesFromString("K3yOfTheEventK3yOfTheEvent123456"), bytesFromString(*id),
        CloudCameraMessages::kClipLabel, Bytes(), bytesFromString(clip.body));
    ASSERT_TRUE(opened);
    EXPECT_EQ(stringFromBytes(*opened).substr(0, 4), "JVCS");

    // The clip is a period and an event of the day now.
    Value pieces = ok("jarvo.m.ipc.storage.timeline.get", "1.0",
        Value::dict({ { "devId", "camsim-porch-01" }, { "timeGT", kToday }, { "timeLT", kToday + 86399 } }));
    // The two seeded periods and the new clip. The list runs by start time, so the clip of 19:59
    // comes last.
    ASSERT_EQ(pieces.count(), 3u);
    EXPECT_EQ(pieces[2]["startTime"].intValue(), at);
    Value events = ok("jarvo.m.ipc.storage.event.timerange.query", "2.0",
        Value::dict({ { "devId", "camsim-porch-01" }, { "timeGT", kToday }, { "timeLT", kToday + 86399 }, { "offset", 0 }, { "limit", -1 } }));
    ASSERT_EQ(events["datas"].count(), 3u);

    Value days = ok("jarvo.m.msg.days.by.json", "2.0",
        Value::dict({ { "json", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "month", "2026-12" }, { "timeZone", "Asia/Tokyo" } }) } }));
    EXPECT_EQ(days, Value::array({ 21 })) << "19:59 UTC is the 21st in Tokyo";
    // Four filters for the message page; the first has an empty list of codes and stands for all
    // types.
    Value schemes = ok("jarvo.m.ipc.msg.sort.tag.get", "1.0", Value::dict({ { "devId", "camsim-porch-01" } }));
    ASSERT_EQ(schemes.count(), 4u);
    EXPECT_EQ(schemes[0]["msgCode"], Value::array()) << "all types first, a way back from a chosen one";
    EXPECT_EQ(schemes[1]["msgCode"], Value::array({ "ipc_motion" }));

    // A stranger neither reads nor removes it.
    signIn();
    Value refused = call("jarvo.m.msg.list.by.json", "1.0",
        Value::dict({ { "json", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "startTime", 0 }, { "endTime", kNow } }) } }));
    // The same answer a stranger gets from the storage calls. The range from 0 to the present
    // would include the message, so it is not the range that hides it.
    EXPECT_EQ(refused["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    Value removal = call("jarvo.m.msg.remove", "1.0", Value::dict({ { "ids", *id } }));
    EXPECT_EQ(removal["errorCode"].stringValue(), "PERMISSION_DENIED") << "a removal that removed nothing is no success";
    // Looks into the store directly: the refused removal must have left the message in place.
    EXPECT_TRUE(cloud.store().document(CloudCameraMessages::kMessages, *id));
    signInAsDemo();
    ok("jarvo.m.msg.remove", "1.0", Value::dict({ { "ids", *id } }));
    EXPECT_FALSE(cloud.store().document(CloudCameraMessages::kMessages, *id));
    // The owner's removal takes the files along. The address that worked a moment ago now finds
    // nothing, even though whoever kept it still has the key.
    EXPECT_EQ(client->raw("GET", clipUrl, "").status, 404) << "its clip goes with it";
}

TEST_F(CloudCameraStorageTest, AnEventIsAlsoAnAlarmMessageOfTheMessageCentre)
{
    // Asks as whoever is signed in at that moment, so the same call serves for the owner's view
    // and the stranger's.
    auto centre = [&]() {
        return call("jarvo.m.msg.list", "5.0",
            Value::dict({ { "msgType", 1 }, { "msgSrcId", "camsim-porch-01" }, { "limit", 10 }, { "offset", 0 } }));
    };
    // The two types differ in where the clip is attached and in where the push leads. The link
    // inside the message itself is the camera's panel in both cases.
    struct Case {
        const char* type;
        bool soundOnly;
        const char* title;
        const char* media; // the attachment list the clip is in
        const char* pushLink;
    } cases[] = {
        { "motion", false, "Motion detected", "attachVideos", "kalvorsmart://panel?devId=camsim-porch-01" },
        { "doorbell", true, "Someone rang the door bell", "attachAudios", "kalvorsmart://videoCall?devId=camsim-porch-01" },
    };
    // Registered before the first event, because the test counts the pushes, and there must be a
    // phone to send them to.
    cloud.pushes().registerToken(demoUid, "phone-1", "token-1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::size_t pushesBefore = cloud.pushes().sent().size();
        auto e = event(c.type, kNow - 60);
        if (c.soundOnly)
            e.clip = CamSimClip::record({ .name = "Front porch camera", .startMs = std::uint64_t(e.time) * 1000,
                .endMs = std::uint64_t(e.time) * 1000 + 100 });
        auto id = CloudCameraMessages::intake(cloud, e);
        ASSERT_TRUE(id) << id.error().description();
        auto own = cloud.store().document(CloudCameraMessages::kMessages, *id);
        ASSERT_TRUE(own);

        Value listed = centre()["result"];
        // One in both rounds, because each round removes its message again before the next begins.
        ASSERT_EQ(listed["totalCount"].intValue(), 1) << listed.toJSON();
        Value message = listed["datas"][0];
        EXPECT_EQ(message["id"].stringValue(), *id) << "one event, one id in both lists";
        EXPECT_EQ(message["msgTypeContent"].stringValue(), c.title);
        EXPECT_EQ(message["msgContent"].stringValue(), std::string("Front porch camera: ") + c.title);
        EXPECT_EQ(message["time"].intValue(), kNow - 60);
        // 19:59 UTC in the zone this client names (Berlin, an hour east).
        EXPECT_EQ(message["dateTime"].stringValue(), "2026-12-20 20:59:00") << "the text in the caller's zone";
        EXPECT_TRUE(message["hasNotRead"].boolValue());
        // The message centre must carry the same attachments as the camera's own message, so both
        // are opened with the same key.
        EXPECT_EQ(message["attachPics"], (*own)["attachPics"]) << "the picture sealed as the camera's";
        EXPECT_EQ(message[c.media], (*own)[c.media]);
        EXPECT_EQ(message[c.media].count(), 1u);
        EXPECT_EQ(message["actionURL"].stringValue(), "kalvorsmart://panel?devId=camsim-porch-01")
            << "the link names the camera, which the media player needs";
        std::string pics = message["attachPics"].stringValue();
        EXPECT_EQ(client->raw("GET", pics.substr(0, pics.rfind('@')), "").status, 200);
        // The card's picture is a plain one the cloud serves.
        auto icon = client->raw("GET", message["icon"].stringValue(), "");
        EXPECT_EQ(icon.status, 200) << message["icon"].stringValue();
        // A PNG file begins with the byte 89 followed by the letters PNG, so the three letters
        // stand at positions 1 to 3.
        EXPECT_EQ(icon.body.substr(1, 3), "PNG");
        // Its push leads to the camera, a ring's to its call.
        auto pushes = cloud.pushes().sent();
        ASSERT_EQ(pushes.size(), pushesBefore + 1);
        EXPECT_EQ(pushes.back().payload["link"].stringValue(), c.pushLink);
        // The push's time is in milliseconds and sent as text: 1797796740 s becomes
        // "1797796740000".
        EXPECT_EQ(pushes.back().payload["ts"].stringValue(), std::to_string((kNow - 60) * 1000));

        // Another account that does not see the camera has no such message.
        signIn();
        EXPECT_EQ(centre()["result"]["totalCount"].intValue(), 0);
        signInAsDemo();
        // Removed in the message centre, it is gone from the camera as well.
        ok("jarvo.m.msg.remove", "1.0", Value::dict({ { "ids", *id } }));
        EXPECT_EQ(centre()["result"]["totalCount"].intValue(), 0);
        EXPECT_FALSE(cloud.store().document(CloudCameraMessages::kMessages, *id));
    }
    // A camera that leaves its home takes its alarms out of the message centre.
    ASSERT_TRUE(CloudCameraMessages::intake(cloud, event("motion", kNow - 30)));
    ASSERT_EQ(centre()["result"]["totalCount"].intValue(), 1);
    // Forgetting the camera's history must reach the message centre too, which is asked here
    // through the same call as before.
    CloudDeviceHistory::forget(cloud, "camsim-porch-01");
    EXPECT_EQ(centre()["result"]["totalCount"].intValue(), 0);
}

TEST_F(CloudCameraStorageTest, TheMessageCallsReadTheirJsonAsThePageSays)
{
    std::int64_t at = kNow - 60;
    ASSERT_TRUE(CloudCameraMessages::intake(cloud, event("motion", at)));
    // The request in its fullest form. Its answer is the standard the variants below are measured
    // against.
    Value base = Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "msgType", 4 }, { "limit", -1 }, { "offset", 0 },
        { "startTime", kToday }, { "endTime", kNow }, { "keepOrig", true } });
    Value expected = ok("jarvo.m.msg.list.by.json", "1.0", Value::dict({ { "json", base } }));
    // Makes sure there is a message in the answer; otherwise the variants could all agree on an
    // empty list.
    ASSERT_EQ(expected["totalCount"].intValue(), 1) << expected.toJSON();
    // Ways to ask that must not change the answer. They are compared with the full result, so a
    // lost field or a changed total fails as well. The case without keepOrig also leaves out
    // msgType, limit and offset, and so tests their defaults.
    struct Case {
        const char* what;
        std::function<Value(Value)> change;
    } same[] = {
        { "json as its text", [](Value j) { return Value(j.toJSON()); } },
        { "keepOrig false", [](Value j) { j.set("keepOrig", false); return j; } },
        { "no keepOrig", [](Value j) { return Value::dict({ { "msgSrcId", j["msgSrcId"] }, { "startTime", j["startTime"] },
                                           { "endTime", j["endTime"] } }); } },
        { "another msgType", [](Value j) { j.set("msgType", 9); return j; } },
        { "times as decimal text", [](Value j) {
             j.set("startTime", std::to_string(j["startTime"].intValue()));
             j.set("endTime", std::to_string(j["endTime"].intValue()));
             return j; } },
        { "an empty code list", [](Value j) { j.set("msgCodes", Value::array()); return j; } },
    };
    for (const auto& c : same) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ok("jarvo.m.msg.list.by.json", "1.0", Value::dict({ { "json", c.change(base) } })), expected);
    }

    // Returns the envelope, because both good answers and refusals are read from it.
    auto days = [&](Value json) { return call("jarvo.m.msg.days.by.json", "2.0", Value::dict({ { "json", json } })); };
    Value month = Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "month", "2026-12" }, { "timeZone", "UTC" } });
    // The event is at 19:59 UTC, the 20th here and the 21st in Tokyo, where it is already 04:59.
    EXPECT_EQ(days(month)["result"], Value::array({ 20 }));
    month.set("timeZone", "Asia/Tokyo");
    EXPECT_EQ(days(Value(month.toJSON()))["result"], Value::array({ 21 })) << "json as its text";
    // The month must be a year and a month, the zone must be a name, and the json must hold an
    // object. Each entry breaks one of these.
    const std::pair<const char*, Value> refused[] = {
        { "an offset instead of a zone name", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "month", "2026-12" }, { "timeZone", "+09:00" } }) },
        { "a month with a day", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "month", "2026-12-01" }, { "timeZone", "UTC" } }) },
        { "no json object", Value("not json") },
    };
    for (const auto& [what, json] : refused)
        EXPECT_EQ(days(json)["errorCode"].stringValue(), "PARAM_ERROR") << what;
}

TEST_F(CloudCameraStorageTest, BadEventsAreRefusedAndLeaveNothing)
{
    // Each case starts from a valid event and spoils one thing, so a refusal can be put down to
    // that. The picture cut to 64 bytes has its leading part and no ciphertext, the one short by a
    // byte no longer has whole 16-byte blocks, and a clip whose end equals its start has no
    // length.
    struct Case {
        const char* what;
        std::function<void(CloudCameraMessages::Event&)> spoil;
    } cases[] = {
        { "unknown camera", [](auto& e) { e.devId = "demo-lamp-0001"; } },
        { "unknown type", [](auto& e) { e.type = "fire"; } },
        { "short key", [](auto& e) { e.key = "short"; } },
        { "key with a slash", [](auto& e) { e.key = "abcdefghijklmnop/q"; } },
        { "picture of 64 bytes", [](auto& e) { e.picture.resize(64); } },
        { "picture not whole blocks", [](auto& e) { e.picture.pop_back(); } },
        { "no clip", [](auto& e) { e.clip.clear(); } },
        { "clip that ends before it starts", [](auto& e) { e.clipEnd = e.clipStart; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = event("motion", kNow - 10);
        c.spoil(e);
        EXPECT_FALSE(CloudCameraMessages::intake(cloud, e));
    }
    // Checked once after the whole loop: none of the refused events may have left a message or a
    // clip behind. The seeded history is not kept among these clips, so the count starts from
    // none.
    EXPECT_TRUE(cloud.store().documents(CloudCameraMessages::kMessages).empty());
    EXPECT_TRUE(cloud.store().documents(CloudCameraStorage::kClips).empty());
}

TEST_F(CloudCameraStorageTest, TheDevicesUploadIsSignedWithItsLocalKey)
{
    auto device = cloud.store().device("camsim-porch-01");
    ASSERT_TRUE(device);
    // The time is in milliseconds, 5 s before the present, and so recent enough to be taken.
    CamSimUploads::Event e { "camsim-porch-01", device->localKey, "Front porch camera", 0, "doorbell",
        std::uint64_t(kNow - 5) * 1000 };
    auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    // The signing headers come from the request. The content type is added here, as the client
    // sends the headers it is given.
    HTTPHeaderFields headers { { "Content-Type", "application/json" } };
    for (const auto& [name, value] : request.headers)
        headers[name] = value;
    std::string url = cloud.url("/ipc/device/event");

    // Everything as in the good request but the local key, so the signature alone is at fault.
    auto wrongKey = CamSimUploads::build({ e.devId, "0000000000000000", e.name, 0, e.type, e.timeMs }, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    HTTPHeaderFields wrong = headers;
    for (const auto& [name, value] : wrongKey.headers)
        wrong[name] = value;
    // The two forged requests go first. They must not be remembered as seen, or the genuine one
    // below would be turned away as a repeat.
    EXPECT_EQ(client->raw("POST", url, wrongKey.body, wrong).status, 401) << "signed with another key";
    // One added space leaves the JSON's meaning as it was, but the signature covers the exact
    // bytes of the body.
    EXPECT_EQ(client->raw("POST", url, request.body + " ", headers).status, 401) << "a body that changed";

    auto taken = client->raw("POST", url, request.body, headers);
    ASSERT_EQ(taken.status, 200) << taken.body;
    // Exactly the same request again. Its signature is still correct and recent, so it is refused
    // for having been seen, with 409 and not 401.
    EXPECT_EQ(client->raw("POST", url, request.body, headers).status, 409) << "a repeat is no second event";
    EXPECT_EQ(cloud.store().documents(CloudCameraMessages::kMessages).size(), 1u);

    // Signed with the right key for its own time, so its age is the one thing against it.
    auto late = CamSimUploads::build({ e.devId, e.localKey, e.name, 0, e.type, std::uint64_t(kNow - 3600) * 1000 },
        "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    HTTPHeaderFields lateHeaders = headers;
    for (const auto& [name, value] : late.headers)
        lateHeaders[name] = value;
    EXPECT_EQ(client->raw("POST", url, late.body, lateHeaders).status, 401) << "an hour old";
}

// The other upload tests sign and check with code from the same program, so a mistake shared by
// both sides would go unnoticed there. This one compares with a value computed elsewhere.
TEST(CloudCameraUploadSign, MatchesAnIndependentSignature)
{
    // Printed by Python's hmac and hashlib for the example of the upload's page.
    std::string body = R"({"clip":"SlZDUwEBAACQBQ==","clipEnd":1797796804,"clipStart":1797796800,)"
                       R"("key":"AbCdEfGhIjKlMnOpQrStUvWxYz012345","picture":"AAAA","time":1797796800,"type":"motion"})";
    EXPECT_EQ(CamSimUploads::signature("camsim-porch-01", "1797796800", body, "0123456789abcdef"),
        "fc7b9312118c1ece07cbadd243a55327cac4884d7641b8c48b7109c29dd8b6bb");
    // The same body and key a second later must give another signature; otherwise an old upload
    // could be sent again under a new time.
    EXPECT_NE(CamSimUploads::signature("camsim-porch-01", "1797796801", body, "0123456789abcdef"),
        "fc7b9312118c1ece07cbadd243a55327cac4884d7641b8c48b7109c29dd8b6bb");
}

TEST_F(CloudCameraStorageTest, APictureForTheCameraIsStoredSealedUnderItsSlotsKey)
{
    // The cloud hands out a slot first: an address to send the file to, a key to seal it with and
    // the name it will be stored under. The file counts as recorded only after the add call
    // further down.
    Value slot = ok("jarvo.m.photo.file.path", "1.0",
        Value::dict({ { "devId", "camsim-porch-01" }, { "fileName", "3F2504E0-4F89-11D3-9A0C-0305E82C3301" },
            { "size", 4 }, { "contentType", "image" } }));
    std::string key = slot["headers"]["localKey"].stringValue();
    std::string cloudKey = slot["headers"]["cloudKey"].stringValue();
    ASSERT_EQ(key.size(), 16u) << slot.toJSON();
    Value add = Value::dict({ { "devId", "camsim-porch-01" }, { "cloudKey", cloudKey }, { "localKey", key }, { "size", 80 } });
    // The slot exists, but nothing has been sent to it yet, so there is nothing to record.
    EXPECT_EQ(call("jarvo.m.photo.file.add", "1.0", add)["errorCode"].stringValue(), "FILE_NOT_UPLOADED");

    Bytes plain = bytesFromString("PNG!picture bytes of the panel");
    Bytes iv = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    // The 30 bytes of text are padded to 32 and stand behind 64 leading bytes, so the blob is 96
    // bytes long. The IV is fixed and counts up from 0.
    Bytes blob = CamSimUploads::sealPicture(plain, key, iv);
    auto put = client->raw("PUT", slot["url"].stringValue(), stringFromBytes(blob),
        { { "Content-Type", slot["headers"]["Content-Type"].stringValue() } });
    ASSERT_EQ(put.status, 200) << put.body;

    // The file is there and the size is right, so the refusal is down to the wrong key alone.
    Value wrongKey = add;
    wrongKey.set("localKey", "AAAAAAAAAAAAAAAA");
    wrongKey.set("size", std::int64_t(blob.size()));
    EXPECT_EQ(call("jarvo.m.photo.file.add", "1.0", wrongKey)["errorCode"].stringValue(), "PERMISSION_DENIED");
    add.set("size", std::int64_t(blob.size()));
    // The size now matches what was uploaded, in place of the 80 that was claimed before the
    // upload.
    Value fileId = ok("jarvo.m.photo.file.add", "1.0", add);
    EXPECT_EQ(fileId.stringValue(), "1");
    EXPECT_EQ(call("jarvo.m.photo.file.add", "1.0", add)["errorCode"].stringValue(), "PERMISSION_DENIED")
        << "a slot records one file";

    // What the camera reads back opens with openssl under the file's key.
    auto stored = cloud.storedObject(cloudKey);
    ASSERT_TRUE(stored);
    testsupport::TempDir dir;
    // The ciphertext begins at byte 64 of the stored file.
    testsupport::writeFile(dir / "cipher", std::string(stored->begin() + 64, stored->end()));
    // The IV is read from bytes 4 to 19 of the stored file. openssl takes key and IV as hex, and
    // the 16-byte key selects AES-128. Decrypting with an outside tool shows the format does not
    // depend on this program's own code.
    std::string command = "openssl enc -d -aes-128-cbc -K " + hexEncode(bytesFromString(key)) + " -iv "
        + hexEncode(Bytes(stored->begin() + 4, stored->begin() + 20)) + " -in '" + (dir / "cipher").string() + "' -out '"
        + (dir / "plain").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testsupport::readFile(dir / "plain"), stringFromBytes(plain));

    // A stranger asks for a slot with the same parameters, apart from another file name, and does
    // not get one.
    signIn();
    EXPECT_EQ(call("jarvo.m.photo.file.path", "1.0",
                  Value::dict({ { "devId", "camsim-porch-01" }, { "fileName", "3F2504E0-4F89-11D3-9A0C-0305E82C3302" },
                      { "size", 4 }, { "contentType", "image" } }))["errorCode"].stringValue(),
        "DEVICE_NOT_EXIST");
}

TEST_F(CloudCameraStorageTest, AMemoryPointsSnapshotIsListedWithThePointWhicheverCameFirstAndGoesWithIt)
{
    auto device = cloud.store().device("camsim-porch-01");
    ASSERT_TRUE(device);
    std::string url = cloud.url("/ipc/device/memory-point");
    // Sends a signed snapshot for the given point. The key and the time are parameters, so the
    // refusals below can get one of them wrong at a time.
    auto upload = [&](const std::string& mpId, const std::string& localKey, std::int64_t at) {
        CamSimUploads::Event e { "camsim-porch-01", localKey, "Front porch camera", 0, "memorypoint", std::uint64_t(at) * 1000 };
        e.mpId = mpId;
        e.pose.pan = 70;
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        return client->raw("POST", url, request.body, headers);
    };
    // A bad signature or an old time is 401. The last two are signed correctly and recent, and are
    // refused with 400 for their point id, empty in one and holding a path in the other.
    struct Refusal {
        const char* what;
        std::string mpId, localKey;
        std::int64_t at;
        int status;
    } refusals[] = {
        { "signed with another key", "1", "0000000000000000", kNow, 401 },
        { "an hour old", "1", device->localKey, kNow - 3600, 401 },
        { "no point named", "", device->localKey, kNow - 1, 400 },
        { "a point id that is no name", "../1", device->localKey, kNow - 2, 400 },
    };
    for (const auto& r : refusals)
        EXPECT_EQ(upload(r.mpId, r.localKey, r.at).status, r.status) << r.what;
    // A refused upload must not leave a picture waiting, since the point it names could still be
    // added later and would then show it.
    EXPECT_TRUE(cloud.store().documents(CloudMemoryPointCalls::kPictures).empty());

    // The snapshot first, then the camera's answer heard on the broker.
    auto taken = upload("3", device->localKey, kNow - 5);
    ASSERT_EQ(taken.status, 200) << taken.body;
    // The answer of type 1 tells of an added point. The picture has been waiting under the same
    // point id, 3, and the list must now show the two together.
    CloudMemoryPointCalls::hearCameraAnswer(cloud.store(), "camsim-porch-01",
        Value(R"({"type":1,"data":{"error":0,"mpId":"3","name":"Door"}})"));
    Value listed = ok("jarvo.m.ipc.memory.point.list", "2.0", Value::dict({ { "devId", "camsim-porch-01" } }));
    ASSERT_EQ(listed.count(), 1u) << listed.toJSON();
    EXPECT_EQ(listed[0]["name"].stringValue(), "Door");
    // The list hands the app the key the camera sealed the snapshot with, so it can open what the
    // address serves.
    EXPECT_EQ(listed[0]["encryption"]["key"].stringValue(), "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    std::string pic = listed[0]["pic"].stringValue();
    ASSERT_TRUE(pic.starts_with(cloud.url("/ipc/pictures/"))) << pic;
    auto fetched = client->raw("GET", pic, "", {});
    ASSERT_EQ(fetched.status, 200);
    // The 64 leading bytes and the ciphertext after them are both whole multiples of 16, so a
    // truncated body would show here.
    EXPECT_EQ(fetched.body.size() % 16, 0u) << "the sealed picture as the camera sent it";

    // Deleted on the camera: the point and its picture go.
    CloudMemoryPointCalls::hearCameraAnswer(cloud.store(), "camsim-porch-01",
        Value(R"({"type":2,"data":{"error":0,"num":1,"sets":[{"mpId":"3"}]}})"));
    // The point goes from the list, its picture's record from the store and the picture itself
    // from its address.
    EXPECT_EQ(ok("jarvo.m.ipc.memory.point.list", "2.0", Value::dict({ { "devId", "camsim-porch-01" } })).count(), 0u);
    EXPECT_TRUE(cloud.store().documents(CloudMemoryPointCalls::kPictures).empty());
    EXPECT_EQ(client->raw("GET", pic, "", {}).status, 404);
}

TEST_F(CloudCameraStorageTest, APlainBellsRingPictureIsServedPlainAtTheAddressAnsweredUntilTheNextRing)
{
    auto device = cloud.store().device("camsim-porch-01");
    ASSERT_TRUE(device);
    std::string url = cloud.url("/ipc/device/ring-picture");
    // The visitor number is what lets two rings carry different pictures; the first ring below
    // uses the default 0 and the second 1.
    auto upload = [&](const std::string& localKey, std::int64_t at, std::uint64_t visitor = 0) {
        CamSimUploads::Event e { "camsim-porch-01", localKey, "Front porch camera", 0, "ringpicture", std::uint64_t(at) * 1000,
            visitor };
        // The key argument has no part in this upload: a plain bell's picture travels unsealed.
        auto request = CamSimUploads::build(e, "unused");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        return client->raw("POST", url, request.body, headers);
    };
    // What is no JPEG, signed as the bell signs.
    auto rawPicture = [&](const Bytes& picture) {
        // The body is put together by hand, because the upload builder makes its own picture and
        // could not be given a bad one. It is signed with the real local key, so a refusal is
        // about the picture.
        std::string body = Value::dict({ { "time", kNow - 9 }, { "picture", base64Encode(picture) } }).toJSON();
        std::string stamp = std::to_string(kNow - 9);
        HTTPHeaderFields headers { { "Content-Type", "application/json" }, { "X-Device-Id", "camsim-porch-01" },
            { "X-Device-Time", stamp },
            { "X-Device-Sign", CamSimUploads::signature("camsim-porch-01", stamp, body, device->localKey) } };
        return client->raw("POST", url, body, headers).status;
    };
    EXPECT_EQ(upload("0000000000000000", kNow).status, 401) << "signed with another key";
    EXPECT_EQ(upload(device->localKey, kNow - 3600).status, 401) << "an hour old";
    // 200 bytes sealed as an alarm picture would be. They do not begin like a JPEG, and this road
    // takes plain pictures.
    EXPECT_EQ(rawPicture(CamSimUploads::sealPicture(Bytes(200, 1), "K3yOfTheEventK3yOfTheEvent123456", Bytes(16, 7))), 400)
        << "a sealed picture";
    // These three bytes are how a JPEG begins, so the check must look at more than the beginning.
    EXPECT_EQ(rawPicture(Bytes { 0xFF, 0xD8, 0xFF }), 400) << "too short for a picture";

    auto first = upload(device->localKey, kNow - 5);
    ASSERT_EQ(first.status, 200) << first.body;
    // The upload's answer names the address of the picture, and what follows uses that address and
    // does not build one.
    std::string address = Value::fromJSON(first.body).value_or(Value())["url"].stringValue();
    ASSERT_TRUE(address.starts_with(cloud.url("/storage/ipc-ring/camsim-porch-01/"))) << address;
    auto fetched = client->raw("GET", address, "", {});
    ASSERT_EQ(fetched.status, 200);
    ASSERT_GT(fetched.body.size(), 3u);
    // FF D8 FF opens a JPEG file, so the picture is served unsealed.
    EXPECT_EQ(fetched.body.substr(0, 3), "\xFF\xD8\xFF") << "the JPEG as the bell took it";

    auto second = upload(device->localKey, kNow - 4, 1);
    ASSERT_EQ(second.status, 200) << second.body;
    std::string next = Value::fromJSON(second.body).value_or(Value())["url"].stringValue();
    EXPECT_NE(next, address);
    // The second ring gets a new address and the first one's stops working, so an old link can't
    // show a later visitor.
    EXPECT_EQ(client->raw("GET", address, "", {}).status, 404) << "only the latest ring's visitor is kept";
    EXPECT_EQ(client->raw("GET", next, "", {}).status, 200);

    // Removed by its owner: the picture goes with the bell.
    ok("s.m.gw.reset", "1.0", Value::dict({ { "gwId", "camsim-porch-01" } }));
    // The picture's address and the bell's entry in the store both have to be gone after the owner
    // resets the bell.
    EXPECT_EQ(client->raw("GET", next, "", {}).status, 404) << "gone with the bell";
    EXPECT_FALSE(cloud.store().document(CloudCameraMessages::kRingPictures, "camsim-porch-01"));
}

// A camera removed and paired into another home while its signed upload is
// on its way (after the signature checked, before anything is written):
// the upload is its old home's, so nothing of it lands in either home, and
// the new home's members hear of nothing.
TEST_F(CloudCameraStorageTest, AnUploadOnItsWayWhenTheCameraChangesHomesLandsNowhere)
{
    const std::string porch = "camsim-porch-01";
    // A copy of the record from before the moves. removeDevice takes the record out of the store,
    // and rehome puts this copy back with another home.
    auto before = cloud.store().device(porch);
    ASSERT_TRUE(before);
    const std::int64_t sellerHome = before->homeId;
    CloudSession buyer = signIn();
    auto buyerHome = cloud.store().createHome(CloudHome { .ownerUid = buyer.uid, .name = "Buyer's flat" });
    ASSERT_TRUE(buyerHome);
    // signIn made the client the buyer's. The calls that follow are made for the seller again.
    signInAsDemo();
    auto rehome = [&](std::int64_t homeId) {
        // The removal road (its clean-up runs), then a pairing elsewhere.
        ASSERT_TRUE(CloudHomeStore(cloud.store()).removeDevice(porch));
        // Just the home changes. The local key stays, so the upload's signature is still right
        // after the move and can't be the reason for its refusal.
        CloudDevice moved = *before;
        moved.homeId = homeId;
        ASSERT_TRUE(cloud.store().putDevice(moved));
    };
    auto post = [&](CamSimUploads::Event e, const char* path) {
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        return client->raw("POST", cloud.url(path), request.body, headers);
    };
    // Looks in the five places an upload can write to: messages, memory points, their snapshots,
    // ring pictures and recordings. The last three are keyed by the camera's id, with ":" or "/"
    // after it where a prefix is searched.
    auto nothingOfThePorch = [&] {
        EXPECT_TRUE(CloudCameraMessages::messagesOf(cloud.store(), porch).empty()) << "no message";
        for (const auto& [id, point] : cloud.store().documents(CloudMemoryPointCalls::kPoints))
            EXPECT_NE(point["devId"].stringValue(), porch) << "no memory point";
        EXPECT_TRUE(cloud.store().documentsWithPrefix(CloudMemoryPointCalls::kPictures, porch + ":").empty()) << "no snapshot";
        EXPECT_FALSE(cloud.store().document(CloudCameraMessages::kRingPictures, porch)) << "no ring picture";
        EXPECT_TRUE(cloud.store().documentsWithPrefix(CloudCameraStorage::kClips, porch + "/").empty()) << "no recording";
    };
    struct Case {
        const char* what;
        const char* type;
        const char* path;
    } cases[] = {
        { "a motion event", "motion", "/ipc/device/event" },
        { "a ring", "doorbell", "/ipc/device/event" },
        { "a memory point's snapshot", "memorypoint", "/ipc/device/memory-point" },
        { "a bell's picture of its visitor", "ringpicture", "/ipc/device/ring-picture" },
    };
    // The buyer gets a phone, so an alarm that wrongly reached the new home would show up in the
    // count of pushes.
    cloud.pushes().registerToken(buyer.uid, "phone-2", "token-2");
    std::int64_t at = kNow - 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hook runs once the signature has been checked and before the upload is written, so
        // the camera changes homes at exactly that point, without threads or waiting.
        CloudCameraMessages::setUploadCheckedHook([&](const std::string& devId) {
            if (devId == porch)
                rehome(*buyerHome);
        });
        // Each case gets a time 10 s later than the one before, so no upload shares its time with
        // an earlier one.
        CamSimUploads::Event e { porch, before->localKey, before->name, 0, c.type, std::uint64_t(at += 10) * 1000 };
        // Set for all four types, although it is the snapshot that needs a point to belong to.
        e.mpId = "2";
        e.pointName = "Gate";
        std::size_t pushesBefore = cloud.pushes().sent().size();
        auto answer = post(e, c.path);
        // Removed before anything else is sent; otherwise the second upload below would move the
        // camera again and be refused too.
        CloudCameraMessages::setUploadCheckedHook({});
        EXPECT_EQ(answer.status, 400) << answer.body;
        // Proves that the hook did run and that the move happened during the upload. A 400 for
        // some other reason would leave the camera in its old home.
        ASSERT_EQ(cloud.store().device(porch)->homeId, *buyerHome);
        nothingOfThePorch();
        EXPECT_EQ(cloud.pushes().sent().size(), pushesBefore) << "no alarm pushed to anyone";
        // Faces are looked at in the background, so the test waits for that work to finish.
        // Without the wait, finding no face might just mean it was too early to tell.
        ASSERT_TRUE(cloud.faces().waitForOffered(30));
        EXPECT_EQ(cloud.faces().unconfirmed(*buyerHome).count(), 0u) << "no face filed in the new home";
        // Back home, the same upload signed anew is taken.
        rehome(sellerHome);
        // One second later gives the upload a new signature, so it can't be turned away as a
        // repeat. That it is now taken shows that the refusal came from the move and not from the
        // upload itself.
        e.timeMs += 1000;
        EXPECT_EQ(post(e, c.path).status, 200);
    }
}

// The steps after an event's message is written carry the upload's home: a
// clip, an alarm and the automations of a camera now in another home (it
// was removed and paired there meanwhile) do nothing.
TEST_F(CloudCameraStorageTest, TheLaterStepsOfAnEventStayInTheUploadsHome)
{
    const std::string porch = "camsim-porch-01";
    auto before = cloud.store().device(porch);
    ASSERT_TRUE(before);
    const std::int64_t sellerHome = before->homeId;
    CloudSession buyer = signIn();
    auto buyerHome = cloud.store().createHome(CloudHome { .ownerUid = buyer.uid, .name = "Buyer's flat" });
    ASSERT_TRUE(buyerHome);
    signInAsDemo();
    // The move is made before the steps are called, so they meet a camera that is already in the
    // buyer's home, as a late step of an old upload would.
    ASSERT_TRUE(CloudHomeStore(cloud.store()).removeDevice(porch));
    CloudDevice moved = *before;
    moved.homeId = *buyerHome;
    ASSERT_TRUE(cloud.store().putDevice(moved));
    // Recording needs a running plan. With the plan still there, the refusal of the first clip
    // below must come from the home.
    ASSERT_TRUE(CloudCameraStorage::plan(cloud, porch)) << "the plan stays with the camera";

    // The same steps run twice, differing in the home the upload says it came from. The second
    // case shows that they do work when that home is the camera's present one.
    struct Case {
        const char* what;
        std::int64_t uploadHome;
        bool lands;
    } cases[] = {
        { "an upload of the home it left", sellerHome, false },
        { "an upload of the home it is in", *buyerHome, true },
    };
    std::int64_t at = kNow - 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        at += 10;
        std::string messageId = "m" + std::to_string(at);
        auto clip = CloudCameraStorage::addClip(cloud, porch, "motion", at, at + 4,
            CamSimClip::film({ .name = "Porch", .startMs = std::uint64_t(at) * 1000, .endMs = std::uint64_t(at) * 1000 + 1000 }),
            messageId, c.uploadHome);
        EXPECT_EQ(bool(clip), c.lands);
        // Searches the camera's events for one that starts at this time. Looking at the stored
        // result as well as the return value catches a clip that was refused but written all the
        // same.
        bool recorded = false;
        for (const auto& e : CloudCameraStorage::events(cloud, porch))
            recorded = recorded || e.start == at;
        EXPECT_EQ(recorded, c.lands) << "the recording";
        auto reached = CloudAlarms::raise(cloud, CloudAlarm { .devId = porch, .homeId = c.uploadHome, .title = "Motion detected",
                                                          .eventType = "Motion detected", .time = double(at) });
        // raise returns the accounts it reached. The buyer alone is a member of the new home, so
        // the alarm reaches that one account or none.
        EXPECT_EQ(reached, c.lands ? std::vector<std::string> { buyer.uid } : std::vector<std::string> {}) << "the alarm";
    }
}

// The app asks for the list as soon as it hears the camera's answer, maybe
// before the cloud has heard it: an upload that names its point lists the
// point at once, a forget call drops it at once, and the answers heard
// after them keep the list as it is.
TEST_F(CloudCameraStorageTest, AMemoryPointIsListedAndForgottenBeforeTheCamerasAnswer)
{
    auto device = cloud.store().device("camsim-garden-01");
    ASSERT_TRUE(device);
    // Sends a snapshot together with the point's name, which is what lets the cloud list the point
    // without waiting for the camera's answer. The point id is 4 throughout, so a second entry
    // can't come from a second id.
    auto upload = [&](const std::string& name, std::int64_t at) {
        CamSimUploads::Event e { "camsim-garden-01", device->localKey, "Garden PTZ camera", 0, "memorypoint",
            std::uint64_t(at) * 1000 };
        e.mpId = "4";
        e.pointName = name;
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [field, value] : request.headers)
            headers[field] = value;
        return client->raw("POST", cloud.url("/ipc/device/memory-point"), request.body, headers);
    };
    auto listed = [&] { return ok("jarvo.m.ipc.memory.point.list", "2.0", Value::dict({ { "devId", "camsim-garden-01" } })); };
    // The request is signed correctly; the 81 letters are what is wrong with it, and the empty
    // list on the next line shows that nothing of it was kept.
    EXPECT_EQ(upload(std::string(81, 'a'), kNow - 3).status, 400) << "a name no point can have";
    EXPECT_EQ(listed().count(), 0u);
    auto taken = upload("Gate", kNow - 2);
    ASSERT_EQ(taken.status, 200) << taken.body;
    // Read before the camera's answer is passed on, so the entry can only come from the upload.
    Value before = listed();
    ASSERT_EQ(before.count(), 1u) << before.toJSON();
    EXPECT_EQ(before[0]["name"].stringValue(), "Gate");
    EXPECT_FALSE(before[0]["pic"].stringValue().empty());
    CloudMemoryPointCalls::hearCameraAnswer(cloud.store(), "camsim-garden-01",
        Value(R"({"type":1,"data":{"error":0,"mpId":"4","name":"Gate"}})"));
    Value after = listed();
    ASSERT_EQ(after.count(), 1u) << after.toJSON();
    // The answer about a point that is already listed must find that entry again. A new id would
    // leave the app holding a record that no longer exists.
    EXPECT_EQ(after[0]["id"], before[0]["id"]) << "the app's record keeps its id";
    EXPECT_EQ(after[0]["pic"], before[0]["pic"]);

    // Deleted, the camera tells the cloud before it answers.
    auto forget = [&](std::vector<std::string> mpIds, const std::string& localKey, std::int64_t at) {
        CamSimUploads::Event e { "camsim-garden-01", localKey, "Garden PTZ camera", 0, "memorypointforget",
            std::uint64_t(at) * 1000 };
        // The call takes a list of point ids, so several points can be forgotten at once.
        e.forgotten = std::move(mpIds);
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [field, value] : request.headers)
            headers[field] = value;
        return client->raw("POST", cloud.url("/ipc/device/memory-point/forget"), request.body, headers);
    };
    // A refused call must leave the list alone, whether the signature is wrong or the id is; the
    // count after both shows it.
    EXPECT_EQ(forget({ "4" }, "0000000000000000", kNow - 1).status, 401) << "signed with another key";
    EXPECT_EQ(forget({ "../4" }, device->localKey, kNow - 1).status, 400) << "a point id that is no name";
    EXPECT_EQ(listed().count(), 1u) << "a refused call forgets nothing";
    auto forgotten = forget({ "4" }, device->localKey, kNow);
    ASSERT_EQ(forgotten.status, 200) << forgotten.body;
    EXPECT_EQ(listed().count(), 0u);
    // The address was read before the point was forgotten, and serves nothing now.
    EXPECT_EQ(client->raw("GET", before[0]["pic"].stringValue(), "", {}).status, 404) << "the snapshot goes with it";
    // The camera's own answer comes after the cloud has dropped the point. Deleting what is
    // already gone must change nothing and must not bring the point back.
    CloudMemoryPointCalls::hearCameraAnswer(cloud.store(), "camsim-garden-01",
        Value(R"({"type":2,"data":{"error":0,"num":1,"sets":[{"mpId":"4"}]}})"));
    EXPECT_EQ(listed().count(), 0u);
}

namespace {

// Percent-encodes a text for use in a query. Letters, digits and - . _ ~ stay, and other bytes
// become % and two hex digits: "/" is 2F and turns into "%2F". Base64 signatures need this,
// because they may hold "+", "/" and "=", and a bare "+" can be read as a space.
std::string queryEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char, because isalnum is undefined for negative values and because c >> 4 and c &
    // 15 must stay within 0 to 15 to index the digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A signed PUT into the robot's folder, as the robot makes it.
CloudHttpRequest robotUpload(const std::string& devId, const std::string& localKey, const std::string& path,
    const std::string& body, std::int64_t now)
{
    CloudHttpRequest request;
    request.method = "PUT";
    // An upload has no query, so the target equals the path. In robotRead the two differ.
    request.path = request.target = path;
    request.body = body;
    request.hostHeader = CloudRobotStore::host();
    std::string t = std::to_string(now);
    // The signature covers the body through its SHA-256 in hex, so a changed body no longer fits.
    std::string digest = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, bytesFromString(body)));
    // The signed text has four lines: PUT, the path, the time and the body's digest. The HMAC key
    // is the robot's local key, and the time signed is the same text that goes into x-kalvor-time.
    request.headers = { { "x-kalvor-device", devId }, { "x-kalvor-time", t }, { "x-kalvor-file-type", "map" },
        { "x-kalvor-signature",
            hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, bytesFromString(localKey),
                bytesFromString("PUT\n" + path + "\n" + t + "\n" + digest))) } };
    return request;
}

// A presigned GET ("oss") with credentials the store handed out.
CloudHttpRequest robotRead(const Value& credential, const std::string& path, std::int64_t expires)
{
    // The text to sign in the order OSS uses for a presigned address: the method, two empty lines
    // for the content's MD5 and type, the expiry, then the bucket with the path and the token. The
    // token goes in here as it is.
    std::string toSign = "GET\n\n\n" + std::to_string(expires) + "\n/" + CloudRobotStore::kBucket + path
        + "?security-token=" + credential["token"].stringValue();
    std::string signature = base64Encode(MessageDigest::hmac(MessageDigest::Algorithm::SHA1,
        bytesFromString(credential["sk"].stringValue()), bytesFromString(toSign)));
    CloudHttpRequest request;
    request.method = "GET";
    request.path = path;
    request.hostHeader = CloudRobotStore::host();
    // The expiry in the address has to be the one that was signed. The signature and the token are
    // encoded for the query here, unlike the token in the signed text.
    request.target = path + "?Expires=" + std::to_string(expires) + "&OSSAccessKeyId=" + credential["ak"].stringValue()
        + "&Signature=" + queryEncode(signature) + "&security-token=" + queryEncode(credential["token"].stringValue());
    return request;
}

} // namespace

TEST_F(CloudCameraStorageTest, ADeviceSoldOnBringsNoneOfItsHistoryToTheBuyersHome)
{
    // The fixture seeds cameras and no robot, so this test adds one to cover the robot's files as
    // well.
    ASSERT_TRUE(CloudRobotDemo::seed(cloud));
    const std::string porch = "camsim-porch-01", robot = CloudRobotDemo::kRobot;
    // The seller's history: a message with its picture and clip, a recording,
    // a memory point's snapshot, a robot map and the robot's credentials.
    auto messageId = CloudCameraMessages::intake(cloud, event("doorbell", kNow - 60));
    ASSERT_TRUE(messageId) << messageId.error().description();
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), porch, "1", "Gate"));
    ASSERT_TRUE(CloudMemoryPointCalls::attachPicture(cloud.store(), porch, "1", cloud.url("/ipc/pictures/" + *messageId),
        "K3yOfTheEventK3yOfTheEvent123456", *messageId));
    // The seller's secret and authority are kept from before the reset, to be tried on what the
    // buyer records later.
    std::string oldSecret = ok("jarvo.m.ipc.storage.secret.get", "1.0", Value::dict({ { "devId", porch } }))["encryptKey"].stringValue();
    std::string oldToken = ok("jarvo.m.ipc.storage.read.authority.get", "1.0", Value::dict({ { "devId", porch } }))["token"].stringValue();
    auto robotDevice = cloud.store().device(robot);
    ASSERT_TRUE(robotDevice);
    const std::string mapPath = "/" + robot + "/maps/1.bin";
    // The request goes straight to the robot store with the time as a parameter, so its signature
    // is judged at kNow.
    ASSERT_EQ(cloud.robotStore().handle(robotUpload(robot, robotDevice->localKey, mapPath, "the seller's floor", kNow), double(kNow)).status, 200);
    Value oldCredential = ok("jarvo.m.dev.storage.config.get", "1.0", Value::dict({ { "devId", robot }, { "type", "Common" } }));
    // The credential has to work now. Otherwise its refusal after the sale would say nothing about
    // the sale.
    ASSERT_EQ(cloud.robotStore().handle(robotRead(oldCredential, mapPath, kNow + 60), double(kNow)).status, 200);

    // Both devices leave the seller's home the way an owner removes them in the app, and this is
    // where their history has to be dropped.
    for (const auto& devId : { porch, robot })
        ok("s.m.gw.reset", "1.0", Value::dict({ { "gwId", devId } }));

    // Paired into a second account's home, as its activation records it.
    CloudSession buyer = signIn();
    CloudHome home;
    home.ownerUid = buyer.uid;
    home.name = "Buyer's flat";
    auto homeId = cloud.store().createHome(home);
    ASSERT_TRUE(homeId);
    // New records under the old device ids. Anything still stored under those ids would now show
    // up for the buyer.
    for (const auto& devId : { porch, robot }) {
        CloudDevice device;
        device.devId = devId;
        device.homeId = *homeId;
        device.name = devId == robot ? "Robot" : "Porch";
        device.productId = devId == robot ? CloudRobotDemo::kProduct : "camsim.standard";
        // Not the key the seller's records had, as a device paired anew gets its own.
        device.localKey = "0123456789abcdef";
        ASSERT_TRUE(cloud.store().putDevice(device));
    }

    // The range starts at 0, so no message can be missed for being too old.
    Value messages = ok("jarvo.m.msg.list.by.json", "1.0",
        Value::dict({ { "json", Value::dict({ { "msgSrcId", porch }, { "startTime", 0 }, { "endTime", kNow } }) } }));
    EXPECT_EQ(messages["totalCount"].intValue(), 0) << messages.toJSON();
    // The addresses are built from the old message's id, so they test the files themselves and not
    // just whether the list mentions them.
    EXPECT_EQ(client->raw("GET", cloud.url("/ipc/pictures/" + *messageId), "").status, 404);
    EXPECT_EQ(client->raw("GET", cloud.url("/ipc/clips/" + *messageId), "").status, 404);
    EXPECT_EQ(ok("jarvo.m.ipc.storage.info.day.count", "1.0", Value::dict({ { "devId", porch }, { "timeZone", "+00:00" } })).count(), 0u);
    // Seven days back cover the whole seeded history, which has to be gone along with the seller's
    // own recording.
    EXPECT_EQ(ok("jarvo.m.ipc.storage.timeline.get", "1.0",
                  Value::dict({ { "devId", porch }, { "timeGT", kToday - 7 * 86400 }, { "timeLT", kNow } })).count(),
        0u);
    EXPECT_EQ(ok("jarvo.m.ipc.memory.point.list", "2.0", Value::dict({ { "devId", porch } })).count(), 0u);
    EXPECT_EQ(ok("jarvo.m.dev.common.file.list", "1.0",
                  Value::dict({ { "devId", robot }, { "fileType", "map" }, { "limit", 10 }, { "offset", 0 } }))["totalCount"].intValue(),
        0);
    // The address runs for another 60 s and its signature is correct, so the refusal is for the
    // credential itself, which went with the sale.
    EXPECT_EQ(cloud.robotStore().handle(robotRead(oldCredential, mapPath, kNow + 60), double(kNow)).status, 403)
        << "the seller's store credentials open nothing";
    // Asks the store directly, since the 403 above would look the same if the map were still
    // there.
    EXPECT_FALSE(cloud.store().object("robot" + mapPath)) << "nor is the map kept";

    // The buyer's own recording: under a new secret, closed to the old one and the old authority.
    std::string secret = ok("jarvo.m.ipc.storage.secret.get", "1.0", Value::dict({ { "devId", porch } }))["encryptKey"].stringValue();
    EXPECT_NE(secret, oldSecret);
    // The buyer's event is at kNow + 60. Moving the clock to kNow + 120 puts it in the past, as it
    // would be when it comes in.
    clock->setWallTime(double(kNow + 120));
    ASSERT_TRUE(CloudCameraMessages::intake(cloud, event("motion", kNow + 60)));
    // The new clip is a period of its own that starts at the event's time, and its first object
    // has index 0.
    std::string name = porch + "/" + std::to_string(kNow + 60) + "/0";
    std::string token = ok("jarvo.m.ipc.storage.read.authority.get", "1.0", Value::dict({ { "devId", porch } }))["token"].stringValue();
    // The seller's authority has not run out, at 120 s old, and names the same camera. It must be
    // refused because the camera changed hands.
    EXPECT_EQ(client->raw("GET", cloud.url("/ipc/storage/" + name), "", { { "X-Storage-Authority", oldToken } }).status, 401);
    auto got = client->raw("GET", cloud.url("/ipc/storage/" + name), "", { { "X-Storage-Authority", token } });
    ASSERT_EQ(got.status, 200) << got.body;
    // Tries a key on the buyer's object with everything else right, so the two results below
    // differ by the secret alone.
    auto open = [&](const std::string& key) {
        return CloudCrypto::open(bytesFromString(key), bytesFromString(porch), CloudCameraStorage::kSegmentLabel,
            bytesFromString(name), bytesFromString(got.body));
    };
    EXPECT_TRUE(open(secret));
    EXPECT_FALSE(open(oldSecret)) << "the seller's secret opens nothing recorded since";
}

TEST_F(CloudCameraStorageTest, WhatOnlyGrewIsPrunedByAgeAndByCount)
{
    CloudStore& store = cloud.store();
    // A recorded clip older than the history's days goes at the next one.
    std::int64_t longAgo = kNow - (CloudCameraStorage::kHistoryDays + 1) * 86400;
    // Events for the garden camera, so that the message counts of the porch camera further down
    // start from none.
    auto gardenEvent = [&](std::int64_t at) {
        CloudCameraMessages::Event e = event("motion", at);
        e.devId = "camsim-garden-01";
        return CloudCameraMessages::intake(cloud, e);
    };
    ASSERT_TRUE(gardenEvent(longAgo));
    // The old clip is stored at first, although it is already past the limit. Pruning happens when
    // the next event comes in, which is why a second event is needed to see it go.
    ASSERT_TRUE(store.document(CloudCameraStorage::kClips, "camsim-garden-01/" + std::to_string(longAgo)));
    ASSERT_TRUE(gardenEvent(kNow - 5));
    EXPECT_FALSE(store.document(CloudCameraStorage::kClips, "camsim-garden-01/" + std::to_string(longAgo)));
    EXPECT_TRUE(store.document(CloudCameraStorage::kClips, "camsim-garden-01/" + std::to_string(kNow - 5)));
    // Messages: one a month and a day old goes at the next event; past the
    // cap the oldest go, with their pictures.
    CloudCameraMessages::Event base = event("doorbell", kNow);
    // A ring's sound alone: a message without a recording.
    base.clip = CamSimClip::record({ .name = "Front porch camera", .startMs = std::uint64_t(kNow) * 1000,
        .endMs = std::uint64_t(kNow) * 1000 + 100 });
    // Posts the same picture and sound under another time, which saves making them anew for the
    // many messages below.
    auto post = [&](std::int64_t time) {
        CloudCameraMessages::Event e = base;
        e.time = e.clipStart = time;
        e.clipEnd = time + 1;
        auto id = CloudCameraMessages::intake(cloud, e);
        EXPECT_TRUE(id);
        return id.value_or("");
    };
    // One day past the time messages are kept. As with the clips, it goes when the next event
    // comes in and not on its own.
    std::string old = post(kNow - CloudCameraMessages::kKeepSeconds - 86400);
    std::string first = post(kNow - 100000);
    EXPECT_FALSE(store.document(CloudCameraMessages::kMessages, old)) << "a month old";
    EXPECT_EQ(client->raw("GET", cloud.url("/ipc/pictures/" + old), "").status, 404);
    // Starts at 1 because first is the first message of the run, so the loop ends with exactly as
    // many messages as the cap allows. The times rise by a second, which leaves first the oldest.
    for (std::size_t i = 1; i < CloudCameraMessages::kMaxMessagesPerCamera; ++i)
        post(kNow - 100000 + std::int64_t(i));
    EXPECT_TRUE(store.document(CloudCameraMessages::kMessages, first)) << "the cap is not reached yet";
    // One more than the cap. The oldest message must make room, and its place is judged by its
    // time.
    std::string newest = post(kNow - 10);
    EXPECT_FALSE(store.document(CloudCameraMessages::kMessages, first)) << "the oldest goes past the cap";
    EXPECT_TRUE(store.document(CloudCameraMessages::kMessages, newest));
    EXPECT_EQ(CloudCameraMessages::messagesOf(store, "camsim-porch-01").size(), CloudCameraMessages::kMaxMessagesPerCamera);
    // The index has to be pruned together with the messages. Entries left behind would let the
    // list count messages that no longer exist.
    EXPECT_EQ(store.documentIdsWithPrefix(CloudCameraMessages::kIndex, "camsim-porch-01/").size(),
        CloudCameraMessages::kMaxMessagesPerCamera);
    // The garden camera still has both messages, the old one too: its clip fell to the shorter
    // limit for recordings, while messages are kept for kKeepSeconds.
    EXPECT_EQ(CloudCameraMessages::messagesOf(store, "camsim-garden-01").size(), 2u) << "each camera its own";
    Value listed = ok("jarvo.m.msg.list.by.json", "1.0",
        Value::dict({ { "json", Value::dict({ { "msgSrcId", "camsim-porch-01" }, { "startTime", 0 }, { "endTime", kNow }, { "limit", 1 } }) } }));
    // With a limit of 1 the total still counts all the messages, and the single entry returned is
    // the newest.
    EXPECT_EQ(listed["totalCount"].intValue(), std::int64_t(CloudCameraMessages::kMaxMessagesPerCamera));
    EXPECT_EQ(listed["datas"][0]["id"].stringValue(), newest);
    // The message centre keeps no alarm whose picture the camera dropped.
    Value centre = ok("jarvo.m.msg.list", "5.0",
        Value::dict({ { "msgType", 1 }, { "msgSrcId", "camsim-porch-01" }, { "limit", 1 }, { "offset", 0 } }));
    EXPECT_EQ(centre["totalCount"].intValue(), std::int64_t(CloudCameraMessages::kMaxMessagesPerCamera));
    EXPECT_EQ(centre["datas"][0]["id"].stringValue(), newest);
    // Looks through the owner's whole message centre for the two dropped messages, since the page
    // above showed only one entry.
    for (const auto& m : cloud.messages().messagesOf(demoUid))
        EXPECT_TRUE(m["id"].stringValue() != old && m["id"].stringValue() != first) << m["id"].stringValue();

    // Seen upload signatures outlive the signing window only once.
    auto device = cloud.store().device("camsim-porch-01");
    // A signed upload for a given time. Unlike a direct intake, it leaves its signature behind in
    // the record of uploads seen.
    auto upload = [&](std::int64_t at) {
        CamSimUploads::Event e { "camsim-porch-01", device->localKey, "Front porch camera", 0, "doorbell", std::uint64_t(at) * 1000 };
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        return client->raw("POST", cloud.url("/ipc/device/event"), request.body, headers).status;
    };
    ASSERT_EQ(upload(kNow - 1), 200);
    EXPECT_EQ(store.documents(CloudCameraMessages::kUploadsSeen).size(), 1u);
    // Three times the signing window: an upload from before is by then refused for its age, so
    // there is no need to remember its signature any longer.
    clock->setWallTime(double(kNow + 3 * CloudCameraMessages::kSignWindowSeconds));
    ASSERT_EQ(upload(kNow + 3 * CloudCameraMessages::kSignWindowSeconds), 200);
    // Two uploads were taken, but one signature is left: recording the second dropped the first.
    EXPECT_EQ(store.documents(CloudCameraMessages::kUploadsSeen).size(), 1u) << "the first is past any repeat";

    // Read authorities and robot credentials go once run out, at the next one.
    std::string token = ok("jarvo.m.ipc.storage.read.authority.get", "1.0", Value::dict({ { "devId", "camsim-porch-01" } }))["token"].stringValue();
    // The store of robot credentials is used directly here, so the credential can be issued for a
    // camera's id without a robot.
    Value credential = cloud.robotStore().issueCredentials("camsim-porch-01", demoUid, "oss", 443, clock->wallNow());
    // Moves the clock by both lifetimes together, so the authority and the credential have both
    // run out, whichever lasts longer.
    clock->setWallTime(clock->wallNow() + double(CloudCameraStorage::kAuthoritySeconds + CloudRobotStore::kCredentialLifetime));
    // Asking for a new authority is what clears out the old ones; the result is not needed.
    ok("jarvo.m.ipc.storage.read.authority.get", "1.0", Value::dict({ { "devId", "camsim-porch-01" } }));
    Value fresh = cloud.robotStore().issueCredentials("camsim-porch-01", demoUid, "oss", 443, clock->wallNow());
    EXPECT_EQ(store.documents(CloudCameraStorage::kAuthorities).size(), 1u);
    auto credentials = store.documents(CloudRobotStore::kCredentialKind);
    ASSERT_EQ(credentials.size(), 1u) << "only the fresh robot credential is kept";
    // A count of one could also mean that the old credential stayed and the new one was lost, so
    // the token is compared too.
    EXPECT_EQ(credentials.begin()->second["token"], fresh["token"]);
    EXPECT_FALSE(store.document(CloudCameraStorage::kAuthorities, token));
    // The address itself is good for another 60 s from the new time, so the 403 comes from the
    // credential that ran out.
    EXPECT_EQ(cloud.robotStore().handle(robotRead(credential, "/camsim-porch-01/x", std::int64_t(clock->wallNow()) + 60), clock->wallNow()).status, 403);
}
