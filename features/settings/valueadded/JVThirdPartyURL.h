#pragma once
// JVThirdPartyURL: the final address of a partner service: its base
// address from the cloud with the app's identity appended as query pairs,
// each value percent-encoded.
//
//   client  <base>?clientId=<app key>&lang=<language>
//   camera  https <base>?appId=<app id>&lang=<language>[&homeId=<home>]
//   home    https <base>?lang=<language>&clientId=<app key>[&homeId=<home>]&appId=<app id>
//
// "&" joins when the base has a query already. Camera addresses gain
// https when they have no scheme; camera and home addresses turn http into
// https. Home id 0 leaves "homeId" out. Which builder a service gets
// depends on its "nameKey" (compared exactly).
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JVThirdPartyURL {
public:
    struct Identity {
        std::string appKey;
        std::int64_t appId { 0 };
        std::string language;
        std::int64_t homeId { 0 };
    };
    enum class Kind { Client, Camera, Home };

    static Kind kindOfNameKey(const std::string& nameKey);
    static std::string client(const std::string& base, const Identity& id);
    static std::string camera(const std::string& base, const Identity& id);
    static std::string home(const std::string& base, const Identity& id);
    // The item's "url" through the builder of its "nameKey"; "" without a text url.
    static std::string forItem(const Value& item, const Identity& id);
};
