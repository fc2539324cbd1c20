#pragma once
// JVCameraRouteParams: what the camera module's three routes accept. A
// route comes from outside (a push's link, a web page), so each takes only
// its own keys, each of one form; everything else in the parameters is
// dropped, and a value of another form fails the whole route:
//   - ids ("devId", "msgId"): 1 to 64 of A-Z a-z 0-9 - _ . :
//   - numbers ("time", "homeId", "type"): a whole number, as text or number
//   - texts ("msgTitle", "msgTime"): non-empty, at most 256 bytes, no
//     control characters
//   - "mediaUrl": an address the media viewer plays (JVPlayableAddress)
//
//   auto call = JVCameraRouteParams::videoCall(params);   // nullopt: NO
//
// Thread-safety: pure; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class JVCameraRouteParams {
public:
    struct VideoCall {
        std::string devId;
        std::int64_t time { 0 };
    };
    struct MediaPlay {
        std::string msgTitle, msgId, msgTime, mediaUrl, devId;
        std::int64_t type { 0 };
        bool showDelete { false };
    };

    // "devId" and a ring time that is not 0.
    static std::optional<VideoCall> videoCall(const Value& params);
    // "homeId", any whole number.
    static std::optional<std::int64_t> multiCameraHomeId(const Value& params);
    // All six values; "showDelete" a whole number other than 0 shows the
    // delete button.
    static std::optional<MediaPlay> mediaPlay(const Value& params);

    static std::optional<std::string> id(const Value& value);
    static std::optional<std::int64_t> wholeNumber(const Value& value);
    static std::optional<std::string> text(const Value& value);
};
