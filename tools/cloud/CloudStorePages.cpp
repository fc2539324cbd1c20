#include "tools/cloud/CloudStorePages.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudHtmlPage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kCloudDiskOffer = "Cloud disk 100 GB, one year: 49.99 USD";
constexpr const char* kCloudDiskName = "Cloud disk 100 GB";
constexpr std::int64_t kCloudDiskBytes = 100LL * 1024 * 1024 * 1024;
constexpr std::int64_t kYearMs = 365LL * 86400 * 1000;
constexpr const char* kCloudStorageOffer = "Cloud storage, 30 days of recordings, one year: 29.99 USD";

std::string queryValue(const CloudHttpRequest& request, const char* key)
{
    auto it = request.query.find(key);
    return it == request.query.end() ? std::string() : it->second;
}

std::string percentEncoded(const std::string& text)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += std::string { '%', kHex[c >> 4], kHex[c & 15] };
    }
    return out;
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
    if (!request.query.contains("deviceId") || request.query.contains("serveType"))
        return false;
    if (request.method == "POST")
        return request.path == kRenewPath;
    return request.method == "GET" && (request.path == "/" || request.path.empty() || request.path == "/order");
}

Value CloudStorePages::renewed(const std::optional<Value>& plan, double now)
{
    auto nowMs = std::int64_t(now * 1000);
    Value next = plan ? *plan
                      : Value::dict({ { "name", kCloudDiskName }, { "capacity", kCloudDiskBytes }, { "usedCapacity", 0 },
                            { "deviceCount", 1 }, { "open", Value::array() } });
    // A plan still running is lengthened from its end; one that ran out, or
    // a new one, runs from now.
    std::int64_t from = plan && (*plan)["status"].stringValue() == "activated" ? std::max(nowMs, (*plan)["expire"].intValue()) : nowMs;
    next.set("status", "activated");
    next.set("expire", from + kYearMs);
    return next;
}

namespace {

// A renewal's form carries a one-time order ticket the plans page issued
// to who may pay: the web container sends no token with a form it posts.
std::string issueOrderTicket(const LocalCloud& cloud, const std::string& uid, const CloudDevice& device)
{
    double now = cloud.now();
    for (const auto& [id, ticket] : cloud.store().documentsWithPrefix(CloudStorePages::kOrderTickets, ""))
        if (ticket["expires"].doubleValue() < now)
            (void)cloud.store().removeDocument(CloudStorePages::kOrderTickets, id);
    std::string id = hexEncode(CloudCrypto::randomBytes(16));
    (void)cloud.store().putDocument(CloudStorePages::kOrderTickets, id,
        Value::dict({ { "uid", uid }, { "devId", device.devId }, { "homeId", device.homeId },
            { "expires", now + double(CloudStorePages::kOrderTicketSeconds) } }));
    return id;
}

// The account a renewal's ticket was issued to, once: it is used up.
std::optional<std::string> orderTicketOwner(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    std::string id = queryValue(request, "order");
    if (id.empty())
        return std::nullopt;
    auto ticket = cloud.store().document(CloudStorePages::kOrderTickets, id);
    if (!ticket)
        return std::nullopt;
    (void)cloud.store().removeDocument(CloudStorePages::kOrderTickets, id);
    if ((*ticket)["expires"].doubleValue() < cloud.now() || (*ticket)["devId"].stringValue() != queryValue(request, "deviceId")
        || std::to_string((*ticket)["homeId"].intValue()) != queryValue(request, "homeId"))
        return std::nullopt;
    return (*ticket)["uid"].stringValue();
}

} // namespace

CloudHttpReply CloudStorePages::handle(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto uid = request.method == "POST" && !request.headers.contains("jarvo-token") ? orderTicketOwner(cloud, request)
                                                                                  : visitorOf(cloud, request);
    if (!uid)
        return CloudHttpReply::text(401, "sign in to the app to see this page");
    auto device = deviceOf(cloud, request, *uid);
    if (!device)
        return CloudHttpReply::text(404, "not found");
    bool station = hasChannels(cloud, *device) || cloud.store().document(CloudCloudDiskCalls::kPlans, device->devId);
    std::string done;
    if (request.method == "POST") {
        // Only who manages the home pays for its station's plan.
        if (CloudHomeStore(cloud.store()).roleOf(device->homeId, *uid) < CloudHomeStore::Role::Admin)
            return CloudHttpReply::text(403, "only the home's owner or an administrator renews its plans");
        if (!station)
            return CloudHttpReply::text(404, "no plan to renew here");
        auto next = renewed(cloud.store().document(CloudCloudDiskCalls::kPlans, device->devId), cloud.now());
        if (!CloudCloudDiskCalls::putPlan(cloud.store(), device->devId, next))
            return CloudHttpReply::text(500, "the plan could not be kept");
        done = "<p id=\"store_renewed\">Thank you: renewed for one year.</p>";
    }
    auto plan = cloud.store().document(CloudCloudDiskCalls::kPlans, device->devId);
    std::string body = done + "<p id=\"store_device\">" + CloudHtmlPage::escaped(device->name) + "</p>";
    if (request.path == "/order") {
        body += plan ? "<p id=\"store_order\">" + planLine(*plan) + "</p>" : "<p id=\"store_no_order\">No orders yet.</p>";
        return html("Your orders", body);
    }
    if (plan)
        body += "<p id=\"store_plan\">" + planLine(*plan) + "</p>";
    body += "<p id=\"store_offer\">" + std::string(station ? kCloudDiskOffer : kCloudStorageOffer) + "</p>";
    if (station && CloudHomeStore(cloud.store()).roleOf(device->homeId, *uid) >= CloudHomeStore::Role::Admin) {
        // The same page again, the plan a year longer.
        std::string query = "?deviceId=" + percentEncoded(queryValue(request, "deviceId"))
            + "&amp;homeId=" + percentEncoded(queryValue(request, "homeId"));
        body += "<form method=\"post\" action=\"" + std::string(kRenewPath) + query
            + "\"><input type=\"hidden\" name=\"order\" value=\"" + issueOrderTicket(cloud, *uid, *device)
            + "\"><button id=\"store_renew\">" + (plan ? "Renew for one year" : "Buy for one year") + "</button></form>";
    } else if (station) {
        body += "<p id=\"store_renew_rights\">Only the home's owner or an administrator can renew its plans.</p>";
    }
    return html(plan ? "Renew the cloud service" : "Buy a cloud service", body);
}
