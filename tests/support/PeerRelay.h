#pragma once
// A relay program between the app and a peer on loopback: the app is
// pointed at the relay's port, and the test freezes it (SIGSTOP) to play a
// peer that hangs and thaws it (SIGCONT) to let it go on. Frozen, it still
// takes connections (the kernel does) but reads and answers nothing, so
// what the app sent waits and reaches the peer at the thaw, as with a
// frozen peer. Killed when the object goes.
//
//   testsupport::PeerRelay relay(cloud->port());
//   relay.freeze();   ...   relay.thaw();

#include <csignal>
#include <cstdint>
#include <string>

#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class PeerRelay {
public:
    explicit PeerRelay(std::uint16_t target)
        : m_program({ "/usr/bin/python3", (sourceDir() / "tests/support/peer-relay.py").string(), std::to_string(target) })
    {
        std::string line = m_program.firstLine();
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            m_port = std::uint16_t(std::stoul(line));
    }
    ~PeerRelay() { m_program.stop(); }

    // 0 when the relay did not start.
    std::uint16_t port() const { return m_port; }
    void freeze() { signal(SIGSTOP); }
    void thaw() { signal(SIGCONT); }

private:
    void signal(int number)
    {
        if (m_program.pid() > 0)
            ::kill(m_program.pid(), number);
    }

    ChildProgram m_program;
    std::uint16_t m_port { 0 };
};

} // namespace testsupport
