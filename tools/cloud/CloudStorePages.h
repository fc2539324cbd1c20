#pragma once
// CloudStorePages: the camera store's own pages at the store domain's root,
// opened by the app for a device's paid services (docs/protocols.md 63.19):
//
//   GET /?deviceId=<uuid>&homeId=<id>        the device's plans: what it
//       has (a station's cloud disk: name, state, end) and what it may buy
//   GET /order?deviceId=<uuid>&homeId=<id>   the device's orders
//
// A device that is not in that home is no page (404). The face service's
// page (the root with "serveType") stays CloudSettingsCalls'.
//
// Thread-safety: handlers run on server threads; the store locks.

#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudStorePages {
public:
    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(const LocalCloud& cloud, const CloudHttpRequest& request);
};
