#pragma once
// JVActivatorRoutes: the pairing module's routes that pair a device named
// from elsewhere (a scanned label, another app):
//   - "device_net_conn" {"data": {"v", "wgList", "productSchemeData"}}: a
//     product by its pairing scheme; an alert names it, and its button
//     opens the product's pairing flow.
//   - "device_net_conn_multi_ver" {"data": a device's uuid}: a pairing
//     token for that device alone in the current home, then the capture
//     device's flow page polling by it.
//   - "device_net_conn_bind_nb" {"data": the NB-IoT device's code}: binds
//     the device into the current home, then opens its panel over the
//     navigation root.
// Only for a signed-in user. A route from outside the app first asks the
// user, naming the home, before anything is bound into it; the app's own
// scanner has asked already.
//
//   if (JVActivatorRoutes::handles(host)) return JVActivatorRoutes::open(host, params);
//
// Thread rule: main queue.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVActivatorRoutes {
public:
    static constexpr const char* kDeviceNetConn = "device_net_conn";
    static constexpr const char* kBindNB = "device_net_conn_bind_nb";
    static constexpr const char* kCaptureDevice = "device_net_conn_multi_ver";

    static bool handles(const std::string& host);
    // False when the route cannot run (nobody signed in, no home, nothing
    // to pair); errors on the way are shown to the user.
    static bool open(const std::string& host, const Value& params);

private:
    static bool openProductScheme(const Value& data);
    static bool bindNB(const std::string& code, bool fromApp);
    static void runBindNB(const std::string& code, std::int64_t homeId);
    static bool captureDevice(const std::string& uuid, bool fromApp);
    static void runCaptureDevice(const std::string& uuid, std::int64_t homeId);
};
