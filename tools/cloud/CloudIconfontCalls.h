#pragma once
// CloudIconfontCalls: the icon font service of the local cloud.
//
//   "jarvo.m.iconfont.version.get" 1.0 -> {"version": "<text>"}
//   "jarvo.m.cssttf.get" 1.0 {"type": "ttfIconname"}
//       -> {"ttf": "<https address of the font file>", "ttfFileMd5": "<md5 hex>",
//           "iconname": "<JSON text: icon name -> hex code point>"}
//   GET  /storage/iconfont/<version>/iconfont.ttf -> the font file
//
// The cloud starts with the font the app ships as version "1"; tests
// publish others (and may give a wrong MD5 text). No session is needed.
//
//   CloudIconfontCalls::publish(cloud, "2", ttfBytes, iconnameJSON);
//
// Thread-safety: any thread.

#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class LocalCloud;

class CloudIconfontCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // Stores the file and makes it the current version. `md5Text` replaces
    // the file's real MD5 in the answer (tests of a corrupted download).
    static void publish(LocalCloud& cloud, const std::string& version, const Bytes& ttf, const std::string& iconname,
        std::optional<std::string> md5Text = std::nullopt);
    // Where the font of a version is served (path on the cloud).
    static std::string filePath(const std::string& version);
};
