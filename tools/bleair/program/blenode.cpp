// blenode: plays single-point devices on the air, each from a factory
// record. Prints "blenode ready N" once every node is on the air; runs
// until the air goes away or SIGTERM.
//
//   blenode --air PORT [--records FILE.json] [--record '{"uuid":...}'] [--many N]
//
// A record: {"uuid", "productId", "family" (base, plus, plus-wifi, secure,
// secure-wifi), "factoryKey", "mac", "bound", and for the secure families
// "authKey" and "pv"}. --many adds N unbound base
// nodes named "klvnode" + a four-digit number.

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/bleair/Node.h"

namespace {

// Turns the command line into factory records, starts a Node for each and serves them all from one
// poll loop. Records are gathered before a node starts, so --air may stand anywhere among the
// options, and the ready line is printed after the last successful start. The loop ends on a stop
// signal or as soon as one node's readable() returns false. The exit code is 2 for a bad record, 1
// when a node cannot start and 0 otherwise.
volatile std::sig_atomic_t gNodeStop = 0;
// Sets a flag and nothing more, since little else is allowed in a signal handler; the poll loop
// looks at it.
void nodeStop(int) { gNodeStop = 1; }

// Expects a freshly built r: several fields are written only when the JSON has them, and otherwise
// keep the defaults of the record type. False means the uuid or productId is empty or over 32
// bytes.
bool nodeRecordFrom(const Value& v, bleair::NodeFactoryRecord& r)
{
    r.uuid = v["uuid"].stringValue();
    r.productId = v["productId"].stringValue();
    r.family = v["family"].isString() ? v["family"].stringValue() : "base";
    r.factoryKey = v["factoryKey"].stringValue();
    r.mac = v["mac"].isString() ? v["mac"].stringValue() : "00:00:00:00:00:00";
    r.bound = v["bound"].boolValue();
    r.authKey = v["authKey"].stringValue();
    if (v["pv"].isString() && !v["pv"].stringValue().empty())
        r.pv = v["pv"].stringValue();
    if (v["otaProtocol"].isNumber())
        r.otaProtocol = int(v["otaProtocol"].intValue());
    else if (r.family == "base")
        r.otaProtocol = 2; // base nodes keep the older road unless told
    // Values outside the range are pulled in, so 5000 becomes 1024.
    if (v["otaPacketSize"].isNumber())
        r.otaPacketSize = int(std::clamp<std::int64_t>(v["otaPacketSize"].intValue(), 16, 1024));
    r.lieAboutOffsets = v["lieAboutOffsets"].boolValue();
    r.otaEncryption = int(std::clamp<std::int64_t>(v["otaEncryption"].intValue(), 0, 3));
    r.otaEncryptId = int(std::clamp<std::int64_t>(v["otaEncryptId"].intValue(), 0, 2));
    r.noAuthKey = v["noAuthKey"].boolValue();
    r.emptyDeviceInfo = v["emptyDeviceInfo"].boolValue();
    r.asksTime = v["asksTime"].boolValue();
    for (const auto& c : v["silent"].arrayValue())
        r.silent.push_back(int(c.intValue()));
    if (v["gatt"].isString())
        r.gatt = v["gatt"].stringValue();
    r.wifiPassword = v["wifiPassword"].stringValue();
    // The lower bound is 1 because a secure node reads 0 in m_networkError as nothing to report.
    if (v["wrongPasswordReport"].isNumber())
        r.wrongPasswordReport = std::uint8_t(std::clamp<std::int64_t>(v["wrongPasswordReport"].intValue(), 1, 255));
    if (v["pairingKey"].isString())
        r.pairingKey = v["pairingKey"].stringValue();
    return !r.uuid.empty() && r.uuid.size() <= 32 && !r.productId.empty() && r.productId.size() <= 32;
}

}

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    std::vector<bleair::NodeFactoryRecord> records;
    // Options are taken in pairs: an unknown flag also uses up the argument after it, and a last
    // flag with no value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string flag = argv[i];
        std::string arg = argv[++i];
        if (flag == "--air") {
            port = std::uint16_t(std::atoi(arg.c_str()));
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
                std::fprintf(stderr, "blenode: bad record JSON in %s\n", flag.c_str());
                return 2;
            }
            // A single object is wrapped in an array, so both forms go through the same loop.
            Value list = parsed->isArray() ? *parsed : Value::array({ *parsed });
            for (const Value& v : list.arrayValue()) {
                bleair::NodeFactoryRecord r;
                if (!nodeRecordFrom(v, r)) {
                    std::fprintf(stderr, "blenode: a record needs a uuid and a productId of 1 to 32 characters\n");
                    return 2;
                }
                records.push_back(r);
            }
        } else if (flag == "--many") {
            int n = std::atoi(arg.c_str());
            for (int k = 0; k < n; ++k) {
                char uuid[32];
                std::snprintf(uuid, sizeof uuid, "klvnode%04d", k);
                char mac[18];
                // The low 16 bits of k fill the last two bytes: 300 is 0x012c and gives
                // dc:23:00:00:01:2c.
                std::snprintf(mac, sizeof mac, "dc:23:00:00:%02x:%02x", (k >> 8) & 0xFF, k & 0xFF);
                // These records do not pass through nodeRecordFrom, so the base family's
                // otaProtocol of 2 is set here.
                records.push_back({ .uuid = uuid, .productId = "blelamp1", .family = "base", .factoryKey = "a1b2c3d4e5f60718", .mac = mac, .otaProtocol = 2 });
            }
        }
    }
    std::signal(SIGTERM, nodeStop);
    std::signal(SIGINT, nodeStop);
    // With SIGPIPE ignored, writing to a closed connection returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::unique_ptr<bleair::Node>> nodes;
    for (auto& r : records) {
        auto node = std::make_unique<bleair::Node>(r, port);
        if (!node->start()) {
            std::fprintf(stderr, "blenode: the air on port %u is not there\n", unsigned(port));
            return 1;
        }
        nodes.push_back(std::move(node));
    }
    std::printf("blenode ready %zu\n", nodes.size());
    std::fflush(stdout);
    // With no records the loop is skipped and the program ends right after "blenode ready 0".
    while (!gNodeStop && !nodes.empty()) {
        std::vector<pollfd> fds;
        for (auto& n : nodes)
            fds.push_back({ n->fd(), POLLIN, 0 });
        // Zero is the 200 ms timeout and a negative result includes a poll interrupted by a
        // signal; both go back to test gNodeStop.
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        // fds was filled in the order of nodes, so index i means the same node in both. A hangup
        // or error also calls readable(), and one false ends the program for all nodes.
        for (std::size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !nodes[i]->readable())
                return 0;
    }
    return 0;
}
