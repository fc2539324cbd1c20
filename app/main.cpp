// kalvorsmart: the app. Records the start time, starts the platform with
// its bundle folder and data root, and hands over to the application loop
// with AppDelegate; ends cleanly on SIGINT or SIGTERM.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppAppearance.h"
#include "app/AppLaunchRoute.h"
#include "app/AppPushService.h"
#include "app/AppSingleInstance.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/StartTime.h"
#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LaunchPhases.h"
#include "platform/foundation/LaunchReadings.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/WifiWorld.h"
#include "platform/foundation/XDGUserDirectory.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationMain.h"
#include "platform/uikit/testing/UIJourneyPlayer.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/base/entry/JVCloudEndpoint.h"

// fontconfig keeps blocks it allocates while scanning font files for the
// life of the process and drops its own pointers to some of them; in a
// sanitizer build the leak checker would take them for ours and turn every
// exit status (a journey's too) into a failure. Nothing of our own is
// suppressed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

const char* kUsage =
    "usage: kalvorsmart [--bundle DIR] [--data-root DIR] [--headless] [--screenshot FILE.png] [--drive FILE.json]\n"
    "                   [--mark-shown TEXT] [--open URL]\n"
    "\n"
    "  --bundle DIR          the brand's bundle folder (default: JV_BUNDLE_DIR or the program's folder)\n"
    "  --data-root DIR       where settings, caches and logs live (default: JV_DATA_ROOT,\n"
    "                        $XDG_DATA_HOME/kalvorsmart or ~/.local/share/kalvorsmart)\n"
    "  --cloud FILE          talk to the cloud its ready line in FILE describes (default: JV_CLOUD_FILE)\n"
    "  --headless            run without a window (also when there is no display)\n"
    "  --screenshot FILE.png save what the app shows once its launch has settled, then exit\n"
    "  --drive FILE.json     play the scripted journey in FILE (docs/journeys.md), then exit:\n"
    "                        0 when every step held, 3 naming the step that did not\n"
    "  --real-input          play the --drive journey as real mouse and keyboard input into the window\n"
    "                        (XTest; an X display such as Xvfb's), through the window's own input\n"
    "  --settle SECONDS      how long the screen must stay still to count as settled (default 1.5:\n"
    "                        a countdown that moves once a second is not still)\n"
    "  --mark-shown TEXT     write \"shown\" on standard output once the first frame showing TEXT is drawn,\n"
    "                        then a line of when the launch reached main, its end, that frame's layout and draw\n"
    "  --window-scale N      window pixels per point (default 1)\n"
    "  --open URL            open the app's own link (kalvorsmart://panelEx?devId=ID opens that device's panel)\n"
    "                        once the session and the current home have loaded; when the app already runs\n"
    "                        on this data root the link goes to it and this launch ends (status 0);\n"
    "                        any other link is refused (status 2). Only one app runs on one data root:\n"
    "                        a launch without a link, or whose link cannot reach the running app, ends\n"
    "                        with status 1, naming the process that holds the data root.\n"
    "  --help                this text\n"
    "JV_LOCATION=LAT,LON sets where the machine stands (it has no receiver), and\n"
    "JV_LOCATION_PERMISSION=always|when-in-use|denied what the user allowed it (else not asked yet).\n"
    "JV_LOCATION_PROMPT=always|when-in-use|denied the user's answer when it asks (else no answer).\n"
    "Pushes arrive in the data root's PushService/spool (JV_PUSH_SPOOL: another folder), each handled by\n"
    "the notification extension (JV_NOTIFICATION_EXTENSION, else alertext from the bundle or the build).\n"
    "JV_WIFI=SSID plays the phone on that 2.4 GHz Wi-Fi network at 127.0.0.1, and\n"
    "JV_WIFI_WORLD=FILE lists the networks around it ([{\"ssid\", \"password\"?, \"band\"}]), which the\n"
    "Wi-Fi settings sheet of the pairing pages joins;\n"
    "JV_PAIRING_EZ_PORT=N sends pairing's EZ datagrams to the loopback broadcast address on port N\n"
    "and JV_PAIRING_AP_PORT=N the AP device's configuration port on 127.0.0.1,\n"
    "JV_PAIRING_WIRED_PORT=N the wired gateway's token frames to port N\n"
    "(the local cloud's simulated devices; scripts/run sets them).\n"
    "\n"
    "The photo library is the user's Pictures folder (xdg-user-dirs), or JV_PICTURES_DIR when set.\n";

} // namespace

int main(int argc, char** argv)
{
    LaunchPhases::mark(LaunchPhases::Phase::MainEntered);
    StartTime = JVAbsoluteTimeGetCurrent();
    // Each of the app's some 35 threads would otherwise get an allocator
    // arena of its own, each keeping free pages resident; small blocks come
    // from every thread's own cache whatever the number of arenas.
    mallopt(M_ARENA_MAX, 4);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (!TerminationSignals::ignoreBrokenPipes()) {
        std::perror("cannot ignore SIGPIPE");
        return -1;
    }
    TerminationSignals::blockInThisThread();

    ProcessInfo::processInfo()->setArguments(argc, argv);
    // Before the first thread: the engines' settings name the data root.
    if (auto set = ProcessEnvironment::applyDefaults(); !set)
        std::fprintf(stderr, "kalvorsmart: %s\n", set.error().message().c_str());
    NSRunLoop::adoptCurrentThreadAsMain();

    auto bundle = NSBundle::mainBundle();
    if (!bundle) {
        std::fprintf(stderr, "kalvorsmart: no bundle at %s\n", ProcessInfo::processInfo()->bundleDirectory().c_str());
        return 1;
    }
    auto ownSchemes = UIApplication::sharedApplication()->appURLSchemes();
    auto route = AppLaunchRoute::fromArguments(ProcessInfo::processInfo()->arguments(), ownSchemes);
    if (!route) {
        std::fprintf(stderr, "kalvorsmart: %s\n", route.error().message().c_str());
        return 2;
    }
    auto instance = AppSingleInstance::claim(ProcessInfo::processInfo()->dataRoot(), ownSchemes, *route);
    if (instance.outcome != AppSingleInstance::Outcome::Run) {
        std::fprintf(stderr, "kalvorsmart: %s\n", instance.message.c_str());
        return instance.exitStatus;
    }
    if (!instance.socket)
        std::fprintf(stderr, "kalvorsmart: later launches cannot hand links over: %s\n", instance.message.c_str());
    // Only one launch runs on this data root now: what the last two launches
    // both died reading before their first screen moves aside before
    // anything reads it.
    (void)LaunchReadings::begin(ProcessInfo::processInfo()->dataRoot());
    auto launchThrough = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(launchThrough, UIApplicationDidBecomeActiveNotification,
        [](const NSNotification&) {
            // The first screen's loads run in its first seconds.
            DispatchQueue::main()->after(3.0, [] { LaunchReadings::finish(); });
        });
    if (auto endpoint = JVCloudEndpoint::fromLaunch()) {
        if (!*endpoint) {
            std::fprintf(stderr, "kalvorsmart: --cloud: %s\n", endpoint->error().localizedDescription().c_str());
            return 2;
        }
        (*endpoint)->apply();
        // The cloud's own pages (partner services, help) come from its authority too.
        WKWebView::setTrustedAuthorityPEM((*endpoint)->caCertificatePem());
    }
    AppPushService::install();
    // A desktop has no receiver: where it stands comes from its owner.
    if (const char* here = std::getenv("JV_LOCATION"); here && *here) {
        double latitude = 0;
        double longitude = 0;
        if (std::sscanf(here, "%lf,%lf", &latitude, &longitude) != 2
            || !CLLocationSource::loadFromSettings(Value::dict({ { "latitude", latitude }, { "longitude", longitude } })))
            std::fprintf(stderr, "kalvorsmart: JV_LOCATION must be LAT,LON\n");
    }
    // Nor has it a settings page where the user allows location: the owner says.
    if (const char* allowed = std::getenv("JV_LOCATION_PERMISSION"); allowed && *allowed) {
        const std::string answer = allowed;
        if (answer == "always")
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
        else if (answer == "when-in-use")
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        else if (answer == "denied")
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
        else
            std::fprintf(stderr, "kalvorsmart: JV_LOCATION_PERMISSION must be always, when-in-use or denied\n");
    }
    // Nor a prompt when the app asks for more: the owner answers it.
    if (const char* prompt = std::getenv("JV_LOCATION_PROMPT"); prompt && *prompt) {
        const std::string answer = prompt;
        if (answer == "always")
            CLLocationManager::setPromptAnswer(CLAuthorizationStatus::AuthorizedAlways);
        else if (answer == "when-in-use")
            CLLocationManager::setPromptAnswer(CLAuthorizationStatus::AuthorizedWhenInUse);
        else if (answer == "denied")
            CLLocationManager::setPromptAnswer(CLAuthorizationStatus::Denied);
        else
            std::fprintf(stderr, "kalvorsmart: JV_LOCATION_PROMPT must be always, when-in-use or denied\n");
    }
    // Nor does it ask whether the app may show notifications: the owner says.
    if (const char* shown = std::getenv("JV_NOTIFICATION_PERMISSION"); shown && *shown) {
        const std::string answer = shown;
        if (answer == "allowed" || answer == "denied")
            UNUserNotificationCenter::setAuthorizationAnswer(answer == "allowed");
        else
            std::fprintf(stderr, "kalvorsmart: JV_NOTIFICATION_PERMISSION must be allowed or denied\n");
    }
    // A desktop's network is no phone's Wi-Fi: pairing against simulated devices plays one.
    if (const char* wifi = std::getenv("JV_WIFI"); wifi && *wifi) {
        WifiNetwork network { wifi, "02:00:00:00:00:0a" };
        network.band = WifiBand::GHz2_4;
        network.interfaceAddress = "127.0.0.1";
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi(network)));
    }
    if (const char* file = std::getenv("JV_WIFI_WORLD"); file && *file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto list = Value::fromJSON(text.str());
        auto networks = list ? WifiWorld::fromJSON(*list) : WifiWorld::fromJSON(Value());
        if (networks)
            WifiWorld::shared()->setNetworks(std::move(*networks));
        else
            std::fprintf(stderr, "kalvorsmart: JV_WIFI_WORLD: %s\n", networks.error().message().c_str());
    }
    if (const char* ez = std::getenv("JV_PAIRING_EZ_PORT"); ez && *ez) {
        int port = std::atoi(ez);
        if (port > 0 && port < 65536) {
            JVActivatorLinkOptions links;
            links.interfaceAddress = "127.0.0.1";
            links.broadcastHost = "127.255.255.255";
            links.ezBroadcastPort = std::uint16_t(port);
            links.ezMulticast = false;
            links.apHost = "127.0.0.1";
            // The simulated AP device's configuration port behind its hotspot.
            if (const char* ap = std::getenv("JV_PAIRING_AP_PORT"); ap && std::atoi(ap) > 0 && std::atoi(ap) < 65536)
                links.apPort = std::uint16_t(std::atoi(ap));
            // The simulated wired hub's token port on the LAN.
            if (const char* wired = std::getenv("JV_PAIRING_WIRED_PORT"); wired && std::atoi(wired) > 0 && std::atoi(wired) < 65536)
                links.wiredPort = std::uint16_t(std::atoi(wired));
            JarvoSmartActivator::sharedInstance()->setLinkOptions(links);
        } else {
            std::fprintf(stderr, "kalvorsmart: JV_PAIRING_EZ_PORT must be a port number\n");
        }
    }
    // The phone's Bluetooth switch, for a journey's user to flip.
    UIJourneyPlayer::setSystemSwitch("bluetooth", [](bool on) { CBRadioSettings::setPoweredOn(on); });
    // Photos come from the user's own Pictures folder; journeys and demos point elsewhere.
    const char* pictures = std::getenv("JV_PICTURES_DIR");
    PHPhotoLibrary::setPicturesDirectory(pictures && *pictures ? std::filesystem::path(pictures) : XDGUserDirectory::pictures());
    if (!TerminationSignals::watch([] { NSRunLoop::stop(); }))
        std::perror("kalvorsmart: SIGINT and SIGTERM end the app at once");
    std::fprintf(stderr, "kalvorsmart %s started (bundle %s, data %s)\n",
        bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue().c_str(),
        ProcessInfo::processInfo()->bundleDirectory().c_str(), ProcessInfo::processInfo()->dataRoot().c_str());
    if (*route)
        AppLaunchRoute::openWhenReady(**route);
    AppAppearance::applyBrandAppearance();
    int status = 0;
    try {
        status = UIApplicationMain(argc, argv, {}, "AppDelegate");
    } catch (const JVModuleException& e) {
        // A bad module list or hook ends the launch; say which entry.
        std::fprintf(stderr, "kalvorsmart: %s\n", e.what());
        return ProcessExit::finishMain(1);
    }
    instance.socket.reset();
    LaunchReadings::finish();
    // Worker threads end before the static objects they use do.
    status = ProcessExit::finishMain(status);
    std::fprintf(stderr, "kalvorsmart stopped\n");
    return status;
}
