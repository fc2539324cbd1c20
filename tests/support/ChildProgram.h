#pragma once
// A program the tests run beside them (a simulator, the air): its standard
// output comes back over a pipe, line by line; it is killed when the
// object goes.
//
//   testsupport::ChildProgram sim({ SIM_PATH, "--port", "0" });
//   Value ready = Value::fromJSON(sim.firstLine()).value_or(Value());

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/foundation/ProgramSpawn.h"

namespace testsupport {

class ChildProgram {
public:
    explicit ChildProgram(std::vector<std::string> args)
    {
        int out[2];
        if (args.empty() || pipe2(out, O_CLOEXEC) != 0)
            return;
        // A test that crashes takes the program with it: left behind, it
        // would hold the test runner's output open until its time-out.
        ProgramSpawn spawn;
        spawn.arguments = std::move(args);
        spawn.standardOutput = out[1];
        spawn.parentDeathSignal = SIGKILL;
        auto pid = spawnProgram(spawn);
        m_pid = pid ? *pid : -1;
        ::close(out[1]);
        m_out = out[0];
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram() { stop(); }

    bool running() const { return m_pid > 0; }
    // For signals (a test freezes a peer with SIGSTOP); -1 once stopped.
    pid_t pid() const { return m_pid; }

    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_out >= 0) {
            ::close(m_out);
            m_out = -1;
        }
    }

    // The next line the program prints; waits for the line (at most
    // `milliseconds` of real time: the program is another process).
    std::string firstLine(int milliseconds = 20000)
    {
        std::string line;
        char c;
        pollfd p { m_out, POLLIN, 0 };
        while (m_out >= 0 && ::poll(&p, 1, milliseconds) > 0 && ::read(m_out, &c, 1) == 1 && c != '\n')
            line.push_back(c);
        return line;
    }

    // A whole line the program printed by now, without waiting; empty when
    // none is complete yet.
    std::string readyLine()
    {
        char c;
        pollfd p { m_out, POLLIN, 0 };
        while (m_out >= 0 && ::poll(&p, 1, 0) > 0 && ::read(m_out, &c, 1) == 1) {
            if (c == '\n') {
                std::string line;
                line.swap(m_partial);
                return line;
            }
            m_partial.push_back(c);
        }
        return {};
    }

private:
    pid_t m_pid { -1 };
    int m_out { -1 };
    std::string m_partial;
};

} // namespace testsupport
