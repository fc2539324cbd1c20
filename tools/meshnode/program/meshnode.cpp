// meshnode: plays the nodes of one proprietary Bluetooth mesh on the air
// (docs/protocols.md 41). Prints "meshnode ready N" once every node is on
// the air; runs until the air goes away or SIGTERM. A gateway that takes
// Wi-Fi settings prints "meshnode wifi <uuid> {"ssid", "password",
// "token"}" and, given a broker, bridges MQTT to its mesh's nodes; it
// prints "meshnode gateway <uuid> ready" once it hears its mesh's topic.
//
//   meshnode --air PORT --node '{"uuid": "lamp-1", "mac": "11223344", "node": 1, "mesh": "Net", "password": "pw"}' ...
//       [--records FILE (a JSON array of nodes)] [--mqtt-host H --mqtt-port P --mqtt-ca FILE]

#include <poll.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/meshnode/MeshNode.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void stop(int) { gStop = 1; }

}

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    std::vector<meshnode::NodeRecord> records;
    meshnode::MeshWorld::Broker broker;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string flag = argv[i], arg = argv[++i];
        if (flag == "--air") {
            port = std::uint16_t(std::atoi(arg.c_str()));
        } else if (flag == "--mqtt-host") {
            broker.host = arg;
        } else if (flag == "--mqtt-port") {
            broker.port = std::atoi(arg.c_str());
        } else if (flag == "--mqtt-ca") {
            broker.caFile = arg;
        } else if (flag == "--records") {
            std::ifstream in(arg);
            std::stringstream text;
            text << in.rdbuf();
            auto parsed = Value::fromJSON(text.str());
            if (!in || !parsed || !parsed->isArray()) {
                std::fprintf(stderr, "meshnode: %s is not a JSON array of nodes\n", arg.c_str());
                return 2;
            }
            for (const auto& item : parsed->arrayValue()) {
                auto record = meshnode::NodeRecord::fromJSON(item);
                if (!record) {
                    std::fprintf(stderr, "meshnode: a node needs a uuid of 1 to 32 characters\n");
                    return 2;
                }
                records.push_back(*record);
            }
        } else if (flag == "--node") {
            auto parsed = Value::fromJSON(arg);
            auto record = parsed ? meshnode::NodeRecord::fromJSON(*parsed) : std::nullopt;
            if (!record) {
                std::fprintf(stderr, "meshnode: a node needs a uuid of 1 to 32 characters\n");
                return 2;
            }
            records.push_back(*record);
        }
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    std::signal(SIGPIPE, SIG_IGN);
    meshnode::MeshWorld world(records, port, broker);
    world.setNetworkObserver([](const std::string& uuid, const std::string& steps) {
        std::printf("meshnode network %s %s\n", uuid.c_str(), steps.c_str());
        std::fflush(stdout);
    });
    world.setWifiObserver([](const std::string& uuid, const Value& wifi) {
        std::printf("meshnode wifi %s %s\n", uuid.c_str(), wifi.toJSON().c_str());
        std::fflush(stdout);
    });
    if (!world.start()) {
        std::fprintf(stderr, "meshnode: the air on port %u is not there\n", unsigned(port));
        return 1;
    }
    std::printf("meshnode ready %zu\n", records.size());
    std::fflush(stdout);
    while (!gStop && !records.empty()) {
        std::vector<pollfd> fds;
        for (int fd : world.fds())
            fds.push_back({ fd, POLLIN, 0 });
        int ready = ::poll(fds.data(), fds.size(), 100);
        for (const auto& uuid : world.newlyReadyGateways()) {
            std::printf("meshnode gateway %s ready\n", uuid.c_str());
            std::fflush(stdout);
        }
        if (ready <= 0)
            continue;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !world.readable(i))
                return 0;
    }
    return 0;
}
