/*
 * Turns a product id into a shop address with two chained requests, one for the page's path and
 * one for the mall's domain, and joins the answers only when both pass strict checks. The shop
 * button takes the same road and then hands the address to the installed opener or, with none set,
 * pushes a web screen on the top navigation controller. The opener is the one piece of state kept
 * between calls, and a lock guards it.
 */
#include "features/scene/shop/JVSceneShopLink.h"

#include <memory>
#include <mutex>

#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/web/JXBaseWebViewController.h"

namespace {

std::mutex g_lock;
// Empty until setOpener is called, and an empty opener is what makes open push the web screen
// itself.
JVSceneShopLink::Opener g_opener;

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Delivers the error through the main queue, so even the empty product id is reported after
// productPage has returned, not from inside the call.
void fail(const JVSceneShopLink::Failure& failure, const std::string& message)
{
    NSError error = JVSceneError::make(message);
    DispatchQueue::main()->async([failure, error] {
        if (failure)
            failure(error);
    });
}

} // namespace

std::optional<std::string> JVSceneShopLink::join(const std::string& domain, const std::string& path)
{
    static constexpr std::string_view kHttps = "https://";
    // The scheme alone is 8 characters, so a domain of exactly that length names no host.
    if (!startsWith(domain, kHttps) || domain.size() == kHttps.size() || path.empty())
        return std::nullopt;
    // A path is a path: no scheme, no other host, no way out of the line.
    if (path.find("://") != std::string::npos || startsWith(path, "//") || path.find_first_of(" \r\n\t\\") != std::string::npos)
        return std::nullopt;
    std::string base = domain;
    // All trailing slashes go, which can eat into the scheme: a domain of the scheme plus one more
    // slash has 9 characters and passes the check above, but shrinks to the 6 of "https:" and is
    // refused below.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    std::string tail = path;
    // A path of a single "/" ends up empty here and is refused too.
    while (!tail.empty() && tail.front() == '/')
        tail.erase(tail.begin());
    if (tail.empty() || base.size() <= kHttps.size())
        return std::nullopt;
    return base + "/" + tail;
}

std::string JVSceneShopLink::site(const std::string& countryCode) { return countryCode.empty() ? kDefaultSite : countryCode; }

void JVSceneShopLink::productPage(const std::string& productId, PageSuccess success, Failure failure)
{
    if (productId.empty())
        return fail(failure, jv_localized("scene_no_product"));
    auto request = std::make_shared<JarvoSmartRequest>();
    Value input = Value::dict({ { "pid", productId }, { "site", site(JarvoSmartUser::sharedInstance()->countryCode()) } });
    // Both blocks capture the request, so it lives at least as long as they are held.
    request->requestWithApiName(kApi, Value::dict({ { "input", input } }), kApiVersion,
        [request, success, failure](const Value& result) {
            if (!result.isDictionary())
                return fail(failure, jv_localized("system_error"));
            std::int64_t status = result["commodityStatus"].intValue();
            if (status == 0) {
                if (success)
                    success(std::nullopt);
                return;
            }
            std::string path = result["path"].stringValue();
            auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
            // Status 0 was answered above as "no page"; of the rest only 1 with a path goes on,
            // and a missing domain service ends in the same error.
            if (status != 1 || path.empty() || !domains)
                return fail(failure, jv_localized("system_error"));
            domains->getDomainWithBizCode("smart_mall", std::string("home"),
                [success, failure, path](const std::shared_ptr<JVDomainQueryModel>& entry) {
                    // A missing entry and a refused join both give nullopt, so they share one
                    // error.
                    auto url = entry ? join(entry->domainString(), path) : std::nullopt;
                    if (!url)
                        return fail(failure, jv_localized("system_error"));
                    if (success)
                        success(url);
                },
                [failure](const NSError& error) {
                    if (failure)
                        failure(error);
                });
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSceneShopLink::setOpener(Opener opener)
{
    std::lock_guard lock(g_lock);
    g_opener = std::move(opener);
}

void JVSceneShopLink::open(const std::string& productId)
{
    productPage(productId,
        [](const std::optional<std::string>& url) {
            if (!url) {
                JVProgressHUD::showSimpleMessage(jv_localized("scene_no_product"), nullptr);
                return;
            }
            Opener opener;
            {
                // The opener is copied under the lock and called after its release, because the
                // mutex is not recursive and an opener that calls setOpener would otherwise block
                // on it.
                std::lock_guard lock(g_lock);
                opener = g_opener;
            }
            if (opener)
                return opener(*url);
            auto top = JV_TopViewController();
            auto nav = top ? top->navigationController() : nullptr;
            if (nav)
                nav->pushViewController(std::make_shared<JXBaseWebViewController>(*url), true);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}
