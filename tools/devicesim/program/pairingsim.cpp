// pairingsim: factory-fresh devices waiting to be paired, for the local
// cloud's demo: each listens for EZ datagrams on one port, joins the Wi-Fi
// network of its world when it hears the right password, activates itself
// with the cloud and goes online on the broker (docs/protocols.md 30).
//
//   pairingsim --devices <cloud data>/pairing-devices.json --ez-port 0
//       --api-url https://api.kalvor.test:8443/api.json --ca <cloud data>/cloud-ca.pem
//       --mqtt-host 127.0.0.1 --mqtt-port 8883
//
// The device file ([{"uuid", "productId", "factoryKey", "world": [{"ssid",
// "password", "band"}], "ap"?: true, "hotspot"?: name}]) holds factory
// keys; it is read, never printed. Prints {"uuid", "ezPort"} per EZ device
// and {"uuid", "apPort", "hotspot"} per AP device once it listens, and one line
// {"uuid", "state"} each time a device's state changes. SIGINT or SIGTERM
// ends the program.
//
// With --gateways FILE (<cloud data>/zigbee-gateways.json: [{"gwId",
// "localKey", "pv", "mqttUser", "mqttPassword", "waiting": [{"uuid",
// "nodeId"}]}]) it also plays Zigbee gateways of the homes on the broker,
// whose waiting nodes join when the app opens them (docs/protocols.md
// 30.9); it prints {"gwId", "zigbee": "ready"} once each listens.
//
// A device with "ble": true is a BLE+Wi-Fi device's Wi-Fi half: it listens
// for nothing (prints {"uuid", "ble": true}) and hears its credentials from
// the lines its Bluetooth node prints into --ble-lines FILE (blenode's
// output, "blenode wifi <uuid> <JSON>", or meshnode's for a mesh gateway,
// "meshnode wifi <uuid> <JSON>"; the flag may come more than once), then
// joins and activates.
//
// A device with "wired": true is a wired gateway on the LAN: it listens
// for the app's token frame on a port of its own (printed as {"uuid",
// "wiredPort"}) and, with --announce-port N, announces once a second to
// the loopback broadcast address on port N that it waits for pairing. One
// with "cellular": true asks the cloud until a user binds the code on its
// label (prints {"uuid", "cellular": true}). Told by the cloud that it was
// reset, any device waits to be paired again (docs/protocols.md 30.15).

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/Value.h"
#include "tools/devicesim/DeviceSimBleWifiLines.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"
#include "tools/devicesim/DeviceSimZigbeeGateway.h"

namespace {

struct PairingSimArguments {
    std::string devicesFile;
    int ezPort { 0 };
    std::string apiUrl;
    std::string caFile;
    std::string mqttHost;
    int mqttPort { 0 };
    std::string mqttCa;
    std::string gatewaysFile;
    // Outputs of the Bluetooth nodes that hand Wi-Fi on (blenode, meshnode).
    std::vector<std::string> bleLinesFiles;
    int announcePort { 0 };
};

void pairingSimUsage()
{
    std::fprintf(stderr,
        "usage: pairingsim --devices FILE --api-url URL --ca FILE [--ez-port N (0: any free port)]\n"
        "                  [--mqtt-host H --mqtt-port N [--mqtt-ca FILE]] [--gateways FILE] [--ble-lines FILE]\n"
        "                  [--announce-port N]\n");
}

bool parsePairingSim(int argc, char** argv, PairingSimArguments& args)
{
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (flag == "--devices")
            args.devicesFile = value;
        else if (flag == "--ez-port")
            args.ezPort = std::atoi(value.c_str());
        else if (flag == "--api-url")
            args.apiUrl = value;
        else if (flag == "--ca")
            args.caFile = value;
        else if (flag == "--mqtt-host")
            args.mqttHost = value;
        else if (flag == "--mqtt-port")
            args.mqttPort = std::atoi(value.c_str());
        else if (flag == "--mqtt-ca")
            args.mqttCa = value;
        else if (flag == "--ble-lines")
            args.bleLinesFiles.push_back(value);
        else if (flag == "--gateways")
            args.gatewaysFile = value;
        else if (flag == "--announce-port")
            args.announcePort = std::atoi(value.c_str());
        else
            return false;
    }
    return !args.devicesFile.empty() && !args.apiUrl.empty() && args.ezPort >= 0 && args.ezPort < 65536
        && args.announcePort >= 0 && args.announcePort < 65536;
}

// "https://host:port/..." into host and port.
bool splitApiUrl(const std::string& url, std::string& host, int& port)
{
    const std::string scheme = "https://";
    if (url.rfind(scheme, 0) != 0)
        return false;
    std::string rest = url.substr(scheme.size());
    rest = rest.substr(0, rest.find('/'));
    auto colon = rest.rfind(':');
    host = rest.substr(0, colon);
    port = colon == std::string::npos ? 443 : std::atoi(rest.c_str() + colon + 1);
    return !host.empty() && port > 0;
}

using ZigbeeGateways = std::vector<std::pair<std::string, std::unique_ptr<DeviceSimZigbeeGateway>>>;

// The gateways of the file, started on the broker; none without a file.
Result<ZigbeeGateways> startZigbeeGateways(const PairingSimArguments& args, const std::string& host, int port)
{
    ZigbeeGateways gateways;
    if (args.gatewaysFile.empty())
        return gateways;
    std::ifstream in(args.gatewaysFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto list = Value::fromJSON(text.str());
    if (!in || !list || !list->isArray())
        return makeError("DeviceSimErrorDomain", 2, "cannot read the gateway list " + args.gatewaysFile);
    for (const auto& entry : list->arrayValue()) {
        DeviceSimProfile profile;
        profile.gwId = entry["gwId"].stringValue();
        profile.localKey = entry["localKey"].stringValue();
        profile.pv = entry["pv"].isNumber() ? entry["pv"].doubleValue() : 2.2;
        DeviceSimMqttDevice::Options mqtt;
        mqtt.host = args.mqttHost.empty() ? mqtt.host : args.mqttHost;
        mqtt.port = args.mqttPort;
        mqtt.caFile = args.mqttCa.empty() ? args.caFile : args.mqttCa;
        mqtt.userName = entry["mqttUser"].stringValue();
        mqtt.password = entry["mqttPassword"].stringValue();
        auto gateway = std::make_unique<DeviceSimZigbeeGateway>(profile, mqtt,
            DeviceSimZigbeeGateway::Cloud { host, "127.0.0.1", port, args.caFile });
        for (const auto& node : entry["waiting"].arrayValue())
            gateway->addWaiting(node["uuid"].stringValue(), node["nodeId"].stringValue());
        JV_TRY_STATUS(gateway->start());
        gateways.emplace_back(profile.gwId, std::move(gateway));
    }
    return gateways;
}

const char* stateName(DeviceSimPairingDevice::State state)
{
    switch (state) {
    case DeviceSimPairingDevice::State::Waiting: return "waiting";
    case DeviceSimPairingDevice::State::JoinFailed: return "joinFailed";
    case DeviceSimPairingDevice::State::Activating: return "activating";
    case DeviceSimPairingDevice::State::Refused: return "refused";
    case DeviceSimPairingDevice::State::Activated: return "activated";
    case DeviceSimPairingDevice::State::Online: return "online";
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    PairingSimArguments args;
    std::string host;
    int port = 0;
    if (!parsePairingSim(argc, argv, args) || !splitApiUrl(args.apiUrl, host, port)) {
        pairingSimUsage();
        return 2;
    }
    std::ifstream in(args.devicesFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto list = Value::fromJSON(text.str());
    if (!in || !list || !list->isArray()) {
        std::fprintf(stderr, "pairingsim: cannot read the device list %s\n", args.devicesFile.c_str());
        return 2;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    NSRunLoop::adoptCurrentThreadAsMain();
    std::thread([stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        NSRunLoop::stop();
    }).detach();

    std::vector<std::unique_ptr<DeviceSimPairingDevice>> devices;
    std::vector<std::string> uuids;
    std::vector<bool> bleDevices;
    std::vector<DeviceSimBleWifiLines> bleLines(args.bleLinesFiles.begin(), args.bleLinesFiles.end());
    for (const auto& entry : list->arrayValue()) {
        DeviceSimPairingDevice::Options options;
        options.uuid = entry["uuid"].stringValue();
        options.productId = entry["productId"].stringValue();
        options.factoryKey = entry["factoryKey"].stringValue();
        for (const auto& net : entry["world"].arrayValue())
            options.world.push_back({ net["ssid"].stringValue(), net["password"].stringValue(), net["band"].stringValue() });
        options.cloudHost = host;
        options.cloudPort = port;
        options.caFile = args.caFile;
        // Devices share the port: each hears every datagram, as on the air.
        options.ezPort = std::uint16_t(args.ezPort);
        options.brokerAddress = args.mqttHost;
        options.brokerPort = args.mqttPort;
        options.brokerCaFile = args.mqttCa.empty() ? args.caFile : args.mqttCa;
        // An AP device listens behind its open hotspot only, on a port of its own.
        if (entry["ap"].boolValue()) {
            options.ez = false;
            options.ap = true;
        }
        bool ble = entry["ble"].boolValue();
        if (ble)
            options.ez = false;
        bool wired = entry["wired"].boolValue();
        if (wired) {
            options.ez = false;
            options.wired = true;
            if (args.announcePort > 0) {
                options.announceHost = "127.255.255.255";
                options.announcePort = std::uint16_t(args.announcePort);
            }
        }
        bool cellular = entry["cellular"].boolValue();
        if (cellular) {
            options.ez = false;
            options.cellular = true;
            options.attachInterval = 2;
        }
        auto device = std::make_unique<DeviceSimPairingDevice>(options);
        if (auto started = device->start(); !started) {
            std::fprintf(stderr, "pairingsim: %s: %s\n", options.uuid.c_str(), started.error().description().c_str());
            return 1;
        }
        if (ble)
            std::printf("%s\n", Value::dict({ { "uuid", options.uuid }, { "ble", true } }).toJSON().c_str());
        else if (wired)
            std::printf("%s\n", Value::dict({ { "uuid", options.uuid }, { "wiredPort", int(device->wiredPort()) } }).toJSON().c_str());
        else if (cellular)
            std::printf("%s\n", Value::dict({ { "uuid", options.uuid }, { "cellular", true } }).toJSON().c_str());
        else if (options.ap)
            std::printf("%s\n", Value::dict({ { "uuid", options.uuid }, { "apPort", int(device->apPort()) },
                { "hotspot", entry["hotspot"].stringValue() } }).toJSON().c_str());
        else
            std::printf("%s\n", Value::dict({ { "uuid", options.uuid }, { "ezPort", int(device->ezPort()) } }).toJSON().c_str());
        devices.push_back(std::move(device));
        uuids.push_back(options.uuid);
        bleDevices.push_back(ble);
    }
    std::fflush(stdout);

    auto gateways = startZigbeeGateways(args, host, port);
    if (!gateways) {
        std::fprintf(stderr, "pairingsim: %s\n", gateways.error().description().c_str());
        return 1;
    }
    std::vector<bool> gatewayReady(gateways->size(), false);

    std::vector<DeviceSimPairingDevice::State> seen(devices.size(), DeviceSimPairingDevice::State::Waiting);
    auto watch = NSTimer::scheduledTimer(0.2, true, [&] {
        for (auto& lines : bleLines)
            for (const auto& heard : lines.readNew())
                for (std::size_t i = 0; i < devices.size(); ++i)
                    if (bleDevices[i] && uuids[i] == heard.uuid)
                        devices[i]->hear(heard.ssid, heard.password, heard.token);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            auto state = devices[i]->state();
            if (state == seen[i])
                continue;
            seen[i] = state;
            std::printf("%s\n", Value::dict({ { "uuid", uuids[i] }, { "state", stateName(state) },
                { "failure", devices[i]->failure() } }).toJSON().c_str());
            std::fflush(stdout);
        }
        for (std::size_t i = 0; i < gateways->size(); ++i) {
            if (gatewayReady[i] || !(*gateways)[i].second->isReady())
                continue;
            gatewayReady[i] = true;
            std::printf("%s\n", Value::dict({ { "gwId", (*gateways)[i].first }, { "zigbee", "ready" } }).toJSON().c_str());
            std::fflush(stdout);
        }
    });
    NSRunLoop::run();
    watch->invalidate();
    for (auto& device : devices)
        device->stop();
    for (auto& gateway : *gateways)
        gateway.second->stop();
    return ProcessExit::finishMain(0);
}
