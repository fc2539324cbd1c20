#include "tools/cloud/CloudStorePages.h"

#include <ctime>
#include <optional>

#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudHtmlPage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kCloudDiskOffer = "Cloud disk 100 GB, one year: 49.99 USD";
constexpr const char* kCloudStorageOffer = "Cloud storage, 30 days of recordings, one year: 29.99 USD";

std::string queryValue(const CloudHttpRequest& request, const char* key)
{
    auto it = request.query.find(key);
    return it == request.query.end() ? std::string() : it->second;
}

// The account whose web token the app sent with the page (the trusted
// page's header): a live token of a live session, never the session id.
std::optional<std::string> visitorOf(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto token = request.headers.find("jarvo-token");
    if (token == request.headers.end() || token->second.empty())
        return std::nullopt;
    return CloudWebContainerCalls::tokenOwner(cloud, token->second);
}

// The device the page was opened for, when it is in the home named with it
// and the visitor is a member there (a share is not enough), as for the
// cloud-disk calls.
std::optional<CloudDevice> deviceOf(const LocalCloud& cloud, const CloudHttpRequest& request, const std::string& uid)
{
    auto device = CloudHomeStore(cloud.store()).memberDevice(queryValue(request, "deviceId"), uid);
    if (!device || std::to_string(device->homeId) != queryValue(request, "homeId"))
        return std::nullopt;
    return device;
}

std::string dayOf(std::int64_t ms)
{
    std::time_t seconds = ms / 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

bool hasChannels(const LocalCloud& cloud, const CloudDevice& device)
{
    CloudHomeStore homes(cloud.store());
    for (const auto& other : cloud.store().devices(device.homeId))
        if (homes.deviceExtras(other.devId)["parentId"].stringValue() == device.devId)
            return true;
    return false;
}

// "Cloud disk 100 GB: active until 2028-01-01."
std::string planLine(const Value& plan)
{
    bool active = plan["status"].stringValue() == "activated";
    return CloudHtmlPage::escaped(plan["name"].stringValue()) + (active ? ": active until " : ": expired on ")
        + dayOf(plan["expire"].intValue()) + ".";
}

CloudHttpReply html(const std::string& title, const std::string& body)
{
    CloudHttpReply reply;
    reply.body = CloudHtmlPage::page(title, body);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

} // namespace

bool CloudStorePages::handles(const CloudHttpRequest& request)
{
    if (request.method != "GET" || !request.query.contains("deviceId") || request.query.contains("serveType"))
        return false;
    return request.path == "/" || request.path.empty() || request.path == "/order";
}

CloudHttpReply CloudStorePages::handle(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto uid = visitorOf(cloud, request);
    if (!uid)
        return CloudHttpReply::text(401, "sign in to the app to see this page");
    auto device = deviceOf(cloud, request, *uid);
    if (!device)
        return CloudHttpReply::text(404, "not found");
    auto plan = cloud.store().document(CloudCloudDiskCalls::kPlans, device->devId);
    std::string body = "<p id=\"store_device\">" + CloudHtmlPage::escaped(device->name) + "</p>";
    if (request.path == "/order") {
        body += plan ? "<p id=\"store_order\">" + planLine(*plan) + "</p>" : "<p id=\"store_no_order\">No orders yet.</p>";
        return html("Your orders", body);
    }
    if (plan)
        body += "<p id=\"store_plan\">" + planLine(*plan) + "</p>";
    bool station = plan || hasChannels(cloud, *device);
    body += "<p id=\"store_offer\">" + std::string(station ? kCloudDiskOffer : kCloudStorageOffer) + "</p>";
    return html(plan ? "Renew the cloud service" : "Buy a cloud service", body);
}
