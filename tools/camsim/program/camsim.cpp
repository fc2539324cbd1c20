// camsim: simulated cameras for the local cloud's demo and for tests. One
// process plays every camera of a JSON profile list (CamSimProfile) over the
// camera link (docs/protocols.md 63): handshakes, live and recorded video
// from a drawn scene encoded by libx264, Opus sound, talk-back, SD-card
// days and spans, and the faults its control socket sets.
//
//   camsim --cameras cameras.json [--bind 127.0.0.1] [--control-port N] [--rendezvous-port N]
//          [--rendezvous-key-file FILE]
//          [--mqtt-host H --mqtt-port N [--mqtt-ca FILE] [--mqtt-user U --mqtt-password-file FILE]]
//          [--cloud-url https://HOST:PORT --cloud-ca FILE [--cloud-address 127.0.0.1]]
//          [--qr-cameras FILE [--screen FILE]] [--time-code-band on|off]
//
// --time-code-band off leaves the band tests read (docs/protocols.md 63.9)
// out of every picture, for a demo a person watches.
//
// --qr-cameras lists factory-fresh cameras that pair by reading the QR
// code the app shows ([{"uuid", "productId", "factoryKey", "world"}]; it
// holds factory keys, so it is read, never printed); they look at the
// PNG each time one is written to the --screen file.
//
// It prints one JSON line once everything listens:
//   {"ready": true, "control": N, "rendezvous": N, "cameras": [{"devId", "udp", "tcp"}], "qrCameras"?: [uuid]}
// SIGINT or SIGTERM ends it. Keys and passwords come from files, never from
// the command line.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimServer.h"

namespace {
CamSimServer* g_server = nullptr;

void onSignal(int)
{
    if (g_server)
        g_server->stop();
}

bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string firstLine(std::string text)
{
    auto end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}
} // namespace

int main(int argc, char** argv)
{
    std::string camerasFile;
    CamSimServer::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "camsim: %s needs a value\n", flag.c_str());
            return 2;
        }
        std::string value = argv[++i];
        std::string text;
        if (flag == "--cameras")
            camerasFile = value;
        else if (flag == "--bind")
            options.bindHost = value;
        else if (flag == "--control-port")
            options.controlPort = std::uint16_t(std::atoi(value.c_str()));
        else if (flag == "--rendezvous-port")
            options.rendezvousPort = std::uint16_t(std::atoi(value.c_str()));
        else if (flag == "--rendezvous-key-file") {
            if (!readFile(value, text)) {
                std::fprintf(stderr, "camsim: cannot read %s\n", value.c_str());
                return 2;
            }
            options.rendezvousKey = firstLine(text);
        } else if (flag == "--mqtt-host") {
            options.mqtt.host = value;
            options.useMqtt = true;
        } else if (flag == "--mqtt-port")
            options.mqtt.port = std::atoi(value.c_str());
        else if (flag == "--mqtt-ca")
            options.mqtt.caFile = value;
        else if (flag == "--mqtt-user")
            options.mqtt.userName = value;
        else if (flag == "--mqtt-password-file") {
            if (!readFile(value, text)) {
                std::fprintf(stderr, "camsim: cannot read %s\n", value.c_str());
                return 2;
            }
            options.mqtt.password = firstLine(text);
        } else if (flag == "--cloud-url")
            options.uploads.url = value;
        else if (flag == "--cloud-ca")
            options.uploads.caFile = value;
        else if (flag == "--cloud-address")
            options.uploads.address = value;
        else if (flag == "--qr-cameras") {
            std::optional<Value> list;
            if (readFile(value, text))
                if (auto parsed = Value::fromJSON(text))
                    list = *parsed;
            if (!list) {
                std::fprintf(stderr, "camsim: cannot read the QR cameras in %s\n", value.c_str());
                return 2;
            }
            options.qrCameras = *list;
        } else if (flag == "--screen")
            options.screenFile = value;
        else if (flag == "--time-code-band" && (value == "on" || value == "off"))
            CamSimScene::setTimeCodeBand(value == "on");
        else {
            std::fprintf(stderr, "camsim: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    std::string text;
    if (camerasFile.empty() || !readFile(camerasFile, text)) {
        std::fprintf(stderr, "usage: camsim --cameras FILE [options]; cannot read the camera list\n");
        return 2;
    }
    auto profiles = CamSimProfile::listFromJSON(text);
    if (!profiles) {
        std::fprintf(stderr, "camsim: %s\n", profiles.error().description().c_str());
        return 2;
    }
    CamSimServer server(std::move(*profiles), options);
    auto ready = server.start();
    if (!ready) {
        std::fprintf(stderr, "camsim: %s\n", ready.error().description().c_str());
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", ready->toJSON().c_str());
    std::fflush(stdout);
    server.run();
    g_server = nullptr;
    return 0;
}
