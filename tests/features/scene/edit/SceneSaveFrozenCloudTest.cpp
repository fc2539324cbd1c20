// A new scene saved while the cloud is frozen (SIGSTOP): the save's answer
// does not come, and the cloud stores the scene when it goes on (SIGCONT).
// Progress shows from the tap, the outcome is said to be not known yet
// instead of a failure, a second tap sends nothing, and once the cloud
// answers the editor leaves: the cloud holds one scene, never two.

#include <gtest/gtest.h>

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "sdk/scene/Service/JVSceneService.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "tests/support/ProgramCloudFixture.h"

namespace {

// The editor's side of a save, as the saver sees it.
struct RecordingHost : JVSceneSaver::Host {
    std::vector<std::string> waiting;
    int errors = 0, leaves = 0, done = 0;
    void saverShowMessage(const std::string& key) override { waiting.push_back("message:" + key); }
    void saverShowError(const NSError&) override { ++errors; }
    void saverAskEnable(const std::string&, std::function<void(bool)> answer) override { answer(false); }
    void saverLeave(bool) override { ++leaves; }
    void saverWaiting(const std::string& key) override { waiting.push_back(key); }
    void saverDone() override { ++done; }
};

class SceneSaveFrozenCloud : public ProgramCloudFixture {
protected:
    std::string programPath() const override { return KALVORCLOUD_PATH; }

    void SetUp() override
    {
        ProgramCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        JarvoSmartSceneCacheService::sharedInstance()->clear();
        auto session = JVSceneEditManager::sharedInstance();
        session->clearCurrentSceneModel();
        session->setSceneType(0);
        session->initialNewSceneModel();
        session->setName("Movie night");
        auto tapToRun = std::make_shared<JarvoSmartSceneConditionModel>();
        tapToRun->entityType = JarvoSmartSceneConditionModel::kTapToRun;
        session->addCondition(tapToRun, -1);
        session->addAction(JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("demo-lamp-0001",
                               "Living room lamp", Value::dict({ { "1", false } }), Value::dict()),
            -1);
        host = std::make_shared<RecordingHost>();
        saver = std::make_shared<JVSceneSaver>();
        saver->setHost(host);
        saver->setHomeIdSource([this] { return homeId; });
    }

    void TearDown() override
    {
        saver.reset();
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JarvoSmartSceneCacheService::sharedInstance()->clear();
        ProgramCloudFixture::TearDown();
    }

    // The rules the cloud holds under the name, read from the cloud.
    int cloudScenesNamed(const std::string& name)
    {
        auto service = std::make_shared<JVSceneService>();
        std::optional<Value> list;
        bool failed = false;
        service->getSmartSceneListWithHomeId(homeId, [&](const Value& v) { list = v; }, [&](const NSError&) { failed = true; });
        NSRunLoop::runUntil([&] { return list || failed; }, 30.0);
        int count = 0;
        if (list)
            for (const auto& rule : list->arrayValue())
                count += rule["name"].stringValue() == name;
        return failed ? -1 : count;
    }

    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<JVSceneSaver> saver;
};

TEST_F(SceneSaveFrozenCloud, ASaveTheFrozenCloudCarriesOutLaterMakesOneSceneAndNoFailure)
{
    ASSERT_EQ(cloudScenesNamed("Movie night"), 0);
    freeze();
    EXPECT_EQ(saver->save(true), JVSceneSaveChecks::Problem::None);
    ASSERT_FALSE(host->waiting.empty()) << "progress shows from the tap";
    EXPECT_EQ(host->waiting.front(), "jv_saving");

    ASSERT_TRUE(timeOutUntil([&] { return saver->outcomeUnknown() || host->errors > 0; }));
    EXPECT_EQ(host->errors, 0) << "a lost answer is no failure";
    EXPECT_TRUE(saver->outcomeUnknown());
    EXPECT_EQ(host->waiting.back(), "jv_outcome_not_known_yet");
    EXPECT_FALSE(saver->canSave());

    // The second tap the silence invites sends nothing; the same save goes
    // again by itself and meets silence again.
    saver->save(true);
    EXPECT_FALSE(saver->canSave());
    clock->advance(JVSceneSaver::kResendDelay);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() > 0; }, 10.0)) << "the save goes again";
    ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
    EXPECT_EQ(host->errors, 0);
    EXPECT_EQ(host->leaves, 0);
    EXPECT_TRUE(saver->outcomeUnknown());

    resume();
    ASSERT_TRUE(untilAnswered([&] { return host->leaves > 0 || host->errors > 0; }));
    EXPECT_EQ(host->leaves, 1);
    EXPECT_EQ(host->errors, 0);
    EXPECT_FALSE(saver->outcomeUnknown());
    EXPECT_GE(host->done, 1) << "the progress ends with the answer";
    EXPECT_EQ(cloudScenesNamed("Movie night"), 1);
}

TEST_F(SceneSaveFrozenCloud, ASaveTheCloudNeverTookIsMadeOnceWhenItIsBack)
{
    freeze();
    saver->save(true);
    ASSERT_TRUE(timeOutUntil([&] { return saver->outcomeUnknown() || host->errors > 0; }));
    ASSERT_TRUE(saver->outcomeUnknown());
    // Killed where it stood and started again: the frozen copy never ran.
    restartProgram();
    ASSERT_TRUE(ready.isDictionary()) << "the cloud did not start again";
    ASSERT_TRUE(untilAnswered([&] { return host->leaves > 0 || host->errors > 0; }));
    EXPECT_EQ(host->leaves, 1);
    EXPECT_EQ(cloudScenesNamed("Movie night"), 1);
}

} // namespace
