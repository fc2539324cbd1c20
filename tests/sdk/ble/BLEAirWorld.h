#pragma once
// The simulated radio of the Bluetooth tests: the air and its nodes as
// child processes, the platform's centrals pointed at the air, and what the
// kit keeps put back when the world ends. Control lines go to the air over
// a connection of the test's own.
//
//   bleairtest::AirWorld world;
//   world.addNodes({ bleairtest::record("klvlamp0001", false) });
//   world.control("link " + world.centralAddress() + " klvlamp0001 range=0");

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/bluetooth/JVAirLink.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/ble/transport/JVBLEWriteService.h"
#include "tests/support/ChildProgram.h"
#include "tools/bleair/AirSocket.h"

namespace bleairtest {

const char* airProgram();
const char* nodeProgram();

inline constexpr const char* kFactoryKey = "a1b2c3d4e5f60718";

inline Value record(const std::string& uuid, bool bound, const std::string& family = "base")
{
    return Value::dict({ { "uuid", uuid }, { "productId", "blelamp1" }, { "family", family },
        { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:02" }, { "bound", bound } });
}

using ChildProgram = testsupport::ChildProgram;

class AirWorld {
public:
    AirWorld()
        : m_air(std::vector<std::string> { airProgram() })
    {
        std::string line = m_air.firstLine();
        auto at = line.rfind(' ');
        m_port = at == std::string::npos ? 0 : std::uint16_t(std::atoi(line.c_str() + at + 1));
        CBRadioSettings::setAirPort(m_port);
        m_control = bleair::connectLoopback(m_port);
        JVBLEAgentHub::reset();
        // The last world's teardown can itself queue a request (a device
        // pairing itself again as its link went): its time-out waits on
        // the last test's clock, which no longer moves, so it would hold
        // the writer all through this world.
        if (std::size_t left = JVBLEWriteService::sharedInstance()->pendingCount()) {
            std::fprintf(stderr, "Bluetooth air world: %zu request(s) of the last world still in the writer\n", left);
            JVBLEWriteService::sharedInstance()->failAll(NSError("JVBLEAirWorld", 1, "The air is gone"));
        }
    }
    ~AirWorld()
    {
        // A request still out ends with the world: its time-out would wait
        // on a clock the next test no longer moves, holding the writer.
        JVBLEWriteService::sharedInstance()->failAll(NSError("JVBLEAirWorld", 1, "The air is gone"));
        forgetKit();
        NSRunLoop::runUntilIdle();
        m_nodes.clear();
        if (m_control >= 0)
            ::close(m_control);
        m_air.stop();
        // What the last turn's answers built again (a reconnect after a
        // failure, say) is bound to the air that is gone and never scans
        // again: the next world's kit starts without it.
        NSRunLoop::runUntilIdle();
        forgetKit();
        CBRadioSettings::reset();
    }
    std::uint16_t port() const { return m_port; }

    // Starts one node program playing `records`; waits until they are on the air.
    std::size_t addNodes(const std::vector<Value>& records, int many = 0)
    {
        std::vector<std::string> args { nodeProgram(), "--air", std::to_string(m_port) };
        for (const auto& r : records) {
            args.push_back("--record");
            args.push_back(r.toJSON());
        }
        if (many) {
            args.push_back("--many");
            args.push_back(std::to_string(many));
        }
        m_nodes.push_back(std::make_unique<ChildProgram>(args));
        m_nodes.back()->firstLine();
        return m_nodes.size() - 1;
    }
    void stopNodes(std::size_t index) { m_nodes.at(index)->stop(); }
    // What a node program printed since it was ready (docs/protocols.md 54.5).
    std::string nodeLine(std::size_t index) { return m_nodes.at(index)->readyLine(); }

    // Sends one control line; true when the air did it.
    bool control(const std::string& line) { return ask(line).has_value(); }

    // Sends one control line; the air's answer, nothing when it refused.
    std::optional<std::string> ask(const std::string& line)
    {
        JVAirLinkMessage m { .type = JVAirType::Control, .id = ++m_controlId, .value = bytesFromString(line) };
        if (!bleair::writeAll(m_control, JVAirLink::encode(m)))
            return std::nullopt;
        std::uint8_t buffer[1024];
        pollfd p { m_control, POLLIN, 0 };
        // A signal (a child program ending) interrupts the wait, not the answer.
        auto ready = [&p] {
            int r;
            do
                r = ::poll(&p, 1, 20000);
            while (r < 0 && errno == EINTR);
            return r > 0;
        };
        while (ready()) {
            ssize_t n;
            do
                n = ::read(m_control, buffer, sizeof buffer);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return std::nullopt;
            for (const auto& answer : m_decoder.append(buffer, std::size_t(n)))
                if (answer.type == JVAirType::ControlRsp && answer.id == m_controlId)
                    return answer.flags == 0 ? std::optional<std::string>(stringFromBytes(answer.value)) : std::nullopt;
        }
        return std::nullopt;
    }

    // What scans on the air now, and what is connected (docs/protocols.md 26.8).
    std::string scanners() { return ask("scanners").value_or("?"); }
    std::string connections() { return ask("connections").value_or("?"); }

    // What the kit's scanning agent is bound to, for a wait on
    // advertisements that ended without one.
    std::string kitRadio()
    {
        auto agent = JVBLEBaseService::sharedInstance()->agent();
        auto central = agent->centralManager();
        std::string report = "the kit's radio: state " + std::to_string(int(agent->state()));
        report += agent->isDiscovering() ? ", discovering" : ", not discovering";
        report += central->central()->isScanning() ? ", scanning" : ", not scanning";
        if (central != JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE))
            report += ", on a central the hub no longer keeps";
        return report + "; the air's scanners: " + scanners();
    }

    // The single-device central's radio address (made on first use).
    static std::string centralAddress()
    {
        return JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE)->central()->address();
    }

private:
    static void forgetKit()
    {
        JVBLESecurityService::resetShared();
        JVBLEBaseService::resetShared();
        JVBLEPlusService::resetShared();
        JarvoSmartBLEManager::sharedInstance()->reset();
        JVBLEAgentHub::reset();
    }

    ChildProgram m_air;
    std::uint16_t m_port { 0 };
    int m_control { -1 };
    std::uint32_t m_controlId { 0 };
    JVAirLinkDecoder m_decoder;
    std::vector<std::unique_ptr<ChildProgram>> m_nodes;
};

// Runs the main queue until `done`, for answers that come from the other
// processes (a real wait for events, bounded).
template<class F> bool until(F done)
{
    return NSRunLoop::runUntil(done, 20.0);
}

}
