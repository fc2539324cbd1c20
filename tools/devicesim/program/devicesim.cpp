// devicesim: simulated Wi-Fi devices and gateways for the local cloud's
// demo and for manual testing. Each device listens for the app on TCP,
// announces itself by UDP broadcast, and, given a broker, speaks the
// device side of MQTT.
//
//   devicesim --gw-id bf01 --local-key 0123456789abcdef --lpv 3.4 --tcp-port 6668
//   devicesim --devices demo-devices.json --tcp-port 16668
//       --mqtt-host 127.0.0.1 --mqtt-port 8883 --mqtt-ca ca.pem --mqtt-user dev --mqtt-password-file pw.txt
//   devicesim --devices <cloud data>/demo-devices.json --bind-each --tcp-port 6668
//       --mqtt-host 127.0.0.1 --mqtt-port 8883 --mqtt-ca <cloud data>/cloud-ca.pem
//
// Passwords come from files (the device list or --mqtt-password-file), never
// from the command line, which other users can read. With --bind-each every
// device listens on its own address (its profile's "ip") and the same port,
// as devices on a real network do.
//
// With --sig-gateways FILE it also plays SIG mesh gateways and their nodes
// (DeviceSimSigMeshGateway; docs/protocols.md 50.5 and 61): the file is a
// JSON list of device profiles, each with "nodes" [{"nodeId", "dps",
// "schema", "groups"}].
//
// With --clock-file FILE the devices' clock runs the seconds FILE holds
// ahead of the machine's (read anew for every command; a missing file is
// 0): what judges a command's expiry, so a test can move a stopped
// device's time.
//
// Every device started prints one JSON line ({"gwId", "tcpPort"}) on
// standard output, and with a broker another ({"gwId", "mqtt": "ready"})
// once it listens for commands. SIGINT or SIGTERM ends the program.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "tools/devicesim/DeviceSimCommandExpiry.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimProfile.h"
#include "tools/devicesim/DeviceSimReadings.h"
#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace {

struct Arguments {
    std::string devicesFile;
    std::string sigGatewaysFile;
    DeviceSimProfile single;
    std::string bindHost { "0.0.0.0" };
    int tcpPort { 6668 };
    std::string broadcastHost { "255.255.255.255" };
    std::vector<int> broadcastPorts { 6666, 6667 };
    double broadcastInterval { 5.0 };
    double reportInterval { 0 };
    double dataChannelInterval { 0 };
    DeviceSimMqttDevice::Options mqtt;
    bool useMqtt { false };
    bool bindEach { false };
};

void usage()
{
    std::fprintf(stderr,
        "usage: devicesim (--devices FILE | --gw-id ID --local-key KEY [--lpv V] [--no-encrypt]\n"
        "                  [--product-key P] [--ip A] [--dps JSON])\n"
        "                 [--bind HOST | --bind-each] [--tcp-port N (0: any; devices of a file take N, N+1, ...,\n"
        "                  or each N with --bind-each)]\n"
        "                 [--broadcast-host H] [--broadcast-ports 6666,6667] [--broadcast-interval S]\n"
        "                 [--report-interval S] [--data-channel-interval S]\n"
        "                 [--mqtt-host H --mqtt-port N [--mqtt-ca FILE] [--mqtt-user U --mqtt-password-file FILE]]\n"
        "                 [--cloud-address IP]   (where upgrade files are fetched, checked by the CA)\n"
        "                 [--sig-gateways FILE]\n"
        "                 [--clock-file FILE]   (seconds the devices' clock runs ahead of the machine's)\n");
}

std::vector<int> parsePorts(const std::string& text)
{
    std::vector<int> ports;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty())
            ports.push_back(std::atoi(item.c_str()));
    return ports;
}

// The first line of the file.
Result<std::string> readPasswordFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return makeError("DeviceSimErrorDomain", 4, "cannot read the password file " + path);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool parse(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "devicesim: %s needs a value\n", flag.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (flag == "--devices")
            args.devicesFile = next();
        else if (flag == "--sig-gateways")
            args.sigGatewaysFile = next();
        else if (flag == "--clock-file")
            DeviceSimCommandExpiry::setClockFile(next());
        else if (flag == "--gw-id")
            args.single.gwId = next();
        else if (flag == "--local-key")
            args.single.localKey = next();
        else if (flag == "--lpv")
            args.single.lpv = next();
        else if (flag == "--no-encrypt")
            args.single.encrypt = false;
        else if (flag == "--product-key")
            args.single.productKey = next();
        else if (flag == "--ip")
            args.single.ip = next();
        else if (flag == "--dps") {
            auto dps = Value::fromJSON(next());
            if (!dps || !dps->isDictionary()) {
                std::fprintf(stderr, "devicesim: --dps needs a JSON object\n");
                return false;
            }
            args.single.dps = *dps;
        } else if (flag == "--bind")
            args.bindHost = next();
        else if (flag == "--bind-each")
            args.bindEach = true;
        else if (flag == "--tcp-port")
            args.tcpPort = std::atoi(next().c_str());
        else if (flag == "--broadcast-host")
            args.broadcastHost = next();
        else if (flag == "--broadcast-ports")
            args.broadcastPorts = parsePorts(next());
        else if (flag == "--broadcast-interval")
            args.broadcastInterval = std::atof(next().c_str());
        else if (flag == "--report-interval")
            args.reportInterval = std::atof(next().c_str());
        else if (flag == "--data-channel-interval")
            args.dataChannelInterval = std::atof(next().c_str());
        else if (flag == "--mqtt-host") {
            args.mqtt.host = next();
            args.useMqtt = true;
        } else if (flag == "--mqtt-port")
            args.mqtt.port = std::atoi(next().c_str());
        else if (flag == "--mqtt-ca")
            args.mqtt.caFile = next();
        else if (flag == "--cloud-address")
            args.mqtt.cloudAddress = next();
        else if (flag == "--mqtt-user")
            args.mqtt.userName = next();
        else if (flag == "--mqtt-password-file") {
            auto password = readPasswordFile(next());
            if (!password) {
                std::fprintf(stderr, "devicesim: %s\n", password.error().description().c_str());
                return false;
            }
            args.mqtt.password = *password;
        }
        else {
            std::fprintf(stderr, "devicesim: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

// One line in the program's log for each command a device took, with the
// road it came by and the time: what a failed journey's device did.
void logTaken(const std::string& gwId, const char* road, const Value& changed)
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::fprintf(stderr, "devicesim: %lld.%03lld %s took over %s: %s\n", ms / 1000, ms % 1000, gwId.c_str(), road,
        changed.toJSON().c_str());
}

// The SIG mesh gateways of the file, each with its nodes.
Result<std::vector<std::pair<DeviceSimProfile, std::vector<DeviceSimSigMeshGateway::Node>>>> loadSigGateways(
    const std::string& path)
{
    std::vector<std::pair<DeviceSimProfile, std::vector<DeviceSimSigMeshGateway::Node>>> out;
    if (path.empty())
        return out;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return makeError("DeviceSimErrorDomain", 3, "cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    JV_TRY(Value list, Value::fromJSON(text.str()));
    if (!list.isArray())
        return makeError("DeviceSimErrorDomain", 5, "the SIG mesh gateway list must be a JSON array");
    for (const Value& entry : list.arrayValue()) {
        JV_TRY(DeviceSimProfile profile, DeviceSimProfile::fromValue(entry));
        std::vector<DeviceSimSigMeshGateway::Node> nodes;
        for (const Value& node : entry["nodes"].arrayValue()) {
            std::vector<std::string> groups;
            for (const Value& group : node["groups"].arrayValue())
                groups.push_back(group.stringValue());
            nodes.push_back({ node["nodeId"].stringValue(), node["dps"], node["schema"], groups });
        }
        out.emplace_back(std::move(profile), std::move(nodes));
    }
    return out;
}

Result<std::vector<DeviceSimProfile>> loadProfiles(const Arguments& args)
{
    if (args.devicesFile.empty()) {
        if (args.single.gwId.empty())
            return makeError("DeviceSimErrorDomain", 2, "give --devices or --gw-id");
        return std::vector<DeviceSimProfile> { args.single };
    }
    std::ifstream in(args.devicesFile, std::ios::binary);
    if (!in)
        return makeError("DeviceSimErrorDomain", 3, "cannot read " + args.devicesFile);
    std::stringstream text;
    text << in.rdbuf();
    return DeviceSimProfile::listFromJSON(text.str());
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parse(argc, argv, args)) {
        usage();
        return 2;
    }
    auto profiles = loadProfiles(args);
    if (!profiles) {
        std::fprintf(stderr, "devicesim: %s\n", profiles.error().description().c_str());
        usage();
        return 2;
    }

    // Signals are taken by one thread, which stops the run loop.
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

    auto sigProfiles = loadSigGateways(args.sigGatewaysFile);
    if (!sigProfiles) {
        std::fprintf(stderr, "devicesim: %s\n", sigProfiles.error().description().c_str());
        return 2;
    }

    std::vector<std::unique_ptr<DeviceSimGateway>> gateways;
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> mqttDevices;
    std::vector<std::unique_ptr<DeviceSimSigMeshGateway>> sigGateways;
    for (std::size_t i = 0; i < profiles->size(); ++i) {
        const auto& profile = (*profiles)[i];
        auto port = std::uint16_t(args.tcpPort == 0 || args.bindEach ? args.tcpPort : args.tcpPort + int(i));
        auto gateway = std::make_unique<DeviceSimGateway>(profile);
        if (auto started = gateway->start(args.bindEach ? profile.ip : args.bindHost, port); !started) {
            std::fprintf(stderr, "devicesim: %s: %s\n", profile.gwId.c_str(),
                started.error().description().c_str());
            return 1;
        }
        std::printf("%s\n",
            Value::dict({ { "gwId", profile.gwId }, { "tcpPort", int(gateway->tcpPort()) } }).toJSON().c_str());
        if (args.useMqtt) {
            DeviceSimMqttDevice::Options mqtt = args.mqtt;
            // Each device has its own client id here, so a drop is a departure.
            mqtt.lastWill = true;
            if (!profile.mqttUser.empty()) {
                mqtt.userName = profile.mqttUser;
                mqtt.password = profile.mqttPassword;
            }
            auto device = std::make_unique<DeviceSimMqttDevice>(profile, mqtt);
            device->shareSendCounter(gateway->reportCounter());
            if (auto started = device->start(); !started) {
                std::fprintf(stderr, "devicesim: MQTT for %s: %s\n", profile.gwId.c_str(),
                    started.error().description().c_str());
                return 1;
            }
            // One device: what a command over MQTT (the cloud's, a scene's)
            // changes, its LAN side reports too and holds from then on.
            device->setCommandObserver([raw = gateway.get(), id = profile.gwId](const Value& changed) {
                logTaken(id, "MQTT", changed);
                raw->report(changed);
            });
            // And what the app changes over the LAN reaches the cloud, as
            // a real device reports it on both roads.
            gateway->setCommandObserver([raw = device.get(), id = profile.gwId](const Value& changed) {
                logTaken(id, "the LAN", changed);
                (void)raw->publishReport(changed);
            });
            // A gateway's own scene started on the LAN sets its members,
            // which report on MQTT like any sub-device.
            gateway->setLocalSceneHandler([raw = device.get()](const Value& body) {
                (void)raw->runLocalScene(DeviceSimLocalScenes::startedId(body));
            });
            mqttDevices.push_back(std::move(device));
        }
        gateways.push_back(std::move(gateway));
    }
    // SIG mesh gateways: one device on both roads, its nodes on its own air.
    for (auto& [profile, nodes] : *sigProfiles) {
        DeviceSimMqttDevice::Options mqtt = args.mqtt;
        mqtt.lastWill = true;
        if (!profile.mqttUser.empty()) {
            mqtt.userName = profile.mqttUser;
            mqtt.password = profile.mqttPassword;
        }
        auto gateway = std::make_unique<DeviceSimSigMeshGateway>(profile, mqtt, std::move(nodes));
        auto port = std::uint16_t(args.tcpPort == 0 || args.bindEach ? args.tcpPort : args.tcpPort + int(gateways.size() + sigGateways.size()));
        if (auto started = gateway->start(args.bindEach ? profile.ip : args.bindHost, port); !started) {
            std::fprintf(stderr, "devicesim: %s: %s\n", profile.gwId.c_str(), started.error().description().c_str());
            return 1;
        }
        std::printf("%s\n",
            Value::dict({ { "gwId", profile.gwId }, { "tcpPort", int(gateway->lan().tcpPort()) } }).toJSON().c_str());
        sigGateways.push_back(std::move(gateway));
    }
    std::fflush(stdout);

    // One more line per device once it listens on its MQTT command topic,
    // so that whoever started us knows when commands will arrive.
    std::vector<DeviceSimMqttDevice*> watched;
    for (auto& device : mqttDevices)
        watched.push_back(device.get());
    for (auto& gateway : sigGateways)
        watched.push_back(&gateway->mqtt());
    std::vector<bool> announcedReady(watched.size(), false);
    std::shared_ptr<NSTimer> readyTimer;
    if (!watched.empty()) {
        readyTimer = NSTimer::scheduledTimer(0.05, true, [&] {
            bool all = true;
            for (std::size_t i = 0; i < watched.size(); ++i) {
                if (!announcedReady[i] && watched[i]->isReady()) {
                    announcedReady[i] = true;
                    std::printf("%s\n",
                        Value::dict({ { "gwId", watched[i]->profile().gwId }, { "mqtt", "ready" } }).toJSON().c_str());
                    std::fflush(stdout);
                }
                all = all && announcedReady[i];
            }
            if (all)
                readyTimer->invalidate();
        });
    }

    auto announce = [&] {
        for (const auto& gateway : gateways)
            for (int port : args.broadcastPorts)
                if (auto sent = gateway->broadcast(args.broadcastHost, std::uint16_t(port)); !sent)
                    std::fprintf(stderr, "devicesim: broadcast: %s\n", sent.error().description().c_str());
        for (const auto& gateway : sigGateways) {
            for (int port : args.broadcastPorts)
                if (auto sent = gateway->lan().broadcast(args.broadcastHost, std::uint16_t(port)); !sent)
                    std::fprintf(stderr, "devicesim: broadcast: %s\n", sent.error().description().c_str());
            if (gateway->isReady())
                (void)gateway->announceNodes();
        }
    };
    announce();
    std::shared_ptr<NSTimer> broadcastTimer;
    if (args.broadcastInterval > 0)
        broadcastTimer = NSTimer::scheduledTimer(args.broadcastInterval, true, announce);

    // Demo devices change only what real ones change by themselves: a
    // plug's meter as its load changes, a sensor's readings. Their switches
    // move only when commanded.
    std::shared_ptr<NSTimer> reportTimer;
    std::vector<DeviceSimReadings> readings;
    for (const auto& gateway : gateways)
        readings.emplace_back(gateway->profile().readings);
    if (args.reportInterval > 0) {
        reportTimer = NSTimer::scheduledTimer(args.reportInterval, true, [&] {
            for (std::size_t i = 0; i < gateways.size(); ++i) {
                Value change = readings[i].tick(gateways[i]->dps());
                if (change.isEmpty())
                    continue;
                gateways[i]->report(change);
                if (i < mqttDevices.size())
                    (void)mqttDevices[i]->publishReport(change);
            }
        });
    }

    // Devices on MQTT send a frame on their data channel now and then: a
    // 32-bit big-endian sequence number.
    std::shared_ptr<NSTimer> dataChannelTimer;
    std::uint32_t dataSequence = 0;
    if (args.dataChannelInterval > 0) {
        dataChannelTimer = NSTimer::scheduledTimer(args.dataChannelInterval, true, [&] {
            ++dataSequence;
            Bytes frame = { std::uint8_t(dataSequence >> 24), std::uint8_t(dataSequence >> 16),
                std::uint8_t(dataSequence >> 8), std::uint8_t(dataSequence) };
            for (auto& device : mqttDevices)
                (void)device->publishDataChannel(frame);
        });
    }

    NSRunLoop::run();
    if (dataChannelTimer)
        dataChannelTimer->invalidate();
    if (readyTimer)
        readyTimer->invalidate();
    if (broadcastTimer)
        broadcastTimer->invalidate();
    if (reportTimer)
        reportTimer->invalidate();
    // A LAN command must not reach an MQTT side that is gone.
    for (auto& gateway : gateways)
        gateway->setCommandObserver({});
    mqttDevices.clear();
    gateways.clear();
    sigGateways.clear();
    return 0;
}
