#pragma once
// CloudDemo: the demo account the run command's cloud starts with, so a new
// user sees the app work without any outside service.
//
//   e-mail demo@kalvor.test, country code 1, password "kalvor-demo",
//   one home ("Demo home", New York) with a lamp, a plug and three sensor
//   readings on its dashboard (temperature with units, humidity, PM2.5),
//   and a second home without devices or place ("Holiday flat") whose
//   dashboard holds one temperature reading, so its header asks for a place.
//
// The run command registers the default brand's app with the constants
// below; the bundle's security image (app/bundle/t_s.bmp) was made for that
// app key. They are demo credentials of the local cloud, not of any real one.
//
// Seeding is idempotent: a store that already holds the account keeps it
// (its devices only gain local keys they lack).
//
// deviceList() describes the demo devices the way the device simulator
// reads them (tools/devicesim, `devicesim --devices FILE`): each with its
// local key, its own loopback address for the LAN and, when the cloud has a
// broker, its MQTT login. writeDeviceFile() puts that list into an
// owner-only file, since it holds keys and passwords.

#include <filesystem>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudRecords.h"

class LocalCloud;

class CloudDemo {
public:
    static constexpr const char* kEmail = "demo@kalvor.test";
    static constexpr const char* kCountryCode = "1";
    static constexpr const char* kPassword = "kalvor-demo";
    static constexpr const char* kSecondHome = "Holiday flat";
    // A second account that shares its hallway lamp with the demo account
    // and receives the demo's kitchen plug; the demo home's lamp group.
    static constexpr const char* kGuestEmail = "guest@kalvor.test";
    static constexpr const char* kGuestPassword = "kalvor-guest";
    static constexpr const char* kGuestHome = "Guest home";
    static constexpr const char* kGuestLamp = "guest-lamp-0001";
    // An account with one home just as the app made it: the default name, no
    // place, no rooms, no devices (the one-home road of the "Me" tab).
    static constexpr const char* kNewcomerEmail = "newcomer@kalvor.test";
    static constexpr const char* kNewcomerPassword = "kalvor-newcomer";
    static constexpr const char* kNewcomerHome = "My Home";
    static Status seedNewcomer(LocalCloud& cloud);
    static constexpr const char* kDemoGroup = "Demo lights";

    static constexpr const char* kAppKey = "kalvordemoapp2026k01";
    static constexpr const char* kAppSecret = "kalvor-demo-app-secret";
    static constexpr const char* kBundleId = "com.kalvor.smart";

    static constexpr const char* kFirstDeviceAddress = "127.0.0.11";

    static Result<CloudAccount> seed(LocalCloud& cloud);

    // The Wi-Fi network the demo's factory-fresh devices and the app's
    // simulated phone share, and those devices: made by the factory, keys
    // written owner-only to the file the pairing simulator reads.
    static constexpr const char* kPairingWifiSsid = "Home";
    static constexpr const char* kPairingWifiPassword = "kalvor-wifi";
    static constexpr const char* kPairingLampUuid = "kvnewlamp01";
    // A factory-fresh plug waiting in AP mode, behind its open hotspot.
    static constexpr const char* kPairingPlugUuid = "kvnewplug01";
    static constexpr const char* kPairingPlugHotspot = "Kalvor-KVPLUG";
    // A factory-fresh wired hub on the LAN, waiting for its token frame,
    // and a cellular tracker whose label carries its code.
    static constexpr const char* kPairingHubUuid = "kvnewhub01";
    static constexpr const char* kPairingTrackerUuid = "kvnewtracker1";
    static constexpr const char* kPairingTrackerCode = "KV-TRACKER-0001";
    static Status writePairingDeviceFile(LocalCloud& cloud, const std::filesystem::path& path);
    // A factory-fresh camera that reads the QR code the app shows, played
    // by camsim (--qr-cameras); its key owner-only in that file.
    static constexpr const char* kPairingQRCameraUuid = "kvnewqrcam1";
    static Status writeQRCameraFile(LocalCloud& cloud, const std::filesystem::path& path);
    // One splash advertisement, valid from a day ago for a year, whose
    // picture is an object of the cloud's storage.
    static Status publishSplash(LocalCloud& cloud);
    // The demo home's scenes: a pinned "Good night" (lamp and plug off)
    // and an automation, off, that switches the plug on with the lamp.
    // Once; after seed().
    static Status publishScenes(LocalCloud& cloud);
    // Puts the demo account on a region's server ("AY" China, "AZ",
    // "EU", "IN"), as switching the region does; another code is refused.
    // After seed().
    static Status moveDemoToRegion(LocalCloud& cloud, const std::string& region);
    // The demo account with a bound mobile number (6 to 15 digits), as if
    // the user had bound it: paid notices then lead to their purchase.
    static Status bindDemoMobile(LocalCloud& cloud, const std::string& mobile);
    // Two more people in the demo home: an administrator (kAdminEmail,
    // "Alex") and a custom member (kCustomEmail, "Casey", granted the
    // "Good night" scene), both joined, signing in with kPassword. Once;
    // after publishScenes().
    static Status seedMembers(LocalCloud& cloud);
    static constexpr const char* kAdminEmail = "admin@kalvor.test";
    static constexpr const char* kCustomEmail = "casey@kalvor.test";
    // The lamp's script panel and the plug's web panel: the products' panel
    // records and every bundle folder under `bundlesRoot` (none when empty).
    // The demo lamp's panel (bundle "demolamp" 1.0.0) for a product whose
    // points are the lamp's: power "1", brightness "2".
    static CloudPanelProduct lampPanel(const std::string& productId);
    static Status publishPanels(LocalCloud& cloud, const std::string& bundlesRoot);
    // The guest account, its home and hallway lamp shared with the demo, the
    // demo's kitchen plug shared with the guest, the "Demo lights" group and
    // the demo devices' network facts. Once; after seed().
    static Status publishSharing(LocalCloud& cloud, const CloudAccount& demo);
    // A tap-to-run "Lights off" that switches the "Demo lights" group off,
    // whose run an hour ago failed on the group's "Living room lamp"
    // (offline then): the log's pop-up lists the group, and the group's
    // sub-results open on their own page. Once; after publishSharing().
    static Status publishGroupSceneFailure(LocalCloud& cloud);
    // Three wall switches in the demo home for multi-control and sync: two
    // two-key ones in a "Living room" and a one-key one in a "Bedroom"
    // (rooms made when missing). Idempotent; after seed().
    static Status seedSwitches(LocalCloud& cloud);
    static constexpr const char* kHallSwitch = "demo-switch-0001";
    static constexpr const char* kStairsSwitch = "demo-switch-0002";
    static constexpr const char* kBedroomSwitch = "demo-switch-0003";
    // The demo home's motion sensor (its "pir" point reports "pir" on a
    // movement) and climate sensor (temperature and humidity); made once.
    static Status seedSensors(LocalCloud& cloud);
    static constexpr const char* kMotionSensor = "demo-pir-0001";
    static constexpr const char* kClimateSensor = "demo-th-0001";
    // The demo home's order as its owner would arrange it: the lamp and the
    // plug before every device and group added since. Only while the home
    // has no order of its own; after every other seed.
    static Status arrangeHome(LocalCloud& cloud);
    static Value deviceList(LocalCloud& cloud);
    static Status writeDeviceFile(LocalCloud& cloud, const std::filesystem::path& path);

    // The settings pages as the demo region's domain entries and app links,
    // the store lookup's answer for the app, a welcome reply in the demo
    // account's app thread, and the knobs: an app offer and a user notice
    // (JSON texts; empty sets none, the default).
    static Status publishSettings(LocalCloud& cloud, const std::string& bundleId, const std::string& upgradeOfferJson,
        const std::string& userNoticeJson);
};
