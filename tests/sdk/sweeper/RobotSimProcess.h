#pragma once
// robotsim as a child process: started with its arguments, its JSON lines
// read without blocking the run loop, ended with SIGKILL when it goes.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/devicesim/Eventually.h"

class RobotSimProcess {
public:
    explicit RobotSimProcess(std::vector<std::string> args) : m_program(withProgram(std::move(args))) { }

    // The next line it printed, or nil when none came.
    Value nextLine()
    {
        std::string line;
        eventually([&] {
            line = m_program.readyLine();
            return !line.empty();
        });
        return Value::fromJSON(line).value_or(Value());
    }

private:
    static std::vector<std::string> withProgram(std::vector<std::string> args)
    {
        args.insert(args.begin(), testsupport::builtProgram(JV_ROBOTSIM).string());
        return args;
    }

    testsupport::ChildProgram m_program;
};
