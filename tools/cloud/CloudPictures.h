#pragma once
// CloudPictures: the pictures the cloud names by URL (the demo products'
// icons, the weather icons, the dashboard readings' icons), served read-only
// at "/pictures/<name>" from the set built into the cloud
// (tools/art/make_cloud_pictures.py draws them). Names are looked up in
// that set, never joined into a path.
//
// Thread-safety: stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudPictures {
public:
    static constexpr std::string_view kPrefix = "/pictures/";

    // The picture's HTTPS URL on the cloud's API host.
    static std::string url(const LocalCloud& cloud, std::string_view name);
    // The PNG bytes of a picture of the set.
    static std::optional<Bytes> picture(std::string_view name);
    // GET "/pictures/<name>": 200 with the PNG, or 404.
    static CloudHttpReply handleGet(const CloudHttpRequest& request);
};
