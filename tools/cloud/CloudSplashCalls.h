#pragma once
// CloudSplashCalls: the splash advertisements of the local cloud.
//
//   "jarvo.m.app.ad.list" 2.0 (no session): {"inputJson": {"width", "height"}}
//       -> [advertisement, ...] as published, in order
//   "jarvo.m.msg.notice.nodisturb.status" 1.0 (session): {"type": 4}
//       -> true when the signed-in user wants no marketing content
//
// An advertisement is {"id", "uid", "uri", "duration", "jumpLink", "width",
// "height", "startTime", "endTime", "contentType"} (times in ms since 1970,
// "contentType" 2 for marketing); docs/protocols.md. Media are objects of
// the cloud's storage, read with GET /storage/<key>.
//
//   CloudSplashCalls::publish(cloud, ad);
//   CloudSplashCalls::setMarketingMuted(cloud, uid, true);
//
// Thread-safety: any thread.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudSplashCalls {
public:
    static constexpr const char* kListApi = "jarvo.m.app.ad.list";
    static constexpr const char* kMarketingApi = "jarvo.m.msg.notice.nodisturb.status";
    static constexpr int kMarketingType = 4;

    // Registers both calls and forgets what was published on this cloud.
    static void registerInto(LocalCloud& cloud);
    static void publish(LocalCloud& cloud, const Value& advertisement);
    static void setMarketingMuted(LocalCloud& cloud, const std::string& uid, bool muted);
    // Stores `png` as the object "splash/<name>" and answers its address.
    static Result<std::string> storeMedia(LocalCloud& cloud, const std::string& name, const Bytes& png);
    // A plain PNG of the given size: the brand colour with a white band.
    static Bytes demoImage(int width, int height);
};
