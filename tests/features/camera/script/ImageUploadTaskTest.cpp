// One picture's upload task against the local cloud: its stages run in
// order, each only after the one before succeeded, and the complete block
// runs once however the task ends (and not again at a stage's time
// limit); a cancelled task's stages do nothing; a task cancelled while
// its PUT is out stops before the record; a record answer that is no file
// id counts as neither uploaded nor failed and ends its batch cancelled.

#include "tests/features/camera/script/CameraImageUploadFixture.h"

namespace {

using UploadTask = JVDeviceImageEncryptUploadTask;

// Records what a task's complete block was given. The tests build a task with task(), start or
// cancel it, let ended() drain what is under way, and then compare this record with the task's own
// fields and with the cloud's store. Calls are counted and not just flagged, so a second ending
// shows as 2.
struct Ending {
    int calls { 0 };
    std::optional<std::string> fileId;
    std::optional<NSError> error;

    UploadTask::CompleteBlock block()
    {
        // The block captures `this`, so the Ending must stay where it is for as long as its task
        // may still call back.
        return [this](const std::optional<std::string>& id, const std::optional<NSError>& failure) {
            ++calls, fileId = id, error = failure;
        };
    }
};

class ImageUploadTaskTest : public CameraImageUploadFixture {
protected:
    std::shared_ptr<UploadTask> task(const std::string& path, Ending& ending)
    {
        auto made = UploadTask::taskWithDeviceId_imagePath_batchTaskId_completeBlock("camsim-porch-01", path, "batch", ending.block());
        // Built directly and not through the uploader, the task gets its list of allowed folders
        // here; it holds just the album in which picture() puts its files.
        made->allowedFolders = { album().string() };
        return made;
    }
    // Runs until the task ended and nothing is left on its way.
    bool ended(Ending& ending)
    {
        // The ending comes first, then the calls and background work it may have left. The result
        // is false when the wait ran out without an ending, so callers assert it.
        bool done = NSRunLoop::runUntil([&] { return ending.calls > 0; }, 30);
        callsAnswered();
        testsupport::settleWork();
        return done;
    }
};

} // namespace

TEST_F(ImageUploadTaskTest, EachStageRunsOnlyAfterTheOneBeforeAndTheTaskEndsOnce)
{
    // The four flags build on each other: once one is false the later ones are too. An error from
    // the cloud is given by `cloudCode` alone, the others by `domain` and `code`.
    struct Case {
        const char* what;
        std::optional<CloudFault> fault;
        bool fileThere;
        // What the task reached: a slot, the sealed file, storage, the record.
        bool slot, sealed, stored, recorded;
        std::string domain;
        long code;
        std::string cloudCode;
    } cases[] = {
        { "all four stages", std::nullopt, true, true, true, true, true, "", 0, "" },
        { "stage 1: no file to read", std::nullopt, false, false, false, false, false, NSFileManager::kErrorDomain,
            NSFileManager::kFileNoSuchFileError, "" },
        { "stage 1: the cloud refuses a slot", CloudFault::serverError("jarvo.m.photo.file.path", "DEVICE_NOT_EXIST", "no such camera"),
            true, false, false, false, false, "", 0, "DEVICE_NOT_EXIST" },
        { "stage 1: a slot without a key", CloudFault::overrideResult("jarvo.m.photo.file.path",
              Value::dict({ { "url", "https://storage.invalid/x" }, { "headers", Value::dict() } })),
            true, true, false, false, false, JVDeviceImageEncryptUploadErrorDomain, UploadTask::kBadInput, "" },
        { "stage 3: storage refuses", CloudFault::httpStatus("/storage/", 403, "forbidden"), true, true, true, false, false,
            JVDeviceImageEncryptUploadErrorDomain, 403, "" },
        { "stage 4: the record is refused", CloudFault::serverError("jarvo.m.photo.file.add", "PERMISSION_DENIED", "not yours"),
            true, true, true, true, false, "", 0, "PERMISSION_DENIED" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A number per case gives s0.jpg, s1.jpg and so on, so no case finds a file that an
        // earlier one made.
        std::string name = "s" + std::to_string(n++) + ".jpg";
        std::string path = c.fileThere ? picture(name, "a picture for " + name) : (album() / name).string();
        // The store is shared by the cases and the first one leaves a record in it, so only the
        // growth counts.
        auto files = cloud->store().documents(CloudCameraPhotoCalls::kFiles).size();
        if (c.fault)
            cloud->injectFault(*c.fault);
        Ending ending;
        auto running = task(path, ending);
        running->start();
        ASSERT_TRUE(ended(ending));
        // The first two stages are judged by what they left in the task, the slot's URL and the
        // sealed bytes; the last two by what the cloud holds.
        EXPECT_EQ(running->cloudStoreUrl.empty(), !c.slot);
        EXPECT_EQ(running->encryptedData.empty(), !c.sealed);
        std::string cloudKey = running->cloudStoreHeaders["cloudKey"].stringValue();
        // Without a slot there is no cloudKey, and the check for an empty one keeps such a case
        // from looking up an object under an empty key.
        EXPECT_EQ(!cloudKey.empty() && cloud->storedObject(cloudKey).has_value(), c.stored);
        EXPECT_EQ(cloud->store().documents(CloudCameraPhotoCalls::kFiles).size() - files, c.recorded ? 1u : 0u);
        EXPECT_EQ(ending.fileId.has_value(), c.recorded);
        EXPECT_EQ(ending.fileId, running->fileId);
        if (c.recorded) {
            EXPECT_FALSE(ending.error) << ending.error->description();
        } else {
            ASSERT_TRUE(ending.error);
            // With a cloud code expected, the table's empty domain and 0 are only fillers and are
            // not compared.
            if (!c.cloudCode.empty()) {
                EXPECT_EQ(ending.error->stringCode(), c.cloudCode);
            } else {
                EXPECT_EQ(ending.error->domain(), c.domain);
                EXPECT_EQ(ending.error->code(), c.code);
            }
        }
        EXPECT_TRUE(running->isFinished());
        // Past every stage's time limit: no second ending.
        clock->advance(UploadTask::kStageTimeoutSeconds + 1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(ending.calls, 1);
        EXPECT_EQ(running->error.has_value(), !c.recorded) << "a time limit after the answer changes nothing";
    }
}

TEST_F(ImageUploadTaskTest, ACancelledTasksStagesDoNothingAndItNeverRuns)
{
    std::string path = picture("c.jpg", "cancelled");
    struct Case {
        const char* what;
        // Each of these methods returns its stage as a callable that takes a block for the answer,
        // true to go on and false to stop. That lets a stage run alone here, without start().
        UploadTask::Stage (UploadTask::*stage)();
    } cases[] = {
        { "the slot", &UploadTask::addStageRequireUploadedPathBlock },
        { "the seal", &UploadTask::addStageEncryptImageBlock },
        { "the PUT", &UploadTask::addStageUploadedEncryptDataBlock },
        { "the record", &UploadTask::addStageSaveEncryptFileBlock },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ending ending;
        auto cancelled = task(path, ending);
        // URL and key are filled in as the slot stage would leave them, so a stage doesn't stop
        // merely because one of these two is missing.
        cancelled->cloudStoreUrl = "https://storage.invalid/x";
        cancelled->encryptKey = "0123456789abcdef";
        cancelled->cancel();
        // Answers are collected in a list, so the check covers both the value and the number of
        // calls.
        std::vector<bool> answers;
        ((*cancelled).*c.stage)()([&](bool next) { answers.push_back(next); });
        EXPECT_EQ(answers, std::vector<bool>({ false })) << "answered false, at once";
        EXPECT_EQ(JarvoApi::callsInFlight(), 0u) << "nothing sent";
        testsupport::settleWork();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_TRUE(cancelled->encryptedData.empty());
        EXPECT_FALSE(cancelled->error);
        EXPECT_EQ(ending.calls, 0) << "a stage is not the task's ending";
    }
    // Covers all four stages run above: had the slot stage asked the cloud, a slot would be
    // stored.
    EXPECT_TRUE(cloud->store().documents(CloudCameraPhotoCalls::kSlots).empty());

    // Cancelled while it waited: it finishes without running.
    Ending waited;
    auto unrun = task(path, waited);
    // Cancelled before start(), the task runs its finish block inside start(), with no turn of the
    // run loop between, and never calls the complete block. A task cancelled while it runs
    // differs: the next test expects exactly one call.
    unrun->cancel();
    bool finished = false;
    unrun->start([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(waited.calls, 0);
    EXPECT_FALSE(unrun->isExecuting());
}

// The PUT is out when the task is cancelled: storage still takes the file,
// the record is never asked for, and the task ends once with neither a
// file id nor an error. The same within a batch: its completion comes at
// the cancel, the next picture never goes, no second completion.
TEST_F(ImageUploadTaskTest, CancelledMidStageATaskStopsAtItsNextCheckAndEndsOnce)
{
    // Holding the storage answer keeps the task inside its PUT, which gives the cancel a fixed
    // moment instead of a race.
    cloud->injectFault(CloudFault::make("/storage/", CloudFault::Kind::Hold));
    Ending ending;
    auto running = task(picture("m.jpg", "mid-way"), ending);
    running->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30)) << "the PUT is out";
    running->cancel();
    // The cancel doesn't break off the request. The task goes on executing until the held answer
    // is released, and only then finds that it was cancelled.
    EXPECT_TRUE(running->isExecuting());
    cloud->releaseHeld();
    ASSERT_TRUE(ended(ending));
    EXPECT_EQ(ending.calls, 1);
    EXPECT_FALSE(ending.fileId);
    EXPECT_FALSE(ending.error);
    EXPECT_TRUE(cloud->storedObject(running->cloudStoreHeaders["cloudKey"].stringValue())) << "the PUT went";
    EXPECT_TRUE(cloud->store().documents(CloudCameraPhotoCalls::kFiles).empty()) << "no record asked for";
    clock->advance(UploadTask::kStageTimeoutSeconds + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ending.calls, 1);

    cloud->injectFault(CloudFault::make("/storage/", CloudFault::Kind::Hold));
    // The task above has already taken a slot, so the batch's slots are counted from here.
    auto slotsBefore = cloud->store().documents(CloudCameraPhotoCalls::kSlots).size();
    Reports reports;
    auto batch = uploader->batchUploadImages({ picture("n1.jpg", "first"), picture("n2.jpg", "second") }, "camsim-porch-01",
        reports.progress(), reports.complete());
    ASSERT_TRUE(batch);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    // Both handlers are kept under the batch id while the batch is open. The cancel removes them,
    // so whatever the running picture does later has nobody to report to.
    EXPECT_TRUE(uploader->progressHandlers().contains(*batch));
    EXPECT_TRUE(uploader->completeHandlers().contains(*batch));
    uploader->cancelBatchTask(*batch);
    // Checked without a turn of the run loop: the completion is called within cancelBatchTask(),
    // while the PUT is still held.
    EXPECT_EQ(reports.completions, 1) << "at the cancel";
    EXPECT_TRUE(reports.canceled);
    EXPECT_FALSE(uploader->completeHandlers().contains(*batch));
    EXPECT_FALSE(uploader->progressHandlers().contains(*batch));
    cloud->releaseHeld();
    // The queue must be empty before the counts are read again, since a second completion could
    // only come once the held picture has finished.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return uploader->uploadQueue()->operationCount() == 0; }, 30));
    callsAnswered();
    testsupport::settleWork();
    EXPECT_EQ(reports.completions, 1) << "the batch's own completion found it closed";
    EXPECT_TRUE(reports.steps.empty()) << "no report after the final one";
    EXPECT_EQ(cloud->store().documents(CloudCameraPhotoCalls::kSlots).size() - slotsBefore, 1u) << "the second never went";
    // Unlike the handlers, the lists of results are still there under the batch id after the
    // cancel; both are empty because the picture under way came to neither end.
    EXPECT_TRUE(uploader->uploaded().at(*batch).empty());
    EXPECT_TRUE(uploader->failed().at(*batch).empty());
}

TEST_F(ImageUploadTaskTest, ARecordAnswerThatIsNoFileIdCountsAsNeither)
{
    // Only a number or a text that isn't empty is a file id; the number 42 becomes the text "42".
    struct Case {
        const char* what;
        Value answer;
        std::optional<std::string> fileId;
    } cases[] = {
        { "true", Value(true), std::nullopt },
        { "a dictionary", Value::dict({ { "id", "7" } }), std::nullopt },
        { "an empty text", Value(""), std::nullopt },
        { "a number", Value(std::int64_t(42)), "42" },
        { "a text", Value("f-9"), "f-9" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(CloudFault::overrideResult("jarvo.m.photo.file.add", c.answer));
        Reports reports;
        std::string path = picture("r" + std::to_string(n++) + ".jpg", "record me");
        auto batch = uploader->batchUploadImages({ path }, "camsim-porch-01", reports.progress(), reports.complete());
        ASSERT_TRUE(batch);
        ASSERT_TRUE(settle(reports));
        ASSERT_EQ(reports.steps.size(), 1u);
        const auto& step = reports.steps[0];
        EXPECT_EQ(step.fileId, c.fileId);
        EXPECT_FALSE(step.error) << "no file id is no error either";
        // With one picture, the answer 42 gives 1 uploaded + 0 failed = 1, the whole batch, so it
        // isn't canceled. The answer true gives 0 + 0 = 0 of 1, and the batch ends as canceled.
        EXPECT_EQ(step.uploaded, c.fileId ? 1u : 0u);
        EXPECT_EQ(step.failed, 0u);
        EXPECT_EQ(reports.completions, 1);
        EXPECT_EQ(reports.uploaded, c.fileId ? 1u : 0u);
        EXPECT_EQ(reports.failed, 0u);
        EXPECT_EQ(reports.canceled, !c.fileId) << "a picture that came to nothing leaves the batch short";
        EXPECT_EQ(reports.uploadedImages.count(), c.fileId ? 1u : 0u);
        EXPECT_TRUE(reports.failedImages.empty());
        // The uploader's own lists must agree with what was reported, so such a picture is missing
        // from both.
        EXPECT_EQ(uploader->uploaded().at(*batch).size(), c.fileId ? 1u : 0u);
        EXPECT_TRUE(uploader->failed().at(*batch).empty());
    }
}
