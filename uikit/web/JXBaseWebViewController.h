#pragma once
// JXBaseWebViewController: one web page, full screen, on the platform web
// view. Pages are told the app is ready and in which language
// ("JarvoWebViewReady", injected at the end of each main-frame document),
// and receive the theme's accent as the query item "_jv_themeColor".
//
//   auto page = JXWebViewController::initWithUrlString("https://help.example.com/faq");
//   page->setRouteOrigin(JVRouteOrigin::External);   // a deep link: no app calls
//   nav->pushViewController(page, true);
//
// What loads: http(s) addresses, and for a `url` without scheme and host
// only files inside the app's bundle (served under "jvbundle:"); anything
// else is refused with the load error. Every load has a real time-out
// (kLoadTimeout, on the platform clock).
//
// Pages may call the app through "hybrid:" addresses, which never load.
// Only the app's own pages may: bundle pages, and https pages of the host
// the app itself opened (route origin "app") that the installed remote
// page trust (the web container's domain rules) accepts; with none
// installed no remote page may. A remote http page, a page a link led to,
// or any page opened from outside calls nothing; nor does any page while
// it holds a frame of another origin, since the engine does not name the
// frame that asked.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/controllers/UIViewController.h"

class WKWebView;
class JVRouteURL;

class JXBaseWebViewController : public UIViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JXBaseWebViewController, UIViewController)
public:
    static constexpr double kLoadTimeout = 30.0;
    static constexpr const char* kThemeColorItem = "_jv_themeColor";
    static constexpr const char* kHybridScheme = "hybrid";
    static constexpr const char* kReadyScriptFormat =
        "window.JarvoWebView.fireEvent && window.JarvoWebView.fireEvent('JarvoWebViewReady',%@);";

    JXBaseWebViewController();
    explicit JXBaseWebViewController(std::string url);
    ~JXBaseWebViewController() override;

    const std::optional<std::string>& url() const { return m_url; }
    // Does not reload; only loadWebView() does.
    void setUrl(std::optional<std::string> url) { m_url = std::move(url); }
    std::shared_ptr<WKWebView> webView() const { return m_webView; }
    JVRouteOrigin routeOrigin() const { return m_origin; }
    void setRouteOrigin(JVRouteOrigin origin) { m_origin = origin; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

    virtual void initView();
    virtual void initWebView();
    virtual void loadWebView();

    // The address with the theme item appended unless it carries a
    // non-empty one; nothing for an empty or unparsable address.
    static std::optional<std::string> p_appendURLThemeParameterIfNeeded(const std::optional<std::string>& url);
    // The ready script with the language object filled in.
    static std::string readyScript();

    // Every "hybrid" address a trusted page asks for.
    virtual void handleRequest(const JVRouteURL& url) { (void)url; }
    void updateTopViewTitle(const std::string& title) { setTitle(title); }
    // Whether the page at `pageURL` may call the app.
    bool isTrustedPage(const std::string& pageURL) const;
    // Which remote pages may call the app at all (besides being of the
    // host the app opened); empty: none.
    using RemotePageTrust = std::function<bool(const std::string& pageURL)>;
    static void setRemotePageTrust(RemotePageTrust trust);
    // Whether an https address is one the installed trust accepts (false
    // with none installed): what other screens check before opening a page
    // that came from the cloud.
    static bool remotePageIsTrusted(const std::string& pageURL);

    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

private:
    void connectWebView();
    void pageFinished();
    void pageFailed(const NSError& error);
    void refuseLoad();

    std::optional<std::string> m_url;
    std::shared_ptr<WKWebView> m_webView;
    JVRouteOrigin m_origin { JVRouteOrigin::App };
    // The scheme, host and port the app opened; its own https pages.
    std::optional<std::string> m_openedOrigin;
    bool m_callerTitle { false };
    bool m_appeared { false };
};
