// The camera module's outside input: a doorbell's protocol-43 ring and
// protocol-308 call message, the snapshot point, and the parameters of the
// module's routes, each as JSON bytes. Any bytes end in a ring or none, an
// address or none; whatever a route accepts keeps to its alphabet.

#include <algorithm>
#include <cctype>

#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "features/camera/module/doorbell/JVDoorbellMessages.h"
#include "features/camera/module/routes/JVCameraRouteParams.h"
#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

bool isId(const std::string& id)
{
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

} // namespace

int cameraDoorbellMessage(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    if (auto ring = JVDoorbellMessages::ringOf(*value)) {
        JV_FUZZ_CHECK(!ring->devId.empty());
        JV_FUZZ_CHECK(ring->kind == JVDoorbellMessages::Ring::Kind::Overlay || (*value)["etype"].stringValue() == "ac_doorbell");
    }
    if (JVDoorbellMessages::isAcceptedElsewhere(*value))
        JV_FUZZ_CHECK((*value)["data"]["event"].stringValue() == "accept");
    std::string url = JVCameraCallView::snapshotUrlOf(*value);
    JV_FUZZ_CHECK(url.empty() || !url.starts_with("http://"));
    return 0;
}

int cameraRouteParams(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    if (auto call = JVCameraRouteParams::videoCall(*value)) {
        JV_FUZZ_CHECK(isId(call->devId));
        JV_FUZZ_CHECK(call->time != 0);
    }
    (void)JVCameraRouteParams::multiCameraHomeId(*value);
    if (auto media = JVCameraRouteParams::mediaPlay(*value)) {
        JV_FUZZ_CHECK(isId(media->devId) && isId(media->msgId));
        for (const auto* text : { &media->msgTitle, &media->msgTime })
            JV_FUZZ_CHECK(!text->empty() && text->size() <= 256
                && std::none_of(text->begin(), text->end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }));
    }
    return 0;
}

} // namespace jvfuzz
