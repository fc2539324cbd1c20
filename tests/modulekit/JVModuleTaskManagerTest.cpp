#include <gtest/gtest.h>

#include <atomic>

#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModuleTaskManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

using moduletest::record;

std::atomic<bool> gBackgroundOffMain { false };

#define MK_TASK(Cls, mode, prio)                                                       \
    class Cls : public NSObject, public JVLaunchTaskProtocol {                         \
        JV_CLASS(Cls, NSObject)                                                        \
    public:                                                                            \
        static unsigned long runMode() { return mode; }                                \
        static unsigned long priority() { return prio; }                               \
        void start() override                                                          \
        {                                                                              \
            record(#Cls);                                                              \
            if (!DispatchQueue::isMainThread())                                        \
                gBackgroundOffMain = true;                                             \
        }                                                                              \
    };                                                                                 \
    JV_REGISTER_CLASS(Cls);                                                            \
    JV_REGISTER_CLASS_METHOD(Cls, "runMode", &Cls::runMode);                           \
    JV_REGISTER_CLASS_METHOD(Cls, "priority", &Cls::priority)

MK_TASK(MKSerial1000, 666, 1000);
MK_TASK(MKSerial1001, 666, 1001);
MK_TASK(MKMainQueue1, 1, 10);
MK_TASK(MKMainQueue2, 1, 20);
MK_TASK(MKBackground, 2, 750);

// Publishes nothing: background group, priority 750.
class MKPlainTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(MKPlainTask, NSObject)
public:
    void start() override { record("MKPlainTask@" + std::to_string(reinterpret_cast<std::uintptr_t>(this))); }
};
JV_REGISTER_CLASS(MKPlainTask);

// Serial group, no priority.
class MKSerialDefault : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(MKSerialDefault, NSObject)
public:
    static unsigned long runMode() { return 666; }
    void start() override { record("MKSerialDefault@" + std::to_string(reinterpret_cast<std::uintptr_t>(this))); }
};
JV_REGISTER_CLASS(MKSerialDefault);
JV_REGISTER_CLASS_METHOD(MKSerialDefault, "runMode", &MKSerialDefault::runMode);

class MKNotATask : public NSObject {
    JV_CLASS(MKNotATask, NSObject)
public:
    static unsigned long runMode() { return 666; }
};
JV_REGISTER_CLASS(MKNotATask);
JV_REGISTER_CLASS_METHOD(MKNotATask, "runMode", &MKNotATask::runMode);

class JVModuleTaskManagerTest : public moduletest::FrameworkTest {
protected:
    std::shared_ptr<JVModuleTaskManager> m_tasks { JVModuleTaskManager::oneInstance() };
};

TEST_F(JVModuleTaskManagerTest, RunModesChooseTheGroup)
{
    m_tasks->registLaunchTaskFromArray(
        { "MKBackground", "MKSerial1000", "MKMainQueue1", "MKPlainTask", "MKNoSuchTask", "MKNotATask" });
    EXPECT_EQ(m_tasks->serialMainTaskArr(), (std::vector<std::string> { "MKSerial1000", "MKNotATask" }));
    EXPECT_EQ(m_tasks->asyncMainTaskArr(), (std::vector<std::string> { "MKMainQueue1" }));
    EXPECT_EQ(m_tasks->asyncGlobalTaskArr(), (std::vector<std::string> { "MKBackground", "MKPlainTask" }));
}

TEST_F(JVModuleTaskManagerTest, SerialGroupRunsByPriorityBeforeReturning)
{
    m_tasks->registLaunchTaskFromArray({ "MKSerialDefault", "MKSerial1000", "MKSerial1001", "MKMainQueue1", "MKMainQueue2" });
    // Parents and children are carried, never consulted.
    auto probe = std::make_shared<MKSerialDefault>();
    parentArr(*probe)->push_back(Value("MKSerial1001"));
    childArr(*probe)->push_back(Value("MKSerial1000"));
    EXPECT_EQ(parentArr(*probe)->size(), 1u);
    m_tasks->setEnableCircleCheck(true);

    m_tasks->executeLaunchTasks();
    auto afterLaunch = moduletest::events();
    ASSERT_EQ(afterLaunch.size(), 3u);
    EXPECT_EQ(afterLaunch[0], "MKSerial1001");
    EXPECT_EQ(afterLaunch[1], "MKSerial1000");
    EXPECT_TRUE(afterLaunch[2].starts_with("MKSerialDefault@"));

    // The main-queue group waits for the main thread to be free.
    NSRunLoop::runUntilIdle();
    auto all = moduletest::events();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], "MKMainQueue2");
    EXPECT_EQ(all[4], "MKMainQueue1");
}

TEST_F(JVModuleTaskManagerTest, BackgroundGroupRunsOffTheMainThread)
{
    gBackgroundOffMain = false;
    m_tasks->registLaunchTask("MKBackground");
    m_tasks->executeLaunchTasks();
    EXPECT_TRUE(NSRunLoop::runUntil([] { return moduletest::indexOf("MKBackground") >= 0; }));
    EXPECT_TRUE(gBackgroundOffMain.load());
}

TEST_F(JVModuleTaskManagerTest, ClassListedTwiceSharesOneInstanceStartedTwice)
{
    m_tasks->registLaunchTaskFromArray({ "MKSerialDefault", "MKSerialDefault" });
    m_tasks->executeLaunchTasks();
    auto log = moduletest::events();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], log[1]);
}

TEST_F(JVModuleTaskManagerTest, DebugModeRecordsBackgroundTaskTimes)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Value::dict({ { "Stale", 1.0 } }), JVModuleTaskManager::kDebugTaskTimeKey);
    defaults->setBool(true, "JVModuleManager_Debug_Enable");
    auto tasks = std::make_shared<JVModuleTaskManager>();
    tasks->registLaunchTaskFromArray({ "MKSerial1000", "MKBackground" });
    tasks->executeLaunchTasks();
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return defaults->objectForKey(JVModuleTaskManager::kDebugTaskTimeKey).contains("MKBackground");
    }));
    Value record = defaults->objectForKey(JVModuleTaskManager::kDebugTaskTimeKey);
    EXPECT_FALSE(record.contains("Stale"));
    EXPECT_TRUE(record.contains("MKSerial1000"));
    EXPECT_GE(record["MKBackground"].doubleValue(), 0.0);
}

TEST_F(JVModuleTaskManagerTest, WithoutDebugModeTheRecordIsOnlyCleared)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Value::dict({ { "Stale", 1.0 } }), JVModuleTaskManager::kDebugTaskTimeKey);
    m_tasks->registLaunchTask("MKBackground");
    m_tasks->executeLaunchTasks();
    EXPECT_TRUE(defaults->objectForKey(JVModuleTaskManager::kDebugTaskTimeKey).isNil());
    EXPECT_TRUE(NSRunLoop::runUntil([] { return moduletest::indexOf("MKBackground") >= 0; }));
}

} // namespace
