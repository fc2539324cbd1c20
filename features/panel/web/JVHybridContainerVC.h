#pragma once
// JVHybridContainerVC: one web page in the app's top bar, with the script
// bridge for pages the app trusts.
//
//   JVHybridContainerVC::pushHybridVCWithUrl("https://help.example.com/faq");            // opened by the app
//   auto page = JVHybridContainerVC::hybridVCWithUrl(url, JVRouteOrigin::External);     // a deep link: never trusted
//
// Trust (isTrustedPage): the app opened the container (route origin "app")
// and the page is https on a host the domain rules trust
// (JVHybridDomainRulesManager::pageIsTrusted). Only a container whose first
// page is trusted gets the region cookies (Secure, SameSite=Strict, for
// each trusted host it loads) and the bridge plugins. Every load of a trusted page
// goes as JVHybridUtil's request with the token the container holds then:
// the first page's, and each main-frame link, GET form or script
// navigation its pages ask for to a trusted page
// (WKWebView::setPageRequestMaker). Every bridge message is checked again against the frame that
// sent it: only the main frame of a trusted page reaches a plugin, so a
// page that navigated away from the trusted hosts has lost its bridge, and
// a framed page never had one. Each call is answered at most once with
// finished = true; later answers of that call are dropped.
//
// Navigations: tel:, mailto: and other outside schemes go to the system;
// banned hosts and local files never load; an app route ("jarvoSmart://")
// and a new window open as app routes only from a trusted page; a new
// window of an untrusted page opens its https address in a new container
// without trust, or nothing. The URL control parameters ("_jv_navTitle",
// "_jv_hideNav", "_jv_navColor") count only on trusted pages. Each page
// the main frame starts to load, history steps included, clears the bar's
// title and right item and applies its own parameters; once loaded, a bar
// still without a title shows the page's. A bare path
// loads only a file of the app's bundle.
//
// The page calls the bridge with
//   JVBridge.call("plugin.nav.setTitle", "Help", function(answer) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"

class JVHybridLoadFailedView;
class JVHybridLoadingView;
class JVHybridPlugin;
class WKWebView;
struct WKFrameMessage;
struct WKNavigationAction;
enum class WKNavigationActionPolicy;

extern const char* const JVHybridContainerDidAppearNotification;
extern const char* const JVHybridContainerWillDisappearNotification;

class JVHybridContainerVC : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVHybridContainerVC, JXBaseViewController)
public:
    static constexpr const char* kBridgeChannel = "jvbridge";
    static constexpr const char* kDomInteractiveHandler = "onDomInteractive";

    // What the container asks of the app; tests replace it.
    struct Environment {
        std::function<bool(const std::string& route, JVRouteOrigin origin)> openRoute;
        std::function<void(const std::string& url)> openExternalURL;
        std::function<void(const std::shared_ptr<UIViewController>& screen)> push;
    };
    static Environment& environment();
    static void resetEnvironment();

    static std::shared_ptr<JVHybridContainerVC> hybridVCWithUrl(const std::string& url,
        JVRouteOrigin origin = JVRouteOrigin::App);
    static void pushHybridVCWithUrl(const std::string& url, JVRouteOrigin origin = JVRouteOrigin::App);

    JVHybridContainerVC();
    ~JVHybridContainerVC() override;

    const std::string& url() const { return m_url; }
    void setUrl(const std::string& url);
    JVRouteOrigin routeOrigin() const { return m_origin; }
    void setRouteOrigin(JVRouteOrigin origin) { m_origin = origin; }
    std::shared_ptr<WKWebView> webView() const { return m_webView; }
    const std::optional<std::string>& tokenStr() const { return m_token; }
    void refreshToken(std::optional<std::string> token) { m_token = std::move(token); }
    bool isViewAppearing() const { return m_appearing; }
    const Value& plugin_flag() const { return m_flag; }
    void setPlugin_flag(const Value& flag) { m_flag = flag; }
    const std::map<std::string, std::shared_ptr<JVHybridPlugin>>& plugins() const { return m_plugins; }
    const std::shared_ptr<JVHybridLoadFailedView>& loadFailedView();
    const std::shared_ptr<JVHybridLoadingView>& hybridLoadingView();

    bool isTrustedPage(const std::string& pageURL) const;
    // Bridge messages refused because of the frame that sent them.
    std::size_t refusedBridgeMessages() const { return m_refused; }
    void loadURL();
    void closeAction();
    void tapToReload() { loadURL(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The "×" item shown once the page has history: it leaves at once.
    bool respondsToNaviLeftItemAction() const override { return true; }
    void jv_naviLeftItemAction(const JVNavigationBarItemPtr& item) override;
    // The app going to the background or coming back: the top container
    // disappears and appears again, so pages and plugins hear it.
    void appDidEnterBackground();
    void appWillEnterForeground();

    // The page side of the bridge, injected into trusted pages.
    static std::string bridgePageScript();

private:
    void createWebView(bool trusted);
    void refreshCloseItem();
    void registerPlugins();
    // Sets the region cookies for the host of `pageURL`, then runs `next`.
    void loadTrustedCookiesThen(const std::string& pageURL, std::function<void()> next);
    WKNavigationActionPolicy decidePolicy(const WKNavigationAction& action);
    void handleBridgeMessage(const WKFrameMessage& message);
    void applyURLControlParameters(const std::string& url);
    void mainFrameNavigationStarted();
    void pageFinished();
    void showHybridLoading();
    void hideHybridLoading();
    void showLoadFailed();

    std::string m_url;
    JVRouteOrigin m_origin { JVRouteOrigin::App };
    std::shared_ptr<WKWebView> m_webView;
    std::optional<std::string> m_token;
    std::map<std::string, std::shared_ptr<JVHybridPlugin>> m_plugins;
    std::shared_ptr<JVHybridLoadingView> m_loading;
    std::shared_ptr<JVHybridLoadFailedView> m_failed;
    Value m_flag;
    bool m_appearing { false };
    bool m_trusted { false };
    std::size_t m_refused { 0 };
};
