// Pictures a panel sends to a camera, against the local cloud: each album
// file is stored sealed under its slot's key (read back from storage and
// opened with openssl as the camera would), progress after each and one
// completion; files outside the album never leave; a storage that refuses
// a file fails that one picture and records nothing of it; refused input,
// cancel, and a storage that never answers each end the batch once.

#include "tests/features/camera/script/CameraImageUploadFixture.h"

namespace {

class CameraImageUploadTest : public CameraImageUploadFixture { };

} // namespace

TEST_F(CameraImageUploadTest, AlbumPicturesAreStoredSealedUnderTheirSlotsKeys)
{
    std::vector<std::string> bytes = { "first picture", "second picture, a little longer", "third" };
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        paths.push_back(picture("p" + std::to_string(i) + ".jpg", bytes[i]));
    Reports reports;
    auto batch = uploader->batchUploadImages(paths, "camsim-porch-01", reports.progress(), reports.complete());
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->size(), 36u);
    ASSERT_TRUE(settle(reports));
    ASSERT_EQ(reports.steps.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports.steps[i].path, paths[i]) << "one at a time, in the batch's order";
        EXPECT_EQ(reports.steps[i].uploaded, i + 1);
        EXPECT_EQ(reports.steps[i].failed, 0u);
        EXPECT_FALSE(reports.steps[i].error) << reports.steps[i].error->description();
        ASSERT_TRUE(reports.steps[i].fileId);
        EXPECT_EQ(openedByOpenssl(*reports.steps[i].fileId), bytes[i]) << "the camera opens what the panel sent";
    }
    EXPECT_EQ(reports.completions, 1);
    EXPECT_EQ(reports.uploaded, 3u);
    EXPECT_FALSE(reports.canceled);
    ASSERT_EQ(reports.uploadedImages.count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports.uploadedImages[i]["imagePath"].stringValue(), paths[i]);
        EXPECT_EQ(reports.uploadedImages[i]["fileId"].stringValue(), reports.steps[i].fileId.value_or(""));
    }
    EXPECT_TRUE(reports.failedImages.empty());
    EXPECT_FALSE(uploader->isBatchOpen(*batch));
    EXPECT_EQ(uploader->uploaded().at(*batch).size(), 3u) << "a closed batch's results stay";
    EXPECT_EQ(uploader->uploadQueue()->name(), JVDeviceImageEncryptUploader::kQueueName);
    EXPECT_EQ(uploader->uploadQueue()->operationCount(), 0u);
}

TEST_F(CameraImageUploadTest, OnlyAlbumFilesLeaveAndEachFailureIsReported)
{
    testsupport::writeFile(dir.path() / "secret.txt", "not for the camera");
    struct Case {
        const char* what;
        std::string path;
        std::string domain;
        long code;
    } cases[] = {
        { "a file outside the album", (dir.path() / "secret.txt").string(), JVDeviceImageEncryptUploadErrorDomain,
            JVDeviceImageEncryptUploader::kNotAllowed },
        { "a way out by ..", (album() / ".." / "secret.txt").string(), JVDeviceImageEncryptUploadErrorDomain,
            JVDeviceImageEncryptUploader::kNotAllowed },
        { "a missing album file", (album() / "gone.jpg").string(), NSFileManager::kErrorDomain, NSFileManager::kFileNoSuchFileError },
    };
    std::vector<std::string> paths { picture("ok.jpg", "fine") };
    for (const auto& c : cases)
        paths.push_back(c.path);
    Reports reports;
    ASSERT_TRUE(uploader->batchUploadImages(paths, "camsim-porch-01", reports.progress(), reports.complete()));
    ASSERT_TRUE(settle(reports));
    EXPECT_EQ(reports.uploaded, 1u);
    ASSERT_EQ(reports.failedImages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(reports.failedImages[i].first, cases[i].path);
        EXPECT_EQ(reports.failedImages[i].second.domain(), cases[i].domain);
        EXPECT_EQ(reports.failedImages[i].second.code(), cases[i].code);
    }
    EXPECT_FALSE(reports.canceled);
    EXPECT_EQ(cloud->store().documents(CloudCameraPhotoCalls::kFiles).size(), 1u) << "nothing else was stored";

    Reports refused;
    EXPECT_FALSE(uploader->batchUploadImages({}, "camsim-porch-01", refused.progress(), refused.complete()));
    EXPECT_FALSE(uploader->batchUploadImages(paths, "", refused.progress(), refused.complete()));
    EXPECT_EQ(refused.completions, 2);
    ASSERT_EQ(refused.steps.size(), 2u);
    EXPECT_EQ(refused.steps[0].error->code(), JVDeviceImageEncryptUploader::kBadInput);

    Reports stranger;
    ASSERT_TRUE(uploader->batchUploadImages({ picture("x.jpg", "x") }, "camsim-hall-99", stranger.progress(), stranger.complete()));
    ASSERT_TRUE(settle(stranger));
    ASSERT_EQ(stranger.failedImages.size(), 1u);
    EXPECT_EQ(stranger.failedImages[0].second.stringCode(), "DEVICE_NOT_EXIST");
}

// Storage answers the first PUT with 500: that picture fails with the
// status as its code, the others go on, one completion; the refused file
// is neither stored nor recorded for the camera.
TEST_F(CameraImageUploadTest, AStorageRefusalFailsOnlyThatPictureAndLeavesNothingOfIt)
{
    cloud->injectFault(CloudFault::httpStatus("/storage/", 500, "storage is down"));
    std::vector<std::string> paths { picture("r0.jpg", "refused"), picture("r1.jpg", "kept one"), picture("r2.jpg", "kept two") };
    Reports reports;
    ASSERT_TRUE(uploader->batchUploadImages(paths, "camsim-porch-01", reports.progress(), reports.complete()));
    ASSERT_TRUE(settle(reports));
    callsAnswered();
    testsupport::settleWork();
    EXPECT_EQ(reports.completions, 1);
    ASSERT_EQ(reports.steps.size(), 3u);
    const auto& refused = reports.steps[0];
    EXPECT_EQ(refused.path, paths[0]);
    EXPECT_EQ(refused.uploaded, 0u);
    EXPECT_EQ(refused.failed, 1u);
    EXPECT_FALSE(refused.fileId);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain(), JVDeviceImageEncryptUploadErrorDomain);
    EXPECT_EQ(refused.error->code(), 500);
    EXPECT_EQ(refused.error->localizedDescription(), "") << "storage's body is not the panel's text";
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports.steps[i].uploaded, i);
        EXPECT_EQ(reports.steps[i].failed, 1u);
        ASSERT_TRUE(reports.steps[i].fileId);
    }
    EXPECT_EQ(reports.uploaded, 2u);
    EXPECT_EQ(reports.failed, 1u);
    EXPECT_FALSE(reports.canceled);
    ASSERT_EQ(reports.failedImages.size(), 1u);
    EXPECT_EQ(reports.failedImages[0].first, paths[0]);
    EXPECT_EQ(reports.failedImages[0].second.code(), 500);
    EXPECT_EQ(reports.uploadedImages.count(), 2u);

    // A recorded file uses up its slot: the one slot left is the refused
    // file's, with no object in storage and no record for the camera.
    auto slots = cloud->store().documents(CloudCameraPhotoCalls::kSlots);
    auto files = cloud->store().documents(CloudCameraPhotoCalls::kFiles);
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(slots.size(), 1u);
    const std::string& refusedKey = slots[0].first;
    EXPECT_FALSE(cloud->storedObject(refusedKey)) << "nothing of the refused file is kept";
    for (const auto& [id, file] : files) {
        EXPECT_NE(file["cloudKey"].stringValue(), refusedKey);
        EXPECT_TRUE(cloud->storedObject(file["cloudKey"].stringValue()));
    }
    EXPECT_EQ(openedByOpenssl(*reports.steps[1].fileId), "kept one");
}

// A path given twice runs twice but has one result: the batch counts it
// once and so ends as cancelled (fewer results than paths).
TEST_F(CameraImageUploadTest, APathGivenTwiceRunsTwiceAndCountsOnce)
{
    testsupport::writeFile(dir.path() / "outside.jpg", "not the album's");
    struct Case {
        const char* what;
        std::string path;
        unsigned uploaded, failed;
        std::size_t stored;
    } cases[] = {
        { "an album picture", picture("twice.jpg", "twice"), 1, 0, 2 },
        { "a file outside the album", (dir.path() / "outside.jpg").string(), 0, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = cloud->store().documents(CloudCameraPhotoCalls::kFiles).size();
        Reports reports;
        ASSERT_TRUE(uploader->batchUploadImages({ c.path, c.path }, "camsim-porch-01", reports.progress(), reports.complete()));
        ASSERT_TRUE(settle(reports));
        callsAnswered();
        testsupport::settleWork();
        ASSERT_EQ(reports.steps.size(), 2u) << "both ran";
        for (const auto& step : reports.steps) {
            EXPECT_EQ(step.path, c.path);
            EXPECT_EQ(step.uploaded, c.uploaded);
            EXPECT_EQ(step.failed, c.failed);
        }
        EXPECT_EQ(reports.completions, 1);
        EXPECT_EQ(reports.uploaded, c.uploaded);
        EXPECT_EQ(reports.failed, c.failed);
        EXPECT_TRUE(reports.canceled) << "one result for two paths";
        EXPECT_EQ(reports.uploadedImages.count(), c.uploaded);
        EXPECT_EQ(reports.failedImages.size(), c.failed);
        EXPECT_EQ(cloud->store().documents(CloudCameraPhotoCalls::kFiles).size() - before, c.stored);
    }
}

TEST_F(CameraImageUploadTest, ACancelledOrStalledBatchEndsOnce)
{
    Reports cancelled;
    auto batch = uploader->batchUploadImages({ picture("a.jpg", "a"), picture("b.jpg", "b") }, "camsim-porch-01",
        cancelled.progress(), cancelled.complete());
    ASSERT_TRUE(batch);
    uploader->cancelBatchTask(*batch);
    EXPECT_EQ(cancelled.completions, 1);
    EXPECT_TRUE(cancelled.canceled);
    callsAnswered();
    testsupport::settleWork();
    EXPECT_EQ(cancelled.completions, 1) << "no second completion";

    // Storage holds the PUT: the stage's time limit ends it.
    cloud->injectFault(CloudFault::make("/storage/", CloudFault::Kind::Hold));
    Reports stalled;
    ASSERT_TRUE(uploader->batchUploadImages({ picture("c.jpg", "c") }, "camsim-porch-01", stalled.progress(), stalled.complete()));
    // The slot is issued and answered; the PUT goes out and is held.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return !cloud->store().documents(CloudCameraPhotoCalls::kSlots).empty() && JarvoApi::callsInFlight() == 0;
    }, 30));
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30)) << "the cloud holds the PUT";
    clock->advance(JVDeviceImageEncryptUploader::kStageTimeoutSeconds - 1);
    EXPECT_EQ(stalled.completions, 0) << "still within its time";
    clock->advance(2);
    ASSERT_TRUE(settle(stalled));
    ASSERT_EQ(stalled.failedImages.size(), 1u);
    EXPECT_EQ(stalled.failedImages[0].second.code(), JVDeviceImageEncryptUploader::kTimedOut);
    cloud->releaseHeld();
}

TEST(CameraImageUploadKey, TheSlotsKeyTextMakesSixteenBytes)
{
    struct Case {
        std::string text;
        std::string key;
    } cases[] = {
        { "abcdefghijkl", std::string("abcdefghijkl\0\0\0\0", 16) },
        { "0123456789abcdef", "0123456789abcdef" },
        { "0123456789abcdef0123456789abcdef", "0123456789abcdef" },
        { "", std::string(16, '\0') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JVDeviceImageEncryptUploadTask::keyOfText(c.text), c.key);
    }
    // The text is taken byte for byte, never decoded as hexadecimal.
    EXPECT_EQ(JVDeviceImageEncryptUploadTask::convertHexStrToData("0a1b"), Bytes({ '0', 'a', '1', 'b' }));
    EXPECT_FALSE(JVDeviceImageEncryptUploadTask::convertHexStrToData(""));
}
