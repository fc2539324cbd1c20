#pragma once
// JXWebViewController: a web page that may call the app. A trusted page
// navigates to "hybrid://<any host>:<number>/<action>?<percent-encoded JSON
// object>"; the action runs with the number (0 without a port) and the
// object (nil when the query is not a JSON object). Actions come from an
// explicit table, so a page can reach nothing else: the three pairing
// actions are there (empty here; the pairing guides override them) and a
// subclass adds its own with registerAction. Unknown actions are ignored.
//
//   class GuidePage : public JXWebViewController {
//       void pushActivatorEZModeView(long n, const Value& p) override { ... }
//   };
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <string>

#include "platform/foundation/Value.h"
#include "uikit/web/JXBaseWebViewController.h"

class JXWebViewController : public JXBaseWebViewController {
    JV_CLASS(JXWebViewController, JXBaseWebViewController)
public:
    using Action = std::function<void(JXWebViewController& controller, long number, const Value& parameters)>;

    JXWebViewController();
    explicit JXWebViewController(std::string url);
    static std::shared_ptr<JXWebViewController> initWithUrlString(std::string url);

    void handleRequest(const JVRouteURL& url) override;
    bool respondsToAction(const std::string& name) const { return m_actions.contains(name); }

    virtual void pushActivatorEZModeView(long number, const Value& parameters) { (void)number, (void)parameters; }
    virtual void pushActivatorAPModeView(long number, const Value& parameters) { (void)number, (void)parameters; }
    virtual void pushBLEActivatorView(long number, const Value& parameters) { (void)number, (void)parameters; }

protected:
    void registerAction(std::string name, Action action) { m_actions[std::move(name)] = std::move(action); }

private:
    void registerPairingActions();

    std::map<std::string, Action, std::less<>> m_actions;
};
