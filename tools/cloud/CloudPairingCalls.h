#pragma once
// CloudPairingCalls: how a new device gets into a home (docs/protocols.md,
// section 30): the app asks for a pairing token, hands it to the device
// over Wi-Fi (EZ or AP), the device activates itself with it over HTTPS,
// and the app polls for the devices its token brought.
//
//   auto key = CloudPairingCalls::manufacture(cloud, "uuid0001", "demo.bulb");
//   ... the device posts /device/activate signed with `key` ...
//
// A token binds the account that asked, one home it manages and its
// region, lives 600 s and, when asked for a uuid, admits that device only.
// A device activates once: again with a token of the same home it gets
// its login again, with one of another home it is refused
// (DEVICE_ALREADY_BIND) and the poll of that token says so. Only devices
// the factory made (a factory record with their key) activate. Only the
// token's owner polls it.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudPairingCalls {
public:
    // Devices' own requests (JSON bodies), under one prefix.
    static constexpr const char* kDevicePrefix = "/device/";
    static constexpr const char* kActivatePath = "/device/activate";
    // A gateway activating a sub-device that joined it.
    static constexpr const char* kActivateSubPath = "/device/activate-sub";
    // A cellular device asking whether its code was bound (30.11).
    static constexpr const char* kAttachPath = "/device/attach";
    static constexpr double kTokenLifetime = 600;
    // How far a device's clock may be off the cloud's.
    static constexpr double kActivateTimeTolerance = 300;

    static void registerInto(LocalCloud& cloud);
    static CloudHttpReply handleDevicePost(LocalCloud& cloud, const CloudHttpRequest& request);
    // The device's activation (POST, JSON body).
    static CloudHttpReply activate(LocalCloud& cloud, const CloudHttpRequest& request);
    // A sub-device's, asked by its gateway (signed with the gateway's local key).
    static CloudHttpReply activateSubDevice(LocalCloud& cloud, const CloudHttpRequest& request);
    // A cellular device's: its record and login once a user bound its code.
    static CloudHttpReply attachCellular(LocalCloud& cloud, const CloudHttpRequest& request);

    // A device the factory made: its uuid, product and the 32-byte key
    // (hex) it signs its activation with. The key is made here and
    // returned; a uuid already made keeps its key.
    static Result<std::string> manufacture(LocalCloud& cloud, const std::string& uuid, const std::string& productId);
    // A cellular device ("nb" or "gprs") the factory made: bound by the code
    // on its label (30.11), not activated over Wi-Fi.
    static Status manufactureCellular(LocalCloud& cloud, const std::string& uuid, const std::string& productId,
        const std::string& code);
    // The languages ("en", "de") nearby search is offered in; without a
    // list, in every language.
    static Status putSearchLanguages(LocalCloud& cloud, const Value& languages);
    // The device id a uuid gets at activation.
    static std::string deviceIdFor(const std::string& uuid);
};
