// sigmeshsim: plays a SIG mesh on the air: nodes in a chain (node k is k
// hops from node 0), each advertising unprovisioned or as a proxy. Prints
// "sigmeshsim ready N" once every node is on the air (with --topology all
// every node hears every other); runs until the air
// goes away or SIGTERM.
//
//   sigmeshsim --air PORT [--topology chain|all] [--state-dir DIR] [--records FILE.json] [--record '{"name":...}']
//
// With --state-dir each node keeps its sequence number in DIR/<mac>.seq
// from one run to the next, as a real node does: a phone that heard it
// before would take numbers from the start again for replays.
//
// A record (docs/protocols.md 44): {"name", "mac", "type", "productId",
// "elements", "onOff", "light", "fault", "pid", "vid", "subscriptionLimit"} for an unprovisioned device, and with
// "provisioned": true also {"netKey", "appKey", "devKey", "address",
// "ivIndex", "identity": "node" | "network"}.

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sstream>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Value.h"
#include "tools/sigmeshsim/SimRadio.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void stop(int) { gStop = 1; }

Bytes hexField(const Value& v, const char* key, const char* fallback = "")
{
    std::string text = v[key].isString() ? v[key].stringValue() : fallback;
    std::erase(text, ' ');
    auto b = hexDecode(text);
    return b ? *b : Bytes {};
}

// The keys quick-provisioning devices leave the factory with.
constexpr const char* kQuickNetKey = "B8 42 F7 0C 3B 9E E4 5B 1C 7F C9 24 8A D3 B6 5E";
constexpr const char* kQuickAppKey = "5C 9B 2F 82 C3 B4 6D 1E 93 C8 4B 27 E5 B1 3C 8F";

bool recordFrom(const Value& v, sim::SimNodeRecord& r)
{
    r.name = v["name"].stringValue();
    if (v["mac"].isString())
        r.mac = v["mac"].stringValue();
    if (v["type"].isString())
        r.type = v["type"].stringValue();
    if (v["productId"].isString())
        r.productId = v["productId"].stringValue();
    if (v["elements"].isNumber())
        r.elements = int(v["elements"].intValue());
    r.onOff = v["onOff"].boolValue();
    r.light = v["light"].boolValue();
    r.fault = v["fault"].stringValue();
    r.provisioned = v["provisioned"].boolValue();
    r.quickNetKey = hexField(v, "quickNetKey", kQuickNetKey);
    r.quickAppKey = hexField(v, "quickAppKey", kQuickAppKey);
    if (v["method"].isNumber())
        r.quickMethod = std::uint8_t(v["method"].intValue());
    if (v["version"].isNumber())
        r.version = std::uint16_t(v["version"].intValue());
    if (v["pid"].isNumber())
        r.pid = std::uint16_t(v["pid"].intValue());
    if (v["vid"].isNumber())
        r.vid = std::uint16_t(v["vid"].intValue());
    r.firmware = v["firmware"].stringValue();
    if (v["subscriptionLimit"].isNumber() && v["subscriptionLimit"].intValue() > 0)
        r.subscriptionLimit = std::size_t(v["subscriptionLimit"].intValue());
    if (v["firmwarePacketSize"].isNumber())
        r.firmwarePacketSize = std::uint16_t(v["firmwarePacketSize"].intValue());
    r.firmwareFault = v["firmwareFault"].stringValue();
    if (!r.firmware.empty())
        r.devKey = hexField(v, "devKey");
    if (r.provisioned) {
        r.netKey = hexField(v, "netKey");
        r.appKey = hexField(v, "appKey");
        r.devKey = hexField(v, "devKey");
        r.address = std::uint16_t(v["address"].intValue());
        r.ivIndex = std::uint32_t(v["ivIndex"].intValue());
        r.nodeIdentity = v["identity"].stringValue() == "node";
        if (r.netKey.size() != 16 || r.devKey.size() != 16 || r.address == 0 || r.address >= 0x8000)
            return false;
    }
    // The mac names the node's state file: hex digits only.
    bool hexMac = std::all_of(r.mac.begin(), r.mac.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    return !r.name.empty() && r.name.size() <= 64 && r.mac.size() == 12 && hexMac && r.type.size() == 4
        && r.elements >= 1 && r.elements <= 8;
}

}

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    sim::SimWorld world;
    std::string stateDir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--state-dir")
            stateDir = argv[i + 1];
    if (!stateDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(stateDir, ec);
    }
    for (int i = 1; i + 1 < argc; ++i) {
        std::string flag = argv[i];
        std::string arg = argv[++i];
        if (flag == "--air") {
            port = std::uint16_t(std::atoi(arg.c_str()));
        } else if (flag == "--topology") {
            if (arg != "chain" && arg != "all") {
                std::fprintf(stderr, "sigmeshsim: --topology is chain or all\n");
                return 2;
            }
            world.setAllHear(arg == "all");
        } else if (flag == "--record" || flag == "--records") {
            std::string text = arg;
            if (flag == "--records") {
                std::ifstream in(arg);
                std::stringstream all;
                all << in.rdbuf();
                text = all.str();
            }
            auto parsed = Value::fromJSON(text);
            if (!parsed) {
                std::fprintf(stderr, "sigmeshsim: bad record JSON in %s\n", flag.c_str());
                return 2;
            }
            Value list = parsed->isArray() ? *parsed : Value::array({ *parsed });
            for (const Value& v : list.arrayValue()) {
                sim::SimNodeRecord r;
                if (!recordFrom(v, r)) {
                    std::fprintf(stderr, "sigmeshsim: a record needs a name, a 12-digit mac, a 4-digit type "
                                         "and, when provisioned, 16-byte keys and a unicast address\n");
                    return 2;
                }
                if (!stateDir.empty())
                    r.sequenceFile = stateDir + "/" + r.mac + ".seq";
                world.add(r);
            }
        }
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    std::signal(SIGPIPE, SIG_IGN);
    sim::SimRadio radio(world, port);
    if (!radio.start()) {
        std::fprintf(stderr, "sigmeshsim: the air on port %u is not there\n", unsigned(port));
        return 1;
    }
    std::printf("sigmeshsim ready %zu\n", world.size());
    std::fflush(stdout);
    while (!gStop && world.size()) {
        std::vector<pollfd> fds;
        for (int fd : radio.fds())
            fds.push_back({ fd, POLLIN, 0 });
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        for (const pollfd& p : fds)
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !radio.readable(p.fd))
                return 0;
    }
    return 0;
}
