#pragma once
// JVRCTPassThroughRules: the cloud APIs a device panel may call through the
// main native module's pass-through ("apiRequest", "apiRNRequest"). Panels
// are downloaded code: they get the device-scoped APIs they need and never
// the account's own (sign-in, user data, homes, sharing).
//
// Thread rule: any thread (a constant table).
#include <string>
#include <vector>

class JVRCTPassThroughRules {
public:
    static const std::vector<std::string>& allowedApis();
    static bool isAllowedApi(const std::string& apiName);
};
