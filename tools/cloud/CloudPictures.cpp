/*
 * Builds picture URLs and answers GET requests for them; both sides share kPrefix, so a URL made
 * here leads back to the same name in the built-in set.
 */
#include "tools/cloud/CloudPictures.h"

#include <optional>

#include "platform/foundation/Bytes.h"
#include "tools/cloud/LocalCloud.h"

// Generated from tools/cloud/pictures at build time.
std::optional<Bytes> cloudPicture(std::string_view name);

std::string CloudPictures::url(const LocalCloud& cloud, std::string_view name)
{
    return cloud.url(std::string(kPrefix) + std::string(name));
}

std::optional<Bytes> CloudPictures::picture(std::string_view name)
{
    return cloudPicture(name);
}

CloudHttpReply CloudPictures::handleGet(const CloudHttpRequest& request)
{
    if (!request.path.starts_with(kPrefix))
        return CloudHttpReply::text(404, "no such picture");
    // Whatever follows the prefix is the name as it stands: "/pictures/a/b.png" looks up
    // "a/b.png".
    auto picture = cloudPicture(std::string_view(request.path).substr(kPrefix.size()));
    if (!picture)
        return CloudHttpReply::text(404, "no such picture");
    CloudHttpReply reply = CloudHttpReply::text(200, stringFromBytes(*picture));
    reply.contentType = "image/png";
    // 86400 seconds is one day, so a picture redrawn under the same name may show its old form
    // that long.
    reply.headers.emplace_back("Cache-Control", "max-age=86400");
    return reply;
}
