/*
 * Fills a local cloud with demo accounts, homes, devices, products, scenes and screens, and writes
 * the files from which device simulators learn their keys and addresses. seed comes first: it
 * makes the account, and the other steps look that account up by its email. Stored things are
 * looked up before they are made, so these steps can run at each start, while things kept in
 * memory or holding the cloud's URLs are set again. Device ids, product ids, point ids and address
 * numbers recur across the methods and have to agree. Later steps build on earlier ones: sharing
 * makes the group a scene uses, and scenes make the rule a member may run.
 */
#include "tools/cloud/CloudDemo.h"

#include <algorithm>
#include <cctype>

#include "tools/cloud/CloudCategoryCalls.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudQRCodeCalls.h"
#include "tools/cloud/CloudValueAddedCalls.h"

#include "tools/cloud/CloudFeedbackCalls.h"
#include "tools/cloud/CloudTestFlightCalls.h"
#include "tools/cloud/CloudSettingsCalls.h"
#include "tools/cloud/CloudShareRelations.h"

#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudTimerCalls.h"

#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudPanelCalls.h"

#include <arpa/inet.h>
#include <tuple>

#include <map>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudSplashCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/ble/CloudBleFreshDevices.h"

namespace {

// Eight random bytes written as hex give a key of 16 characters.
std::string newLocalKey()
{
    return hexEncode(CloudCrypto::randomBytes(8));
}

// Lists devices home by home in the store's order. deviceList turns the position of a device into
// its address, so this order matters beyond display.
std::vector<CloudDevice> demoDevices(CloudStore& store, const std::string& uid)
{
    std::vector<CloudDevice> devices;
    for (const auto& home : store.homes(uid))
        for (auto& device : store.devices(home.homeId))
            devices.push_back(std::move(device));
    return devices;
}

// The n-th address after the first, each device its own, so that every one
// can serve the LAN port the app expects.
std::string deviceAddress(std::size_t index)
{
    // The addition is done in host byte order, so that it raises the last part of the address and
    // carries into the one before it. Index 0 is the first address itself.
    in_addr address {};
    inet_pton(AF_INET, CloudDemo::kFirstDeviceAddress, &address);
    address.s_addr = htonl(ntohl(address.s_addr) + std::uint32_t(index));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Takes extra by value and adds the type last, so a "type" already in extra would be overwritten.
Value property(const char* type, Value extra = Value::dict())
{
    extra.set("type", type);
    return extra;
}

// The mode given here is a default: namedPoint sets it again, for instance to "ro" for points a
// device reports.
Value dataPoint(int id, const char* code, Value prop)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", prop } });
}

// A point with the name the pickers and rows show.
Value namedPoint(int id, const char* code, const char* name, Value prop, const char* mode = "rw")
{
    Value point = dataPoint(id, code, std::move(prop));
    point.set("name", name);
    point.set("mode", mode);
    return point;
}

// The limits are raw integers and scale is the number of decimals. The plug's power, 0 to 50000
// with scale 1, is 0 to 5000.0 W, while a current with scale 0 is meant as it stands.
Value valueProperty(std::int64_t min, std::int64_t max, std::int64_t scale, const char* unit)
{
    return property("value", Value::dict({ { "min", min }, { "max", max }, { "scale", scale }, { "step", 1 }, { "unit", unit } }));
}

// The plug speaks the standard "switch" code through its own "switch_1".
Value plugStandardMapping()
{
    // One rule translates each direction: commands from "switch" to "switch_1", reports from
    // "switch_1" back to "switch". strategyValue is JSON inside a string, so the first rule
    // carries the text {"switch_1":"$"}.
    auto rule = [](const char* key, const char* code, const char* target) {
        return Value::dict({ { key, code }, { "strategyCode", "default" }, { "standardType", "Boolean" },
            { "strategyValue", Value::dict({ { target, "$" } }).toJSON() } });
    };
    return Value::dict({ { "functionSchemaList", Value::array({ rule("standardCode", "switch", "switch_1") }) },
        { "statusSchemaList", Value::array({ rule("dpCode", "switch_1", "switch") }) } });
}

// What the add-device pages offer: the demo lamp by EZ (AP as the other
// mode), and again as the guided lamp whose run takes the new steps (the
// Wi-Fi step first, then its two reset pages and the staged progress), the
// demo Bluetooth lamp by Bluetooth, the demo plug by AP, and a wired hub and
// a cellular tracker, which the pairing simulator plays (the hub on the LAN,
// the tracker asking the cloud for its code's bind).
Status seedPairingCatalogue(LocalCloud& cloud)
{
    // The numbers used below are 1 for EZ, 2 for AP, 4 for the QR code, 6 for cellular, 7 for
    // Bluetooth and 8 for wired. A product's first mode is the one offered first; the demo lamp
    // lists EZ before AP.
    auto mode = [](int linkMode, const char* title) {
        return Value::dict({ { "linkMode", linkMode }, { "title", title }, { "desText", "" } });
    };
    // The pid has to be one seedProducts or another seeding step stores as a product. The same pid
    // may be listed twice under different names: the plain and the guided lamp are both
    // "demo.lamp" and differ only in their steps.
    auto product = [&](const char* pid, const char* name, const char* icon, const char* category, Value modes) {
        return Value::dict({ { "pid", pid }, { "name", name }, { "icon", CloudPictures::url(cloud, icon) },
            { "category", category }, { "capability", 1 }, { "activatorDes", "Wi-Fi" }, { "linkModes", std::move(modes) } });
    };
    auto leadPage = [&](const char* title, const char* icon) {
        return Value::dict({ { "title", title }, { "iconUrl", CloudPictures::url(cloud, icon) } });
    };
    Value guidedEz = mode(1, "EZ mode");
    // The guide pages are added before the mode goes into the product's list, so that the listed
    // mode has them.
    guidedEz.set("leadList", Value::array({ leadPage("Switch the lamp off and on three times", "device_lamp.png"),
                                 leadPage("Its light now blinks quickly", "device_lamp.png") }));
    Value guided = product("demo.lamp", "Guided Wi-Fi lamp", "device_lamp.png", "dj", Value::array({ guidedEz }));
    guided.set("nProcess", true);
    guided.set("enableLead", true);
    guided.set("display", Value::dict({ { "ezAddBtText", "The light blinks quickly" },
                              { "ezTip", "Reset the lamp: switch it off and on three times." },
                              { "ezTipIconUrl", CloudPictures::url(cloud, "device_lamp.png") } }));
    Value lighting = Value::dict({ { "name", "Lighting" }, { "level1Code", "lighting" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "Lamps" }, { "tagCode", "lamp" },
            { "level3Items", Value::array({ product("demo.lamp", "Wi-Fi lamp", "device_lamp.png", "dj",
                Value::array({ mode(1, "EZ mode"), mode(2, "AP mode") })),
                guided, product("demo.blelamp", "Bluetooth lamp", "device_lamp.png", "dj", Value::array({ mode(7, "Bluetooth") })) }) } }) }) } });
    // The plug again by the new steps without guide pages: the Wi-Fi step,
    // the one-page reset, the plug's own hotspot, then the staged progress.
    Value guidedPlug = product("demo.plug", "Guided Wi-Fi plug", "device_plug.png", "cz", Value::array({ mode(2, "AP mode") }));
    guidedPlug.set("nProcess", true);
    guidedPlug.set("display", Value::dict({ { "apAddBtText", "The light blinks slowly" },
                                  { "apTip", "Hold the plug's button for five seconds until its light blinks slowly." },
                                  { "apTipIconUrl", CloudPictures::url(cloud, "device_plug.png") } }));
    Value electrical = Value::dict({ { "name", "Electrical" }, { "level1Code", "electrical" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "Plugs" }, { "tagCode", "plug" },
            { "level3Items", Value::array({ product("demo.plug", "Wi-Fi plug", "device_plug.png", "cz",
                Value::array({ mode(2, "AP mode") })), guidedPlug }) } }),
            Value::dict({ { "name", "Hubs and trackers" }, { "tagCode", "hub" },
                { "level3Items", Value::array({ product("demo.wiredhub", "Wired hub", "device_gateway.png", "wg",
                                                    Value::array({ mode(8, "Wired") })),
                                      product("demo.tracker", "Cellular tracker", "device_plug.png", "tracker",
                                          Value::array({ mode(6, "Cellular") })) }) } }) }) } });
    Value sensors = Value::dict({ { "name", "Sensors" }, { "level1Code", "sensors" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "Motion" }, { "tagCode", "pir" },
            { "level3Items", Value::array({ product("demo.blesensor", "Bluetooth sensor", "device_lamp.png", "pir",
                Value::array({ mode(7, "Bluetooth") })) }) } }) }) } });
    // A camera that reads the Wi-Fi from a code the phone shows: the QR
    // steps' introduction and code, with its own texts and picture.
    Value qrCamera = product("demo.qrcamera", "QR camera", "device_camera.png", "sp",
        Value::array({ mode(4, "QR code") }));
    qrCamera.set("display", Value::dict({ { "qcTip", "Hold the phone 15 cm in front of the camera's lens." },
                                { "qcAddBtText", "The camera beeped" },
                                { "qcTipIconUrl", CloudPictures::url(cloud, "device_camera.png") },
                                { "qcScanTitle", "Show the camera a code" },
                                { "qcScanDesc", "Your phone shows a code with your Wi-Fi. Hold it 15 cm in front of the lens." },
                                { "qcScanImg", CloudPictures::url(cloud, "device_camera.png") },
                                { "qcScanBtn", "Show the code" },
                                { "qcVoiceTips", "Wait until the camera beeps, then tap below." },
                                { "qcVoiceBtn", "The camera beeped" } }));
    Value cameras = Value::dict({ { "name", "Cameras" }, { "level1Code", "cameras" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "Indoor cameras" }, { "tagCode", "sp" },
            { "level3Items", Value::array({ qrCamera }) } }) }) } });
    // The array's order is the order of the categories. The catalogue is stored before the guide,
    // and a failure to store it ends the method without setting the guide.
    JV_TRY_STATUS(CloudCategoryCalls::putCatalogue(cloud, Value::array({ lighting, electrical, sensors, cameras })));
    // The new-user guide, shown once the configuration's
    // activator/guide/use_new_interaction is switched on.
    auto page = [&](const char* icon, const char* title, const char* text) {
        return Value::dict({ { "iconUrl", CloudPictures::url(cloud, icon) }, { "title", title }, { "desText", text } });
    };
    return CloudCategoryCalls::putLeadTips(cloud, Value::array({
        page("device_lamp.png", "Pick your device", "Choose its category on the left, then the product on the right."),
        page("device_plug.png", "Keep it close", "Power the device on next to the phone and let its light blink quickly."),
        page("device_lamp.png", "Join your Wi-Fi", "Enter your 2.4 GHz Wi-Fi password; the device joins your home in a minute.") }));
}

// The demo products: the data points the simulator's devices speak, and
// their icons (URLs name the cloud's port, so they are set at every start).
Status seedProducts(LocalCloud& cloud)
{
    CloudHomeStore homes(cloud.store());
    // The ids are the keys of a device's dps: the demo lamp's {"1": true, "2": 500} means switched
    // on at brightness 500, within the 10 to 1000 declared here.
    Value lamp = Value::array({ namedPoint(1, "switch_led", "Switch", property("bool")),
        namedPoint(2, "bright_value", "Brightness", valueProperty(10, 1000, 0, "")) });
    // The plug meters its load: power in tenths of a watt, current in
    // milliamperes, voltage in tenths of a volt.
    Value plug = Value::array({ namedPoint(1, "switch_1", "Switch", property("bool")),
        namedPoint(18, "cur_current", "Current", valueProperty(0, 30000, 0, "mA"), "ro"),
        namedPoint(19, "cur_power", "Power", valueProperty(0, 50000, 1, "W"), "ro"),
        namedPoint(20, "cur_voltage", "Voltage", valueProperty(0, 2500, 1, "V"), "ro") });
    // Each product's language pack names its points and values for the
    // pickers and rows, groups of the product included.
    auto pack = [](Value texts) { return Value::dict({ { "en", std::move(texts) } }); };
    // The schema and its extension go in as JSON text inside the product, hence toJSON. The ids
    // named in the extension and the shortcut, 2 for the brightness and 1 for the switch, are the
    // schema's ids, and the language pack's keys are "dp_" plus a point's code.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.lamp" }, { "name", "Demo lamp" },
        { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" },
        // Its brightness is picked on the brightness slider in a condition.
        { "categoryCode", "dj" }, { "schemaInfo", Value::dict({ { "schema", lamp.toJSON() },
                                      { "schemaExt", Value::array({ Value::dict({ { "id", 2 }, { "inputStyle", "bright" } }) }).toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2 }) },
            { "displayMsgs", Value::dict({ { "quickop_dp_bright_value", "Brightness" } }) } }) },
        { "i18n", pack(Value::dict({ { "dp_switch_led", "Switch" }, { "dp_bright_value", "Brightness" } })) } })));
    // sSchema is what lets the standard code "switch" reach this product, whose own code is
    // "switch_1". The lamp has no such mapping.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.plug" }, { "name", "Demo plug" },
        { "iconUrl", CloudPictures::url(cloud, "device_plug.png") }, { "category", "cz" },
        { "categoryCode", "cz" }, { "schemaInfo", Value::dict({ { "schema", plug.toJSON() } }) },
        { "sSchema", plugStandardMapping() }, { "shortcut", Value::dict({ { "switchDp", "1" } }) },
        { "i18n", pack(Value::dict({ { "dp_switch_1", "Switch" }, { "dp_cur_current", "Current" }, { "dp_cur_power", "Power" },
                      { "dp_cur_voltage", "Voltage" } })) } })));
    // The demo home's sensors: motion, and temperature with humidity.
    Value motion = Value::array({ namedPoint(1, "pir", "Motion", property("enum", Value::dict({ { "range", Value::array({ "pir", "none" }) } })), "ro"),
        namedPoint(4, "battery_percentage", "Battery", valueProperty(0, 100, 0, "%"), "ro") });
    // The raw range -200 to 600 with scale 1 is -20.0 to 60.0 degrees; the climate sensor seeded
    // later reports 215, which is 21.5.
    Value climate = Value::array({ namedPoint(1, "temp_current", "Temperature", valueProperty(-200, 600, 1, "℃"), "ro"),
        namedPoint(2, "humidity_value", "Humidity", valueProperty(0, 100, 0, "%"), "ro") });
    // The motion sensor's language pack names what its values mean.
    Value motionTexts = pack(Value::dict({ { "dp_pir", "Motion" }, { "dp_pir_pir", "Someone moves" }, { "dp_pir_none", "No one" },
        { "dp_battery_percentage", "Battery" } }));
    Value climateTexts = pack(Value::dict({ { "dp_temp_current", "Temperature" }, { "dp_humidity_value", "Humidity" } }));
    // The names and categories are C strings, so the category is compared through a std::string:
    // == on two char pointers would compare addresses, not texts.
    for (const auto& [id, name, category, schema, i18n] : { std::tuple { "demo.pir", "Demo motion sensor", "pir", motion, motionTexts },
             std::tuple { "demo.th", "Demo climate sensor", "wsdcg", climate, climateTexts } })
        JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", id }, { "name", name },
            { "iconUrl", CloudPictures::url(cloud, category == std::string("pir") ? "device_motion.png" : "device_climate.png") },
            { "category", category }, { "categoryCode", category }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
            { "i18n", i18n } })));
    // Mesh lights found nearby are named from these: the simulated SIG
    // light of scripts/run and the proprietary mesh light.
    Value meshLamp = Value::array({ dataPoint(1, "switch_led", property("bool")) });
    // These two products share one schema with a single switch point, whose id "1" is also the
    // shortcut's switch.
    for (auto [id, name] : { std::pair { "sigl0001", "SIG mesh light" }, std::pair { "meshlt01", "Mesh light" } })
        JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", id }, { "name", name },
            { "iconUrl", CloudPictures::url(cloud, "device_lamp.png") }, { "category", "dj" }, { "categoryCode", "dj" },
            { "schemaInfo", Value::dict({ { "schema", meshLamp.toJSON() } }) },
            { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    // The hub and the tracker the pairing simulator plays: a gateway with
    // no points of its own, and a tracker that reports its battery.
    Value tracker = Value::array({ namedPoint(4, "battery_percentage", "Battery", valueProperty(0, 100, 0, "%"), "ro") });
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.wiredhub" }, { "name", "Wired hub" },
        { "iconUrl", CloudPictures::url(cloud, "device_gateway.png") }, { "category", "wg" }, { "categoryCode", "wg" },
        { "schemaInfo", Value::dict({ { "schema", Value::array().toJSON() } }) } })));
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.tracker" }, { "name", "Cellular tracker" },
        { "iconUrl", CloudPictures::url(cloud, "device_plug.png") }, { "category", "tracker" }, { "categoryCode", "tracker" },
        { "schemaInfo", Value::dict({ { "schema", tracker.toJSON() } }) } })));
    // The camera camsim pairs by the QR code: no points of its own yet.
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", "demo.qrcamera" }, { "name", "QR camera" },
        { "iconUrl", CloudPictures::url(cloud, "device_camera.png") }, { "category", "sp" }, { "categoryCode", "sp" },
        { "schemaInfo", Value::dict({ { "schema", Value::array().toJSON() } }) } })));
    // The catalogue comes last, after the products whose ids it offers have been stored; its
    // result becomes the result of the whole step.
    return seedPairingCatalogue(cloud);
}

// A rule of the demo home, taken as a user's save is, kept and known to the scene engine.
Result<Value> saveDemoRule(LocalCloud& cloud, const Value& expr, std::int64_t homeId)
{
    // The id is made first because accept builds the rule with it and the document is stored under
    // it. A rule that is refused leaves its reason in refusal, which becomes the error. The rule
    // is stored before the scene engine hears of it, so a failed write leaves the engine without a
    // rule the store doesn't have.
    std::string id = CloudSceneRules::newId("rule-");
    CloudReply refusal;
    auto rule = CloudSceneRules::accept(expr, homeId, id, cloud.store(), refusal);
    if (!rule)
        return std::unexpected(makeError("CloudDemo", 1, refusal.errorMessage));
    JV_TRY_STATUS(cloud.store().putDocument(CloudSceneRules::kRuleKind, id, *rule));
    cloud.scenes().ruleSaved(*rule);
    return *rule;
}

} // namespace

Status CloudDemo::publishSplash(LocalCloud& cloud)
{
    // The picture is stored first because the splash record needs its uri. Its 150 by 240 size is
    // repeated in the record and has to match.
    JV_TRY(std::string uri, CloudSplashCalls::storeMedia(cloud, "demo.png", CloudSplashCalls::demoImage(150, 240)));
    // The record's times are in milliseconds, the clock's in seconds. The start lies a day back,
    // so the splash is already valid when it is published, and it ends 365 days from now.
    double nowMs = Clock::current().wallNow() * 1000;
    constexpr double kDayMs = 86'400'000;
    CloudSplashCalls::publish(cloud, Value::dict({ { "id", "demo-splash-1" }, { "uid", "" }, { "uri", uri },
        { "duration", 3 }, { "jumpLink", "" }, { "width", 150 }, { "height", 240 }, { "startTime", nowMs - kDayMs },
        { "endTime", nowMs + 365 * kDayMs }, { "contentType", 1 } }));
    return {};
}

// The homes' sensor readings (kept in memory, so set at every start). The
// Holiday flat's one reading gives its placeless header something to show,
// which asks for the home's place.
static void seedDashboard(LocalCloud& cloud, const std::string& uid)
{
    // Homes are matched by owner as well as by name, so a home of the same name that another
    // account shares with this one keeps its readings. The flat has to exist by now: seed calls
    // seedHolidayFlat first, or the flat would get no reading in the first run.
    for (const auto& home : CloudHomeStore(cloud.store()).homesOf(uid)) {
        // The degree sign and the "C" are two literals on purpose. A hex escape takes every hex
        // digit that follows, so "\xB0C" would be read as one escape; the "g" after \xB5 is no hex
        // digit and needs no split.
        if (home.ownerUid == uid && home.name == "Demo home")
            cloud.homeScreen().setDashboard(home.homeId, {
                { 1, "Living room", "Temperature", "\xC2\xB0" "C", "21.5", CloudPictures::url(cloud, "reading_temp.png"), "temp", true },
                { 2, "Living room", "Humidity", "%", "45", CloudPictures::url(cloud, "reading_humidity.png"), "humidity", false },
                { 3, "Outdoor", "PM2.5", "\xC2\xB5g/m\xC2\xB3", "12", CloudPictures::url(cloud, "reading_pm25.png"), "pm25", false },
            });
        if (home.ownerUid == uid && home.name == CloudDemo::kSecondHome)
            cloud.homeScreen().setDashboard(home.homeId, {
                { 11, "Bedroom", "Temperature", "\xC2\xB0" "C", "19", CloudPictures::url(cloud, "reading_temp.png"), "temp", true },
            });
    }
}

// A second home of the demo account, without devices, for the home switcher.
// A pinned "Good night" scene and an automation in the demo home, once.
// The automation starts off, so a device switched in a test or a demo
// does not set off another.
Status CloudDemo::publishScenes(LocalCloud& cloud)
{
    // Needs the account and the two devices that seed stores, since the actions name the devices
    // by their ids. An account without homes is not an error: there is just nothing to add.
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("CloudDemo", 1, "the demo account is not seeded");
    auto homes = cloud.store().homes(account->uid);
    if (homes.empty())
        return {};
    std::int64_t homeId = homes.front().homeId;
    // The name "Good night" alone decides whether both rules are added. If the scene is renamed or
    // deleted, the next call saves both again under new ids.
    for (const auto& rule : CloudSceneRules::rulesOf(cloud.store(), homeId))
        if (rule["name"].stringValue() == "Good night")
            return {};
    // Point 1 is the switch of the lamp as well as of the plug, so one helper serves both.
    auto dp = [](const char* devId, bool on) {
        return Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
            { "executorProperty", Value::dict({ { "1", on } }) } });
    };
    Value goodNight = Value::dict({ { "name", "Good night" }, { "stickyOnTop", true }, { "matchType", 1 },
        { "displayColor", "3F51B5" },
        // The pause keeps the scene the cloud's to run (a delay never runs
        // on the LAN), so its runs are in the log.
        { "actions", Value::array({ dp("demo-lamp-0001", false),
                         Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
                             { "executorProperty", Value::dict({ { "minutes", "0" }, { "seconds", "1" } }) } }),
                         dp("demo-plug-0001", false) }) } });
    // The condition's "$dp1" refers to the point listed in entitySubIds: the rule fires when the
    // lamp's switch becomes true. Enabled is false, so it stays quiet until someone turns it on.
    Value plugFollows = Value::dict({ { "name", "Lamp on, plug on" }, { "matchType", 1 }, { "enabled", false },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", "demo-lamp-0001" },
                            { "entitySubIds", "1" }, { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
        { "actions", Value::array({ dp("demo-plug-0001", true) }) } });
    // Only the scene gets a past run. The number 2 is the position of the failed action counted
    // from 0: lamp off is 0, the pause is 1 and plug off is 2. Changing the order of the scene's
    // actions means changing this number too.
    for (const Value& expr : { goodNight, plugFollows }) {
        auto rule = saveDemoRule(cloud, expr, homeId);
        if (!rule)
            return std::unexpected(rule.error());
        // An hour ago the plug was offline: the log has a failed run of the
        // scene whose pop-up says which action failed and why.
        if (expr["name"].stringValue() == "Good night")
            cloud.scenes().addPastRun(*rule, cloud.now() - 3600, 2, "GW_OFFLINE", "the device is offline");
    }
    return {};
}

// Adds a scene for the demo group together with a run of it that failed half an hour ago. The
// group comes from publishSharing, so that has to run first; without the account, a home or the
// group this is an error. A scene named "Lights off" that is already there ends the call without a
// second run.
Status CloudDemo::publishGroupSceneFailure(LocalCloud& cloud)
{
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("CloudDemo", 1, "the demo account is not seeded");
    auto homes = cloud.store().homes(account->uid);
    if (homes.empty())
        return makeError("CloudDemo", 1, "the demo home is not seeded");
    std::int64_t homeId = homes.front().homeId;
    for (const auto& rule : CloudSceneRules::rulesOf(cloud.store(), homeId))
        if (rule["name"].stringValue() == "Lights off")
            return {};
    CloudHomeStore store(cloud.store());
    std::optional<Value> group;
    // The loop doesn't stop at a match, so with two groups of this name the last one is used.
    for (const auto& candidate : store.groupsOf(homeId))
        if (candidate["name"].stringValue() == kDemoGroup)
            group = candidate;
    if (!group)
        return makeError("CloudDemo", 1, "the demo group is not seeded");
    Value expr = Value::dict({ { "name", "Lights off" }, { "matchType", 1 }, { "displayColor", "455A64" },
        { "conditions", Value::array() },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", (*group)["id"] },
                         { "executorProperty", Value::dict({ { "1", false } }) } }) }) } });
    auto rule = saveDemoRule(cloud, expr, homeId);
    if (!rule)
        return std::unexpected(rule.error());
    Value members = Value::array();
    // The run's record lists each member with its own name and icon. A device that no longer
    // exists appears under its id with an empty icon, so the list is as long as the group. The 0
    // passed to addPastRun below is the position of the scene's one action.
    for (const auto& devId : (*group)["devIds"].arrayValue()) {
        auto device = cloud.store().device(devId.stringValue());
        auto product = device ? store.product(device->productId) : std::nullopt;
        members.append(Value::dict({ { "detailId", devId }, { "detailName", device ? device->name : devId.stringValue() },
            { "icon", product ? (*product)["iconUrl"] : Value("") }, { "status", std::int64_t(CloudSceneEngine::Failed) },
            { "code", "GW_OFFLINE" }, { "msg", "the device is offline" } }));
    }
    cloud.scenes().addPastRun(*rule, cloud.now() - 1800, 0, "GROUP_PARTLY_FAILED", "some devices of the group failed", members);
    return {};
}

// Changes only the account's region. seed returns an existing account as it is, so the new region
// survives later starts. publishSettings reads the region from the account, so the move has to
// come before it to take effect there.
Status CloudDemo::moveDemoToRegion(LocalCloud& cloud, const std::string& region)
{
    if (region != "AY" && region != "AZ" && region != "EU" && region != "IN")
        return makeError("CloudDemo", 1, "no such region: " + region);
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("CloudDemo", 1, "the demo account is not seeded");
    account->regionCode = region;
    return cloud.store().updateAccount(*account);
}

// Gives the demo account a mobile number as a second name to be found by. The number is digits
// only, without a plus sign or spaces: "12345" is too short, "123456" passes. The lambda takes
// unsigned char because isdigit is undefined for negative values.
Status CloudDemo::bindDemoMobile(LocalCloud& cloud, const std::string& mobile)
{
    if (mobile.size() < 6 || mobile.size() > 15
        || !std::all_of(mobile.begin(), mobile.end(), [](unsigned char c) { return std::isdigit(c); }))
        return makeError("CloudDemo", 1, "a mobile number is 6 to 15 digits, not \"" + mobile + "\"");
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("CloudDemo", 1, "the demo account is not seeded");
    // A number held by the demo account itself is accepted, so repeating the call with the same
    // number succeeds.
    if (auto owner = cloud.store().accountByName(kCountryCode, mobile); owner && owner->uid != account->uid)
        return makeError("CloudDemo", 1, "the number belongs to another account");
    account->mobile = mobile;
    return cloud.store().updateAccount(*account);
}

// Makes the second home only when the account doesn't own one of that name yet. It gets no place,
// unlike the demo home, which is what its header screen relies on.
static Status seedHolidayFlat(CloudStore& store, const std::string& uid)
{
    for (const auto& home : CloudHomeStore(store).homesOf(uid))
        if (home.ownerUid == uid && home.name == CloudDemo::kSecondHome)
            return {};
    CloudHome flat;
    flat.ownerUid = uid;
    flat.name = CloudDemo::kSecondHome;
    JV_TRY_STATUS(store.createHome(flat));
    return {};
}

// The message centre keeps its lists in memory: each start gets one message
// of every kind.
static void seedMessages(LocalCloud& cloud, const std::string& uid)
{
    // Any message at all, of whatever kind, stops the seeding, so calling seed twice in one run
    // doesn't double the list.
    if (!cloud.messages().messagesOf(uid).empty())
        return;
    CloudAlarms::notice(cloud, uid, 3, "Kalvor Smart 1.1", "Scenes can now run at sunset.");
    CloudAlarms::notice(cloud, uid, 2, "Welcome to Demo home", "Demo joined the home.");
    CloudAlarms::raise(cloud, CloudAlarm { .devId = "demo-plug-0001", .title = "Kitchen plug overheated",
        .eventType = "Over temperature" });
}

// The lamp's timers (kept per cloud run) and a firmware offer for its
// product, so the timer and upgrade screens show something real.
static Status seedLampTimersAndFirmware(LocalCloud& cloud, const std::string& lampId)
{
    // Timers are added only when the lamp has none, so neither a repeated seed nor a timer someone
    // set gets duplicated beside these two.
    auto& timers = cloud.timers().linkage();
    if (timers.timersOf(lampId, "device").empty()) {
        // The lamp's id appears as the timer's owner and as its one target device. The value is a
        // dps dictionary, so {"1": true} switches the lamp on and {"1": false} off. The strings in
        // loops hold one flag per day of the week; "1111111" is every day.
        auto timer = [&](const char* time, const char* loops, const char* alias, bool on) {
            timers.keepTimer(Value::dict({ { "bizId", lampId }, { "type", "device" }, { "time", time }, { "loops", loops },
                { "status", true }, { "isAppPush", false }, { "aliasName", alias }, { "timeZone", "-05:00" },
                { "timezoneId", "America/New_York" }, { "value", Value::dict({ { "1", on } }) },
                { "devIds", Value::array({ lampId }) }, { "date", "" } }));
        };
        timer("07:30", "0111110", "Wake up", true);
        timer("23:00", "1111111", "Night", false);
    }
    // Fills 256 KiB with a fixed pattern: 7, 38, 69 and so on, wrapping at 256, so byte 9 is 286 &
    // 255 = 30. The file is the same at each start, and so is any checksum taken of it.
    Bytes file(256 * 1024);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = std::uint8_t((i * 31 + 7) & 0xff);
    // The offer applies from version 1.0.0, which is the version seedLampFirmwareCalls gives the
    // lamp's Wi-Fi module. The two have to change together.
    return cloud.firmware().publishFirmware("demo.lamp", Value::dict({ { "type", 0 }, { "version", "1.1.0" },
        { "fromVersion", "1.0.0" }, { "typeDesc", "Wi-Fi module" }, { "desc", "A steadier connection" },
        { "upgradeType", 0 }, { "controlType", false }, { "upgradingDesc", "Upgrading, keep the lamp powered" },
        { "downloadingDesc", "Downloading" } }), file);
}

// The lamp's Wi-Fi module names its version, so the app takes the typed
// firmware calls for it (docs/protocols.md 16.4).
static Status seedLampFirmwareCalls(LocalCloud& cloud, const std::string& lampId)
{
    CloudHomeStore homes(cloud.store());
    // The extras are read, extended and written back as a whole, so facts stored by other steps,
    // such as the address, stay. A moduleMap that is already there is left alone and keeps a
    // version it has reached since.
    Value extras = homes.deviceExtras(lampId);
    if (extras.contains("moduleMap"))
        return {};
    extras.set("moduleMap", Value::dict({ { "wifi",
        Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "verSw", "1.0.0" }, { "cadv", "1.0.0" } }) } }));
    return homes.putDeviceExtras(lampId, extras);
}

// The demo's second account, its home and lamp, shares both ways, a group
// in the demo home, and the demo devices' network facts for the settings
// page. Each piece only once.
Status CloudDemo::publishSharing(LocalCloud& cloud, const CloudAccount& demo)
{
    // Each piece is looked up by a fixed name or id before it is made, so a run that stopped
    // halfway can be repeated and goes on with what is missing. The guest takes the demo account's
    // region and time zone.
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    std::optional<CloudAccount> guest = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kGuestEmail);
    if (!guest) {
        CloudAccount account;
        account.username = CloudDemo::kGuestEmail;
        account.email = CloudDemo::kGuestEmail;
        account.countryCode = CloudDemo::kCountryCode;
        account.nickname = "Guest";
        account.regionCode = demo.regionCode;
        account.timezoneId = demo.timezoneId;
        JV_TRY(CloudAccount made, cloud.createAccount(account, CloudDemo::kGuestPassword));
        guest = made;
    }
    std::int64_t guestHome = 0;
    for (const auto& home : homes.homesOf(guest->uid))
        if (home.ownerUid == guest->uid && home.name == CloudDemo::kGuestHome)
            guestHome = home.homeId;
    // Zero stands for "not found". The home has to be owned by the guest: homesOf may also list
    // homes the guest merely joined.
    if (guestHome == 0) {
        CloudHome home;
        home.ownerUid = guest->uid;
        home.name = CloudDemo::kGuestHome;
        JV_TRY(guestHome, store.createHome(home));
    }
    // The lamp is checked by its id alone. Once it exists it isn't written again, so its key, name
    // and state are kept.
    if (!store.device(CloudDemo::kGuestLamp)) {
        CloudDevice lamp;
        lamp.devId = CloudDemo::kGuestLamp;
        lamp.homeId = guestHome;
        lamp.name = "Hallway lamp";
        lamp.productId = "demo.lamp";
        lamp.localKey = newLocalKey();
        lamp.dps = Value::dict({ { "1", false }, { "2", 300 } });
        JV_TRY_STATUS(store.putDevice(lamp));
    }
    std::int64_t demoHome = 0;
    for (const auto& home : homes.homesOf(demo.uid))
        if (home.ownerUid == demo.uid && home.name == "Demo home")
            demoHome = home.homeId;
    // Without the demo home there is nothing to share back or to group, and the method ends
    // successfully with only the guest's side made.
    if (demoHome == 0)
        return {};
    CloudShareRelations shares(store);
    // One relation goes in each direction: the guest's lamp to the demo account, the demo plug to
    // the guest. A device is added only while the relation names none, so a changed list is left
    // as it is, but an emptied one gets its device again.
    JV_TRY(Value toDemo, shares.relationFor(guestHome, guest->uid, demo.uid, false));
    if (shares.devicesOf(toDemo["id"].intValue()).empty())
        JV_TRY_STATUS(shares.shareDevice(toDemo, CloudDemo::kGuestLamp));
    JV_TRY(Value toGuest, shares.relationFor(demoHome, demo.uid, guest->uid, false));
    if (shares.devicesOf(toGuest["id"].intValue()).empty())
        JV_TRY_STATUS(shares.shareDevice(toGuest, "demo-plug-0001"));
    bool grouped = false;
    for (const auto& group : homes.groupsOf(demoHome))
        grouped = grouped || group["name"].stringValue() == CloudDemo::kDemoGroup;
    // publishGroupSceneFailure finds this group by its name. Its productId is the product of its
    // one member, the demo lamp.
    if (!grouped)
        JV_TRY_STATUS(homes.createGroup(Value::dict({ { "name", CloudDemo::kDemoGroup }, { "productId", "demo.lamp" },
            { "homeId", demoHome }, { "devIds", Value::array({ "demo-lamp-0001" }) } })));
    // What the settings page's information shows of each demo device.
    std::size_t index = 0;
    // The lamp gets address number 0 and the plug 1, the places they take in deviceList. The index
    // advances even when a device already has its address, or the plug would be given the lamp's.
    for (const char* devId : { "demo-lamp-0001", "demo-plug-0001" }) {
        Value extras = homes.deviceExtras(devId);
        if (!extras.contains("ip")) {
            extras.set("ip", deviceAddress(index));
            extras.set("extProperties", Value::dict({ { "mac", index == 0 ? "02:4b:56:00:00:01" : "02:4b:56:00:00:02" } }));
            JV_TRY_STATUS(homes.putDeviceExtras(devId, extras));
        }
        ++index;
    }
    return {};
}

// Makes an account with one empty home, to show the app as a new user sees it. An existing account
// ends the call at once, without a look at its home.
Status CloudDemo::seedNewcomer(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    if (store.accountByName(kCountryCode, kNewcomerEmail))
        return {};
    CloudAccount account;
    account.username = kNewcomerEmail;
    account.email = kNewcomerEmail;
    account.countryCode = kCountryCode;
    account.nickname = "Newcomer";
    account.regionCode = "AZ";
    account.timezoneId = "America/New_York";
    // The created account replaces the draft, because the home below needs the uid that only the
    // created one has.
    JV_TRY(account, cloud.createAccount(account, kNewcomerPassword));
    CloudHome home;
    home.ownerUid = account.uid;
    home.name = kNewcomerHome;
    JV_TRY(std::int64_t homeId, store.createHome(home));
    (void)homeId;
    return {};
}

// Makes the demo account, its homes and its two devices on an empty store, and tops up what is
// missing or kept in memory on one that has them. Returns the demo account in both cases. The
// first step that fails ends the seeding.
Result<CloudAccount> CloudDemo::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    // Runs before the account check, and so at every start: the icons' URLs hold the cloud's port,
    // which may have changed. It also puts the products in the store before the devices that name
    // them.
    JV_TRY_STATUS(seedProducts(cloud));
    JV_TRY_STATUS(seedNewcomer(cloud));
    // The code carries the uuid of the pairing lamp, the same one writePairingDeviceFile
    // manufactures, so scanning it leads to that simulated lamp.
    JV_TRY_STATUS(CloudQRCodeCalls::putCode(cloud, CloudQRCodeCalls::kDemoCode, "device_net_conn_multi_ver",
        Value::dict({ { "uuid", kPairingLampUuid } })));
    JV_TRY_STATUS(CloudValueAddedCalls::publishServices(cloud));
    JV_TRY_STATUS(CloudDeviceDetailCalls::publishDemoPartners(cloud));
    if (auto existing = store.accountByName(kCountryCode, kEmail)) {
        // Stores seeded before the devices had keys.
        for (auto device : demoDevices(store, existing->uid)) {
            // A key that exists is never replaced, since a simulator started from an earlier
            // device file still uses it.
            if (!device.localKey.empty())
                continue;
            device.localKey = newLocalKey();
            JV_TRY_STATUS(store.putDevice(device));
        }
        // The flat comes before the dashboard, which looks it up by name. The steps up to the
        // return repeat those at the end of the method; a step for both new and old stores has to
        // be added in both places.
        JV_TRY_STATUS(seedHolidayFlat(store, existing->uid));
        seedDashboard(cloud, existing->uid);
        seedMessages(cloud, existing->uid);
        JV_TRY_STATUS(seedLampTimersAndFirmware(cloud, "demo-lamp-0001"));
        JV_TRY_STATUS(seedLampFirmwareCalls(cloud, "demo-lamp-0001"));
        JV_TRY_STATUS(CloudDeviceDetailCalls::offerDemoPartners(store, "demo-lamp-0001"));
        return *existing;
    }

    CloudAccount account;
    account.username = kEmail;
    account.email = kEmail;
    account.countryCode = kCountryCode;
    account.nickname = "Demo";
    account.regionCode = "AZ";
    account.timezoneId = "America/New_York";
    account.partnerIdentity = "kalvor";
    // account is overwritten with the created record, whose uid the home below needs.
    JV_TRY(account, cloud.createAccount(account, kPassword));

    // Several methods find this home by the name "Demo home", so a new name here has to be carried
    // over to them. Its coordinates are west and north: longitude is negative, latitude positive.
    CloudHome home;
    home.ownerUid = account.uid;
    home.name = "Demo home";
    home.geoName = "New York";
    home.lon = -74.006;
    home.lat = 40.7128;
    JV_TRY(std::int64_t homeId, store.createHome(home));

    CloudDevice lamp;
    lamp.devId = "demo-lamp-0001";
    lamp.homeId = homeId;
    lamp.name = "Living room lamp";
    lamp.productId = "demo.lamp";
    lamp.localKey = newLocalKey();
    // The keys are the lamp schema's point ids as text, and 500 lies within the brightness range
    // of 10 to 1000.
    lamp.dps = Value::dict({ { "1", true }, { "2", 500 } });
    JV_TRY_STATUS(store.putDevice(lamp));

    CloudDevice plug;
    plug.devId = "demo-plug-0001";
    plug.homeId = homeId;
    plug.name = "Kitchen plug";
    plug.productId = "demo.plug";
    plug.localKey = newLocalKey();
    // The keys follow the plug's schema: 18 is the current, 19 the power and 20 the voltage. The
    // plug is off, so the first two are 0, while 2300 tenths of a volt are 230.0 V.
    plug.dps = Value::dict({ { "1", false }, { "18", 0 }, { "19", 0 }, { "20", 2300 } });
    JV_TRY_STATUS(store.putDevice(plug));
    JV_TRY_STATUS(seedHolidayFlat(store, account.uid));
    seedDashboard(cloud, account.uid);
    seedMessages(cloud, account.uid);
    JV_TRY_STATUS(seedLampTimersAndFirmware(cloud, lamp.devId));
    JV_TRY_STATUS(seedLampFirmwareCalls(cloud, lamp.devId));
    JV_TRY_STATUS(CloudDeviceDetailCalls::offerDemoPartners(store, lamp.devId));
    return account;
}

// Takes the product id as a parameter, so that another product can show the same lamp panel under
// its own id.
CloudPanelProduct CloudDemo::lampPanel(const std::string& productId)
{
    CloudPanelProduct lamp;
    lamp.productId = productId;
    lamp.uiId = "demolamp";
    lamp.uiVersion = "1.0.0";
    lamp.uiType = "RN";
    lamp.i18nTime = 1;
    lamp.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" }, { "dp_bright", "Brightness" } }) } });
    return lamp;
}

Status CloudDemo::publishPanels(LocalCloud& cloud, const std::string& bundlesRoot)
{
    // Registers the panels under product ids that seedProducts stores. The lamp's is of type RN,
    // the plug's of type H5, and seedSwitches uses the plug's uiId again for its switches.
    CloudPanelCalls::putProduct(cloud, lampPanel("demo.lamp"));
    CloudPanelProduct plug;
    plug.productId = "demo.plug";
    plug.uiId = "demoplug";
    plug.uiVersion = "1.0.0";
    plug.uiType = "H5";
    plug.i18nTime = 1;
    plug.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" } }) } });
    CloudPanelCalls::putProduct(cloud, plug);
    // The camera's panel is published only when its product is in the store, so the camera demo
    // has to be seeded before this call for it to appear.
    if (CloudHomeStore(cloud.store()).product(CloudCameraDemo::kScriptPanelProduct))
        CloudCameraDemo::publishScriptPanel(cloud);
    // Without a folder the panels are registered but no bundles are hosted, and that counts as
    // success.
    if (bundlesRoot.empty())
        return {};
    return CloudPanelCalls::hostBundleFolders(cloud, bundlesRoot);
}

// Builds the list the device simulator plays: the demo account's devices minus those that other
// simulators play, each with its key, address, state and what it measures. An unseeded account
// gives an empty list, not an error. Devices in every home the account belongs to are looked at,
// not only those in the demo home.
Value CloudDemo::deviceList(LocalCloud& cloud)
{
    Value list = Value::array();
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return list;
    auto devices = demoDevices(cloud.store(), account->uid);
    // Bluetooth devices are the radio's nodes, not the simulator's.
    std::erase_if(devices, [&](const CloudDevice& d) {
        // The filters go by what is stored in a device's extras, not by its product, so a new
        // device that something else plays has to carry one of these marks or it will be listed
        // here too.
        return CloudHomeStore(cloud.store()).deviceExtras(d.devId).contains("uuid");
    });
    // Cameras are camsim's (CloudCameraDemo).
    std::erase_if(devices, [&](const CloudDevice& d) {
        return CloudHomeStore(cloud.store()).deviceExtras(d.devId)["skills"].contains("p2pType");
    });
    // The Zigbee hub is the pairing simulator's (CloudZigbeeDemo).
    std::erase_if(devices, [&](const CloudDevice& d) {
        return CloudHomeStore(cloud.store()).deviceExtras(d.devId)["zigbeeHub"].boolValue();
    });
    // The robot cleaner is robotsim's (CloudRobotDemo).
    std::erase_if(devices, [&](const CloudDevice& d) {
        return CloudHomeStore(cloud.store()).deviceExtras(d.devId)["robot"].boolValue();
    });
    // SIG mesh gateways and nodes are played apart (CloudSigMeshDemo).
    std::erase_if(devices, [&](const CloudDevice& d) {
        auto kind = CloudHomeStore(cloud.store()).deviceExtras(d.devId)["deviceType"].intValue();
        return kind == 11 || kind == 12;
    });
    // A gateway's sub-devices (a parent and a node id) are played by it.
    std::map<std::string, Value> subDevices;
    // The predicate does two jobs: it drops a sub-device from the list and keeps it under its
    // parent. A device with parent "hub1" and node "05" ends up in subDevices["hub1"]; one with
    // only a parent or only a node stays a device of its own. Devices removed by the filters above
    // don't get here and are not listed under a parent.
    std::erase_if(devices, [&](const CloudDevice& d) {
        Value extras = CloudHomeStore(cloud.store()).deviceExtras(d.devId);
        std::string parent = extras["parentId"].stringValue(), node = extras["nodeId"].stringValue();
        if (parent.empty() || node.empty())
            return false;
        auto& list = subDevices.try_emplace(parent, Value::array()).first->second;
        list.append(Value::dict({ { "devId", d.devId }, { "nodeId", node }, { "dps", d.dps } }));
        return true;
    });
    // The sensors came last: the devices before them keep the addresses
    // they always had (the ones the cloud's records name).
    std::stable_partition(devices.begin(), devices.end(),
        [](const CloudDevice& d) { return d.devId != kMotionSensor && d.devId != kClimateSensor; });
    // Both partitions keep the order within each part, so the result is the other devices, then
    // the sensors, then the porch light. Running them the other way round would put the light
    // before the sensors and move their addresses up by one.
    std::stable_partition(devices.begin(), devices.end(),
        [](const CloudDevice& d) { return d.devId != CloudCameraDemo::kPorchLight; });
    // The address follows from the position after all filtering and sorting. The other methods
    // store fixed numbers with the devices: 0 lamp, 1 plug, 2 to 4 switches, 5 and 6 sensors. A
    // device that slips in between shifts all the later ones away from their stored addresses.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& device = devices[i];
        Value entry = Value::dict({
            { "gwId", device.devId },
            { "localKey", device.localKey },
            { "productKey", device.productId },
            { "lpv", "3.4" },
            { "pv", 2.2 },
            { "ip", deviceAddress(i) },
            { "dps", device.dps },
        });
        // Sub-devices are attached only to a parent that is itself in this list; those of a parent
        // filtered out above are dropped with it.
        if (auto subs = subDevices.find(device.devId); subs != subDevices.end())
            entry.set("subDevices", subs->second);
        // What the demo products measure by themselves.
        if (device.productId == "demo.plug")
            entry.set("readings", Value::dict({ { "meter", Value::dict({ { "switch", "1" }, { "current", "18" }, { "power", "19" },
                { "voltage", "20" } }) } }));
        else if (device.productId == "demo.pir")
            entry.set("readings", Value::dict({ { "motion", Value::dict({ { "point", "1" } }) } }));
        else if (device.productId == "demo.th")
            entry.set("readings", Value::dict({ { "climate", Value::dict({ { "temperature", "1" }, { "humidity", "2" } }) } }));
        // The two-key switches' "switch_all" switches both keys.
        if (device.productId == "demo.switch2")
            entry.set("allKeys", Value::dict({ { "7", Value::array({ "1", "2" }) } }));
        // A cloud without broker access leaves out both login entries instead of writing empty
        // ones.
        if (auto* broker = cloud.brokerAccess()) {
            auto [user, password] = broker->deviceLogin(device.devId);
            entry.set("mqttUser", user);
            entry.set("mqttPassword", password);
        }
        list.append(entry);
    }
    return list;
}

// Writes the whole list at once and atomically, so a simulator that reads the file meanwhile sees
// the old list or the new one, not half of one. It is a snapshot: devices added later need another
// call.
Status CloudDemo::writeDeviceFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    std::string text = deviceList(cloud).toJSON();
    // Owner-only: the file holds the devices' local keys and logins.
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}

// Writes the devices that wait to be paired. They belong to no home yet, so they have a factory
// key where deviceList has a local key. Each is manufactured in the cloud first and then listed
// with the key that gave; when one fails, the method returns before the file is written.
Status CloudDemo::writePairingDeviceFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    JV_TRY(std::string key, CloudPairingCalls::manufacture(cloud, kPairingLampUuid, "demo.lamp"));
    // The world is the list of Wi-Fi networks a simulated device can see, here one with its
    // password. Pairing works only when the phone sends this name and password.
    Value world = Value::array({ Value::dict({ { "ssid", kPairingWifiSsid }, { "password", kPairingWifiPassword },
        { "band", "2.4" } }) });
    JV_TRY(std::string plugKey, CloudPairingCalls::manufacture(cloud, kPairingPlugUuid, "demo.plug"));
    // The flags tell the simulator how each device gets its network: the lamp has none and uses
    // EZ, "ap" opens the named hotspot, and further down "wired", "cellular" and "ble" mark the
    // others.
    Value list = Value::array({ Value::dict({ { "uuid", kPairingLampUuid }, { "productId", "demo.lamp" },
                                    { "factoryKey", key }, { "world", world } }),
        Value::dict({ { "uuid", kPairingPlugUuid }, { "productId", "demo.plug" }, { "factoryKey", plugKey },
            { "world", world }, { "ap", true }, { "hotspot", kPairingPlugHotspot } }) });
    // The hub has no Wi-Fi and the tracker its own radio: neither has a world.
    JV_TRY(std::string hubKey, CloudPairingCalls::manufacture(cloud, kPairingHubUuid, "demo.wiredhub"));
    list.append(Value::dict({ { "uuid", kPairingHubUuid }, { "productId", "demo.wiredhub" }, { "factoryKey", hubKey },
        { "wired", true } }));
    // The tracker takes two steps: this one ties its uuid to the code a user enters, the next one
    // gives it a factory key like the other devices.
    JV_TRY_STATUS(CloudPairingCalls::manufactureCellular(cloud, kPairingTrackerUuid, "demo.tracker", kPairingTrackerCode));
    JV_TRY(std::string trackerKey, CloudPairingCalls::manufacture(cloud, kPairingTrackerUuid, "demo.tracker"));
    list.append(Value::dict({ { "uuid", kPairingTrackerUuid }, { "productId", "demo.tracker" },
        { "factoryKey", trackerKey }, { "cellular", true } }));
    // The BLE+Wi-Fi bulb's Wi-Fi half: it hears its credentials from its node.
    JV_TRY(std::string bulbKey,
        CloudPairingCalls::manufacture(cloud, CloudBleFreshDevices::kBulbUuid, CloudBleFreshDevices::kBulbProduct));
    list.append(Value::dict({ { "uuid", CloudBleFreshDevices::kBulbUuid }, { "productId", CloudBleFreshDevices::kBulbProduct },
        { "factoryKey", bulbKey }, { "world", world }, { "ble", true } }));
    // The fresh mesh gateway's Wi-Fi half: it hears its credentials from meshnode.
    JV_TRY(std::string gatewayKey, CloudPairingCalls::manufacture(cloud, CloudBleMeshDemo::kFreshGatewayUuid,
        CloudBleMeshDemo::kGatewayNodeProductId));
    // The uuid and product come from the mesh demo's constants, so this Wi-Fi half and the node
    // half are one device to the cloud.
    list.append(Value::dict({ { "uuid", CloudBleMeshDemo::kFreshGatewayUuid },
        { "productId", CloudBleMeshDemo::kGatewayNodeProductId }, { "factoryKey", gatewayKey }, { "world", world },
        { "ble", true } }));
    std::string text = list.toJSON();
    // Owner-only: the factory keys let a device into any home.
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}

// Writes a list with just the one camera, which another simulator plays, so it stays out of the
// pairing devices' file. It sees the same Wi-Fi network as they do.
Status CloudDemo::writeQRCameraFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    JV_TRY(std::string key, CloudPairingCalls::manufacture(cloud, kPairingQRCameraUuid, "demo.qrcamera"));
    Value world = Value::array({ Value::dict({ { "ssid", kPairingWifiSsid }, { "password", kPairingWifiPassword },
        { "band", "2.4" } }) });
    std::string text = Value::array({ Value::dict({ { "uuid", kPairingQRCameraUuid }, { "productId", "demo.qrcamera" },
                                          { "factoryKey", key }, { "world", world } }) })
                           .toJSON();
    // Owner-only: the factory key lets the camera into any home.
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}

// Publishes the settings pages, the store app, the beta, a first feedback reply and, when given,
// an upgrade offer and a user notice. Empty JSON texts mean "none". The steps run in order without
// being undone: when the offer is malformed, everything before it is already published and the
// notice isn't reached.
Status CloudDemo::publishSettings(LocalCloud& cloud, const std::string& bundleId, const std::string& upgradeOfferJson,
    const std::string& userNoticeJson)
{
    auto account = cloud.store().accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    CloudSettingsCalls::publishPages(cloud, account->regionCode);
    CloudSettingsCalls::setStoreApp(cloud, bundleId.empty() ? std::string("com.kalvor.smart") : bundleId, 1620260);
    // The demo app (custom.json's appId, Info.plist's version) has a public
    // beta, joined on the cloud's own page.
    // Named under "localhost" when the cloud answers there, as its other
    // pages: the app's web page reaches the cloud by that name.
    const auto& names = cloud.hostNames();
    bool local = std::find(names.begin(), names.end(), "localhost") != names.end();
    cloud.testFlight().openBeta(20260, "1.0.0", cloud.url("/pages/beta-join", local ? "localhost" : ""));
    // The welcome is added only to an empty thread, dated an hour back so that it stands before
    // anything written now.
    if (cloud.feedback().thread(account->uid, "app", 1).empty())
        cloud.feedback().addReply(account->uid, "app", 1, "Welcome! Write to us here whenever something does not work.",
            cloud.now() - 3600);
    if (!upgradeOfferJson.empty()) {
        auto offer = Value::fromJSON(upgradeOfferJson);
        // Two checks in one: text that doesn't parse gives no value, and text such as [1] parses
        // but is no object. Both are refused with the same error.
        if (!offer || !offer->isDictionary())
            return makeError("JVLocalCloudErrorDomain", 24, "the app offer is not a JSON object");
        CloudSettingsCalls::setUpgradeOffer(cloud, *offer);
    }
    if (!userNoticeJson.empty()) {
        auto notice = Value::fromJSON(userNoticeJson);
        if (!notice || !notice->isDictionary())
            return makeError("JVLocalCloudErrorDomain", 25, "the user notice is not a JSON object");
        // A notice that brings its own "content" keeps it; otherwise it points to the cloud's own
        // notice page.
        Value record = *notice;
        if (!record.contains("content"))
            record.set("content", cloud.url("/pages/notice", "localhost"));
        CloudSettingsCalls::setNotice(cloud, "", record);
    }
    return {};
}

// Adds two members to the demo account's first home: an administrator and one with a custom role.
// Someone who is already a member is skipped entirely, so a role, name or rights changed since
// then stay.
Status CloudDemo::seedMembers(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    auto owner = store.accountByName(kCountryCode, kEmail);
    if (!owner)
        return makeError("CloudDemo", 1, "the demo account is not seeded");
    auto homes = store.homes(owner->uid);
    if (homes.empty())
        return {};
    std::int64_t homeId = homes.front().homeId;
    CloudHomeStore homeStore(store);
    // The role is the number behind CloudHomeStore::Role, cast further down: 1 for the
    // administrator and -1 for the custom role, which alone gets a rights record.
    struct Person {
        const char* email;
        const char* nickname;
        std::int64_t role;
    } people[] = { { kAdminEmail, "Alex", 1 }, { kCustomEmail, "Casey", -1 } };
    for (const auto& person : people) {
        // An account that exists is used as it is. A new one shares the demo account's password,
        // region, time zone and partner identity.
        auto account = store.accountByName(kCountryCode, person.email);
        if (!account) {
            CloudAccount fresh;
            fresh.username = person.email;
            fresh.email = person.email;
            fresh.countryCode = kCountryCode;
            fresh.nickname = person.nickname;
            fresh.regionCode = owner->regionCode;
            fresh.timezoneId = owner->timezoneId;
            fresh.partnerIdentity = owner->partnerIdentity;
            JV_TRY(CloudAccount made, cloud.createAccount(fresh, kPassword));
            account = made;
        }
        if (homeStore.memberRecord(homeId, account->uid))
            continue;
        // The counter holds the next free member number. On a store without one, next reads as 0
        // and counting starts at 9001: the first member gets 9001, the second 9002, and 9003 is
        // left as next. The counter is saved before the member, so a failure in between leaves a
        // gap, not a number used twice.
        std::int64_t number = store.document("counter", "member").value_or(Value::dict())["next"].intValue();
        number = number <= 0 ? 9001 : number;
        JV_TRY_STATUS(store.putDocument("counter", "member", Value::dict({ { "next", number + 1 } })));
        // putMember makes the record, and the line after it reads that record back to add the
        // number and the name. The order can't be changed: before this call there is no record to
        // dereference.
        JV_TRY_STATUS(homeStore.putMember(homeId, account->uid, static_cast<CloudHomeStore::Role>(person.role), 2));
        Value record = *homeStore.memberRecord(homeId, account->uid);
        record.set("id", number);
        record.set("name", person.nickname);
        record.set("headPic", "");
        // The key is the home's id, a slash and the uid. It has to name the record memberRecord
        // reads, or the additions would go to a different document.
        JV_TRY_STATUS(store.putDocument("member", std::to_string(homeId) + "/" + account->uid, record));
        // The custom member may use no rooms and just the "Good night" scene. publishScenes has to
        // run before this: otherwise the list of rules is empty, and it stays so, because the next
        // call skips the existing member.
        if (person.role == -1) {
            Value ruleIds = Value::array();
            for (const auto& rule : CloudSceneRules::rulesOf(store, homeId))
                if (rule["name"].stringValue() == "Good night")
                    ruleIds.append(rule["id"]);
            JV_TRY_STATUS(store.putDocument(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, account->uid),
                Value::dict({ { "rooms", Value::array() }, { "ruleIds", ruleIds } })));
        }
    }
    return {};
}

// Adds two kinds of switches to the demo home: their products, panels, rooms and three devices.
// Products and panels are written at each call, since their icons hold the cloud's URL; devices
// and rooms are made only when missing.
Status CloudDemo::seedSwitches(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    // Looks for the home by name and not by position, because the account has several. Zero means
    // it wasn't found, which is an error here.
    std::int64_t homeId = 0;
    for (const auto& home : store.homes(account->uid))
        if (home.name == "Demo home")
            homeId = home.homeId;
    if (homeId == 0)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo home is missing");

    // Two keys and the all-keys point (which is no key of its own), and a
    // backlight a sync may pair. The key lists, the group pages and the
    // sync pairs show each point by its name, never by its code.
    auto boolPoint = [](int id, const char* code, const char* name) { return namedPoint(id, code, name, property("bool")); };
    // Point 7 switches both keys: deviceList announces it to the simulator as {"7": ["1", "2"]}
    // for this product. The ids have to match there and in the dps below.
    Value twoKeys = Value::array({ boolPoint(1, "switch_1", "Key 1"), boolPoint(2, "switch_2", "Key 2"),
        boolPoint(7, "switch_all", "All keys"), boolPoint(16, "backlight_switch", "Backlight") });
    Value oneKey = Value::array({ boolPoint(1, "switch_1", "Key 1"), boolPoint(16, "backlight_switch", "Backlight") });
    Value switchTexts = Value::dict({ { "en", Value::dict({ { "dp_switch_1", "Key 1" }, { "dp_switch_2", "Key 2" },
                                                  { "dp_switch_all", "All keys" }, { "dp_backlight_switch", "Backlight" } }) } });
    for (const auto& [id, name, schema] : { std::tuple { "demo.switch2", "Demo two-key switch", twoKeys },
             std::tuple { "demo.switch1", "Demo one-key switch", oneKey } })
        JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", id }, { "name", name },
            { "iconUrl", CloudPictures::url(cloud, "device_plug.png") }, { "category", "kg" }, { "categoryCode", "kg" },
            { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) }, { "shortcut", Value::dict({ { "switchDp", "1" } }) },
            { "i18n", switchTexts } })));
    // They show the plug's web panel, which drives the first key.
    for (const char* productId : { "demo.switch2", "demo.switch1" }) {
        // Shares the plug's uiId and version, so both switches open the same hosted panel. That
        // panel drives point 1, the plug's switch and a switch's first key.
        CloudPanelProduct panel;
        panel.productId = productId;
        panel.uiId = "demoplug";
        panel.uiVersion = "1.0.0";
        panel.uiType = "H5";
        panel.i18nTime = 1;
        panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_switch", "Power" } }) } });
        CloudPanelCalls::putProduct(cloud, panel);
    }

    // Rooms for the switches, made once.
    auto roomNamed = [&](const std::string& name) -> Result<Value> {
        // Returns the first room of that name or makes it. Two switches ask for "Living room": the
        // first may create it, the second then finds it.
        for (const Value& room : homes.roomsOf(homeId))
            if (room["name"].stringValue() == name)
                return room;
        JV_TRY(std::int64_t id, homes.createRoom(homeId, name));
        return *homes.room(id);
    };
    // One row per switch: its id, its name and room, its product, and the points it starts with.
    // The points have to be those of the product, so the one-key switch has no "2" or "7".
    struct Switch {
        const char* devId;
        const char* name;
        const char* productId;
        const char* room;
        Value dps;
    };
    const Switch switches[] = {
        { kHallSwitch, "Hall switch", "demo.switch2", "Living room",
            Value::dict({ { "1", false }, { "2", false }, { "7", false }, { "16", true } }) },
        { kStairsSwitch, "Stairs switch", "demo.switch2", "Living room",
            Value::dict({ { "1", false }, { "2", false }, { "7", false }, { "16", true } }) },
        { kBedroomSwitch, "Bedroom switch", "demo.switch1", "Bedroom", Value::dict({ { "1", false }, { "16", false } }) },
    };
    // The lamp and the plug have address numbers 0 and 1, so the three switches take 2, 3 and 4.
    // The number advances for existing devices too, or a switch added later would get an address
    // already given away.
    std::size_t index = 2;
    for (const Switch& s : switches) {
        if (!store.device(s.devId)) {
            CloudDevice device;
            device.devId = s.devId;
            device.homeId = homeId;
            device.name = s.name;
            device.productId = s.productId;
            device.localKey = newLocalKey();
            device.dps = s.dps;
            JV_TRY_STATUS(store.putDevice(device));
            // Multi-control (bit 32) and sync-control (bit 36) rows, and the
            // data-point link row (bit 29), on the settings page.
            Value extras = homes.deviceExtras(s.devId);
            // 1ull makes the shifts 64 bits wide; shifting a 32-bit 1 by 32 or 36 places is
            // undefined. The sum is 4294967296 + 68719476736 + 536870912 = 73551314944, and each
            // bit turns on one row.
            extras.set("attribute", std::int64_t((1ull << 32) | (1ull << 36) | (1ull << 29)));
            extras.set("ip", deviceAddress(index));
            JV_TRY_STATUS(homes.putDeviceExtras(s.devId, extras));
        }
        ++index;
        // The room is dealt with even when the device existed, so a run that stopped after storing
        // the device is completed by the next one. A switch someone moved to a different room is
        // added to this one again.
        JV_TRY(Value room, roomNamed(s.room));
        // A new room may have no device list yet; anything that isn't an array is treated as
        // empty.
        Value devIds = room["devIds"].isArray() ? room["devIds"] : Value::array();
        bool listed = false;
        for (const Value& id : devIds.arrayValue())
            listed = listed || id.stringValue() == s.devId;
        if (!listed) {
            devIds.append(s.devId);
            room.set("devIds", devIds);
            JV_TRY_STATUS(homes.putRoom(room));
        }
    }
    return {};
}

// Adds the motion and the climate sensor to the demo home. It needs the products seedProducts
// stores and the home seed makes. A sensor that exists is left as it is, address included.
Status CloudDemo::seedSensors(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    auto account = store.accountByName(kCountryCode, kEmail);
    if (!account)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
    std::int64_t homeId = 0;
    for (const auto& home : store.homes(account->uid))
        if (home.name == "Demo home")
            homeId = home.homeId;
    if (homeId == 0)
        return makeError("JVLocalCloudErrorDomain", 23, "the demo home is missing");
    // One row per sensor; dps is its first state, keyed by the point ids of its product.
    struct Sensor {
        const char* devId;
        const char* name;
        const char* productId;
        Value dps;
    };
    // The motion sensor starts with "none", one of the two values its schema allows, and a 90 %
    // battery. The climate sensor's 215 is 21.5 degrees by its scale of 1, and its humidity is 45
    // %.
    const Sensor sensors[] = {
        { kMotionSensor, "Hall motion sensor", "demo.pir", Value::dict({ { "1", "none" }, { "4", 90 } }) },
        { kClimateSensor, "Bedroom climate sensor", "demo.th", Value::dict({ { "1", 215 }, { "2", 45 } }) },
    };
    // After the lamp, the plug and the three switches.
    std::size_t index = 5;
    for (const Sensor& s : sensors) {
        if (!store.device(s.devId)) {
            CloudDevice device;
            device.devId = s.devId;
            device.homeId = homeId;
            device.name = s.name;
            device.productId = s.productId;
            device.localKey = newLocalKey();
            device.dps = s.dps;
            JV_TRY_STATUS(store.putDevice(device));
            // The address number has to be the sensor's place in deviceList, which moves both
            // sensors behind the other devices for that reason.
            Value extras = homes.deviceExtras(s.devId);
            extras.set("ip", deviceAddress(index));
            JV_TRY_STATUS(homes.putDeviceExtras(s.devId, extras));
        }
        ++index;
    }
    return {};
}

// Stores the order in which the demo home shows its devices and groups, once. It runs best after
// every step that adds devices: an order that exists is left alone, so devices added later are not
// in it. A missing account or home is no error.
Status CloudDemo::arrangeHome(LocalCloud& cloud)
{
    auto& store = cloud.store();
    auto demo = store.accountByName(kCountryCode, kEmail);
    if (!demo)
        return {};
    CloudHomeStore homes(store);
    for (const auto& home : homes.homesOf(demo->uid)) {
        if (home.ownerUid != demo->uid || home.name != "Demo home")
            continue;
        std::string key = std::to_string(home.homeId);
        if (store.document("biz-order", key))
            return {};
        // Built from the bottom: the sensors show below everything else,
        // the lamp and plug above it.
        Value first = Value::array(), rest = Value::array(), sensors = Value::array();
        // Sorts the devices into three lists: the lamp and plug, the two sensors, and all others.
        // A bizType of "6" marks a device here, "5" a group further down.
        for (const auto& device : store.devices(home.homeId)) {
            Value entry = Value::dict({ { "bizId", device.devId }, { "bizType", "6" } });
            bool sensor = device.devId == kMotionSensor || device.devId == kClimateSensor;
            (device.devId == "demo-lamp-0001" || device.devId == "demo-plug-0001" ? first : sensor ? sensors : rest).append(entry);
        }
        // Example with lamp, plug, a switch, a motion sensor and one group: sensors becomes
        // [motion, switch], then the group follows, then the first list backwards: [motion,
        // switch, group, plug, lamp].
        for (const auto& entry : rest.arrayValue())
            sensors.append(entry);
        rest = sensors;
        for (const auto& group : homes.groupsOf(home.homeId))
            rest.append(Value::dict({ { "bizId", group["id"] }, { "bizType", "5" } }));
        auto mainDevices = first.arrayValue();
        for (auto it = mainDevices.rbegin(); it != mainDevices.rend(); ++it)
            rest.append(*it);
        // Saved top to bottom, as the sort page saves it.
        auto bottomUp = rest.arrayValue();
        Value topDown = Value::array();
        // Reversed, the example is stored as lamp, plug, group, switch, motion. Adding the first
        // list backwards above is what puts the lamp before the plug again here.
        for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it)
            topDown.append(*it);
        return store.putDocument("biz-order", key, Value::dict({ { "list", topDown } }));
    }
    return {};
}
