/*
 * Finds the app's numeric store id over the network and opens the store page built from it. Both
 * addresses pass through one filter, where an empty string means there is no usable address. The
 * lookup answer is parsed in the session's completion handler, and just the resulting id crosses
 * to the main queue, where the caller's blocks run.
 */
#include "features/settings/JVAPPStoreHelper.h"

#include <limits>

#include "features/settings/JVSettingsKeys.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

std::string brandAddress(const char* key)
{
    auto config = JVCustomConfig::sharedInstance();
    if (!config)
        return {};
    const Value& value = config->rawConfig()[key];
    std::string text = value.isString() ? value.stringValue() : std::string();
    return text.starts_with("https://") ? text : std::string();
}

} // namespace

std::optional<std::int32_t> JVAPPStoreHelper::appIdFromLookupAnswer(const std::string& body)
{
    auto json = Value::fromJSON(body);
    if (!json || !json->isDictionary())
        return std::nullopt;
    if ((*json)["resultCount"].intValue() != 1)
        return std::nullopt;
    const Value& results = (*json)["results"];
    if (!results.isArray() || results.arrayValue().empty())
        return std::nullopt;
    const Value& trackId = results.arrayValue()[0]["trackId"];
    if (!trackId.isNumber() && !trackId.isString())
        return std::nullopt;
    std::int64_t id = trackId.intValue();
    // Checked while still 64 bits wide, before the narrowing below: 2147483647 passes, 2147483648
    // is refused instead of wrapping negative.
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(id);
}

void JVAPPStoreHelper::getAppId(std::function<void(std::int32_t)> success, std::function<void()> failure)
{
    // Queued even when no request is sent, so a caller on the main thread gets its failure after
    // this method has returned.
    auto fail = [failure] {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure();
        });
    };
    std::string lookup = brandAddress(JVSettingsKeys::kStoreLookupConfigKey);
    if (lookup.empty())
        return fail();
    // An address ending in "/lookup" gets "?bundleId=", one ending in "/lookup?country=de" gets
    // "&bundleId=".
    std::string url = lookup + (lookup.find('?') == std::string::npos ? "?" : "&") + "bundleId=" + jv_urlEncode(JV_MainBundleId());
    auto session = NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    session
        ->dataTaskWithRequest_completionHandler(NSMutableURLRequest::requestWithURL(url),
            [success, failure](const Bytes& data, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                // Stays empty on a transport error or an unusable body, so both reach the failure
                // block.
                std::optional<std::int32_t> id;
                if (!error)
                    id = appIdFromLookupAnswer(std::string(data.begin(), data.end()));
                DispatchQueue::main()->async([success, failure, id] {
                    if (id) {
                        if (success)
                            success(*id);
                    } else if (failure) {
                        failure();
                    }
                });
            })
        ->resume();
}

void JVAPPStoreHelper::gotoAppStore(std::int64_t appId)
{
    std::string page = brandAddress(JVSettingsKeys::kStorePageConfigKey);
    auto app = UIApplication::sharedApplication();
    if (page.empty() || !app)
        return;
    // The id follows the address directly: "/id" and 42 give "/id42".
    app->openURL(page + std::to_string(appId));
}

void JVAPPStoreHelper::gotoAppStore(std::function<void()> success, std::function<void()> failure)
{
    getAppId(
        [success](std::int32_t id) {
            gotoAppStore(id);
            if (success)
                success();
        },
        std::move(failure));
}
