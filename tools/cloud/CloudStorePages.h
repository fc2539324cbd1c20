#pragma once
// CloudStorePages: the camera store's own pages at the store domain's root,
// opened by the app for a device's paid services (docs/protocols.md 63.19):
//
//   GET /?deviceId=<uuid>&homeId=<id>        the device's plans: what it
//       has (a station's cloud disk: name, state, end) and what it may buy
//   GET /order?deviceId=<uuid>&homeId=<id>   the device's orders
//   POST /renew?deviceId=<uuid>&homeId=<id>  a station's cloud disk a year
//       longer (or bought), by the home's owner or an administrator, with
//       the one-time order ticket ("order") of the form the plans page gave
//       them (a posted form carries no token); then the plans page again
//
// Only a member of the device's home sees them: the app opens them as
// trusted pages, which carry the account's short-lived web token
// ("jarvo-token", CloudWebContainerCalls). Without a live token the page
// answers 401; a device that is not in that home, or a visitor who is no
// member there, is no page (404). The face service's page (the root with
// "serveType") stays CloudSettingsCalls'.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudStorePages {
public:
    static constexpr const char* kRenewPath = "/renew";
    // One-time tickets of the renewal forms the plans page shows.
    static constexpr const char* kOrderTickets = "storeOrderTicket";
    static constexpr std::int64_t kOrderTicketSeconds = 900;

    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(const LocalCloud& cloud, const CloudHttpRequest& request);
    // A cloud-disk plan after a year's renewal at `now` (seconds); a new one
    // when there was none.
    static Value renewed(const std::optional<Value>& plan, double now);
};
