/*
 * Gives a page its navigation commands: loading another address, opening app routes and external
 * links, moving through history, closing pages and reloading with a new token. The handlers are
 * registered in the constructor, and those that need the container look it up when called. Two of
 * them work as a pair: setFlag marks a page, and batchClose later removes the pages whose marks
 * match.
 */
#include "features/panel/web/plugins/JVHybridPagePlugin.h"

#include <algorithm>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/webkit/WKWebView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridPagePlugin);

JVHybridPagePlugin::JVHybridPagePlugin()
{
    sync("openUrl", [this](const Value& url) {
        if (!url.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "param url is not a string.");
        if (auto container = hybridContainerVC()) {
            // loadURL takes no address, so the new one has to be set first. Without a container
            // nothing loads, yet the call still answers success.
            container->setUrl(url.stringValue());
            container->loadURL();
        }
        return JVP_RetVoid();
    });
    sync("openRouter", [](const Value& route) {
        if (!route.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "param is not a string.");
        if (!JVHybridContainerVC::environment().openRoute(route.stringValue(), JVRouteOrigin::App))
            return JVP_RetError(JVHybridErrorFailed, "router not found.");
        return JVP_RetVoid();
    });
    async("goBackOrForward", [this](const Value& offset, JVHybridCompletion done) {
        if (!offset.isNumber()) {
            done(JVP_RetError(JVHybridErrorBadParameter, "param is not a number."), true);
            return;
        }
        auto container = hybridContainerVC();
        auto web = container ? container->webView() : nullptr;
        // A missing container or web view gives the same answer as a history without the requested
        // entry.
        bool moved = web && web->goToBackForwardOffset(static_cast<int>(offset.intValue()));
        done(moved ? JVP_RetVoid() : JVP_RetError(JVHybridErrorNoHistoryEntry, ""), true);
    });
    sync("openExternalLink", [](const Value& url) {
        if (!url.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "param url is not a string.");
        JVHybridContainerVC::environment().openExternalURL(url.stringValue());
        return JVP_RetVoid();
    });
    sync("setFlag", [this](const Value& flag) {
        // The flag may be any JSON value, since batchClose compares it by equality and does not
        // interpret it.
        if (auto container = hybridContainerVC())
            container->setPlugin_flag(flag);
        return JVP_RetData(Value(true));
    });
    sync("close", [this](const Value&) {
        auto container = hybridContainerVC();
        auto nav = container ? container->navigationController() : nullptr;
        // In a stack A, B, C where B is this page, the stack becomes A, C and C stays in view. If
        // this page is C, is alone in the stack or has no navigation controller, closeAction
        // handles it instead.
        if (nav && nav->viewControllers().size() >= 2 && nav->topViewController() != container) {
            // A page under others leaves the stack; the page on top stays.
            auto stack = nav->viewControllers();
            std::erase(stack, std::static_pointer_cast<UIViewController>(container));
            nav->setViewControllers(stack, true);
        } else if (container) {
            container->closeAction();
        }
        return JVP_RetVoid();
    });
    sync("batchClose", [this](const Value& argument) {
        auto container = hybridContainerVC();
        auto nav = container ? container->navigationController() : nullptr;
        const Value& flags = argument["flags"];
        // Missing or empty flags close nothing and still count as success.
        if (!nav || !flags.isArray() || flags.arrayValue().empty())
            return JVP_RetVoid();
        auto stack = nav->viewControllers();
        auto kept = stack;
        // Works on a copy so that the stack is set again only if something was removed. Screens
        // that are not web containers fail the cast and stay: with the flag "pay", a stack of a
        // native screen, a page marked "pay" and a page marked "help" keeps the first and the
        // last. The calling page goes too if its own flag matches.
        std::erase_if(kept, [&](const std::shared_ptr<UIViewController>& screen) {
            auto page = std::dynamic_pointer_cast<JVHybridContainerVC>(screen);
            return page && std::ranges::any_of(flags.arrayValue(), [&](const Value& f) { return f == page->plugin_flag(); });
        });
        if (kept.size() != stack.size())
            nav->setViewControllers(kept, true);
        return JVP_RetVoid();
    });
    sync("reload", [this](const Value&) {
        // The container is held weakly so that a token request does not keep a closed page alive.
        // The page gets its answer before the token arrives, so success does not mean that the
        // reload took place.
        std::weak_ptr<JVHybridContainerVC> weak = hybridContainerVC();
        JVHybridUtil::getUserTokenFromRemote([weak](std::optional<std::string> token, std::optional<NSError> error) {
            auto container = weak.lock();
            // When the token cannot be fetched, the page stays as it is and is not loaded again.
            if (!container || error)
                return;
            // The token is handed over before loading, so that it is in place when the load
            // begins.
            container->refreshToken(token);
            container->loadURL();
        });
        return JVP_RetVoid();
    });
}
