/*
 * Runs one web page in a screen: it builds the web view, decides which address may load, and
 * filters what the page sends back. Loading takes one of two ways, a bare path resolved inside the
 * bundle or a full address with the theme item added, and records the opened origin on the way.
 * That origin, the route origin and the shared trust function later decide whether a hybrid
 * address reaches handleRequest. The web view must exist and have its handlers before loading
 * starts, and it may be null throughout if it could not be made.
 */
#include "uikit/web/JXBaseWebViewController.h"

#include <cctype>

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/NSURLJVRoute.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURLError.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/web/JVWebScriptDialog.h"

JV_REGISTER_CLASS(JXBaseWebViewController);

namespace {

std::string lowercased(std::string text)
{
    // The cast matters: std::tolower is undefined for a negative char, which bytes of non-ASCII
    // text can be.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the text starts with a scheme ("name:") or an authority ("//").
bool namesSchemeOrHost(std::string_view text)
{
    if (text.starts_with("//"))
        return true;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    // A colon counts only if everything before it could be a scheme. "docs/a:b.html" has a slash
    // before the colon, so it stays a bare path, while "mailto:x" names a scheme.
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// "scheme://host:port" with the scheme's default port filled in.
std::optional<std::string> originOf(const std::string& address)
{
    auto url = JVRouteURL::URLWithString(address);
    if (!url || !url->host() || url->host()->empty())
        return std::nullopt;
    std::string scheme = lowercased(url->scheme());
    long port = url->port().value_or(scheme == "https" ? 443 : scheme == "http" ? 80 : 0);
    return scheme + "://" + lowercased(*url->host()) + ":" + std::to_string(port);
}

std::optional<std::string> bundleRoot()
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return std::nullopt;
    return bundle->bundlePath();
}

} // namespace

JXBaseWebViewController::JXBaseWebViewController()
{
    // Set before the push: decided at viewDidLoad, the push would leave the
    // page under the previous screen's bar and the platform's back button.
    setJv_enableJVNaviRender(*this, true);
}

JXBaseWebViewController::JXBaseWebViewController(std::string url)
    : JXBaseWebViewController()
{
    m_url = std::move(url);
}

JXBaseWebViewController::~JXBaseWebViewController()
{
    // The web view is null if the view never loaded or the engine could not make one.
    if (!m_webView)
        return;
    // No page callback may reach a screen that is going away.
    m_webView->setNavigationDecisionHandler(nullptr);
    m_webView->setDidFinishHandler(nullptr);
    m_webView->setDidFailHandler(nullptr);
    m_webView->setTitleChangeHandler(nullptr);
    m_webView->setScriptDialogHandler(nullptr);
    m_webView->stopLoading();
}

std::string JXBaseWebViewController::readyScript()
{
    auto language = JV_SystemLanguage();
    // Building the argument as JSON quotes and escapes the language; with no language the page
    // receives null under "lang".
    std::string lang = Value::dict({ { "lang", language ? Value(*language) : Value::null() } }).toJSON(false);
    std::string script = kReadyScriptFormat;
    // The format must keep its "%@": without it find() returns npos and replace() throws.
    script.replace(script.find("%@"), 2, lang);
    return script;
}

void JXBaseWebViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setJv_topBarSeperatorAlpha(*this, 0);
    // Read before loading starts, because page titles are later written to the same title and
    // could not be told from the caller's.
    m_callerTitle = !title().empty();
    initView();
    loadWebView();
}

void JXBaseWebViewController::initView() { initWebView(); }

void JXBaseWebViewController::initWebView()
{
    WKWebViewConfiguration configuration;
    // The script goes into the configuration before the web view is made from it.
    configuration.userScripts.push_back({ readyScript(), true, true });
    if (auto root = bundleRoot())
        configuration.bundleRoot = *root;
    auto made = WKWebView::make(view()->bounds(), configuration);
    // On failure m_webView stays null, and loadWebView() then does nothing.
    if (!made) {
        JXProgressUtils::showError(jv_localized("load_error"));
        return;
    }
    m_webView = *made;
    m_webView->setBackgroundColor(UIColor::whiteColor());
    m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    connectWebView();
    view()->addSubview(m_webView);
}

void JXBaseWebViewController::connectWebView()
{
    // The screen owns the web view, which keeps these handlers; capturing the screen strongly
    // would keep both alive for ever.
    auto weak = weakFromThis<JXBaseWebViewController>();
    m_webView->setNavigationDecisionHandler([weak](const WKNavigationAction& action) {
        auto url = JVRouteURL::URLWithString(action.url);
        // An address that does not parse is still recognised by its prefix, so a malformed hybrid
        // address is cancelled below instead of loading. It has no parsed url, so it is not passed
        // on either.
        bool hybrid = url ? lowercased(url->scheme()) == kHybridScheme
                          : lowercased(action.url).starts_with(std::string(kHybridScheme) + ":");
        if (!hybrid)
            return WKNavigationActionPolicy::Allow;
        auto self = weak.lock();
        // The page judged is the one that asked, not the one this screen opened, as links may have
        // led elsewhere since.
        if (self && url && self->isTrustedPage(action.sourcePageURL) && !action.mayComeFromForeignFrame()) {
            // Out of the engine's callback: an action may push screens.
            DispatchQueue::main()->async([weak, call = *url] {
                if (auto self = weak.lock())
                    self->handleRequest(call);
            });
        }
        return WKNavigationActionPolicy::Cancel;
    });
    m_webView->setDidFinishHandler([weak] {
        if (auto self = weak.lock())
            self->pageFinished();
    });
    // A title may change without a new load finishing, so both events share one update.
    m_webView->setTitleChangeHandler([weak] {
        if (auto self = weak.lock())
            self->pageFinished();
    });
    m_webView->setDidFailHandler([weak](const NSError& error) {
        if (auto self = weak.lock())
            self->pageFailed(error);
    });
    m_webView->setScriptDialogHandler([weak](const WKScriptDialog& dialog, WKWebView::DialogCompletion done) {
        auto self = weak.lock();
        return self && JVWebScriptDialog::present(*self, dialog, std::move(done));
    });
}

void JXBaseWebViewController::loadWebView()
{
    if (!m_url || !m_webView)
        return;
    if (!namesSchemeOrHost(*m_url)) {
        // A bare path: a file of the app's bundle, never one outside it.
        auto root = bundleRoot();
        auto inside = root ? WKBundleScheme::relativeInside(*root, *m_url) : std::nullopt;
        if (!inside) {
            refuseLoad();
            return;
        }
        // Forgets the origin of an earlier remote load, so that remote pages reached from this
        // bundle page do not match it.
        m_openedOrigin.reset();
        m_webView->loadRequest(NSURLRequest(WKBundleScheme::urlForPath(*inside), kLoadTimeout));
        return;
    }
    std::string address = p_appendURLThemeParameterIfNeeded(m_url).value_or("");
    if (address.empty())
        return;
    // An address beginning with "//" has no scheme to cut out, so it matches none of the accepted
    // ones.
    std::string scheme = lowercased(address.substr(0, address.find(':')));
    if (scheme != "https" && scheme != "http" && scheme != WKBundleScheme::kScheme) {
        refuseLoad();
        return;
    }
    // Taken from the address asked for, before any redirect; a page that ends up on another host
    // will not match it.
    m_openedOrigin = originOf(address);
    NSMutableURLRequest request(address, kLoadTimeout);
    request.setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    m_webView->loadRequest(request);
}

void JXBaseWebViewController::refuseLoad() { JXProgressUtils::showError(jv_localized("load_error")); }

std::optional<std::string> JXBaseWebViewController::p_appendURLThemeParameterIfNeeded(const std::optional<std::string>& url)
{
    if (!url || url->empty() || !JVRouteURL::URLWithString(*url))
        return std::nullopt;
    const std::string& text = *url;
    // The fragment goes first: a "?" inside it is not a query, and an item added after it would
    // not be part of the query.
    auto hash = text.find('#');
    std::string fragment = hash == std::string::npos ? std::string() : text.substr(hash);
    std::string rest = text.substr(0, hash);
    auto question = rest.find('?');
    std::string base = rest.substr(0, question);
    std::vector<std::string> items;
    if (question != std::string::npos) {
        std::string query = rest.substr(question + 1);
        std::size_t start = 0;
        // The bound includes query.size() so that a trailing "&" yields a last empty item and is
        // preserved.
        while (start <= query.size()) {
            auto amp = query.find('&', start);
            items.push_back(query.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
            if (amp == std::string::npos)
                break;
            start = amp + 1;
        }
        // Splitting an empty query gives one empty item; kept, it would turn "p?" into "p?&"
        // before the theme item.
        if (query.empty())
            items.clear();
    }
    auto nameOf = [](const std::string& item) {
        // Names are compared decoded, so a percent-encoded spelling of the theme item is found
        // too. If decoding fails, the raw item is compared.
        return jv_routePercentDecode(item.substr(0, item.find('='))).value_or(item);
    };
    auto themeItem = items.end();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (nameOf(*it) != kThemeColorItem)
            continue;
        auto equals = it->find('=');
        if (equals != std::string::npos && equals + 1 < it->size())
            return url;
        // Remembers the first valueless theme item but keeps looking, since a later one may have a
        // value and leaves the address unchanged.
        if (themeItem == items.end())
            themeItem = it;
    }
    if (themeItem != items.end())
        items.erase(themeItem);

    auto colour = JXKitTheme::current().primary_button_bg_color;
    std::string hex = jv_RGBHexString(colour ? *colour : *UIColor::colorWithHex(0xFF5A28));
    // A "#" left in the value would start a fragment and cut the colour off the query.
    if (!hex.empty() && hex.front() == '#')
        hex.erase(0, 1);
    if (hex.empty())
        hex = "FF5A28";
    items.push_back(std::string(kThemeColorItem) + "=" + hex);

    std::string out = base + "?";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "&" : "") + items[i];
    return out + fragment;
}

namespace {

JXBaseWebViewController::RemotePageTrust& remotePageTrust()
{
    // One function shared by all screens, created on first use, so it can be installed at any
    // point of start-up.
    static JXBaseWebViewController::RemotePageTrust trust;
    return trust;
}

} // namespace

void JXBaseWebViewController::setRemotePageTrust(RemotePageTrust trust) { remotePageTrust() = std::move(trust); }

bool JXBaseWebViewController::remotePageIsTrusted(const std::string& pageURL)
{
    // The function is tested before the call because calling an empty std::function throws.
    return pageURL.starts_with("https://") && remotePageTrust() && remotePageTrust()(pageURL);
}

bool JXBaseWebViewController::isTrustedPage(const std::string& pageURL) const
{
    // Bundle addresses are settled here by their host alone and never reach the remote rules
    // below.
    if (WKBundleScheme::pathOfURL(pageURL))
        return WKBundleScheme::hostOfURL(pageURL) == WKBundleScheme::kDefaultHost;
    if (m_origin != JVRouteOrigin::App || !m_openedOrigin)
        return false;
    auto origin = originOf(pageURL);
    return origin && origin->starts_with("https://") && *origin == *m_openedOrigin && remotePageTrust()
        && remotePageTrust()(pageURL);
}

void JXBaseWebViewController::pageFinished()
{
    if (m_callerTitle || !m_webView)
        return;
    auto pageTitle = m_webView->title();
    if (pageTitle && !pageTitle->empty())
        updateTopViewTitle(*pageTitle);
}

void JXBaseWebViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // Lets pageFailed() tell a screen not shown yet, whose early failure is reported, from one
    // already left.
    m_appeared = true;
}

void JXBaseWebViewController::pageFailed(const NSError& error)
{
    // A cancelled load, such as one stopped or replaced by another, is not an error for the user.
    if (error.domain() == NSURLErrorDomain && error.code() == NSURLErrorCancelled)
        return;
    if (error.domain() == "WebKitErrorDomain" && error.code() == 101)
        return;
    // A page the user has left says nothing more: its late failure would
    // cover the screen they went on to.
    if (m_appeared && !(isViewLoaded() && view()->window()))
        return;
    JXProgressUtils::showError(jv_localized("load_error"));
}

void JXBaseWebViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Steps back through the page's own history first; the screen closes only when none is left,
    // or when there is no web view.
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    // Popped from its stack, or closed when it is the only page of one
    // presented for it.
    jv_naviDefaultBackItemAction(*this);
}
