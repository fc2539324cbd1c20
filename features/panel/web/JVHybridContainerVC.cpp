/*
 * Shows one web page under the app's bar and decides, address by address, what that page may do.
 * viewDidLoad waits for the domain rules and, for a trusted page, for the token; then it builds
 * the web view, attaches the plugins and loads, and the handlers set in createWebView bring later
 * events back here. m_trusted keeps the verdict on the first page and governs what is set up once,
 * such as the bridge channel and the plugins. Navigation decisions, bridge messages and bar
 * parameters ask isTrustedPage again, because the page may have moved on. The web view's handlers
 * hold the container weakly, so one that is gone is not called.
 */
#include "features/panel/web/JVHybridContainerVC.h"

#include <algorithm>
#include <cctype>

#include "features/panel/web/JVHybridBridgeCall.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridLoadViews.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/NSURLJVRoute.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURLError.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewControllerJVHelpers.h"
#include "uikit/web/JVWebScriptDialog.h"
#include "uikit/web/JXBaseWebViewController.h"

JV_REGISTER_CLASS(JVHybridContainerVC);

// Both are posted with the container as the object, so an observer can tell which one it was. The
// top container posts them as well when the app goes to the background and comes back.
const char* const JVHybridContainerDidAppearNotification = "JVHybridContainerDidAppearNotification";
const char* const JVHybridContainerWillDisappearNotification = "JVHybridContainerWillDisappearNotification";

namespace {

// Whether the text starts with a scheme ("name:") or an authority ("//").
bool hasSchemeOrHost(std::string_view text)
{
    // "//host/page" names a host without a scheme; counting it here keeps loadURL from looking it
    // up as a path in the bundle.
    if (text.starts_with("//"))
        return true;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The argument is compared as it comes, so callers pass the scheme in lower case; only the
// configured scheme is lowered here. A configured scheme that is missing or empty matches nothing:
// decidePolicy passes an empty scheme for an address it cannot split, and that must not count as
// an app route.
bool isAppScheme(const std::string& scheme)
{
    if (scheme == "jarvosmart")
        return true;
    auto config = JVCustomConfig::sharedInstance();
    return config && config->appScheme() && !config->appScheme()->empty() && jvtext::asciiLowercase(*config->appScheme()) == scheme;
}

// Failures after which no failure view is shown. A load that is stopped or replaced by another
// ends as cancelled, and covering the page for that would hide the one that follows.
bool ignorableFailure(const NSError& error)
{
    return (error.domain() == NSURLErrorDomain && error.code() == NSURLErrorCancelled)
        || (error.domain() == "WebKitErrorDomain" && (error.code() == 101 || error.code() == 102));
}

} // namespace

namespace {

JVHybridContainerVC::Environment defaultEnvironment()
{
    JVHybridContainerVC::Environment env;
    // Answers false when there is no route service.
    env.openRoute = [](const std::string& route, JVRouteOrigin origin) {
        auto routes = JVModule::routeService();
        return routes && routes->openRoute(route, Value::dict(), origin);
    };
    env.openExternalURL = [](const std::string& url) { UIApplication::sharedApplication()->openURL(url); };
    // Without a top screen inside a navigation controller the new screen is dropped unshown.
    env.push = [](const std::shared_ptr<UIViewController>& screen) {
        auto top = JV_TopViewController();
        if (auto nav = top ? top->navigationController() : nullptr)
            nav->pushViewController(screen, true);
    };
    return env;
}

} // namespace

// One object serves all containers. It is returned by reference, so assigning a member changes
// that action everywhere until resetEnvironment puts the defaults back.
JVHybridContainerVC::Environment& JVHybridContainerVC::environment()
{
    static Environment env = defaultEnvironment();
    return env;
}

void JVHybridContainerVC::resetEnvironment() { environment() = defaultEnvironment(); }

std::shared_ptr<JVHybridContainerVC> JVHybridContainerVC::hybridVCWithUrl(const std::string& url, JVRouteOrigin origin)
{
    auto container = std::make_shared<JVHybridContainerVC>();
    // The origin goes in before the address: setUrl asks isTrustedPage, which reads m_origin, and
    // that starts as App. The other way round, an External address would be judged as if the app
    // had opened it and could change the bar.
    container->setRouteOrigin(origin);
    container->setUrl(url);
    return container;
}

void JVHybridContainerVC::pushHybridVCWithUrl(const std::string& url, JVRouteOrigin origin)
{
    environment().push(hybridVCWithUrl(url, origin));
}

JVHybridContainerVC::JVHybridContainerVC()
{
    // The kit must draw the bar from the push on: decided later, the push
    // would leave the page under the previous screen's bar and back button.
    setJv_enableJVNaviRender(*this, true);
}

// webView() hands out shared references, so the web view can outlive the container; it must not
// keep handlers made for it.
JVHybridContainerVC::~JVHybridContainerVC()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (!m_webView)
        return;
    // No page callback may reach a container that is going away.
    m_webView->setNavigationDecisionHandler(nullptr);
    m_webView->setPageRequestMaker(nullptr);
    m_webView->setPageRequestPreparer(nullptr);
    m_webView->setDidStartHandler(nullptr);
    m_webView->setDidFinishHandler(nullptr);
    m_webView->setDidFailHandler(nullptr);
    m_webView->setTitleChangeHandler(nullptr);
    m_webView->setWebContentProcessDidTerminateHandler(nullptr);
    m_webView->setScriptDialogHandler(nullptr);
    // Comes after the handlers are cleared, so that the end of the stopped load is reported to
    // nobody.
    m_webView->stopLoading();
}

// The page side keeps callbacks in cbs under a rising id and talks to the app through DOM events.
// A first JVBridge.call("plugin.nav.setTitle", "Help", cb) sends
// {"id":1,"name":"plugin.nav.setTitle","arg":"Help"}; the answer event carries id, answer and
// finished. An entry stays until an answer with finished set, so one call can be answered in
// several steps. Answers for an unknown id are dropped, and an exception thrown by a callback is
// swallowed.
std::string JVHybridContainerVC::bridgePageScript()
{
    // toJSON gives the event names as quoted, escaped strings, ready to be joined into the script.
    std::string call = Value(WKWebView::bridgeCallEvent(kBridgeChannel)).toJSON();
    std::string answer = Value(WKWebView::bridgeAnswerEvent(kBridgeChannel)).toJSON();
    // A second run in the same page would count from 1 again, and one answer could then reach two
    // callbacks; the first test prevents that.
    return "(function(){if(window.JVBridge)return;var n=0,cbs={};"
           "document.addEventListener("
        + answer
        + ",function(e){var a;try{a=JSON.parse(e.detail);}catch(x){return;}var cb=cbs[a.id];if(!cb)return;"
          "if(a.finished)delete cbs[a.id];try{cb(a.answer);}catch(x){}});"
          "window.JVBridge={call:function(name,arg,cb){var id=++n;if(cb)cbs[id]=cb;"
          "document.dispatchEvent(new CustomEvent("
        + call + ",{detail:JSON.stringify({id:id,name:String(name),arg:arg===undefined?null:arg})}));return id;}};})();";
}

// An untrusted address is stored as given and leaves the bar alone. For a trusted one m_url holds
// the address with the theme parameter, while the bar parameters are read from the address passed
// in.
void JVHybridContainerVC::setUrl(const std::string& url)
{
    m_url = url;
    if (isTrustedPage(url)) {
        m_url = JXBaseWebViewController::p_appendURLThemeParameterIfNeeded(url).value_or(url);
        applyURLControlParameters(url);
    }
}

// The origin must be App in every case: neither the domain rules nor the debug setting can make a
// page trusted in a container that was opened from outside. The answer depends on the address
// given and the rules held now, so it can differ from m_trusted.
bool JVHybridContainerVC::isTrustedPage(const std::string& pageURL) const
{
    return m_origin == JVRouteOrigin::App
        && (JVHybridUtil::debugTrustsEveryPage() || JVHybridDomainRulesManager::pageIsTrusted(pageURL));
}

void JVHybridContainerVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Until the rules and the token are known there is no page to load yet.
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    auto weak = weakFromThis<JVHybridContainerVC>();
    auto& center = NSNotificationCenter::defaultCenter();
    // The notice also reaches containers lying under other screens; the two methods called here
    // check for the top screen themselves.
    center.addObserver(shared_from_this(), UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->appDidEnterBackground();
    });
    center.addObserver(shared_from_this(), UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->appWillEnterForeground();
    });
    auto start = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Trust is decided once the rules are known, before anything loads.
        self->m_trusted = self->isTrustedPage(self->m_url);
        // setUrl may have run before any rules were there and taken the address for untrusted.
        // Running it again adds the theme parameter and applies the bar parameters that were
        // passed over then.
        if (self->m_trusted)
            self->setUrl(self->m_url);
        // An untrusted page does not wait for a token, and it gets neither the bridge nor plugins.
        if (!self->m_trusted) {
            JXProgressUtils::hideHUDForView(self->view(), false);
            self->createWebView(false);
            self->loadURL();
            return;
        }
        JVHybridUtil::getUserToken([weak](std::optional<std::string> token, std::optional<NSError>) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), false);
            // The error is not read: whatever came is kept, even no token at all, and the page is
            // loaded either way.
            self->m_token = std::move(token);
            // The order matters: registerPlugins hands m_webView to the plugins, so the web view
            // must exist, and loading comes last so that the plugins are in place before the page
            // can call one.
            self->createWebView(true);
            self->registerPlugins();
            self->loadURL();
        });
    };
    // Every container asks for the rules once; only the first of a run,
    // with none fetched yet, waits for the answer.
    auto rules = JVHybridDomainRulesManager::sharedInstance();
    if (rules->hasSuccessfullyFetchedThisLaunch()) {
        rules->updateDomainRules();
        start();
    } else {
        rules->updateDomainRulesWithCompleteBlock(start);
    }
}

// The flag is the verdict on the first page. Script and channel are installed for the life of the
// web view, so they remain when the page moves to another host; that is why handleBridgeMessage
// checks the sending frame each time.
void JVHybridContainerVC::createWebView(bool trusted)
{
    WKWebViewConfiguration configuration;
    // Lets the handler added below take the loading view away without waiting for the load to
    // finish. The name written in the script must stay equal to kDomInteractiveHandler.
    configuration.userScripts.push_back({ "try{window.webkit.messageHandlers.onDomInteractive.postMessage('')}catch(e){}",
        true, true });
    if (trusted)
        configuration.userScripts.push_back({ bridgePageScript(), false, true });
    if (auto bundle = NSBundle::mainBundle())
        configuration.bundleRoot = bundle->bundlePath();
    // A page may ask for a new window from its own script; the decision
    // says what, if anything, opens.
    configuration.javaScriptCanOpenWindowsAutomatically = true;
    auto made = WKWebView::make(view()->bounds(), configuration);
    if (!made) {
        showLoadFailed();
        return;
    }
    m_webView = *made;
    m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto weak = weakFromThis<JVHybridContainerVC>();
    m_webView->setNavigationDecisionHandler([weak](const WKNavigationAction& action) {
        auto self = weak.lock();
        return self ? self->decidePolicy(action) : WKNavigationActionPolicy::Cancel;
    });
    // A page's own way to a trusted page goes as the app's request, with
    // the token the container holds by then; the app's loads come back
    // marked and go on.
    m_webView->setPageRequestMaker(
        [weak](const std::string& url, const HTTPHeaderFields& carried) -> std::shared_ptr<const NSURLRequest> {
            auto self = weak.lock();
            if (!self)
                return nullptr;
            NSMutableURLRequest asked(url, JVHybridUtil::kRequestTimeout);
            asked.setAllHTTPHeaderFields(carried);
            // Returning nothing lets the navigation go on as the page asked for it. Without the
            // first test, the request made below would come back here and be made again without
            // end.
            if (JVHybridUtil::requestHasBeenProcessed(asked) || !self->isTrustedPage(url))
                return nullptr;
            return JVHybridUtil::createURLRequestWithURL(url, self->m_token);
        });
    // In a trusted container, a trusted page of another host gets the
    // region cookies too, before it loads.
    m_webView->setPageRequestPreparer([weak](const NSURLRequest& request, std::function<void()> ready) {
        // The load waits for ready, so when there is nothing to prepare it is called at once.
        auto self = weak.lock();
        if (self && self->m_webView && self->m_trusted)
            self->loadTrustedCookiesThen(request.URL(), std::move(ready));
        else
            ready();
    });
    m_webView->setDidStartHandler([weak] {
        if (auto self = weak.lock()) {
            self->showHybridLoading();
            self->mainFrameNavigationStarted();
        }
    });
    m_webView->setDidFinishHandler([weak] {
        if (auto self = weak.lock())
            self->pageFinished();
    });
    // The page's title can arrive after its load finished.
    m_webView->setTitleChangeHandler([weak] {
        // Only an empty bar title is filled, so one already set, for example by "_jv_navTitle",
        // stays.
        auto self = weak.lock();
        if (self && self->m_webView && self->title().empty())
            if (auto pageTitle = self->m_webView->title(); pageTitle && !pageTitle->empty())
                self->setTitle(*pageTitle);
    });
    m_webView->setDidFailHandler([weak](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        // Done for ignored failures too, or the loading view would stay over the page after a
        // cancelled load.
        self->hideHybridLoading();
        if (!ignorableFailure(error))
            self->showLoadFailed();
    });
    // A page process that died shows nothing: load the page again.
    m_webView->setWebContentProcessDidTerminateHandler([weak] {
        if (auto self = weak.lock(); self && self->m_webView)
            self->m_webView->reload();
    });
    // A page's alert, confirm and prompt are shown; unanswered, confirm() would say no for the user.
    m_webView->setScriptDialogHandler([weak](const WKScriptDialog& dialog, WKWebView::DialogCompletion done) {
        auto self = weak.lock();
        return self && JVWebScriptDialog::present(*self, dialog, std::move(done), jv_localized("jv_web_alert_title"));
    });
    m_webView->addScriptMessageHandler(kDomInteractiveHandler, [weak](const Value&) {
        if (auto self = weak.lock())
            self->hideHybridLoading();
    });
    if (trusted)
        m_webView->addBridgeChannel(kBridgeChannel, [weak](const WKFrameMessage& message) {
            if (auto self = weak.lock())
                self->handleBridgeMessage(message);
        });
    // Index 0 keeps the page beneath the loading and failure views, which are added to the same
    // parent.
    view()->insertSubviewAtIndex(m_webView, 0);
    // The web view is made only after the rules, and perhaps the token, have arrived. The screen
    // may have been laid out long before, so the frame is set by hand.
    viewDidLayoutSubviews();
}

// A plugin shared between containers is bound here to the newest one and so taken from the one
// before; handleBridgeMessage binds it again ahead of each call. Needs a container owned by a
// shared_ptr.
void JVHybridContainerVC::registerPlugins()
{
    m_plugins = JVHybridPluginManager::sharedInstance()->makeContainerPlugins();
    auto self = std::static_pointer_cast<JVHybridContainerVC>(shared_from_this());
    for (auto& [ns, plugin] : m_plugins) {
        plugin->setHybridContainerVC(self);
        plugin->setWebView(m_webView);
    }
}

void JVHybridContainerVC::handleBridgeMessage(const WKFrameMessage& message)
{
    // The sending frame decides, not the page the container first showed.
    if (!message.mainFrame || !isTrustedPage(message.frameURL) || !m_webView) {
        // A refused message gets no answer, so the page's callback for it is not called; this
        // count is the only trace.
        ++m_refused;
        return;
    }
    // A message that cannot be decoded is dropped without being counted. A decoded call is
    // dispatched even if no plugin here has its namespace.
    if (auto call = JVHybridBridgeCall::decode(message, m_webView, kBridgeChannel)) {
        // A plugin shared by every container answers for the page that called.
        if (auto plugin = m_plugins.find(call->pluginNamespace); plugin != m_plugins.end() && plugin->second) {
            plugin->second->setHybridContainerVC(std::static_pointer_cast<JVHybridContainerVC>(shared_from_this()));
            plugin->second->setWebView(m_webView);
        }
        call->dispatch(m_plugins);
    }
}

// Sets the two cookies one after the other and runs next when the second has ended. The statuses
// are not read, so a cookie that could not be set does not hold up the page. With nobody signed
// in, or an address that cannot be split, next runs at once, before this method returns. If the
// web view goes away after the first cookie, next is not run.
void JVHybridContainerVC::loadTrustedCookiesThen(const std::string& pageURL, std::function<void()> next)
{
    auto user = JarvoSmartUser::sharedInstance();
    auto parts = JVHybridURLParts::of(pageURL);
    if (!user->isLogin() || !parts) {
        next();
        return;
    }
    // The cookie belongs to this page's host alone, so each trusted host needs its own pair. That
    // is why the request preparer comes here as well as loadURL.
    auto cookie = [&](const std::string& name, const std::string& value) {
        return WKHTTPCookie { name, value, parts->host, "/", true, false, true };
    };
    // Built before the first cookie is set, so that both values come from the same moment even if
    // the account changes while waiting.
    auto country = cookie("countryCode", user->countryCode());
    std::weak_ptr<WKWebView> web = m_webView;
    // A missing region code is sent as an empty value, not left out.
    m_webView->setCookie(cookie("jarvo-area-code", user->regionCode().value_or("")),
        [web, country, next](Status) {
            if (auto view = web.lock())
                view->setCookie(country, [next](Status) { next(); });
        });
}

// Also runs for the retry button, so it must stand being repeated: it takes the failure view off
// first and starts from m_url, not from the page last shown. It does nothing until the web view
// exists.
void JVHybridContainerVC::loadURL()
{
    if (!m_webView)
        return;
    if (m_failed)
        m_failed->removeFromSuperview();
    if (!m_url.empty() && !hasSchemeOrHost(m_url)) {
        // A bare path: a page of the app's bundle, never a file outside it.
        auto bundle = NSBundle::mainBundle();
        auto inside = bundle ? WKBundleScheme::relativeInside(bundle->bundlePath(), m_url) : std::nullopt;
        if (!inside) {
            showLoadFailed();
            return;
        }
        m_webView->loadRequest(NSURLRequest(WKBundleScheme::urlForPath(*inside), JVHybridUtil::kRequestTimeout));
        showHybridLoading();
        return;
    }
    // decidePolicy would merely cancel a banned address; testing it before the load shows the user
    // the failure view.
    auto parts = JVHybridURLParts::of(m_url);
    if (!parts || (parts->scheme != "https" && parts->scheme != "http")
        || JVHybridDomainRulesManager::matchRules(m_url) == JVHybridDomainRulesManager::kMatchBanned) {
        showLoadFailed();
        return;
    }
    // Shown already here, because for a trusted page the cookies are set before the web view
    // starts to load.
    showHybridLoading();
    // Both tests are needed: m_trusted says the container was set up for trusted pages,
    // isTrustedPage says the present address still is one. Failing either, the page is fetched
    // past the local cache, with no token and no region cookies.
    if (!(m_trusted && isTrustedPage(m_url))) {
        NSMutableURLRequest request(m_url, JVHybridUtil::kRequestTimeout);
        request.setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
        m_webView->loadRequest(request);
        return;
    }
    auto request = JVHybridUtil::createURLRequestWithURL(m_url, m_token);
    std::weak_ptr<WKWebView> web = m_webView;
    loadTrustedCookiesThen(m_url, [web, request] {
        if (auto view = web.lock())
            view->loadRequest(*request);
    });
}

// The first match decides, so the order of the tests counts. Whatever is handed to the system, the
// router or a new container is cancelled here, and the present page stays as it is. What passes
// every test is an ordinary load in this web view. For example, a tel: link the user taps goes to
// the system, while the same address reached by a redirect or without a tap opens nothing.
WKNavigationActionPolicy JVHybridContainerVC::decidePolicy(const WKNavigationAction& action)
{
    const std::string& target = action.url;
    // The engine does not name the frame that asked: only a trusted page
    // holding no frame of another origin speaks for the app, and a
    // redirect is the server's asking, never the page's.
    bool fromTrustedPage = !action.redirect && isTrustedPage(action.sourcePageURL) && !action.mayComeFromForeignFrame();
    if (action.redirect)
        JVLogger_impl(1, "JVHybridContainer", __FILE__, __func__, __LINE__, "hybrid receive redirect 302, %s",
            target.c_str());
    auto parts = JVHybridURLParts::of(target);
    std::string scheme = parts ? parts->scheme : std::string();
    if (scheme == WKBundleScheme::kScheme)
        return action.opensNewWindow ? WKNavigationActionPolicy::Cancel : WKNavigationActionPolicy::Allow;
    // Content the page makes itself stays in the engine, never with the system.
    if (scheme == "data" || scheme == "blob")
        return action.opensNewWindow ? WKNavigationActionPolicy::Cancel : WKNavigationActionPolicy::Allow;
    // An app scheme can pass this check as well. It is told apart here so that it still opens only
    // as a route and only from a trusted page, never through the system.
    if (JVHybridDomainRulesManager::externalSchemeValidation(target)) {
        // Another app opens only for what the user did.
        if (!isAppScheme(scheme) && action.userGesture && !action.redirect)
            environment().openExternalURL(target);
        else if (isAppScheme(scheme) && fromTrustedPage)
            environment().openRoute(target, JVRouteOrigin::App);
        return WKNavigationActionPolicy::Cancel;
    }
    if (JVHybridDomainRulesManager::matchRules(target) == JVHybridDomainRulesManager::kMatchBanned)
        return WKNavigationActionPolicy::Cancel;
    if (isAppScheme(scheme) || scheme == "file") {
        // App routes only from trusted pages; local files never.
        if (isAppScheme(scheme) && fromTrustedPage)
            environment().openRoute(target, JVRouteOrigin::App);
        return WKNavigationActionPolicy::Cancel;
    }
    // A trusted page's new window keeps the App origin, so the screen it leads to can be trusted
    // in turn. From any other page the new container gets External, and isTrustedPage then refuses
    // it whatever its host. A plain http address or a window the user did not ask for opens
    // nothing there.
    if (action.opensNewWindow) {
        if (fromTrustedPage)
            environment().openRoute(target, JVRouteOrigin::App);
        // An untrusted page's own script opens no screen after screen.
        else if (scheme == "https" && action.userGesture)
            pushHybridVCWithUrl(target, JVRouteOrigin::External);
        return WKNavigationActionPolicy::Cancel;
    }
    return WKNavigationActionPolicy::Allow;
}

// Does not check trust itself; callers do so first. "a=1&_jv_navTitle=Help%20me&_jv_hideNav=TRUE"
// is read in three steps, skips "a", sets the title "Help me" and hides the bar. Parameters that
// are absent leave their part of the bar unchanged, and of a repeated one the last counts.
void JVHybridContainerVC::applyURLControlParameters(const std::string& address)
{
    auto url = JVRouteURL::URLWithString(address);
    if (!url || !url->query())
        return;
    std::string navTitle = title();
    const std::string& query = *url->query();
    std::size_t start = 0;
    // The end itself is allowed: with "a=1&" start becomes 4, the query's size, substr gives an
    // empty item that matches no name, and the loop ends as no "&" follows.
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        std::string item = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        // The item is split at its first "=" and decoded only afterwards, so "_jv_navTitle=A%26B"
        // gives "A&B" instead of breaking at the "&". A name or value that cannot be decoded
        // becomes empty.
        auto equals = item.find('=');
        std::string name = jv_routePercentDecode(item.substr(0, equals)).value_or("");
        std::string value = equals == std::string::npos ? std::string() : jv_routePercentDecode(item.substr(equals + 1)).value_or("");
        // Only "true", in either case, acts; another value does not bring a hidden bar back.
        if (name == "_jv_hideNav" && jvtext::asciiLowercase(value) == "true")
            setJv_topBarHidden(*this, true);
        else if (name == "_jv_navTitle")
            navTitle = value;
        else if (name == "_jv_navColor")
            setJv_topBarBackgroundColor(*this, jv_colorWithHexString(Value(value)));
        if (amp == std::string::npos)
            break;
        start = amp + 1;
    }
    setTitle(navTitle);
}

// Clears first and fills afterwards, or the title taken from the new address would be wiped at
// once. An untrusted page begins with an empty title, which lets the page's own title in later.
void JVHybridContainerVC::mainFrameNavigationStarted()
{
    // The bar speaks for the page being loaded, not for the one it leaves.
    setTitle(std::string());
    setJv_topBarRightItem(*this, nullptr);
    std::string address = m_webView ? m_webView->URL() : std::string();
    if (isTrustedPage(address))
        applyURLControlParameters(address);
}

void JVHybridContainerVC::pageFinished()
{
    hideHybridLoading();
    if (!m_webView)
        return;
    // The address is read again since a redirect may have changed it after the load started. Its
    // parameters go before the page's own title, which is used only if the bar is still empty.
    std::string address = m_webView->URL();
    // Bar parameters count only from trusted pages.
    if (isTrustedPage(address))
        applyURLControlParameters(address);
    if (title().empty())
        if (auto pageTitle = m_webView->title(); pageTitle && !pageTitle->empty())
            setTitle(*pageTitle);
    refreshCloseItem();
}

// With history, the back button steps through the pages, so leaving at once needs an item of its
// own. Without history, back already leaves and the item is taken off.
void JVHybridContainerVC::refreshCloseItem()
{
    if (!m_webView || !m_webView->canGoBack()) {
        setJv_topBarLeftItem(*this, nullptr);
        return;
    }
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(30);
    attributes.baselineOffset = 1;
    setJv_topBarLeftItem(*this, JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(std::string("×")).normalTitleAttribute(attributes).titleFont(UIFont::systemFontOfSize(30))
            .accessibilityIdentifier("hybrid_close");
    }));
}

void JVHybridContainerVC::jv_naviLeftItemAction(const JVNavigationBarItemPtr&) { closeAction(); }

// Uses the kit's default action directly; this screen's own back action would go one page back
// first.
void JVHybridContainerVC::closeAction() { jv_naviDefaultBackItemAction(*this); }

namespace {

bool isTopScreen(const UIViewController& screen) { return JV_TopViewController().get() == &screen; }

} // namespace

// Going to the background brings no appearance callbacks by itself. The begin and end pair makes
// viewWillDisappear and viewDidDisappear run, which post the notification and clear m_appearing. A
// container under another screen has already disappeared and must not hear it twice.
void JVHybridContainerVC::appDidEnterBackground()
{
    if (!isTopScreen(*this))
        return;
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
}

// The counterpart: viewDidAppear runs again, sets m_appearing and posts its notification.
void JVHybridContainerVC::appWillEnterForeground()
{
    if (!isTopScreen(*this))
        return;
    beginAppearanceTransition(true, false);
    endAppearanceTransition();
}

void JVHybridContainerVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    jv_naviDefaultBackItemAction(*this);
}

void JVHybridContainerVC::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // Set before posting, so that an observer asking isViewAppearing gets true.
    m_appearing = true;
    NSNotificationCenter::defaultCenter().post(JVHybridContainerDidAppearNotification, shared_from_this());
}

void JVHybridContainerVC::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    // m_appearing is still true during this notification; viewDidDisappear clears it.
    NSNotificationCenter::defaultCenter().post(JVHybridContainerWillDisappearNotification, shared_from_this());
}

void JVHybridContainerVC::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    m_appearing = false;
}

void JVHybridContainerVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    // The page starts below the bars, not under them.
    if (m_webView) {
        double top = jv_safeTop(*this);
        // A view shorter than the bars gets height 0: with a height of 40 and a top of 64 the
        // difference would be -24.
        m_webView->setFrame(CGRect::make(0, top, view()->bounds().width(), std::max(0.0, view()->bounds().height() - top)));
    }
}

const std::shared_ptr<JVHybridLoadingView>& JVHybridContainerVC::hybridLoadingView()
{
    if (!m_loading)
        m_loading = std::make_shared<JVHybridLoadingView>(view()->bounds());
    return m_loading;
}

const std::shared_ptr<JVHybridLoadFailedView>& JVHybridContainerVC::loadFailedView()
{
    if (!m_failed) {
        m_failed = std::make_shared<JVHybridLoadFailedView>(view()->bounds());
        auto weak = weakFromThis<JVHybridContainerVC>();
        // The view is kept and shown again, so the target is added just once, on creation. It
        // holds the container weakly, since the container owns the view and a strong reference
        // would keep both alive.
        m_failed->retryButton()->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->tapToReload();
        }, UIControlEventTouchUpInside);
    }
    return m_failed;
}

// Can run twice for one load, from loadURL and from the start handler; adding the view again only
// brings it to the front. It removes the failure view, as showLoadFailed removes this one, so the
// two do not show together.
void JVHybridContainerVC::showHybridLoading()
{
    auto& loading = hybridLoadingView();
    loading->setFrame(view()->bounds());
    view()->addSubview(loading);
    if (m_failed)
        m_failed->removeFromSuperview();
    loading->startAnimation();
}

// Reads m_loading directly, because hybridLoadingView() would create a view just to hide it.
void JVHybridContainerVC::hideHybridLoading()
{
    if (!m_loading)
        return;
    m_loading->stopAnimation();
    m_loading->removeFromSuperview();
}

// The web view stays underneath; the failure view goes when loadURL runs or the loading view is
// shown again.
void JVHybridContainerVC::showLoadFailed()
{
    hideHybridLoading();
    auto& failed = loadFailedView();
    failed->setFrame(view()->bounds());
    view()->addSubview(failed);
}
