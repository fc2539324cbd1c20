#pragma once
// CloudDeviceDetailCalls: what the local cloud answers the settings page of
// a device: the signal threshold ("jarvo.m.device.rssi.info.query"), client
// texts ("jarvo.m.client.conf.get"), the partner services of the app
// ("jarvo.m.app.third.party.info" 2.0), and the offline reminder (whether a
// device offers it, its state per account, its switch). docs/protocols.md,
// section 28, lists each with an example.
//
// Documents: "partnerService" (id = attributeKey) {"remark", "iconV2",
// "url", "attributeKey", "attributeSign"}, listed in id order;
// "clientConf" (id = key) {"value"}; "offlineReminder" (id =
// "<uid>/<devId>") {"enabled"}; a product's "rssiThreshold" (default -70).
//
// Rights: every call needs a session; device calls need a device the
// account sees.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class CloudStore;
class LocalCloud;

class CloudDeviceDetailCalls {
public:
    // Document kind of the device-detail partner services, by "attributeKey".
    static constexpr const char* kPartners = "partnerService";
    static constexpr std::int64_t kDefaultRssiThreshold = -70;
    static void registerInto(LocalCloud& cloud);

    // The demo's and tests' set-up.
    static bool putPartnerService(CloudStore& store, const Value& service);
    // The demo's partner services, the speech assistants (their icons and
    // pages URLs of this cloud, so put at every start), for the devices
    // whose attribute carries their bits; the demo lamp gets both.
    static constexpr unsigned kDemoAlexaBit = 20;
    static constexpr unsigned kDemoGoogleBit = 21;
    static Status publishDemoPartners(LocalCloud& cloud);
    static Status offerDemoPartners(CloudStore& store, const std::string& devId);
    static bool putClientText(CloudStore& store, const std::string& key, const std::string& text);
    // Whether the account asked to hear of the device going offline.
    static bool offlineReminderOn(const CloudStore& store, const std::string& uid, const std::string& devId);
};
