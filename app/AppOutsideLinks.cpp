/*
 * Hooks the application's URL opener so that web addresses become an external web route. The
 * opener calls open, which checks the address with isWebAddress before looking for the route
 * service, so a refused address never reaches routing.
 */
#include "app/AppOutsideLinks.h"

#include <algorithm>
#include <cctype>

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/app/UIApplication.h"

void AppOutsideLinks::attach(const std::shared_ptr<UIApplication>& app)
{
    if (app)
        app->setURLOpener([](const std::string& url) { return open(url); });
}

bool AppOutsideLinks::isWebAddress(const std::string& url)
{
    auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    // Schemes compare without regard to case, so HTTPS passes. The unsigned char parameter
    // matters: tolower is undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return false;
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    auto hostStart = colon + 3;
    auto hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user part ("trusted.test@elsewhere.test") hides where the page comes from.
    if (authority.find('@') != std::string::npos)
        return false;
    // Cuts the port at the last colon, except when the authority ends in a bracket: [::1] stays
    // whole and [::1]:80 becomes [::1]. Testing for a missing colon first keeps back() from being
    // called on an empty authority. An authority of :80 leaves no host and is refused.
    std::string host = authority.substr(0, authority.rfind(':') == std::string::npos || authority.back() == ']'
            ? std::string::npos
            : authority.rfind(':'));
    return !host.empty();
}

bool AppOutsideLinks::open(const std::string& url)
{
    if (!isWebAddress(url))
        return false;
    auto routes = JVModule::routeService();
    return routes
        && routes->openRoute(JVModuleRouteManager::kWebRoute, Value::dict({ { JVModuleRouteManager::kWebURLKey, url } }),
            JVRouteOrigin::External);
}
