/*
 * Turns a route string into a call on the module bound to its host. openRoute parses the address,
 * decodes the query, settles the origin and asks the application service for a veto; it then
 * either calls itself again with the web route or hands the pieces to openRouteWithScheme, which
 * finds the module and asks its handler. Registration and lookup both go through hostKeyOfRoute,
 * so they agree on the key. The mapping is read and written under m_lock, which is released before
 * a handler or the veto runs.
 */
#include "modulekit/JVModuleRouteManager.h"

#include <algorithm>
#include <cctype>

#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModuleSingleton.h"
#include "modulekit/NSURLJVRoute.h"

namespace {

std::string lowercased(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a non-ASCII byte is negative where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Anything but a plain "app" mark lowers the route to external.
bool marksExternal(const Value& parameters)
{
    // A missing mark says nothing, so the origin the caller passed stands.
    if (!parameters.contains(JVModuleRouteManager::kRouteOriginKey))
        return false;
    const Value& mark = parameters[JVModuleRouteManager::kRouteOriginKey];
    // The comparison is exact: "App" or a number counts as external just as "external" does.
    return !mark.isString() || mark.stringValue() != JVModuleRouteManager::kRouteOriginApp;
}

// Copies the query, then lets the caller's entries overwrite it: {id: "1"} with {id: 2, animated:
// true} gives {id: 2, animated: true}. An argument that is not a dictionary counts as empty.
Value merged(const Value& queryParams, const Value& params)
{
    Value result = queryParams.isDictionary() ? queryParams : Value::dict();
    if (params.isDictionary())
        for (const auto& [key, value] : params.dictionaryValue())
            result.set(key, value);
    return result;
}

// Looked up afresh for each route, so a service registered later is found. Null when none is
// registered or the object does not implement the blueprint; openRoute then goes on without a
// veto.
std::shared_ptr<JVModuleApplicationBlueprint> applicationService()
{
    return std::dynamic_pointer_cast<JVModuleApplicationBlueprint>(
        JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleApplicationBlueprint::kProtocolName));
}

} // namespace

std::shared_ptr<JVModuleRouteManager> JVModuleRouteManager::oneInstance()
{
    return JVModuleSingleton<JVModuleRouteManager>::get();
}

void JVModuleRouteManager::resetSharedInstance()
{
    JVModuleSingleton<JVModuleRouteManager>::reset();
}

Value JVModuleRouteManager::dictionaryFromQuery(const Value& query)
{
    return jv_routeDictionaryFromQuery(query, NSUTF8StringEncoding);
}

Value JVModuleRouteManager::dictionaryFromQuery_usingEncoding(const Value& query, NSStringEncoding encoding)
{
    return jv_routeDictionaryFromQuery(query, encoding);
}

std::optional<std::string> JVModuleRouteManager::hostKeyOfRoute(const std::string& route)
{
    auto url = jv_URLWithRoute(Value(route));
    if (!url)
        return std::nullopt;
    auto host = url->host();
    if (!host || host->empty())
        return std::nullopt;
    return lowercased(*host);
}

void JVModuleRouteManager::registRoute(const std::string& route, const std::shared_ptr<NSObject>& module)
{
    auto host = hostKeyOfRoute(route);
    if (!module || !host)
        return;
    std::lock_guard lock(m_lock);
    // A new host gets an empty weak pointer, which also reports expired, so one test covers both a
    // new host and one whose module is gone. While the bound module lives, a later registration
    // for its host is ignored.
    auto& slot = m_routeMapping[*host];
    if (slot.expired())
        slot = module;
}

void JVModuleRouteManager::unregistRoute(const std::string& route)
{
    auto host = hostKeyOfRoute(route);
    if (!host)
        return;
    std::lock_guard lock(m_lock);
    // Drops the binding whichever module holds it.
    m_routeMapping.erase(*host);
}

std::shared_ptr<NSObject> JVModuleRouteManager::moduleOfRoute(const std::string& route) const
{
    auto host = hostKeyOfRoute(route);
    if (!host)
        return nullptr;
    std::lock_guard lock(m_lock);
    auto it = m_routeMapping.find(*host);
    // lock() yields an owning pointer, so the module outlives the mutex. An expired entry gives
    // null and stays in the map until its host is registered again or unregistered.
    return it == m_routeMapping.end() ? nullptr : it->second.lock();
}

bool JVModuleRouteManager::canOpenRoute(const std::string& route) const
{
    // Tells whether a live module is bound; neither the veto nor the handler is asked, so
    // openRoute may still answer false.
    return moduleOfRoute(route) != nullptr;
}

bool JVModuleRouteManager::openRoute(const std::string& route, const Value& params, JVRouteOrigin origin)
{
    auto url = jv_URLWithRoute(Value(route));
    if (!url)
        return false;
    std::optional<std::string> scheme;
    // The fake scheme, in any letter case, is reported to the veto and the handler as no scheme at
    // all.
    if (!url->scheme().empty() && lowercased(url->scheme()) != lowercased(kJVModuleRouteFakeScheme))
        scheme = url->scheme();
    std::string host = url->host().value_or("");
    std::string path = url->path().value_or("");

    Value queryParams = Value::dict();
    if (url->query()) {
        // Values are decoded before the origin mark is read, so an encoded mark is judged by its
        // decoded text. A pair whose value cannot be decoded is dropped.
        Value firstPass = dictionaryFromQuery(Value(*url->query()));
        for (const auto& [key, value] : firstPass.dictionaryValue())
            if (auto decoded = jv_routePercentDecode(value.stringValue()))
                queryParams.set(key, Value(*decoded));
    }
    // The origin can be lowered here but not raised: App with jv_routeOrigin=external becomes
    // External, while External with jv_routeOrigin=app stays External.
    if (marksExternal(queryParams) || marksExternal(params))
        origin = JVRouteOrigin::External;
    const char* originMark = origin == JVRouteOrigin::External ? kRouteOriginExternal : kRouteOriginApp;

    if (auto application = applicationService()) {
        Value vetoParams = merged(queryParams, params);
        // Set after the merge, so the veto sees the settled origin and not a mark that came in
        // with the parameters.
        vetoParams.set(kRouteOriginKey, Value(originMark));
        auto allowed = application->shouldOpenRouteWithScheme(scheme, host, path, vetoParams);
        // Only an explicit false stops the route; nullopt means the application did not answer.
        if (allowed && !*allowed)
            return false;
    }

    std::string lowerScheme = lowercased(url->scheme());
    if (lowerScheme == "http" || lowerScheme == "https") {
        Value webParams = params.isDictionary() ? params : Value::dict();
        webParams.set(kWebURLKey, Value(url->absoluteString()));
        // The query stays inside the address and is not merged into webParams. The origin must be
        // passed on, because the default argument is App and would lose an External found in the
        // page's query. The second pass asks the veto again, this time for the web route.
        return openRoute(kWebRoute, webParams, origin);
    }
    return openRouteWithScheme(scheme, host, path, queryParams, params, origin);
}

bool JVModuleRouteManager::openRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
    const std::string& path, const Value& queryParams, const Value& params, JVRouteOrigin origin)
{
    // This owning pointer keeps the module alive while the raw handler pointer is in use.
    auto module = moduleOfRoute(host);
    auto* handler = dynamic_cast<JVModuleRouteRegisterProtocol*>(module.get());
    if (!handler)
        return false;
    // Checked again because this method is public and can be called without going through
    // openRoute.
    if (marksExternal(queryParams) || marksExternal(params))
        origin = JVRouteOrigin::External;
    Value parameters = merged(queryParams, params);
    parameters.set(kRouteOriginKey, Value(origin == JVRouteOrigin::External ? kRouteOriginExternal : kRouteOriginApp));
    // An answer of false is final too; the second spelling is tried only on nullopt.
    if (auto handled = handler->handleRouteWithScheme(scheme, host, path, parameters))
        return *handled;
    if (auto handled = handler->handleRouteWithSchema(scheme, host, path, parameters))
        return *handled;
    return false;
}
