#pragma once
// JarvoSmartCameraConfigReader: what a camera object takes from the cloud's
// camera configuration ("jarvo.m.ipc.config.get"): the record without its
// secrets (safe to log), the video channels, the fisheye parameters, the
// audio attributes (stored in the camera service) and the HD rule.
//
//   auto read = JarvoSmartCameraConfigReader::read(result, devId, JarvoSmartCameraService::sharedService());
//
// Thread-safety: stateless apart from the service it is given.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartCameraService;

struct JarvoSmartCameraConfigReader {
    Value configInfoData;
    std::optional<std::int64_t> videoNum;
    // {"panoramicInfo": {clarity: param}}; nil when the config has none.
    Value panoramicInfoDic;
    bool supportSound { false };
    bool supportTalk { false };
    bool HD { true };

    static JarvoSmartCameraConfigReader read(const Value& result, const std::string& devId,
        JarvoSmartCameraService& service);
    // The keys never kept or logged.
    static Value withoutSecrets(const Value& result);
};
