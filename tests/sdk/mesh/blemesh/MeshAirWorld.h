/*
 * Runs the simulated radio as child processes and connects the kit to it. Construction starts the
 * air program, learns its port, hands that port to the radio settings and opens a control socket;
 * addNodes then starts programs that join the same port. Tests change the air through control,
 * which blocks until its own answer arrives or the wait gives up. The port ties the parts
 * together, so the air must be up before nodes are added.
 */
#pragma once
// The simulated radio of the mesh tests: the air and one meshnode program
// playing the mesh's nodes, the mesh central pointed at the air, and what
// the kit keeps put back when the world ends.
//
//   meshairtest::MeshAirWorld world;
//   world.addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
//   world.outOfRange("lamp-c");

#include <memory>
#include <string>
#include <vector>

#include "platform/bluetooth/CBRadioSettings.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"
#include "tests/sdk/ble/BLEAirWorld.h"

namespace meshairtest {

const char* airProgram();
const char* meshNodeProgram();

inline Value node(const std::string& uuid, std::uint32_t mac, bool refuseAddress = false)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", mac);
    return Value::dict({ { "uuid", uuid }, { "productId", "meshlt01" }, { "mac", text }, { "type", 1 },
        { "authKey", "key-" + uuid }, { "refuseAddress", refuseAddress } });
}

class MeshAirWorld {
public:
    MeshAirWorld()
        : m_air(std::vector<std::string> { airProgram() })
    {
        // The port is the number after the last space: a line ending in " 41234" gives 41234, and
        // a line without a space gives 0.
        std::string line = m_air.firstLine();
        auto at = line.rfind(' ');
        m_port = at == std::string::npos ? 0 : std::uint16_t(std::atoi(line.c_str() + at + 1));
        CBRadioSettings::setAirPort(m_port);
        m_control = bleair::connectLoopback(m_port);
        JVBLEAgentHub::reset();
    }
    ~MeshAirWorld()
    {
        // The agents are reset and the run loop drained while the air still runs; the node
        // programs and the control socket go before the air itself.
        JVBLEAgentHub::reset();
        NSRunLoop::runUntilIdle();
        m_nodes.clear();
        if (m_control >= 0)
            ::close(m_control);
        m_air.stop();
        CBRadioSettings::reset();
    }
    void addNodes(const std::vector<Value>& records, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args { meshNodeProgram(), "--air", std::to_string(m_port) };
        args.insert(args.end(), options.begin(), options.end());
        for (const auto& r : records) {
            args.push_back("--node");
            args.push_back(r.toJSON());
        }
        m_nodes.push_back(std::make_unique<bleairtest::ChildProgram>(args));
        m_nodes.back()->firstLine();
    }
    // A line the program printed after its first, without waiting; empty
    // until one is complete.
    std::string nodeLine(std::size_t index) { return m_nodes.at(index)->readyLine(); }
    static std::string centralAddress()
    {
        return JVBLEAgentHub::centralForKey(JV_BLE_AGENT_BLE_MESH)->central()->address();
    }
    bool outOfRange(const std::string& uuid)
    {
        return control("link " + centralAddress() + " " + uuid + " range=0");
    }
    bool control(const std::string& line)
    {
        // The id is raised first, so the first request carries 1; the answer must repeat it, and
        // other messages are passed over.
        JVAirLinkMessage m { .type = JVAirType::Control, .id = ++m_controlId, .value = bytesFromString(line) };
        if (!bleair::writeAll(m_control, JVAirLink::encode(m)))
            return false;
        std::uint8_t buffer[256];
        pollfd p { m_control, POLLIN, 0 };
        // The 20000 ms bound applies to each wait, not to the whole exchange, and starts again
        // after a read that held no answer.
        while (::poll(&p, 1, 20000) > 0) {
            ssize_t n = ::read(m_control, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            for (const auto& answer : m_decoder.append(buffer, std::size_t(n)))
                if (answer.type == JVAirType::ControlRsp && answer.id == m_controlId)
                    return answer.flags == 0;
        }
        return false;
    }

private:
    bleairtest::ChildProgram m_air;
    std::uint16_t m_port { 0 };
    int m_control { -1 };
    std::uint32_t m_controlId { 0 };
    JVAirLinkDecoder m_decoder;
    std::vector<std::unique_ptr<bleairtest::ChildProgram>> m_nodes;
};

}
