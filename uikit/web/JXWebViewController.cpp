#include "uikit/web/JXWebViewController.h"

#include "modulekit/JVRouteURL.h"
#include "modulekit/NSURLJVRoute.h"

JV_REGISTER_CLASS(JXWebViewController);

JXWebViewController::JXWebViewController() { registerPairingActions(); }

JXWebViewController::JXWebViewController(std::string url)
    : JXBaseWebViewController(std::move(url))
{
    registerPairingActions();
}

std::shared_ptr<JXWebViewController> JXWebViewController::initWithUrlString(std::string url)
{
    return std::make_shared<JXWebViewController>(std::move(url));
}

void JXWebViewController::registerPairingActions()
{
    registerAction("pushActivatorEZModeView",
        [](JXWebViewController& c, long n, const Value& p) { c.pushActivatorEZModeView(n, p); });
    registerAction("pushActivatorAPModeView",
        [](JXWebViewController& c, long n, const Value& p) { c.pushActivatorAPModeView(n, p); });
    registerAction("pushBLEActivatorView", [](JXWebViewController& c, long n, const Value& p) { c.pushBLEActivatorView(n, p); });
}

void JXWebViewController::handleRequest(const JVRouteURL& url)
{
    std::string name = url.path().value_or("");
    if (!name.empty())
        name.erase(0, 1);
    auto found = m_actions.find(name);
    if (found == m_actions.end())
        return;
    std::string text = url.query() ? jv_routePercentDecode(*url.query()).value_or("") : std::string();
    Value parameters = Value::fromJSON(text).value_or(Value());
    if (!parameters.isDictionary())
        parameters = Value();
    long number = url.port().value_or(0);
    // A copy: the action may replace the table's entries.
    Action action = found->second;
    action(*this, number, parameters);
}
