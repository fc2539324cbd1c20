#pragma once
// WKWebView: a real web page (WebKitGTK) shown as one of our views. The
// engine draws into an offscreen GTK window; the view shows the latest
// snapshot of it, taken after each load, each change of the page (its new
// size included) and on request, so a headless screenshot holds the page
// the user would see.
//
//   WKWebViewConfiguration config;
//   config.userScripts.push_back({ "window.ready && ready();" });
//   config.bundleRoot = NSBundle::mainBundle()->bundlePath();
//   auto web = WKWebView::make(CGRectMake(0, 0, 375, 667), config);   // Result: no display, no engine
//   (*web)->setNavigationDecisionHandler([](const WKNavigationAction& a) { return WKNavigationActionPolicy::Allow; });
//   (*web)->addScriptMessageHandler("bridge", [](const Value& body) { ... });   // window.webkit.messageHandlers.bridge.postMessage(...)
//   (*web)->loadRequest(NSURLRequest("https://example.test/"));
//
// Every callback (navigation decisions, start, finish, failure, messages,
// script results, page dialogs, snapshots) runs on the main queue; a view
// that goes away drops what is still on its way. A load whose request has a
// time-out fails with NSURLErrorTimedOut when it has not finished by then
// on the platform clock. Failures are NSErrors: cancelled loads are
// NSURLErrorDomain -999, the engine's refusals "WebKitErrorDomain" with
// the engine's code (101: the address cannot be shown, 102: the load was
// stopped by a navigation decision), network faults NSURLErrorDomain.
//
// The engine needs a display (Xvfb when headless); make() fails without one.
//
// Thread-safety: main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class NSTimer;
struct WKWebViewEngineState;

struct WKUserScript {
    std::string source;
    bool atDocumentEnd { true };
    bool mainFrameOnly { true };
};

struct WKWebViewConfiguration {
    std::vector<WKUserScript> userScripts;
    // The folder served under "jvbundle://<bundleHost>/" (WKBundleScheme);
    // none refuses every such address. The view serves no other host, so
    // its pages cannot borrow another bundle's origin.
    std::optional<std::filesystem::path> bundleRoot;
    std::string bundleHost { "bundle" };
    // Whether a page's script may ask for a new window without a user
    // gesture; the request still comes to the decision as a new window.
    bool javaScriptCanOpenWindowsAutomatically { false };
};

struct WKNavigationAction {
    std::string url;
    // The frame the navigation targets by name; empty for the main frame
    // and unnamed frames.
    std::string targetFrameName;
    bool opensNewWindow { false };
    bool userGesture { false };
    bool redirect { false };
    // The main frame's address when the page asked for the navigation.
    std::string sourcePageURL;
    // The engine does not say which frame asked. For a new window and for
    // an address the engine does not load itself (not http(s), the bundle
    // scheme, about:, data: or blob:), the view first lists the page's
    // subframes: each one's address when it shares the main frame's
    // origin, empty when it is another origin's, so a decision can refuse
    // what a foreign frame might have asked for.
    bool subframesListed { false };
    std::vector<std::string> subframeURLs;
    // The request the view loads as its own instead, once the navigation
    // is allowed and the page holds no frame (setPageRequestMaker); none:
    // the engine goes on.
    std::shared_ptr<const NSURLRequest> pageRequest;

    // Whether a subframe of another origin (or an unlisted page) could
    // have asked for this navigation.
    bool mayComeFromForeignFrame() const
    {
        if (!subframesListed)
            return true;
        for (const auto& url : subframeURLs)
            if (url.empty())
                return true;
        return false;
    }
};

enum class WKNavigationActionPolicy { Cancel, Allow };

enum class WKScriptDialogKind { Alert, Confirm, Prompt };

struct WKScriptDialog {
    WKScriptDialogKind kind { WKScriptDialogKind::Alert };
    std::string message;
    std::string defaultText;
};

// A message of a bridge channel (addBridgeChannel): the page's text and
// the sending frame as the channel's own script world saw it, which page
// scripts cannot change.
struct WKFrameMessage {
    std::string body;
    std::string frameURL;
    bool mainFrame { false };
    // Names the document that sent it; answers go to that document only.
    std::string documentId;
};

struct WKHTTPCookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path { "/" };
    bool secure { false };
    bool httpOnly { false };
    // Sent only with requests the cookie's own site starts.
    bool sameSiteStrict { false };
};

class WKWebView : public UIView {
    JV_CLASS(WKWebView, UIView)
public:
    using NavigationDecision = std::function<WKNavigationActionPolicy(const WKNavigationAction&)>;
    // Called once per dialog: `confirmed` answers confirm, `text` a prompt
    // (nothing: cancelled).
    using DialogCompletion = std::function<void(bool confirmed, std::optional<std::string> text)>;
    // Answers whether it shows the dialog; unanswered dialogs close at once.
    using DialogHandler = std::function<bool(const WKScriptDialog&, DialogCompletion)>;

    // Starts the engine on the first call (a display is needed).
    static Status startEngine();
    static Result<std::shared_ptr<WKWebView>> make(const CGRect& frame, const WKWebViewConfiguration& configuration);
    // Trusts a server certificate (PEM) for one host, for test servers and
    // the local cloud whose authority the system does not know. Returns once
    // the engine's network side holds it (the main queue runs meanwhile), so
    // the next page's first connection is not refused.
    static Status allowCertificateForHost(const std::string& certificatePem, const std::string& host);
    // An authority (PEM) whose servers the views trust besides the system's:
    // a page whose certificate it signed for the page's host loads (the
    // app's own cloud); any other untrusted certificate still fails the
    // load. Empty forgets it.
    static void setTrustedAuthorityPEM(const std::string& authorityPem);
    static bool isEngineRunning();
    // Posted (main thread, synchronously) once the engine has started and
    // before the first view is made, so what views read can still be set.
    static constexpr const char* kEngineDidStartNotification = "WKWebViewEngineDidStartNotification";
    // The engine's own user agent, before the app adds to it; empty while
    // the engine is not running. Views send the text registered under the
    // standard user-defaults key kUserAgentDefaultsKey instead, when set.
    static std::string engineUserAgent();
    static constexpr const char* kUserAgentDefaultsKey = "UserAgent";
    // The background every web view made from now on starts with (the
    // platform's appearance proxy; main thread). Null: none set.
    static UIColorPtr& appearanceBackgroundColor();

    WKWebView(const CGRect& frame, std::unique_ptr<WKWebViewEngineState> engine);
    ~WKWebView() override;

    // http(s) and bundle addresses; the request's time-out (0: none) runs
    // on the platform clock; the cache policy picks reload or normal load.
    // The request's header fields go to its own origin only: a redirect
    // to another origin is put to the decision handler (redirect = true)
    // and, when allowed, loaded anew without them.
    void loadRequest(const NSURLRequest& request);
    // Asked, for each main-frame http(s) navigation a page asks for itself
    // (a link, a GET form, a script), with the header fields the engine's
    // request carries (the view's own loads come back with theirs): a
    // request it answers is loaded as the view's own, with its fields,
    // time-out and cache policy, and the engine's navigation is dropped.
    // Never asked for a redirect, a new window, a named frame, a history
    // move, a reload or a post (the engine cannot send a form's body
    // again); what it answers is not loaded while the page holds a frame
    // (the engine does not say which frame asked).
    using PageRequestMaker = std::function<std::shared_ptr<const NSURLRequest>(const std::string& url,
        const HTTPHeaderFields& carried)>;
    void setPageRequestMaker(PageRequestMaker maker) { m_pageRequestMaker = std::move(maker); }
    // Runs before the view loads a request its maker gave; the load waits
    // for `ready` (none set: at once).
    using PageRequestPreparer = std::function<void(const NSURLRequest& request, std::function<void()> ready)>;
    void setPageRequestPreparer(PageRequestPreparer preparer) { m_pageRequestPreparer = std::move(preparer); }
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void stopLoading();
    void reload();
    bool canGoBack() const;
    void goBack();
    // Goes to the history entry `offset` steps away (0 the current page,
    // negative back, positive forward); false, going nowhere, when the
    // history has no such entry.
    bool goToBackForwardOffset(int offset);
    bool isLoading() const;
    // The main frame's address; empty before the first load.
    std::string URL() const;
    std::optional<std::string> title() const;

    // The result as a Value (JSON-able results; nil for undefined).
    void evaluateJavaScript(const std::string& script, std::function<void(Result<Value>)> completion);
    void addScriptMessageHandler(const std::string& name, std::function<void(const Value& body)> handler);
    // Applies from the next document on.
    void addUserScript(const WKUserScript& script);

    // A message channel pages cannot forge (`name`: letters only). A script
    // of a world of its own, in every frame, listens for the DOM event
    // bridgeCallEvent(name) with a text `detail` and hands it on with the
    // frame's real address; answerBridge() dispatches bridgeAnswerEvent(name)
    // with a text `detail` in the main frame, only while the document that
    // sent `documentId` is still there.
    void addBridgeChannel(const std::string& name, std::function<void(const WKFrameMessage&)> handler);
    void answerBridge(const std::string& name, const std::string& documentId, const std::string& text);
    static std::string bridgeCallEvent(const std::string& name) { return "jvbridge:" + name + ":call"; }
    static std::string bridgeAnswerEvent(const std::string& name) { return "jvbridge:" + name + ":answer"; }

    void setNavigationDecisionHandler(NavigationDecision handler) { m_decide = std::move(handler); }
    const NavigationDecision& navigationDecisionHandler() const { return m_decide; }
    void setDidStartHandler(std::function<void()> handler) { m_didStart = std::move(handler); }
    void setDidFinishHandler(std::function<void()> handler) { m_didFinish = std::move(handler); }
    void setDidFailHandler(std::function<void(const NSError&)> handler) { m_didFail = std::move(handler); }
    void setScriptDialogHandler(DialogHandler handler) { m_dialog = std::move(handler); }
    // The page's title can arrive after its load finished.
    void setTitleChangeHandler(std::function<void()> handler) { m_titleChanged = std::move(handler); }
    // The page's process went away (crashed, killed, out of memory); the
    // view shows nothing new until it loads again.
    void setWebContentProcessDidTerminateHandler(std::function<void()> handler) { m_processTerminated = std::move(handler); }
    // Ends the page's process, as a crash would (for tests of recovery).
    void terminateWebContentProcess();

    void setCookie(const WKHTTPCookie& cookie, std::function<void(Status)> completion);
    void getCookies(const std::string& url, std::function<void(Result<std::vector<WKHTTPCookie>>)> completion);
    // Deletes every cookie of the shared store whose domain (without its
    // leading ".") `which` names; the completion runs once, on the main
    // queue, when they are gone (at once when the engine never started).
    static void removeCookies(std::function<bool(const std::string& domain)> which, std::function<void(Status)> completion);

    // A new picture of the page; the view shows it from then on.
    void takeSnapshot(std::function<void(Result<UIImagePtr>)> completion);
    UIImagePtr lastSnapshot() const { return m_snapshot; }

    void drawRect(const CGRect& rect) override;
    void layoutSubviews() override;
    // A tap on the picture clicks the page's element at that point.
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    // Engine signal entry points (WKWebView.cpp's C callbacks).
    bool engineDecidePolicy(void* decision, int type);
    void engineFinishDecision(void* decision, const WKNavigationAction& info);
    // A page's script asked for a window (the engine's "create").
    void engineAskForWindow(void* action);
    void engineLoadChanged(int event);
    void engineLoadFailed(const NSError& error);
    // Hands the engine a certificate (GTlsCertificate*) the app trusts for
    // `host` and loads `uri` once more when the engine holds it.
    void engineTrustThenRetry(void* certificate, const std::string& host, const std::string& uri);
    // Whether a cancelled load at this address was cut short by a newer
    // one (then its failure is not the newer load's).
    bool engineLoadWasSuperseded(const std::string& failingUri);
    // Whether a load the engine cancelled by itself (nobody stopped it and
    // no newer load cut it short) is looked into instead: loaded once more
    // when the server's certificate is one the app trusts, else failed
    // (`failure`, or an untrusted certificate).
    bool engineRetriesUnaskedCancel(const std::string& failingUri, const NSError& failure);
    bool engineScriptDialog(void* dialog);
    void engineScriptMessage(const std::string& name, const Value& body);
    void engineBridgeMessage(const std::string& name, const Value& body);
    void engineTitleChanged();
    void engineProcessTerminated();
    // The page changed (its document, an animation's end, a scroll, a new
    // size): the view's picture follows within a frame or two, whatever
    // changed it.
    void enginePageDamaged();

private:
    void startTimeout(TimeInterval seconds);
    void cancelTimeout();
    // Lists the page's subframes into `info`, then finishes the decision
    // (none: a window asked for by script).
    void listSubframesThenFinish(void* decision, WKNavigationAction info);
    void finishFailure(const NSError& error);
    void beginLoad();
    // The request an allowed navigation the page asked for is loaded with
    // instead (setPageRequestMaker); none: the engine's own.
    std::shared_ptr<const NSURLRequest> pageRequestFor(void* action, const WKNavigationAction& info) const;
    void scheduleRetry();
    void fitEngineToBounds();
    void watchPageChanges();
    // Puts the page's visible texts over the picture as views of their own
    // (no touches, nothing drawn), so tests and journeys find and tap them
    // as they find a label's text.
    void mirrorPageTexts();

    std::unique_ptr<WKWebViewEngineState> m_engine;
    NavigationDecision m_decide;
    std::function<void()> m_didStart;
    std::function<void()> m_didFinish;
    std::function<void(const NSError&)> m_didFail;
    std::function<void()> m_titleChanged;
    std::function<void()> m_processTerminated;
    DialogHandler m_dialog;
    std::map<std::string, std::function<void(const Value&)>> m_messageHandlers;
    std::map<std::string, std::function<void(const WKFrameMessage&)>> m_bridgeHandlers;
    std::shared_ptr<NSTimer> m_timeout;
    // The origin, time-out and fields of the load whose request carried
    // header fields, until it commits: a certificate retry loads it again
    // with them.
    std::optional<std::string> m_headerOrigin;
    TimeInterval m_headerTimeout { 0 };
    HTTPHeaderFields m_headerFields;
    PageRequestMaker m_pageRequestMaker;
    PageRequestPreparer m_pageRequestPreparer;
    bool m_timedOut { false };
    UIImagePtr m_snapshot;
    // One repaint in flight at a time; damage meanwhile asks for one more.
    bool m_repaintInFlight { false };
    bool m_repaintAgain { false };
    std::vector<std::shared_ptr<UIView>> m_pageTexts;
    CGSize m_engineSize { 0, 0 };
};
