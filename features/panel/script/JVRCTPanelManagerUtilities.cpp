// The main native module's location, Bluetooth and utility methods.
#include "features/panel/script/JVRCTPanelManager.h"

#include <cstdlib>

#include "features/panel/script/JVLightColorUtils.h"
#include "features/panel/script/JVRCTPanelPlaces.h"
#include "features/panel/script/JVRCTPanelTextCipher.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/CLLocation.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/permission/JVLocationItem.h"

void JVRCTPanelManager::registerUtilityMethods()
{
    // Place names come from the cloud's place list; Bluetooth goes through
    // the device kit's radio.
    implement("evilTransform", [this](const ScriptCall& call) {
        // The places are of use to the callback alone, so without one no lookup is made.
        auto done = call.callback(1);
        if (!done)
            return;
        // Entries that are not objects are skipped here, and points without a place are dropped
        // later. The answer can therefore be shorter than the argument, and a script must not
        // match the two by position.
        std::vector<JVLocationCoordinate2D> points;
        if (call[0].isArray())
            for (const auto& p : call[0].arrayValue())
                if (p.isDictionary())
                    points.push_back({ p["latitude"].doubleValue(), p["longitude"].doubleValue() });
        JVRCTPanelPlaces::placesOf(kit(), std::move(points), [done](const Value::Array& places) { done({ Value(places) }); });
    });
    implement("updateLocation", [this](const ScriptCall& call) {
        auto done = call.callback(1);
        if (!done)
            return;
        // The location keeps its coordinates as text, and both must be filled in. Otherwise the
        // callback is called with no arguments, the same answer as for a point without a place.
        auto here = JVLocationItem::getLocationInfo();
        if (!here || here->latitude.empty() || here->longitude.empty())
            return DispatchQueue::main()->async([done] { done(Value::Array {}); });
        JVLocationCoordinate2D wgs { std::strtod(here->latitude.c_str(), nullptr), std::strtod(here->longitude.c_str(), nullptr) };
        JVRCTPanelPlaces::placeAt(kit(), wgs, [done](const std::optional<Value>& place) {
            if (!place) {
                done(Value::Array {});
                return;
            }
            // The coordinates are the place's, which are in GCJ-02, not the WGS-84 point that was
            // looked up. The place's subAddress is not passed on.
            done({ Value::dict({ { "latitude", (*place)["latitude"] }, { "longitude", (*place)["longitude"] },
                { "address", (*place)["address"] } }) });
        });
    });
    implement("getBleRssi", [this](const ScriptCall& call) {
        auto done = call.callback(0);
        auto k = kit();
        // No kit, an unknown device and a device without a uuid all end in the same empty answer,
        // because the signal is asked for by uuid.
        auto record = k ? k->deviceWithId(devId()) : nullptr;
        // Its one callback takes a number: a signal that cannot be read is
        // answered with no value.
        if (!record || record->uuid().empty())
            return DispatchQueue::main()->async([done] { done(Value::Array {}); });
        k->bleRssi(record->uuid(), [done](int rssi) { done({ Value(rssi) }); },
            [done](const NSError&) { done(Value::Array {}); });
    });
    // Without a kit the state is false, the same as with Bluetooth off. The answer comes before
    // this call returns.
    implement("getBleManagerState", [this](const ScriptCall& call) {
        auto k = kit();
        if (auto done = call.callback(0))
            done({ Value::dict({ { "state", k && k->bluetoothPoweredOn() } }) });
    });
    implement("startBLEListening", [this](const ScriptCall&) {
        if (auto k = kit())
            k->startBleListening();
    });
    implement("postBleChannelCommand", [this](const ScriptCall& call) {
        auto success = call.callback(1);
        auto failure = call.callback(2);
        auto k = kit();
        auto record = k ? k->deviceWithId(devId()) : nullptr;
        std::string uuid = record ? record->uuid() : std::string();
        using Send = JVRCTPanelDeviceKit::BleChannelSend;
        // An empty uuid counts as not connected. That also covers a missing kit: the uuid then
        // stays empty, and k is not used.
        Send sent = uuid.empty() ? Send::NotConnected
                                 : k->bleChannelCommand(uuid, call[0].stringValue(), [success, failure](const std::string& reply) {
                                       // The first character of the reply decides. "1" or "12"
                                       // succeeds and hands over the whole reply; "0" or an empty
                                       // reply fails with the reply as the error's text.
                                       if (!reply.empty() && reply[0] == '1')
                                           success({ Value(reply) });
                                       else
                                           failure(jvsdk_errorWithErrorCode(1501, reply));
                                   });
        // These two outcomes are answered here, with different texts. The others are left to the
        // reply handler above.
        if (sent == Send::NotConnected)
            failure(jvsdk_errorWithErrorCode(1501, "BLE Channel devcie connect failure"));
        else if (sent == Send::UnknownCommand)
            failure(jvsdk_errorWithErrorCode(1501, "BLE Channel command not supported: " + call[0].stringValue()));
    });

    implement("calculationDistance", [](const ScriptCall& call) {
        // The one callback takes metres: a location that is not an object
        // reads as no coordinates, never as an error in the number's place.
        auto point = [](const Value& v) { return v.isDictionary() ? v : Value::dict(); };
        // Distance is the same in both directions, so it makes no difference which location is the
        // new one.
        const Value a = point(call[0]["newLocation"]);
        const Value b = point(call[0]["oldLocation"]);
        CLLocation from(a["latitude"].doubleValue(), a["longitude"].doubleValue());
        CLLocation to(b["latitude"].doubleValue(), b["longitude"].doubleValue());
        call.callback(1)({ Value(from.distanceFromLocation(to)) });
    });

    // Goes the opposite way to the conversion in JVRCTPanelPlaces, so a script can bring the
    // coordinates of a place back to WGS-84.
    implement("gcj02ToWgs84Location", [](const ScriptCall& call) {
        JVLocationCoordinate2D point { call[0]["latitude"].doubleValue(), call[0]["longitude"].doubleValue() };
        auto wgs = JV_CoordinateGCJ02ToWGS84(point);
        call.callback(1)({ Value::dict({ { "latitude", wgs.latitude }, { "longitude", wgs.longitude } }) });
    });

    implement("calculateWhiteModeColor", [](const ScriptCall& call) {
        int brightness = int(call[0]["brightness"].intValue());
        int temperature = int(call[0]["temperature"].intValue());
        auto rgb = JVLightColorUtils::calculateColor(brightness, temperature);
        // The three colours are worked out from brightness and temperature together, while w is
        // the brightness as the script gave it, taken as an int.
        call.callback(1)({ Value::dict({ { "r", double(rgb.red) }, { "g", double(rgb.green) },
            { "b", double(rgb.blue) }, { "w", brightness } }) });
    });

    // Both directions share this code because they must choose the key in the same way, or text
    // encrypted by one method could not be read by the other.
    auto crypt = [this](bool encrypt) {
        return [this, encrypt](const ScriptCall& call) {
            auto k = kit();
            auto device = m_smartDevice;
            // A device under a parent uses the parent's local key. If the parent is not found, the
            // device's own key stays in use.
            if (device && !device->parentId().empty() && k)
                if (auto parent = k->deviceWithId(device->parentId()))
                    device = parent;
            std::string key = device ? device->localKey() : std::string();
            // Only text: a string argument, never another value's text form.
            std::optional<std::string> out;
            // For an argument that is not text, out stays empty and the script gets null. There is
            // no failure callback, so null is the sign to test for.
            if (call[0].isString())
                out = encrypt ? JVRCTPanelTextCipher::encrypt(call[0].stringValue(), key)
                              : JVRCTPanelTextCipher::decrypt(call[0].stringValue(), key);
            call.callback(1)({ out ? Value(*out) : Value::null() });
        };
    };
    implement("aes128EncryptedStringWithPassword", crypt(true));
    implement("aes128DecryptedStringWithPassword", crypt(false));
}
