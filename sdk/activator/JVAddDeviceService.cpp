#include "sdk/activator/JVAddDeviceService.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "foundation/date/NSURLJVHelpers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/WorkerActivity.h"

std::optional<JVDeviceConfigInfo> JVDeviceConfigInfo::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    return JVDeviceConfigInfo { json["name"].stringValue(), json["icon"].stringValue(), json["gwId"].stringValue(),
        json["productId"].stringValue() };
}

void JVAddDeviceService::getProductInfoWithProductId(const std::string& productId, const std::string& uuid,
    const std::string& mac, std::function<void(const std::optional<JVDeviceConfigInfo>&)> success,
    std::function<void(const NSError&)> failure)
{
    Value params = Value::dict();
    if (!productId.empty())
        params.set("productId", productId);
    if (!uuid.empty())
        params.set("uuid", uuid);
    if (!mac.empty())
        params.set("mac", mac);
    auto request = m_request ? m_request : std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(kProductInfoApi, params, "1.0",
        [success](const Value& result) {
            if (success)
                success(JVDeviceConfigInfo::fromJSON(result));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

std::optional<JVDeviceConfigInfo> JVAddDeviceService::getConfig(const std::string& uuid, const std::string& productKey,
    const std::string& mac, double timeLimit)
{
    if (DispatchQueue::isMainThread())
        return std::nullopt;
    struct Wait {
        std::mutex lock;
        std::condition_variable changed;
        bool done { false };
        std::optional<JVDeviceConfigInfo> info;
        WorkerActivity::Wakeup wakeup;
    };
    // Shared with the blocks, which may answer after this call gave up.
    auto wait = std::make_shared<Wait>();
    auto finish = [wait](std::optional<JVDeviceConfigInfo> info) {
        std::lock_guard guard(wait->lock);
        if (!wait->done) {
            wait->done = true;
            wait->info = std::move(info);
            wait->wakeup.wake();
        }
        wait->changed.notify_all();
    };
    // The limit counts from the call, before the request can be on its way.
    const double deadline = Clock::current().monotonicNow() + timeLimit;
    // A service of its own: this one may be gone before the main queue runs it.
    DispatchQueue::main()->async([request = m_request, uuid, productKey, mac, finish] {
        JVAddDeviceService lookup;
        lookup.setRequest(request);
        lookup.getProductInfoWithProductId(productKey, uuid, mac, finish,
            [finish](const NSError&) { finish(std::nullopt); });
    });
    WorkerActivity::Waiting waiting(wait->wakeup);
    std::unique_lock guard(wait->lock);
    // The limit runs on the platform clock; the real waits are only slices.
    while (!wait->done && Clock::current().monotonicNow() < deadline)
        wait->changed.wait_for(guard, std::chrono::milliseconds(10));
    wait->done = true;
    return wait->info;
}

std::string JVAddDeviceService::timeZoneText()
{
    int offset = NSTimeZone::localTimeZone().secondsFromGMTForDate(NSDate::now());
    char text[16];
    int minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::optional<std::string> JVAddDeviceService::gprsCodeFromQRCode(const std::string& text)
{
    auto code = jv_valueForQueryKey(text, "uuid");
    if (!code || code->empty())
        return std::nullopt;
    return code;
}

void JVAddDeviceService::addNBDeviceWithToken(const std::string& code, std::int64_t homeId,
    std::function<void(const Value&)> success, std::function<void(const NSError&)> failure)
{
    auto request = m_request ? m_request : std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.nb.device.user.bind", Value::dict({ { "hid", code }, { "timeZone", timeZoneText() } }),
        Value::dict({ { "gid", homeId } }), "1.0",
        [success](const Value& device) {
            if (success)
                success(device);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVAddDeviceService::parseQRCode(const std::string& code, std::function<void(const Value&)> success,
    std::function<void(const NSError&)> failure)
{
    auto request = m_request ? m_request : std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.qrcode.parse", Value::dict({ { "code", code } }), Value::dict(), "3.0",
        [success](const Value& answer) {
            if (success)
                success(answer);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVAddDeviceService::addDeviceScanWithProductId(const std::string& productId, const std::string& token,
    std::int64_t homeId, std::function<void(const Value&)> success, std::function<void(const NSError&)> failure)
{
    auto request = m_request ? m_request : std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.device.user.bind",
        Value::dict({ { "token", token }, { "devId", productId.empty() ? token : productId }, { "timeZone", timeZoneText() } }),
        Value::dict({ { "gid", homeId } }), "1.0",
        [success](const Value& device) {
            if (success)
                success(device);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

JVCommonLeadModel JVCommonLeadModel::fromJSON(const Value& json)
{
    JVCommonLeadModel model;
    for (const Value& tip : json["activatorLeadList"].arrayValue())
        if (tip.isDictionary())
            model.activatorLeadList.push_back(
                { tip["desText"].stringValue(), tip["title"].stringValue(), tip["iconUrl"].stringValue() });
    return model;
}

void JVAddDeviceService::getNewerLeadInfo(std::function<void(const JVCommonLeadModel&)> success,
    std::function<void(const NSError&)> failure, std::shared_ptr<JarvoSmartRequest> request)
{
    if (!request)
        request = std::make_shared<JarvoSmartRequest>();
    // The blocks hold the request until its one answer.
    request->requestWithApiName("jarvo.m.common.lead.tip", Value::dict({ { "type", 1 } }), "1.0",
        [success, request](const Value& answer) {
            if (success)
                success(JVCommonLeadModel::fromJSON(answer));
        },
        [failure, request](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVAddDeviceService::getSearchStatusSuccess(std::function<void(bool)> success,
    std::function<void(const NSError&)> failure, std::shared_ptr<JarvoSmartRequest> request)
{
    if (!request)
        request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.product.nerwork.search.lang.support", Value::dict(), "1.0",
        [success](const Value& answer) {
            if (success)
                success(answer.boolValue());
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

namespace {

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

bool JVAddDeviceService::isJarvoDevice(const std::optional<std::string>& ssid, const std::vector<std::string>& brandPrefixes)
{
    if (!ssid)
        return false;
    std::string name = lowerAscii(*ssid);
    if (name.empty())
        return false;
    for (const auto& prefix : brandPrefixes) {
        std::string lower = lowerAscii(prefix);
        if (!lower.empty() && name.starts_with(lower))
            return true;
    }
    for (const char* prefix : { "nuvalo", "nv", "jarvosmart", "esp", "undefined" })
        if (name.starts_with(prefix))
            return true;
    return name.ends_with("nv") || name.find("tlinkap") != std::string::npos;
}
