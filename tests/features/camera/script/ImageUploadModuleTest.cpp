// The upload module as a panel script drives it, against the local cloud:
// the batch id at once, a progress event per picture and one final event,
// each on the app channel and the module's own; refused input answers
// null after its two events; a cancel ends the batch once; a cloud error
// names the cloud's code, a storage refusal its status.

#include "features/camera/script/upload/JVRCTImageEncryptUploadManager.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "tests/features/camera/script/CameraPanelBridgeFixture.h"
#include "tools/cloud/CloudCameraPhotoCalls.h"

namespace {

// Drives the module by scripts and reads back what the panel's listeners logged. An entry of `log`
// is a pair, the channel name at [0] and the event's payload at [1]. An event is logged once per
// channel, so the tests step by two: log[0], log[2] and log[4] are three different events, and the
// odd entries repeat them. A test runs a script, waits with events(), then looks at single entries
// with probe() or by index.
class ImageUploadModuleTest : public CameraPanelBridgeFixture {
protected:
    void SetUp() override { openPanel("JVRCTImageEncryptUploadManager", "batchUploadProgress"); }

    // Waits until the script logged `count` events or more.
    Value events(std::size_t count)
    {
        // The wait ends at `count` or more, so a caller must still assert the exact number. An
        // event that comes later is seen only by reading the log again after settling.
        until("log.length >= " + std::to_string(count));
        return probe("log");
    }
};

} // namespace

TEST_F(ImageUploadModuleTest, ABatchReportsEachPictureAndEndsOnceOnBothChannels)
{
    std::string a = picture("a.jpg", "picture a"), b = picture("b.jpg", "picture b");
    run("NativeModules.JVRCTImageEncryptUploadManager.batchUploadToDevice('camsim-porch-01', ['" + a + "', '" + b
        + "'], function (id) { batchId = id; });");
    Value id = probe("batchId");
    ASSERT_TRUE(id.isString()) << id.toJSON();
    // Two pictures give two progress events and one final event; three events on two channels make
    // 6 entries.
    Value log = events(6);
    ASSERT_EQ(log.count(), 6u) << log.toJSON();
    // Each event twice, the app's first.
    for (std::size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(log[i][0].stringValue(), "app");
        EXPECT_EQ(log[i + 1][0].stringValue(), "module");
        EXPECT_EQ(log[i][1], log[i + 1][1]);
        EXPECT_EQ(log[i][1]["batchTaskId"], id);
    }
    // `uploaded` is a running count, 1 in the first event and 2 in the second, and the pictures
    // are reported in the order they were passed.
    EXPECT_EQ(log[0][1]["uploaded"].intValue(), 1);
    EXPECT_EQ(log[0][1]["currentImage"].stringValue(), a);
    EXPECT_TRUE(log[0][1]["encryptFileId"].isString());
    EXPECT_FALSE(log[0][1].contains("error"));
    EXPECT_EQ(log[2][1]["uploaded"].intValue(), 2);
    Value final = log[4][1];
    EXPECT_TRUE(final["complete"].boolValue());
    EXPECT_FALSE(final["canceled"].boolValue());
    EXPECT_EQ(final["uploadedImages"].count(), 2u);
    // A batch without failures must still carry the list, as an empty array.
    EXPECT_EQ(final["failedImages"], Value::array());
}

TEST_F(ImageUploadModuleTest, RefusedInputCancelAndCloudErrorsEachEndTheBatchOnce)
{
    // Four entries are two events on two channels: one that carries the error, then the final one.
    // Input refused at the call answers null. In the other two cases a batch was opened, and since
    // its real id differs from run to run the callback stores the fixed text 'id', which shows
    // only that it was called.
    struct Case {
        const char* what;
        std::string call;
        std::size_t events;
        Value answer;
        std::string firstError;
    } cases[] = {
        { "no pictures", "batchUploadToDevice('camsim-porch-01', [], function (id) { answer = id; })", 4, Value::null(), "1001" },
        { "no device", "batchUploadToDevice('', ['" + picture("c.jpg", "c") + "'], function (id) { answer = id; })", 4,
            Value::null(), "1001" },
        { "a camera of nobody's home", "batchUploadToDevice('camsim-nowhere', ['" + picture("d.jpg", "d") + "'], function (id) { answer = 'id'; })",
            4, Value("id"), "DEVICE_NOT_EXIST" },
        { "a file outside the album", "batchUploadToDevice('camsim-porch-01', ['/etc/hostname'], function (id) { answer = 'id'; })",
            4, Value("id"), "1002" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are reset first, so a case can't pass on what the case before it left
        // behind.
        run("log = []; answer = undefined; NativeModules.JVRCTImageEncryptUploadManager." + c.call + ";");
        Value log = events(c.events);
        ASSERT_EQ(log.count(), c.events) << log.toJSON();
        EXPECT_EQ(probe("answer"), c.answer);
        EXPECT_EQ(log[0][1]["error"]["code"].stringValue(), c.firstError);
        if (c.firstError == "1001" || c.firstError == "1002") {
            EXPECT_EQ(log[0][1]["error"]["message"].stringValue(), "") << "the uploader's own errors name only their code";
        } else {
            EXPECT_FALSE(log[0][1]["error"]["message"].stringValue().empty()) << "the cloud's say why";
        }
        // log[2] is the final event on the app channel. A batch in which nothing was uploaded
        // still counts as complete, not as canceled.
        EXPECT_TRUE(log[2][1]["complete"].boolValue());
        EXPECT_FALSE(log[2][1]["canceled"].boolValue());
    }

    // Cancelling inside the id callback is the earliest moment at which the script knows the id,
    // so no picture has been reported yet and the final event is the only one expected.
    run("log = []; NativeModules.JVRCTImageEncryptUploadManager.batchUploadToDevice('camsim-porch-01', ['" + picture("e.jpg", "e")
        + "', '" + picture("f.jpg", "f") + "'], function (id) { NativeModules.JVRCTImageEncryptUploadManager.cancelBatchUpload(id); });");
    Value cancelled = events(2);
    // The first read may come too early to show a surplus event. Answers and pending work are
    // drained, then the log is read again and counted.
    callsAnswered();
    settle();
    cancelled = probe("log");
    ASSERT_EQ(cancelled.count(), 2u) << "one final event, on both channels: " << cancelled.toJSON();
    EXPECT_TRUE(cancelled[0][1]["canceled"].boolValue());
    run("log = []; NativeModules.JVRCTImageEncryptUploadManager.cancelBatchUpload('no-such-batch');");
    EXPECT_EQ(probe("log").count(), 0u) << "nothing for a batch that is not open";
}

TEST_F(ImageUploadModuleTest, AStorageRefusalReachesThePanelAsItsStatusOnce)
{
    // The fault meets only the first PUT: the second picture is stored, as the checks on it below
    // show.
    cloud->injectFault(CloudFault::httpStatus("/storage/", 500, "storage is down"));
    std::string refused = picture("g.jpg", "g"), kept = picture("h.jpg", "h");
    run("NativeModules.JVRCTImageEncryptUploadManager.batchUploadToDevice('camsim-porch-01', ['" + refused + "', '" + kept
        + "'], function (id) { batchId = id; });");
    Value log = events(6);
    callsAnswered();
    settle();
    log = probe("log");
    ASSERT_EQ(log.count(), 6u) << "two progress events and one final, each on both channels: " << log.toJSON();
    // The HTTP status arrives as text, "500" and not the number 500, and the message stays empty:
    // the fault's own text is not passed on.
    Value storageError = Value::dict({ { "code", "500" }, { "message", "" } });
    Value first = log[0][1];
    EXPECT_EQ(first["currentImage"].stringValue(), refused);
    EXPECT_EQ(first["error"], storageError);
    EXPECT_EQ(first["encryptFileId"], Value::null());
    // Each progress event carries both running counts, so a failure moves `failed` to 1 and leaves
    // `uploaded` at 0.
    EXPECT_EQ(first["failed"].intValue(), 1);
    EXPECT_EQ(first["uploaded"].intValue(), 0);
    Value second = log[2][1];
    EXPECT_FALSE(second.contains("error")) << "the batch goes on";
    EXPECT_TRUE(second["encryptFileId"].isString());
    Value final = log[4][1];
    EXPECT_TRUE(final["complete"].boolValue());
    EXPECT_FALSE(final["canceled"].boolValue());
    // The final event accounts for each picture once: the refused one here with its error, the
    // kept one in `uploadedImages`.
    EXPECT_EQ(final["failedImages"], Value::array({ Value::dict({ { "imagePath", refused }, { "error", storageError } }) }));
    EXPECT_EQ(final["uploadedImages"].count(), 1u);
    EXPECT_EQ(final["uploadedImages"][0]["imagePath"].stringValue(), kept);
    EXPECT_EQ(cloud->store().documents(CloudCameraPhotoCalls::kFiles).size(), 1u) << "only the stored file is recorded";
}

// The panel goes while its pictures are on their way: the module goes
// with it and hears nothing more, the pictures still reach the camera.
TEST_F(ImageUploadModuleTest, PicturesOnTheirWayStillGoWhenThePanelCloses)
{
    std::string a = picture("i.jpg", "picture i"), b = picture("j.jpg", "picture j");
    // Held weakly, so the test itself doesn't keep the module alive and expired() tells whether
    // anything else still does.
    std::weak_ptr<JVRCTImageEncryptUploadManager> module = bridge->moduleOfType<JVRCTImageEncryptUploadManager>();
    ASSERT_FALSE(module.expired());
    run("NativeModules.JVRCTImageEncryptUploadManager.batchUploadToDevice('camsim-porch-01', ['" + a + "', '" + b
        + "'], function (id) { batchId = id; });");
    ASSERT_TRUE(probe("batchId").isString());
    // The fixture's own holds on the panel go before the expiry check, while the uploads are still
    // under way.
    root.reset();
    bridge.reset();
    script.close();
    EXPECT_TRUE(module.expired()) << "the panel's module went with it";
    // Two records alone are not enough: the last call's answer must be back as well, or it would
    // arrive after the test has ended.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return cloud->store().documents(CloudCameraPhotoCalls::kFiles).size() == 2 && JarvoApi::callsInFlight() == 0;
    }, 30)) << "both pictures were recorded for the camera";
    testsupport::settleWork();
}

// The conversion is static, so it needs neither panel nor cloud. For JVSDKErrorDomain the code is
// the error's text code, even when that is empty: 1501 without a text gives "" and not "1501". For
// other domains it is the number as text, -1001 giving "-1001", even if a text code is present.
TEST(ImageUploadModuleErrors, CloudErrorsKeepTheirCodeOthersTheirNumber)
{
    struct Case {
        const char* what;
        NSError error;
        Value object;
    } cases[] = {
        { "the cloud's code", NSError(JVSDKErrorDomain, 1501, "no such camera", "DEVICE_NOT_EXIST"),
            Value::dict({ { "code", "DEVICE_NOT_EXIST" }, { "message", "no such camera" } }) },
        { "an SDK error without a code text", NSError(JVSDKErrorDomain, 1501, "offline"),
            Value::dict({ { "code", "" }, { "message", "offline" } }) },
        { "storage's status", NSError(JVDeviceImageEncryptUploadErrorDomain, 500, ""),
            Value::dict({ { "code", "500" }, { "message", "" } }) },
        { "another domain's code text is not used", NSError("NSURLErrorDomain", -1001, "timed out", "TIMEOUT"),
            Value::dict({ { "code", "-1001" }, { "message", "timed out" } }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTImageEncryptUploadManager::convertNSErrorToJSError(c.error), c.object) << c.what;
}
