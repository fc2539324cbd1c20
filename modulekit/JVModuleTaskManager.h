#pragma once
// JVModuleTaskManager: runs the launch tasks that modules declare, once,
// after every module has registered.
//
// A task class's published class method "runMode" puts it in one of three
// groups: 666 runs now on the calling (main) thread and has finished when
// executeLaunchTasks() returns; 1 runs on the main queue after the launch;
// anything else runs at once on a background queue. Within a group the
// class method "priority" orders tasks, higher first (750 by default).
// Tasks do not depend on each other. A class listed twice shares one
// instance, started once per listing.
//
//   auto tasks = JVModule::taskService();
//   tasks->registLaunchTaskFromArray({"JVSDKStartTask", "JVLogSetupTask"});
//   tasks->executeLaunchTasks();
//
// With "JVModuleManager_Debug_Enable" set, the seconds each task took are
// stored under "DEBUG_MODULE_TASK_TIME" once the background group ends.
//
// Thread-safety: registration and execution on the main thread; the groups
// then share the instance cache and timing record under one lock.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modulekit/JVModuleLaunchTaskBlueprint.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVModuleTaskManager : public NSObject, public JVModuleLaunchTaskBlueprint {
    JV_CLASS(JVModuleTaskManager, NSObject)
public:
    static constexpr const char* kDebugTaskTimeKey = "DEBUG_MODULE_TASK_TIME";

    static std::shared_ptr<JVModuleTaskManager> oneInstance();
    static void resetSharedInstance();

    JVModuleTaskManager();

    void registLaunchTask(const std::string& taskClass) override;
    void registLaunchTaskFromArray(const std::vector<std::string>& taskClasses) override;
    void executeLaunchTasks() override;
    bool enableCircleCheck() const override;
    void setEnableCircleCheck(bool enable) override;

    std::vector<std::string> serialMainTaskArr() const;
    std::vector<std::string> asyncMainTaskArr() const;
    std::vector<std::string> asyncGlobalTaskArr() const;
    // The classes by the order they run within their group.
    static std::vector<std::string> sortedByPriority(std::vector<std::string> classes);
    static unsigned long long runModeOfClass(const std::string& taskClass);
    static unsigned long long priorityOfClass(const std::string& taskClass);

private:
    void runGroup(const std::vector<std::string>& classes);
    std::shared_ptr<NSObject> taskInstance(const std::string& taskClass);

    mutable std::mutex m_lock;
    std::vector<std::string> m_serialMainTaskArr;
    std::vector<std::string> m_asyncMainTaskArr;
    std::vector<std::string> m_asyncGlobalTaskArr;
    std::map<std::string, std::shared_ptr<NSObject>> m_taskInstanceCache;
    Value m_taskTimeLogDic;
    bool m_useDebugMode { false };
    bool m_enableCircleCheck { false };
};

// Launch-task parents and children, attached to any object and created
// empty on first use. Nothing reads them: they do not order tasks.
std::shared_ptr<std::vector<Value>> parentArr(NSObject& object);
std::shared_ptr<std::vector<Value>> childArr(NSObject& object);
