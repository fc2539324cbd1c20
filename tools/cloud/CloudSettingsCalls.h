#pragma once
// CloudSettingsCalls: what the app's settings, privacy and about screens
// ask of the cloud (docs/protocols.md, section 29):
//
//   "jarvo.m.app.version.upgrade" 1.0  {"version", "clientType"} -> the offer a
//                                      knob set, or nothing (no offer by default)
//   "jarvo.m.notice.new.get" 1.0       the notice waiting for the account, or nothing
//   "jarvo.m.notice.user.confirm" 1.0  {"noticeId"}: the account confirmed it
//   "jarvo.m.dravo.storage.upload.sign" 1.0  a signed storage address for a log file
//
// and, beside the API, the settings pages (GET /pages/<name>: privacy,
// service, logoff, about, licences, help; screen, the home-screen shortcut
// page, docs/protocols.md 59) and a stand-in of the app
// store's lookup (GET /store/lookup?bundleId=...).
//
//   CloudSettingsCalls::setUpgradeOffer(cloud, Value::dict({{"version", "9.0.0"}, {"upgradeLevel", 2}, ...}));
//   CloudSettingsCalls::setNotice(cloud, "", notice);          // for every account
//   CloudSettingsCalls::publishPages(cloud, "EU");             // domain entries and app links
//
// Thread-safety: any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudSettingsCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // Knobs. A nil offer or notice takes it away.
    static void setUpgradeOffer(LocalCloud& cloud, const Value& offer);
    // `uid` empty: every account sees the notice until it confirms it.
    static void setNotice(LocalCloud& cloud, const std::string& uid, const Value& notice);
    // (uid, notice id) of every confirmation, oldest first.
    static std::vector<std::pair<std::string, std::int64_t>> confirmations(const LocalCloud& cloud);
    // What the store lookup answers for a bundle identifier.
    static void setStoreApp(LocalCloud& cloud, const std::string& bundleId, std::int64_t trackId);

    // The pages as domain entries ("help_center" main_page and feedback,
    // "faq" logoff, "screen" screen: the home-screen shortcut page) and app
    // links ("privacy", "service_url", "sourcecomponent", "about") of a
    // region.
    static void publishPages(LocalCloud& cloud, const std::string& regionCode);

    // The HTTP side (LocalCloud routes these paths here).
    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(const LocalCloud& cloud, const CloudHttpRequest& request);
};
