#include "tools/cloud/CloudCameraDemo.h"

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct DemoCamera {
    const char* devId;
    const char* name;
    const char* kind;
    int p2pType;
    int channels;
    // Another home of the demo account, or the Camera home.
    const char* home = nullptr;
};

const DemoCamera kCameras[] = {
    { "camsim-porch-01", "Front porch camera", "standard", 2, 1 },
    { "camsim-garden-01", "Garden PTZ camera", "ptz", 3, 1 },
    { "camsim-door-01", "Front door bell", "doorbell", 4, 1 },
    { "camsim-garage-01", "Garage battery camera", "battery", 2, 1 },
    { "camsim-hall-01", "Hall fisheye camera", "fisheye", 4, 1 },
    { "camsim-yard-01", "Yard base station", "station", 2, 2 },
    { "camsim-shed-01", "Shed classic camera", "classic", 2, 1 },
    { "camsim-bell-02", "Back door battery bell", "battery-doorbell", 2, 1 },
    // A classic camera whose panel lists its functions in one grid. It
    // lives in a home of its own: the Camera home's multi-camera view
    // would have to turn it away.
    { "camsim-gate-01", "Gate list camera", "classic-list", 2, 1, "Gate lodge" },
};

// The rooms of the Camera home, empty at first: a camera is put in one
// from its settings.
const char* const kCameraRooms[] = { "Driveway", "Garden" };

// The classic camera with its functions in one list.
bool isListClassic(const std::string& kind) { return kind == "classic-list"; }

// What camsim plays: a list-style classic camera is a classic one to it.
const char* camsimKindOf(const std::string& kind)
{
    if (kind == "battery-doorbell")
        return "doorbell";
    if (isListClassic(kind))
        return "classic";
    return nullptr;
}

// A doorbell on batteries: it sleeps until woken (docs/protocols.md 63.18).
bool isBatteryDoorbell(const std::string& kind) { return kind == "battery-doorbell"; }

std::string randomHex(std::size_t bytes) { return hexEncode(CloudCrypto::randomBytes(bytes)); }

// The app's native panel of each kind of camera, by panel name.
const char* panelNameOf(const std::string& kind)
{
    if (kind == "fisheye")
        return "singleHalfFisheyeCamera";
    if (kind == "station")
        return "ipcBaseStation";
    if (isListClassic(kind))
        return "CameraPbList";
    if (kind == "classic" || isBatteryDoorbell(kind))
        return "commonCamera";
    return "commonCamera2";
}

// The picture of each kind of camera (tools/art/make_cloud_pictures.py), so
// a tile shows what sort of camera it is.
const char* pictureOf(const std::string& kind)
{
    if (kind == "ptz")
        return "device_camera_ptz.png";
    if (kind == "doorbell" || isBatteryDoorbell(kind))
        return "device_camera_bell.png";
    if (kind == "battery")
        return "device_camera_outdoor.png";
    if (kind == "fisheye")
        return "device_camera_fisheye.png";
    if (kind == "station")
        return "device_camera_station.png";
    return "device_camera.png";
}

// A station's channels: sub-devices of the station (its "parentId", their
// "nodeId" 1..n) that link through it as "<station>#<n>", under its key
// and password.
Status seedChannels(LocalCloud& cloud, const std::string& stationId, int channels, std::int64_t homeId)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto stationDevice = store.device(stationId);
    auto stationRecord = store.document(CloudCameraDemo::kCameraRecords, stationId);
    if (!stationDevice || !stationRecord)
        return {};
    Value schema = CloudCameraPoints::channelSchema();
    CloudCameraPoints::addEventSchema(schema, false);
    Value channel = Value::dict({ { "id", "camsim.channel" }, { "name", "Station camera" },
        { "iconUrl", CloudPictures::url(cloud, "device_camera_outdoor.png") }, { "category", "sp" },
        { "categoryCode", "sp" }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
        { "panel", Value::dict({ { "uiType", "NA" }, { "uiName", "commonCamera2" } }) },
        { "i18n", Value::dict({ { "en", CloudCameraPoints::languagePack() } }) },
        { "conditionDps", CloudCameraPoints::watchedPoints(schema) } });
    if (auto product = homes.product("camsim.channel"); !product || *product != channel)
        JV_TRY_STATUS(homes.putProduct(channel));
    for (int n = 1; n <= channels; ++n) {
        std::string devId = stationId + "-ch" + std::to_string(n);
        if (store.device(devId))
            continue;
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = "Yard camera " + std::to_string(n);
        device.productId = "camsim.channel";
        device.localKey = stationDevice->localKey;
        device.dps = CloudCameraPoints::channelPoints(90 - 30 * (n - 1));
        JV_TRY_STATUS(store.putDevice(device));
        Value extras = homes.deviceExtras(devId);
        extras.set("skills", Value::dict({ { "p2pType", (*stationRecord)["p2pType"] } }));
        extras.set("parentId", stationId);
        extras.set("nodeId", std::to_string(n));
        JV_TRY_STATUS(homes.putDeviceExtras(devId, extras));
        JV_TRY_STATUS(store.putDocument(CloudCameraDemo::kCameraRecords, devId,
            Value::dict({ { "p2pId", stationId + "#" + std::to_string(n) }, { "password", (*stationRecord)["password"] },
                { "p2pType", (*stationRecord)["p2pType"] }, { "kind", "channel" }, { "channels", 1 }, { "udpPort", 0 },
                { "tcpPort", 0 } })));
    }
    return {};
}

// The demo account's own home of that name, made once.
Result<std::int64_t> ownHome(CloudStore& store, const std::string& uid, const std::string& name)
{
    for (const auto& home : CloudHomeStore(store).homesOf(uid))
        if (home.ownerUid == uid && home.name == name)
            return home.homeId;
    CloudHome home;
    home.ownerUid = uid;
    home.name = name;
    return store.createHome(home);
}

Status roomNamed(CloudStore& store, std::int64_t homeId, const std::string& name)
{
    CloudHomeStore homes(store);
    for (const Value& room : homes.roomsOf(homeId))
        if (room["name"].stringValue() == name)
            return {};
    JV_TRY(std::int64_t id, homes.createRoom(homeId, name));
    (void)id;
    return {};
}

} // namespace

std::string CloudCameraDemo::rendezvousKey(const CloudStore& store)
{
    auto record = store.document(kRendezvous, "server");
    return record ? (*record)["key"].stringValue() : std::string();
}

Status CloudCameraDemo::seed(LocalCloud& cloud, Ports ports)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    JV_TRY(std::int64_t homeId, ownHome(store, account->uid, kHome));
    for (const char* name : kCameraRooms)
        JV_TRY_STATUS(roomNamed(store, homeId, name));
    // The key stays across starts; the port is the one camsim listens on now.
    auto server = store.document(kRendezvous, "server");
    if (!server || (*server)["port"].intValue() != ports.rendezvousPort)
        JV_TRY_STATUS(store.putDocument(kRendezvous, "server",
            Value::dict({ { "host", "127.0.0.1" }, { "port", ports.rendezvousPort },
                { "key", server ? (*server)["key"] : Value(randomHex(12)) } })));
    int index = 0;
    for (const auto& camera : kCameras) {
        std::int64_t cameraHome = homeId;
        if (camera.home) {
            JV_TRY(cameraHome, ownHome(store, account->uid, camera.home));
        }
        std::string productId = std::string("camsim.") + camera.kind;
        bool motor = std::string(camera.kind) == "ptz";
        // The porch and garden cameras' points are camsim's.
        bool live = motor || std::string(camera.kind) == "standard";
        bool station = std::string(camera.kind) == "station";
        bool battery = isBatteryDoorbell(camera.kind);
        // The fisheye's SD card and siren are camsim's too.
        bool fisheye = std::string(camera.kind) == "fisheye";
        Value schema = station   ? CloudCameraPoints::stationSchema()
            : battery            ? CloudCameraPoints::batteryDoorbellSchema()
            : live || fisheye    ? CloudCameraPoints::schema(motor)
                                 : Value::array();
        // The door bell reports whom it recognises, for the home's automations,
        // and the address of its picture of who rang, for the ring screen.
        if (std::string(camera.kind) == "doorbell") {
            schema.append(Value::dict({ { "id", 241 }, { "code", "face_recognition" }, { "name", "Face" }, { "type", "obj" },
                { "mode", "ro" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 255 } }) } }));
            schema.append(Value::dict({ { "id", 154 }, { "code", "doorbell_snapshot" }, { "name", "Visitor's picture" },
                { "type", "obj" }, { "mode", "ro" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 1024 } }) } }));
        }
        // The battery bell's classic settings have the points to show.
        if (battery)
            CloudCameraPoints::addClassicSettingsSchema(schema);
        const bool listClassic = isListClassic(camera.kind);
        const bool classic = std::string(camera.kind) == "classic" || listClassic;
        // The classic panel's lamp button and the classic settings' basic page.
        if (classic) {
            CloudCameraPoints::addLampSchema(schema);
            CloudCameraPoints::addBasicSchema(schema, false);
        }
        // The list camera's other functions: motion alarm and direction.
        if (listClassic)
            CloudCameraPoints::addMotionAndDirectionSchema(schema);
        const bool doorbell = std::string(camera.kind) == "doorbell";
        // The door bell's newer settings pages: pickers, chime, display, siren, Wi-Fi.
        if (doorbell)
            CloudCameraPoints::addDoorbellSettingsSchema(schema);
        // The porch and garden cameras' settings list what camsim keeps.
        if (live) {
            CloudCameraPoints::addDetectionAndRecordSchema(schema);
            CloudCameraPoints::addBasicSchema(schema, motor);
        }
        // What the camera sees is an event an automation can wait for.
        if (!station)
            CloudCameraPoints::addEventSchema(schema, std::string(camera.kind) == "doorbell" || battery);
        Value record = Value::dict({ { "id", productId }, { "name", camera.name },
            { "iconUrl", CloudPictures::url(cloud, pictureOf(camera.kind)) },
            { "category", camera.channels > 1 ? "nvr" : "sp" }, { "categoryCode", camera.channels > 1 ? "nvr" : "sp" },
            { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
            { "panel", Value::dict({ { "uiType", "NA" }, { "uiName", panelNameOf(camera.kind) } }) },
            { "i18n", Value::dict({ { "en", CloudCameraPoints::languagePack() } }) },
            { "conditionDps", CloudCameraPoints::watchedPoints(schema) } });
        // A store seeded by an older cloud gets the product as it is now.
        // The door bell's settings pages take the light theme the cloud's
        // panel configuration names.
        if (doorbell)
            record.set("ipcPanelConfig", Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }));
        if (auto product = homes.product(productId); !product || (*product)["schemaInfo"] != record["schemaInfo"]
            || (*product)["i18n"] != record["i18n"] || (*product)["conditionDps"] != record["conditionDps"]
            || (*product)["panel"].isNil() || (*product)["ipcPanelConfig"] != record["ipcPanelConfig"]
            || (*product)["iconUrl"] != record["iconUrl"])
            JV_TRY_STATUS(homes.putProduct(record));
        if (!store.device(camera.devId)) {
            CloudDevice device;
            device.devId = camera.devId;
            device.homeId = cameraHome;
            device.name = camera.name;
            device.productId = productId;
            device.localKey = randomHex(8);
            device.dps = station ? CloudCameraPoints::stationPoints()
                : battery        ? CloudCameraPoints::batteryDoorbellPoints()
                : live || fisheye ? CloudCameraPoints::initialPoints(motor)
                                  : Value::dict();
            if (battery)
                CloudCameraPoints::addClassicSettingsPoints(device.dps);
            if (live) {
                CloudCameraPoints::addDetectionAndRecordPoints(device.dps);
                CloudCameraPoints::addBasicPoints(device.dps, motor);
            }
            if (doorbell)
                CloudCameraPoints::addDoorbellSettingsPoints(device.dps);
            if (classic) {
                CloudCameraPoints::addLampPoints(device.dps);
                CloudCameraPoints::addBasicPoints(device.dps, false);
            }
            if (listClassic)
                CloudCameraPoints::addMotionAndDirectionPoints(device.dps);
            JV_TRY_STATUS(store.putDevice(device));
            Value extras = homes.deviceExtras(camera.devId);
            extras.set("skills", Value::dict({ { "p2pType", camera.p2pType } }));
            // The camera's hardware id, which the store's pages are opened with.
            if (!extras.contains("uuid"))
                extras.set("uuid", camera.devId);
            // The door bell sees the visitors: it offers face recognition.
            if (std::string(camera.kind) == "doorbell")
                extras.set("attribute", std::int64_t(1) << kFaceRecognitionBit);
            // A recorder keeps its channels on a cloud disk too.
            if (station)
                extras.set("attribute", std::int64_t(1) << kCloudDiskBit);
            JV_TRY_STATUS(homes.putDeviceExtras(camera.devId, extras));
        }
        // The door bell's face recognition is a paid service, not bought yet.
        if (doorbell) {
            Value extras = homes.deviceExtras(camera.devId);
            const std::int64_t paid = std::int64_t(1) << kPaidFaceBit;
            if (!(extras["attribute"].intValue() & paid)) {
                extras.set("attribute", extras["attribute"].intValue() | paid);
                JV_TRY_STATUS(homes.putDeviceExtras(camera.devId, extras));
            }
        }
        // A classic camera seeded before its lamp gets the point.
        if (auto device = store.device(camera.devId); classic && device && !device->dps.contains("138")) {
            CloudCameraPoints::addLampPoints(device->dps);
            JV_TRY_STATUS(store.putDevice(*device));
        }
        // A classic camera seeded before its basic settings gets their points.
        if (auto device = store.device(camera.devId); classic && device && !device->dps.contains("101")) {
            CloudCameraPoints::addBasicPoints(device->dps, false);
            JV_TRY_STATUS(store.putDevice(*device));
        }
        // A bell seeded before its newer settings gets their points.
        if (auto device = store.device(camera.devId); doorbell && device && !device->dps.contains("165")) {
            CloudCameraPoints::addDoorbellSettingsPoints(device->dps);
            JV_TRY_STATUS(store.putDevice(*device));
        }
        if (!store.document(kCameraRecords, camera.devId)) {
            char p2pId[32];
            std::snprintf(p2pId, sizeof p2pId, "KVCS-%06d-%s", 100 + index, randomHex(2).c_str());
            JV_TRY_STATUS(store.putDocument(kCameraRecords, camera.devId,
                Value::dict({ { "p2pId", p2pId }, { "password", randomHex(8) }, { "p2pType", camera.p2pType },
                    { "kind", camera.kind }, { "channels", camera.channels },
                    { "udpPort", ports.firstCameraPort + 2 * index }, { "tcpPort", ports.firstCameraPort + 2 * index + 1 } })));
        }
        if (station) {
            JV_TRY_STATUS(seedChannels(cloud, camera.devId, camera.channels, homeId));
            // A year of cloud disk for one channel: 5 of 100 GB used.
            if (!store.document(CloudCloudDiskCalls::kPlans, camera.devId)) {
                constexpr std::int64_t kGB = 1024LL * 1024 * 1024;
                std::int64_t now = std::int64_t(NSDate::now().timeIntervalSince1970());
                JV_TRY_STATUS(CloudCloudDiskCalls::putPlan(store, camera.devId,
                    Value::dict({ { "status", "activated" }, { "name", "Cloud disk 100 GB" }, { "capacity", 100 * kGB },
                        { "usedCapacity", 5 * kGB }, { "expire", (now + 365 * 86400) * 1000 }, { "deviceCount", 1 },
                        { "open", Value::array({ "1" }) } })));
            }
        }
        ++index;
    }
    if (!store.device(kPorchLight)) {
        CloudDevice light;
        light.devId = kPorchLight;
        light.homeId = homeId;
        light.name = "Porch light";
        light.productId = "demo.lamp";
        light.localKey = randomHex(8);
        light.dps = Value::dict({ { "1", false }, { "2", 500 } });
        JV_TRY_STATUS(store.putDevice(light));
    }
    return CloudCameraStorage::seed(cloud);
}

void CloudCameraDemo::publishScriptPanel(LocalCloud& cloud)
{
    CloudPanelProduct camera;
    camera.productId = kScriptPanelProduct;
    camera.uiId = "democamera";
    camera.uiVersion = "1.0.0";
    camera.uiType = "RN";
    camera.i18nTime = 1;
    camera.langPack = Value::dict({ { "en", Value::dict({ { "camera_live", "Live" } }) } });
    CloudPanelCalls::putProduct(cloud, camera);
}

Status CloudCameraDemo::writeCameraFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    Value list = Value::array();
    CloudStore& store = cloud.store();
    for (const auto& camera : kCameras) {
        auto device = store.device(camera.devId);
        auto record = store.document(kCameraRecords, camera.devId);
        if (!device || !record)
            continue;
        bool battery = isBatteryDoorbell(camera.kind);
        Value entry = Value::dict({ { "devId", camera.devId }, { "name", device->name },
            { "kind", camsimKindOf(camera.kind) ? camsimKindOf(camera.kind) : camera.kind },
            { "p2pType", camera.p2pType }, { "p2pId", (*record)["p2pId"] }, { "password", (*record)["password"] },
            { "localKey", device->localKey }, { "productId", device->productId }, { "channels", camera.channels },
            { "udpPort", (*record)["udpPort"] }, { "tcpPort", (*record)["tcpPort"] } });
        if (battery) {
            entry.set("sleeper", Value::dict({ { "wakeDelayMs", 500 }, { "battery", 80 }, { "temperature", 21 },
                                     { "humidity", 40 } }));
            entry.set("classicPoints", true);
        }
        // The porch and garden cameras keep their basic settings.
        if (std::string(camera.kind) == "standard" || std::string(camera.kind) == "ptz")
            entry.set("classicPoints", CloudCameraPoints::basicPointIds(std::string(camera.kind) == "ptz"));
        // The classic cameras keep their lamp and basic settings, the list
        // camera its motion alarm and direction too.
        if (std::string(camera.kind) == "classic" || isListClassic(camera.kind)) {
            Value kept = isListClassic(camera.kind) ? Value::array({ "138", "134", "116", "119" }) : Value::array({ "138" });
            const Value basic = CloudCameraPoints::basicPointIds(false);
            for (const auto& id : basic.arrayValue())
                kept.append(id);
            entry.set("classicPoints", kept);
        }
        // The front door bell keeps its newer settings and switches networks.
        if (std::string(camera.kind) == "doorbell") {
            entry.set("classicPoints", CloudCameraPoints::doorbellClassicPoints());
            entry.set("wifi", CloudCameraPoints::doorbellWifi());
        }
        if (auto* broker = cloud.brokerAccess()) {
            auto [user, password] = broker->deviceLogin(camera.devId);
            entry.set("mqttUser", user);
            entry.set("mqttPassword", password);
        }
        list.append(entry);
    }
    std::string text = list.toJSON();
    // Owner-only: the file holds the cameras' passwords, keys and logins.
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}
