// kalvorcloud: the local cloud as a program, for the run command.
//
//   kalvorcloud --data-dir DIR [--port N] [--bind ADDR] [--host NAME]...
//               [--app-key KEY --app-secret-file FILE [--bundle-id ID]
//                [--security-image PATH]]
//               [--mqtt-port N [--mqtt-host NAME] [--mqtt-bind ADDR]]
//               [--log-calls]
//
// The app's secret is read from FILE (its first line), never taken as an
// argument, which every user of the machine can read.
// It keeps its store in DIR/cloud.sqlite, writes its certificate
// authority's public certificate to DIR/cloud-ca.pem (made anew each run,
// the private keys only in memory; with --pin-certificates the authority
// and the server certificate are kept in DIR/identity, keys 0600, and used
// again, so an app that pinned the certificate reaches the next run too),
// seeds the demo account, prints one
// JSON line saying where it listens, and serves until SIGINT or SIGTERM.
// With --log-calls it says each call it answered on stderr, one line each:
// when it came, what it asked, how it ended and how long the answer took.
// With an app key it registers the app; the security image at PATH is read
// for its secret when it exists, else written with a new one.
// With an MQTT port it writes a mosquitto broker's files into DIR/broker
// (start it with `mosquitto -c DIR/broker/mosquitto.conf`; the cloud keeps
// its password and ACL files in step with the sessions and signals it) and
// the demo devices with their keys and logins into DIR/demo-devices.json,
// for `devicesim --devices`, and the demo's Zigbee hub into
// DIR/zigbee-gateways.json, for `pairingsim --gateways`.
// With --test-calls it serves /test/clock (its clock moved) and /test/codes
// (the verification codes it sent), for tests that run it as a program
// (docs/protocols.md 6).
// --time-code-band off draws the pictures it seeds (camera storage's
// stills and clips) without camsim's time-code band, as camsim's own
// --time-code-band off does for a world a person looks at.
// With --push-spool each push goes, as a payload file, into its token's
// inbox under DIR (docs/protocols.md 25.5), where the app takes it in.
// The environment's JV_CLOUD_APP_UPGRADE and JV_CLOUD_USER_NOTICE (JSON
// objects, docs/protocols.md 29) set an app offer and a user notice; by
// default there is neither. JV_CLOUD_ALEXA_TIP=1 offers the voice-assistant
// tip (docs/protocols.md 39.5); by default it is not offered.
// JV_CLOUD_SIG_GATEWAY=1 adds the demo's SIG mesh gateway, two lights
// behind it and their mesh group (docs/protocols.md 49.5), written to
// DIR/sig-gateways.json for `devicesim --sig-gateways`.
// JV_CLOUD_COLOUR_LAMP=1 adds the demo home's "Colour lamp", whose tile's
// functions page its colour and its night light.
// JV_CLOUD_GROUP_SCENE_FAILURE=1 adds the tap-to-run "Lights off" of the
// "Demo lights" group and its failed run of half an hour ago.
// JV_CLOUD_MESH_FIRMWARE=1 offers the Garden house's mesh lights a
// Bluetooth module upgrade (docs/protocols.md 41.9).
// JV_CLOUD_KEEP_ALIVE=SECONDS keeps an idle connection that long (30 by
// default); 0 closes every connection after its reply (docs/protocols.md
// 3.9).
// JV_CLOUD_DEMO_ALARM=SECONDS raises one alarm of the demo's kitchen plug
// that long after the demo phone registers for pushes (docs/protocols.md
// 25.5); by default there is none. JV_CLOUD_DEMO_REGION=AY puts the demo
// account on China's server (its scenes pick cities from a list).

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Value.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/cloud/ble/CloudBleCalls.h"
#include "tools/cloud/ble/CloudBleFreshDevices.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudDemoAlarm.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudColourLampDemo.h"
#include "tools/cloud/CloudGroupDemo.h"
#include "tools/cloud/CloudPushSpool.h"
#include "tools/cloud/CloudRobotDemo.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/CloudZigbeeDemo.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudSigMeshDemo.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimerCalls.h"
#include "tools/cloud/CloudLinkageTimerCalls.h"
#include "tools/cloud/CloudTimerRunner.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct Arguments {
    std::string dataDir;
    LocalCloudOptions options;
    std::string appKey;
    std::string appSecret;
    std::string bundleId;
    std::string securityImage;
    // Answer the certificate service with the server certificate's pins.
    bool pinCertificates { false };
    // Folders of panel bundles to host (tools/cloud/bundles).
    std::string panelBundles;
    // Where pushes go for the phones on this machine (CloudPushSpool).
    std::string pushSpool;
    // Timers are kept and edited but none runs: a journey's world plays
    // the same at any hour of the day.
    bool holdTimers { false };
};

constexpr const char* kUsage =
    "usage: kalvorcloud --data-dir DIR [--port N] [--bind ADDR] [--host NAME]...\n"
    "                   [--app-key KEY --app-secret-file FILE [--bundle-id ID] [--security-image PATH]]\n"
    "                   [--mqtt-port N [--mqtt-host NAME] [--mqtt-bind ADDR]] [--pin-certificates]\n"
    "                   [--panel-bundles DIR] [--push-spool DIR] [--test-calls] [--hold-timers] [--log-calls]\n";

[[noreturn]] void usage(const std::string& problem)
{
    std::cerr << "kalvorcloud: " << problem << "\n" << kUsage;
    std::exit(2);
}

// The file's first line, without its line end.
std::string secretFrom(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string secret;
    if (!in || !std::getline(in, secret))
        usage("cannot read the app secret from " + path);
    if (!secret.empty() && secret.back() == '\r')
        secret.pop_back();
    if (secret.empty())
        usage(path + " holds no app secret");
    return secret;
}

void logCall(std::string_view line)
{
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::cerr << line << '\n' << std::flush;
}

Arguments parse(int argc, char** argv)
{
    Arguments args;
    std::vector<std::string> hosts;
    CloudBrokerOptions broker;
    bool useBroker = false;
    bool brokerBindGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--data-dir")
            args.dataDir = next();
        else if (flag == "--test-calls")
            args.options.testCalls = true;
        else if (flag == "--pin-certificates")
            args.pinCertificates = true;
        else if (flag == "--hold-timers")
            args.holdTimers = true;
        else if (flag == "--panel-bundles")
            args.panelBundles = next();
        else if (flag == "--push-spool")
            args.pushSpool = next();
        else if (flag == "--time-code-band") {
            std::string value = next();
            if (value != "on" && value != "off")
                usage("--time-code-band needs on or off");
            CamSimScene::setTimeCodeBand(value == "on");
        }
        else if (flag == "--port")
            args.options.port = std::uint16_t(std::stoi(next()));
        else if (flag == "--bind")
            args.options.bindAddress = next();
        else if (flag == "--host")
            hosts.push_back(next());
        else if (flag == "--app-key")
            args.appKey = next();
        else if (flag == "--app-secret-file")
            args.appSecret = secretFrom(next());
        else if (flag == "--log-calls")
            args.options.callLog = logCall;
        else if (flag == "--bundle-id")
            args.bundleId = next();
        else if (flag == "--security-image")
            args.securityImage = next();
        else if (flag == "--mqtt-port") {
            int port = std::stoi(next());
            if (port <= 0 || port > 65535)
                usage("--mqtt-port needs a port number");
            broker.port = std::uint16_t(port);
            useBroker = true;
        } else if (flag == "--mqtt-host")
            broker.hostName = next();
        else if (flag == "--mqtt-bind") {
            broker.address = next();
            brokerBindGiven = true;
        } else
            usage("unknown argument " + flag);
    }
    if (args.dataDir.empty())
        usage("--data-dir is required");
    if (!args.appKey.empty() && args.appSecret.empty())
        usage("--app-key needs --app-secret-file");
    if (!hosts.empty())
        args.options.hostNames = hosts;
    if (const char* keep = std::getenv("JV_CLOUD_KEEP_ALIVE"); keep && *keep) {
        char* end = nullptr;
        long seconds = std::strtol(keep, &end, 10);
        if (*end != 0 || seconds < 0 || seconds > 3600)
            usage("JV_CLOUD_KEEP_ALIVE takes seconds from 0 to 3600");
        args.options.keepAliveSeconds = int(seconds);
    }
    args.options.databasePath = (std::filesystem::path(args.dataDir) / "cloud.sqlite").string();
    // Pins name the server certificate: the next run must present the same.
    if (args.pinCertificates)
        args.options.keptIdentityFolder = (std::filesystem::path(args.dataDir) / "identity").string();
    if (useBroker) {
        if (!brokerBindGiven)
            broker.address = args.options.bindAddress;
        broker.dir = std::filesystem::path(args.dataDir) / "broker";
        args.options.broker = broker;
    }
    return args;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

Status registerApp(LocalCloud& cloud, const Arguments& args)
{
    if (args.appKey.empty())
        return {};
    if (!args.securityImage.empty() && std::filesystem::exists(args.securityImage)) {
        std::ifstream in(args.securityImage, std::ios::binary);
        Bytes bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto secret = CloudSecurityImage::read(bmp, args.appKey);
        if (!secret)
            return makeError("kalvorcloud", 1, args.securityImage + " is not a security image for this app key");
        return cloud.registerApp(CloudApp { args.appKey, args.appSecret, args.bundleId, *secret });
    }
    JV_TRY(auto app, cloud.registerApp(args.appKey, args.appSecret, args.bundleId));
    if (!args.securityImage.empty()) {
        auto bmp = cloud.securityImage(app.appKey);
        if (!bmp || !writeFile(args.securityImage, stringFromBytes(*bmp)))
            return makeError("kalvorcloud", 2, "cannot write " + args.securityImage);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args = parse(argc, argv);
    std::filesystem::create_directories(args.dataDir);
    // The store holds password hashes and session codes: owner only.
    ::chmod(args.dataDir.c_str(), 0700);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalCloud cloud(args.options);
    if (auto started = cloud.start(); !started) {
        std::cerr << "kalvorcloud: " << started.error().description() << "\n";
        return 1;
    }
    ::chmod(args.options.databasePath.c_str(), 0600);
    // Before the demo seeds its timers, so none of them ever runs.
    if (args.holdTimers)
        cloud.timers().linkage().runner().stop();
    if (auto registered = registerApp(cloud, args); !registered) {
        std::cerr << "kalvorcloud: " << registered.error().description() << "\n";
        return 1;
    }
    if (args.pinCertificates)
        if (auto pinned = cloud.pinServerCertificate(); !pinned) {
            std::cerr << "kalvorcloud: " << pinned.error().description() << "\n";
            return 1;
        }
    // Before the demo is seeded: its messages are pushed as they are made.
    if (!args.pushSpool.empty())
        cloud.pushes().setDeliverySink(CloudPushSpool::sinkInto(args.pushSpool));
    auto demo = CloudDemo::seed(cloud);
    if (!demo) {
        std::cerr << "kalvorcloud: " << demo.error().description() << "\n";
        return 1;
    }
    // Knob: the demo home's group devices (two more lamps, a Zigbee
    // gateway with three bulbs); off by default.
    if (const char* groups = std::getenv("JV_CLOUD_GROUP_DEMO"); groups && *groups && std::string(groups) != "0")
        if (auto seeded = CloudGroupDemo::seed(cloud); !seeded) {
            std::cerr << "kalvorcloud: " << seeded.error().description() << "\n";
            return 1;
        }
    // Knob: the demo home's colour lamp, whose functions page its colour.
    if (const char* colour = std::getenv("JV_CLOUD_COLOUR_LAMP"); colour && std::string(colour) == "1")
        if (auto seeded = CloudColourLampDemo::seed(cloud); !seeded) {
            std::cerr << "kalvorcloud: " << seeded.error().description() << "\n";
            return 1;
        }
    // Knob: the demo account's region ("AY" for a Chinese account); as
    // seeded ("AZ") by default.
    if (const char* region = std::getenv("JV_CLOUD_DEMO_REGION"); region && *region)
        if (auto moved = CloudDemo::moveDemoToRegion(cloud, region); !moved) {
            std::cerr << "kalvorcloud: " << moved.error().description() << "\n";
            return 1;
        }
    // Knob: the demo account's bound mobile number; none by default.
    if (const char* mobile = std::getenv("JV_CLOUD_DEMO_MOBILE"); mobile && *mobile)
        if (auto bound = CloudDemo::bindDemoMobile(cloud, mobile); !bound) {
            std::cerr << "kalvorcloud: " << bound.error().description() << "\n";
            return 1;
        }
    // Knob: where camsim's rendezvous listens (scripts/run hands camsim the same).
    CloudCameraDemo::Ports cameraPorts;
    if (const char* port = std::getenv("JV_CAMSIM_RENDEZVOUS_PORT"); port && *port) {
        char* end = nullptr;
        long value = std::strtol(port, &end, 10);
        if (*end != '\0' || value < 1 || value > 65535) {
            std::cerr << "kalvorcloud: JV_CAMSIM_RENDEZVOUS_PORT takes a port number, not \"" << port << "\"\n";
            return 1;
        }
        cameraPorts.rendezvousPort = std::uint16_t(value);
    }
    if (auto cameras = CloudCameraDemo::seed(cloud, cameraPorts); !cameras) {
        std::cerr << "kalvorcloud: " << cameras.error().description() << "\n";
        return 1;
    }
    if (auto hub = CloudZigbeeDemo::seed(cloud); !hub) {
        std::cerr << "kalvorcloud: " << hub.error().description() << "\n";
        return 1;
    }
    if (auto robot = CloudRobotDemo::seed(cloud); !robot) {
        std::cerr << "kalvorcloud: " << robot.error().description() << "\n";
        return 1;
    }
    if (auto scenes = CloudDemo::publishScenes(cloud); !scenes) {
        std::cerr << "kalvorcloud: " << scenes.error().description() << "\n";
        return 1;
    }
    if (auto members = CloudDemo::seedMembers(cloud); !members) {
        std::cerr << "kalvorcloud: " << members.error().description() << "\n";
        return 1;
    }
    if (auto splash = CloudDemo::publishSplash(cloud); !splash) {
        std::cerr << "kalvorcloud: " << splash.error().description() << "\n";
        return 1;
    }
    if (auto panels = CloudDemo::publishPanels(cloud, args.panelBundles); !panels) {
        std::cerr << "kalvorcloud: " << panels.error().description() << "\n";
        return 1;
    }
    // Knobs: an app offer and a user notice, as JSON; none by default.
    auto knob = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (auto settings = CloudDemo::publishSettings(cloud, args.bundleId, knob("JV_CLOUD_APP_UPGRADE"), knob("JV_CLOUD_USER_NOTICE"));
        !settings) {
        std::cerr << "kalvorcloud: " << settings.error().description() << "\n";
        return 1;
    }
    if (auto tip = CloudValueAddedCalls::offerSkillTip(cloud, knob("JV_CLOUD_ALEXA_TIP") == "1"); !tip) {
        std::cerr << "kalvorcloud: " << tip.error().description() << "\n";
        return 1;
    }
    if (auto sharing = CloudDemo::publishSharing(cloud, *demo); !sharing) {
        std::cerr << "kalvorcloud: " << sharing.error().description() << "\n";
        return 1;
    }
    // Knob: a scene whose group action failed on a member, with its log.
    if (const char* failure = std::getenv("JV_CLOUD_GROUP_SCENE_FAILURE"); failure && std::string(failure) == "1")
        if (auto seeded = CloudDemo::publishGroupSceneFailure(cloud); !seeded) {
            std::cerr << "kalvorcloud: " << seeded.error().description() << "\n";
            return 1;
        }
    if (auto switches = CloudDemo::seedSwitches(cloud); !switches) {
        std::cerr << "kalvorcloud: " << switches.error().description() << "\n";
        return 1;
    }
    if (auto sensors = CloudDemo::seedSensors(cloud); !sensors) {
        std::cerr << "kalvorcloud: " << sensors.error().description() << "\n";
        return 1;
    }
    std::filesystem::path caFile = std::filesystem::path(args.dataDir) / "cloud-ca.pem";
    if (!writeFile(caFile, cloud.caCertificatePem())) {
        std::cerr << "kalvorcloud: cannot write " << caFile << "\n";
        return 1;
    }

    std::filesystem::path demoDevices = std::filesystem::path(args.dataDir) / "demo-devices.json";
    if (auto written = CloudDemo::writeDeviceFile(cloud, demoDevices); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }

    // camsim's cameras and its rendezvous key (both owner-only).
    std::filesystem::path cameraFile = std::filesystem::path(args.dataDir) / "camsim-cameras.json";
    if (auto written = CloudCameraDemo::writeCameraFile(cloud, cameraFile); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }
    std::string rendezvousKey = CloudCameraDemo::rendezvousKey(cloud.store()) + "\n";
    if (!NSFileManager::writeAtomically((std::filesystem::path(args.dataDir) / "camsim-rendezvous-key").string(),
            Bytes(rendezvousKey.begin(), rendezvousKey.end()))) {
        std::cerr << "kalvorcloud: cannot write the rendezvous key\n";
        return 1;
    }

    std::filesystem::path pairingDevices = std::filesystem::path(args.dataDir) / "pairing-devices.json";
    if (auto written = CloudDemo::writePairingDeviceFile(cloud, pairingDevices); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }

    std::filesystem::path qrCameras = std::filesystem::path(args.dataDir) / "camsim-qr-cameras.json";
    if (auto written = CloudDemo::writeQRCameraFile(cloud, qrCameras); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }

    std::filesystem::path robotDevices = std::filesystem::path(args.dataDir) / "robot-devices.json";
    if (auto written = CloudRobotDemo::writeRobotFile(cloud, robotDevices); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }

    std::filesystem::path zigbeeGateways = std::filesystem::path(args.dataDir) / "zigbee-gateways.json";
    if (auto written = CloudZigbeeDemo::writeGatewayFile(cloud, zigbeeGateways); !written) {
        std::cerr << "kalvorcloud: " << written.error().description() << "\n";
        return 1;
    }

    if (auto lamp = CloudBleCalls::seedDemoLamp(cloud); !lamp) {
        std::cerr << "kalvorcloud: " << lamp.error().description() << "\n";
        return 1;
    }
    if (auto fresh = CloudBleFreshDevices::seed(cloud); !fresh) {
        std::cerr << "kalvorcloud: " << fresh.error().description() << "\n";
        return 1;
    }
    // The radio's nodes play the factory records (keys included: owner-only);
    // the factory-fresh ones in a file of their own.
    auto [steadyNodes, freshNodes] = CloudBleFreshDevices::split(CloudBleCalls::nodeRecords(cloud), cloud);
    std::filesystem::path bleNodes = std::filesystem::path(args.dataDir) / "ble-nodes.json";
    std::filesystem::path bleFreshNodes = std::filesystem::path(args.dataDir) / "ble-fresh-nodes.json";
    for (const auto& [path, nodes] : { std::pair { bleNodes, steadyNodes }, std::pair { bleFreshNodes, freshNodes } }) {
        std::string nodesText = nodes.toJSON();
        if (!NSFileManager::writeAtomically(path.string(), Bytes(nodesText.begin(), nodesText.end()))) {
            std::cerr << "kalvorcloud: cannot write " << path << "\n";
            return 1;
        }
    }
    // The SIG mesh light the simulated mesh plays, in the same owner-only folder.
    if (auto light = CloudSigMeshDemo::seed(cloud); !light) {
        std::cerr << "kalvorcloud: " << light.error().description() << "\n";
        return 1;
    }
    // The SIG mesh gateway, its lights and their group only when asked:
    // their tiles join the demo home's.
    if (const char* gateway = std::getenv("JV_CLOUD_SIG_GATEWAY"); gateway && std::string(gateway) == "1")
        if (auto seeded = CloudSigMeshDemo::seedGateway(cloud); !seeded) {
            std::cerr << "kalvorcloud: " << seeded.error().description() << "\n";
            return 1;
        }
    std::filesystem::path sigNodes = std::filesystem::path(args.dataDir) / "sig-nodes.json";
    std::string sigText = CloudSigMeshDemo::nodeRecords(cloud).toJSON();
    if (!NSFileManager::writeAtomically(sigNodes.string(), Bytes(sigText.begin(), sigText.end()))) {
        std::cerr << "kalvorcloud: cannot write " << sigNodes << "\n";
        return 1;
    }
    // The SIG mesh gateway and its lights, which the device simulator plays.
    std::filesystem::path sigGateways = std::filesystem::path(args.dataDir) / "sig-gateways.json";
    std::string sigGatewayText = CloudSigMeshDemo::gatewayRecords(cloud).toJSON();
    if (!NSFileManager::writeAtomically(sigGateways.string(), Bytes(sigGatewayText.begin(), sigGatewayText.end()))) {
        std::cerr << "kalvorcloud: cannot write " << sigGateways << "\n";
        return 1;
    }
    // The proprietary mesh meshnode plays: its password, key and the
    // gateway's broker login, owner-only like the rest.
    if (auto meshDemo = CloudBleMeshDemo::seed(cloud); !meshDemo) {
        std::cerr << "kalvorcloud: " << meshDemo.error().description() << "\n";
        return 1;
    }
    if (const char* firmware = std::getenv("JV_CLOUD_MESH_FIRMWARE"); firmware && std::string(firmware) == "1")
        if (auto offered = CloudBleMeshDemo::seedFirmware(cloud); !offered) {
            std::cerr << "kalvorcloud: " << offered.error().description() << "\n";
            return 1;
        }
    std::filesystem::path meshNodes = std::filesystem::path(args.dataDir) / "mesh-nodes.json";
    std::string meshText = CloudBleMeshDemo::nodeRecords(cloud).toJSON();
    if (!NSFileManager::writeAtomically(meshNodes.string(), Bytes(meshText.begin(), meshText.end()))) {
        std::cerr << "kalvorcloud: cannot write " << meshNodes << "\n";
        return 1;
    }
    std::filesystem::path freshGateway = std::filesystem::path(args.dataDir) / "mesh-fresh-gateway.json";
    std::string gatewayText = CloudBleMeshDemo::freshGatewayRecords().toJSON();
    if (!NSFileManager::writeAtomically(freshGateway.string(), Bytes(gatewayText.begin(), gatewayText.end()))) {
        std::cerr << "kalvorcloud: cannot write " << freshGateway << "\n";
        return 1;
    }
    if (auto arranged = CloudDemo::arrangeHome(cloud); !arranged) {
        std::cerr << "kalvorcloud: " << arranged.error().description() << "\n";
        return 1;
    }

    Value ready = Value::dict({
        { "port", int(cloud.port()) },
        { "apiUrl", cloud.apiUrl() },
        { "address", args.options.bindAddress },
        { "caFile", caFile.string() },
        { "demoEmail", CloudDemo::kEmail },
        { "demoCountryCode", CloudDemo::kCountryCode },
    });
    ready.set("demoDevicesFile", demoDevices.string());
    // The robot cleaners' store, served at the same address (docs/protocols.md 64).
    ready.set("hostNames", Value::array({ CloudRobotStore::host() }));
    ready.set("bleNodesFile", bleNodes.string());
    ready.set("bleFreshNodesFile", bleFreshNodes.string());
    ready.set("pairingDevicesFile", pairingDevices.string());
    ready.set("pinned", args.pinCertificates);
    if (const auto* broker = cloud.brokerAccess()) {
        ready.set("mqttHost", broker->options().hostName);
        ready.set("mqttAddress", broker->options().address);
        ready.set("mqttPort", int(broker->options().port));
        ready.set("brokerConfig", broker->configFile().string());
    }
    // Knob: one alarm of the demo's kitchen plug, SECONDS after the demo
    // phone registers for pushes; none by default.
    std::unique_ptr<CloudDemoAlarm> demoAlarm;
    if (std::string delay = knob("JV_CLOUD_DEMO_ALARM"); !delay.empty())
        demoAlarm = CloudDemoAlarm::start(cloud, demo->uid, std::atof(delay.c_str()));
    std::cout << ready.toJSON() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    demoAlarm.reset();
    cloud.stop();
    return 0;
}
