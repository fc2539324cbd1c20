#pragma once
// robotsim as a child process: started with its arguments, its JSON lines
// read without blocking the run loop, ended with SIGKILL when it goes.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/tools/devicesim/Eventually.h"

class RobotSimProcess {
public:
    explicit RobotSimProcess(std::vector<std::string> args)
    {
        std::vector<std::string> all { JV_ROBOTSIM };
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
        fcntl(m_out, F_SETFL, O_NONBLOCK);
    }

    ~RobotSimProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    RobotSimProcess(const RobotSimProcess&) = delete;
    RobotSimProcess& operator=(const RobotSimProcess&) = delete;

    // The next line it printed, or nil when none came.
    Value nextLine()
    {
        eventually([&] {
            char buffer[512];
            ssize_t count = ::read(m_out, buffer, sizeof buffer);
            if (count > 0)
                m_pending.append(buffer, std::size_t(count));
            return m_pending.find('\n') != std::string::npos || count == 0;
        });
        auto end = m_pending.find('\n');
        if (end == std::string::npos)
            return Value();
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        return Value::fromJSON(line).value_or(Value());
    }

private:
    pid_t m_pid { -1 };
    int m_out { -1 };
    std::string m_pending;
};
