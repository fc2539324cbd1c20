#pragma once
// The launch-task service's protocol (see JVModuleTaskManager).

#include <string>
#include <vector>

#include "modulekit/JVModuleBaseBlueprint.h"

class JVModuleLaunchTaskBlueprint : public JVModuleBaseBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleLaunchTaskBlueprint";

    virtual void registLaunchTask(const std::string& taskClass) = 0;
    virtual void registLaunchTaskFromArray(const std::vector<std::string>& taskClasses) = 0;
    virtual void executeLaunchTasks() = 0;
    virtual bool enableCircleCheck() const = 0;
    virtual void setEnableCircleCheck(bool enable) = 0;
};
