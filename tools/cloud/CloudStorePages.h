#pragma once
// CloudStorePages: the camera store's own pages at the store domain's root,
// opened by the app for a device's paid services (docs/protocols.md 63.19):
//
//   GET /?deviceId=<uuid>&homeId=<id>        the device's plans: what it
//       has (a station's cloud disk: name, state, end) and what it may buy
//   GET /order?deviceId=<uuid>&homeId=<id>   the device's orders
//
// Only a member of the device's home sees them: the app opens them as
// trusted pages, which carry the account's short-lived web token
// ("jarvo-token", CloudWebContainerCalls). Without a live token the page
// answers 401; a device that is not in that home, or a visitor who is no
// member there, is no page (404). The face service's page (the root with
// "serveType") stays CloudSettingsCalls'.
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
