// Route URLs come from deep links, pushes and web pages: the URL reader and
// the route manager take any text. A route opened as external reaches its
// handler marked external, whatever its query says.

#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVRouteURL.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

class FuzzRouteModule : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(FuzzRouteModule, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&,
        const std::string&, const Value& params) override
    {
        lastOrigin = params[JVModuleRouteManager::kRouteOriginKey].stringValue();
        return true;
    }
    std::string lastOrigin;
};

} // namespace

int routeURL(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto url = JVRouteURL::URLWithString(text)) {
        (void)url->host();
        (void)url->path();
        // What was read once reads again to the same parts.
        auto again = JVRouteURL::URLWithString(url->absoluteString());
        JV_FUZZ_CHECK(again && again->scheme() == url->scheme() && again->rawHost() == url->rawHost()
            && again->rawPath() == url->rawPath() && again->query() == url->query()
            && again->fragment() == url->fragment());
    }

    static const auto module = std::make_shared<FuzzRouteModule>();
    auto routes = JVModuleRouteManager::oneInstance();
    for (const char* host : { "deviceDetail", "messageCenter", JVModuleRouteManager::kWebRoute })
        routes->registRoute(host, module);
    module->lastOrigin.clear();
    (void)routes->canOpenRoute(text);
    if (routes->openRoute(text, Value::dict({ { "fuzz", true } }), JVRouteOrigin::External))
        JV_FUZZ_CHECK(module->lastOrigin == JVModuleRouteManager::kRouteOriginExternal);
    return 0;
}

} // namespace jvfuzz
