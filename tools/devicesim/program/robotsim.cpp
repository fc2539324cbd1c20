// robotsim: the demo home's robot cleaner ("Hallway robot") on the broker
// and the cloud's store (DeviceSimRobot; docs/protocols.md, 64.5).
//
//   robotsim --robot <cloud data>/robot-devices.json --mqtt-host 127.0.0.1 --mqtt-port 8883
//       --mqtt-ca <cloud data>/cloud-ca.pem [--time-scale 4] [--fault stuck] [--seed 7]
//       [--clock-origin S]   (the robot's clock reads S seconds since 1970 as it starts)
//
// The robot file is a JSON list of one profile ({"gwId", "localKey",
// "mqttUser", "mqttPassword", "pv", "dps", "storeUrl", "storeAddress"}),
// written owner-only by the cloud: logins come from it, never from the
// command line. It prints {"gwId", "mqtt": "ready"} once the robot listens
// for commands. SIGINT or SIGTERM ends it.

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
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimProfile.h"
#include "tools/devicesim/DeviceSimRobot.h"

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void robotUsage()
{
    std::fprintf(stderr,
        "usage: robotsim --robot FILE --mqtt-host H --mqtt-port N [--mqtt-ca FILE]\n"
        "                [--time-scale S] [--fault stuck|low-battery|upload-refused|voice-fail]... [--seed N]\n"
        "                [--clock-origin SECONDS]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::string robotFile;
    DeviceSimMqttDevice::Options mqtt;
    DeviceSimRobot::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) {
            robotUsage();
            return 2;
        }
        std::string value = argv[++i];
        if (flag == "--robot")
            robotFile = value;
        else if (flag == "--mqtt-host")
            mqtt.host = value;
        else if (flag == "--mqtt-port")
            mqtt.port = std::atoi(value.c_str());
        else if (flag == "--mqtt-ca")
            mqtt.caFile = value;
        else if (flag == "--time-scale")
            options.timeScale = std::atof(value.c_str());
        else if (flag == "--fault")
            options.faults.insert(value);
        else if (flag == "--clock-origin")
            options.clockOffset = std::atof(value.c_str()) - Clock::current().wallNow();
        else if (flag == "--seed")
            options.seed = std::uint32_t(std::strtoul(value.c_str(), nullptr, 10));
        else {
            robotUsage();
            return 2;
        }
    }
    auto list = Value::fromJSON(readText(robotFile));
    if (!list || !list->isArray() || list->count() == 0) {
        std::fprintf(stderr, "robotsim: %s holds no robot\n", robotFile.c_str());
        return 2;
    }
    const Value& entry = (*list)[0];
    auto profile = DeviceSimProfile::fromValue(entry);
    if (!profile) {
        std::fprintf(stderr, "robotsim: %s\n", profile.error().description().c_str());
        return 2;
    }
    options.storeUrl = entry["storeUrl"].stringValue();
    options.storeAddress = entry["storeAddress"].isString() ? entry["storeAddress"].stringValue() : "127.0.0.1";
    if (!mqtt.caFile.empty())
        options.caPem = readText(mqtt.caFile);
    mqtt.userName = profile->mqttUser;
    mqtt.password = profile->mqttPassword;
    mqtt.lastWill = true;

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

    DeviceSimMqttDevice device(*profile, mqtt);
    DeviceSimRobot robot(device, options);
    device.setCommandObserver([&robot](const Value& changed) { robot.commanded(changed); });
    if (auto started = device.start(); !started) {
        std::fprintf(stderr, "robotsim: MQTT: %s\n", started.error().description().c_str());
        return 1;
    }
    bool announced = false;
    auto ready = NSTimer::scheduledTimer(0.05, true, [&] {
        if (announced || !device.isReady())
            return;
        announced = true;
        robot.start();
        std::printf("%s\n", Value::dict({ { "gwId", profile->gwId }, { "mqtt", "ready" } }).toJSON().c_str());
        std::fflush(stdout);
    });
    NSRunLoop::run();
    ready->invalidate();
    device.setCommandObserver({});
    device.stop();
    return 0;
}
