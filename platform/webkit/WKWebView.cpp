/*
 * Runs web pages in WebKitGTK widgets inside hidden windows and shows them as pictures in the
 * app's own view tree. startEngine() sets up the one context and a page process; make() builds a
 * view on them and connects the engine's signals, which come back through free functions into the
 * engine...() methods. Those sort out which load an event belongs to, since cancellations,
 * certificate retries and time-outs of an older load can arrive during a newer one. Page changes
 * lead to a new snapshot, which drawRect() paints, and touches go back to the page as script
 * clicks. Everything touching the engine must run on the main thread.
 */
#include "platform/webkit/WKWebView.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/MemoryTrim.h"
#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/webkit/GLibMainContextPump.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKOffscreenWindow.h"
#include "platform/webkit/WKServerCertificate.h"
#include "platform/webkit/WebKitCalls.h"

namespace {

constexpr const char* kEngineErrorDomain = "WKErrorDomain";
// Shared by the failures around the engine: no display, a library that does not load, an allowance
// not taken, and cookie or snapshot calls that fail. A script's failure has a code of its own, so
// callers can tell a bad script from a missing engine.
constexpr long kEngineUnavailable = 1;
// How long allowCertificateForHost waits for the engine to take a certificate.
constexpr double kAllowanceSeconds = 20;
constexpr long kJavaScriptException = 4;

// Signal handlers reach their view through this; it lives as long as the
// engine objects are connected.
struct SignalTarget {
    std::weak_ptr<WKWebView> view;
};

// What an asynchronous engine call carries as its user data. It is allocated when the call starts,
// and the callback takes it back into a unique_ptr, so it is freed on each path out. The view is
// held weakly: if it is gone by then, the completion is dropped instead of being called.
template<class Completion>
struct AsyncCall {
    std::weak_ptr<WKWebView> view;
    Completion completion;
};

struct BundleSource {
    std::optional<std::filesystem::path> root;
    std::string host;
};

// The bundle folder and host of each engine view, for the scheme handler.
std::map<WebKitWebView*, BundleSource>& bundleRoots()
{
    static std::map<WebKitWebView*, BundleSource> roots;
    return roots;
}

// Engine views not yet finalized (the page process's hidden one too), in
// the memory report: one that outlives its screen is a leak.
std::atomic<std::uint64_t>& liveEngineViews()
{
    static std::atomic<std::uint64_t> count { 0 };
    return count;
}

// The static's initializer registers the report once, at the first view counted. The weak
// notification needs no disconnecting: GObject calls it when the engine view is disposed, so the
// count follows the widget's real life and not that of the WKWebView around it.
void countEngineView(WebKitWebView* view)
{
    [[maybe_unused]] static const bool listed = (MemoryHolders::set("web engine views", [] {
        return MemoryHolders::Held { 0, liveEngineViews().load() };
    }), true);
    ++liveEngineViews();
    g_object_weak_ref(G_OBJECT(view), [](gpointer, GObject*) { --liveEngineViews(); }, nullptr);
}

// Leaked with the process: the page process lives as long as we do.
WebKitWebView*& sharedProcessView()
{
    static WebKitWebView* view = nullptr;
    return view;
}

std::string text(const char* value) { return value ? std::string(value) : std::string(); }

// Maps engine errors onto the URL-loading codes the app's screens know. Network errors without a
// case of their own become "cannot connect"; policy errors keep the engine's number under a domain
// of their own. G_IO_ERROR_NOT_FOUND is what serveBundleFile() answers for each refusal, so that
// code reads as a missing file. A null error still gives a usable NSError.
NSError errorFromGError(const GError* error)
{
    if (!error)
        return NSError(NSURLErrorDomain, NSURLErrorUnknown, "unknown error");
    std::string message = text(error->message);
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        switch (error->code) {
        case WEBKIT_NETWORK_ERROR_CANCELLED:
            return NSError(NSURLErrorDomain, NSURLErrorCancelled, message);
        case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
            return NSError(NSURLErrorDomain, NSURLErrorUnsupportedURL, message);
        case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
            return NSError(NSURLErrorDomain, NSURLErrorFileDoesNotExist, message);
        default:
            return NSError(NSURLErrorDomain, NSURLErrorCannotConnectToHost, message);
        }
    }
    if (error->domain == WEBKIT_POLICY_ERROR)
        return NSError("WebKitErrorDomain", error->code, message);
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_FOUND)
        return NSError(NSURLErrorDomain, NSURLErrorFileDoesNotExist, message);
    return NSError(NSURLErrorDomain, NSURLErrorUnknown, message);
}

// Passes the value through JSON, so the result is a copy with no tie to the page. Undefined gives
// an empty Value and null gives Value::null(), so the two stay apart; something JSON cannot
// express ends as the empty Value too.
Value valueOf(JSCValue* value)
{
    if (!value || jsc_value_is_undefined(value))
        return Value();
    if (jsc_value_is_null(value))
        return Value::null();
    char* json = jsc_value_to_json(value, 0);
    Value result = json ? Value::fromJSON(json).value_or(Value()) : Value();
    g_free(json);
    return result;
}

// Answers one request for the app's scheme. The tests run from cheap to costly: the view is known
// and has a folder, the host is its own, the address decodes, the file lies inside the folder.
// Each path finishes the request exactly once, with data or with an error, as a request left open
// would keep the page waiting. The file is read whole into memory.
void serveBundleFile(WebKitURISchemeRequest* request, gpointer)
{
    auto fail = [request](const std::string& message) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
    };
    auto found = bundleRoots().find(webkit_uri_scheme_request_get_web_view(request));
    if (found == bundleRoots().end() || !found->second.root)
        return fail("no bundle for this view");
    std::string address = text(webkit_uri_scheme_request_get_uri(request));
    // Another host's address would run this bundle's files in that origin.
    if (WKBundleScheme::hostOfURL(address) != found->second.host)
        return fail("not this view's bundle");
    auto path = WKBundleScheme::pathOfURL(address);
    auto file = path ? WKBundleScheme::resolve(*found->second.root, *path) : std::nullopt;
    if (!file)
        return fail("not in the bundle");
    std::ifstream in(*file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return fail("unreadable");
    // g_bytes_new copies the text, and the stream holds its own reference to that copy, so both
    // local references can be dropped once the request is finished and `bytes` may go out of
    // scope.
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()),
        WKBundleScheme::mimeTypeForPath(*file).c_str());
    g_object_unref(stream);
    g_bytes_unref(data);
}

// FALSE leaves the decision to the engine's default, which is what happens once the view is gone
// and for the kinds engineDecidePolicy() passes over.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto view = static_cast<SignalTarget*>(data)->view.lock();
    return view && view->engineDecidePolicy(decision, static_cast<int>(type));
}

// Returning null tells the engine that no new view was made, so window.open gives the page no
// window. The view is merely told what was asked for.
GtkWidget* onCreateWindow(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    if (auto view = static_cast<SignalTarget*>(data)->view.lock())
        view->engineAskForWindow(action);
    return nullptr;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    if (auto view = static_cast<SignalTarget*>(data)->view.lock())
        view->engineLoadChanged(static_cast<int>(event));
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data)
{
    if (auto view = static_cast<SignalTarget*>(data)->view.lock()) {
        bool cancelled = error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
        // The network process's own cancellation of a connection: no one
        // asked for it, so it can be a torn-down connection's, not the page's.
        bool connectionCancelled = error && error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED;
        NSError failure = errorFromGError(error);
        // Two reasons not to report a failure. A plain cancellation is first matched against the
        // load a newer one cut short; either kind of cancellation may then be answered by looking
        // at the certificate and loading again. The order matters: an old load's cancellation must
        // not use up the new load's single retry.
        bool notOurs = (cancelled && view->engineLoadWasSuperseded(text(failingUri)))
            || ((cancelled || connectionCancelled) && view->engineRetriesUnaskedCancel(text(failingUri), failure));
        if (!notOurs)
            view->engineLoadFailed(failure);
    }
    // Our screens report failures themselves; no engine error page.
    return TRUE;
}

struct TrustedAuthority {
    std::mutex lock;
    std::string pem;
};

TrustedAuthority& trustedAuthority()
{
    // Allocated and never freed, so the lock and the text stay valid even while static objects are
    // being destroyed at exit.
    static auto* authority = new TrustedAuthority;
    return *authority;
}

// Whether the authority the app trusts signed this certificate for the
// address's host, so the engine may take it for that host.
bool signedByTrustedAuthority(GTlsCertificate* certificate, const std::string& host)
{
    std::string pem;
    {
        // Only the copy is made under the lock; parsing and verifying below run without it, so a
        // slow check does not hold up setTrustedAuthorityPEM() on another thread.
        std::lock_guard guard(trustedAuthority().lock);
        pem = trustedAuthority().pem;
    }
    if (pem.empty() || !certificate || host.empty())
        return false;
    GTlsCertificate* authority = g_tls_certificate_new_from_pem(pem.c_str(), -1, nullptr);
    if (!authority)
        return false;
    GSocketConnectable* identity = g_network_address_new(host.c_str(), 443);
    // With an authority passed in, the certificate is checked against that one and not against the
    // system's list. The flags also cover the host and the validity dates, so zero means it passed
    // on all counts.
    GTlsCertificateFlags flags = g_tls_certificate_verify(certificate, identity, authority);
    g_object_unref(identity);
    g_object_unref(authority);
    return flags == 0;
}

// Certificates given to allowCertificateForHost, per host. The engine
// hands the allowance to its network process on a channel of its own, so
// a page's first connection can get there before it and be refused; such
// a refusal is taken as allowed and the load retried.
struct AllowedCertificates {
    std::mutex lock;
    std::multimap<std::string, GTlsCertificate*> byHost;
};

AllowedCertificates& allowedCertificates()
{
    static auto* allowed = new AllowedCertificates;
    return *allowed;
}

// Looks through the certificates entered under exactly this host text; a host may have several,
// for instance an old and a renewed one. The certificates themselves are compared, not the
// pointers, because the engine hands over an object of its own.
bool allowedForHost(GTlsCertificate* certificate, const std::string& host)
{
    if (!certificate || host.empty())
        return false;
    auto& allowed = allowedCertificates();
    std::lock_guard guard(allowed.lock);
    auto [from, to] = allowed.byHost.equal_range(host);
    for (auto it = from; it != to; ++it)
        if (g_tls_certificate_is_same(it->second, certificate))
            return true;
    return false;
}

// Gives an empty text for a null address, one that does not parse and one without a host. Both
// certificate tests refuse an empty host, so such an address can never match an allowance.
std::string hostOf(const gchar* uri)
{
    GUri* parsed = uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr;
    if (!parsed)
        return {};
    std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    g_uri_unref(parsed);
    return host;
}

// Reached when the engine refuses a server's certificate. One that the app's authority signed, or
// that was allowed for this host, is handed to the engine and the load tried again; otherwise the
// load fails as untrusted. TRUE in both cases keeps the engine from following up with its general
// load-failed signal for the same refusal.
gboolean onTLSErrors(WebKitWebView* engineView, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer data)
{
    // Taken once per certificate and host: a second refusal is a failure.
    static std::set<std::pair<std::string, std::string>> allowed;
    std::string host = hostOf(uri);
    if (signedByTrustedAuthority(certificate, host) || allowedForHost(certificate, host)) {
        gchar* pem = nullptr;
        g_object_get(certificate, "certificate-pem", &pem, nullptr);
        auto key = std::make_pair(host, std::string(pem ? pem : ""));
        g_free(pem);
        // The set lives as long as the process, so the pair of host and certificate is taken once
        // over all views. insert() reports false for a pair seen before, and control then falls
        // through to the failure below; without this, a certificate the engine keeps refusing
        // would be retried without end.
        if (allowed.insert(key).second) {
            if (auto view = static_cast<SignalTarget*>(data)->view.lock())
                view->engineTrustThenRetry(certificate, host, text(uri));
            else
                webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(engineView), certificate, host.c_str());
            return TRUE;
        }
    }
    if (auto view = static_cast<SignalTarget*>(data)->view.lock())
        view->engineLoadFailed(NSError(NSURLErrorDomain, NSURLErrorServerCertificateUntrusted,
            "The certificate of " + text(uri) + " is not trusted"));
    return TRUE;
}

void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
{
    if (auto view = static_cast<SignalTarget*>(data)->view.lock())
        view->engineProcessTerminated();
}

void onTitleChanged(GObject*, GParamSpec*, gpointer data)
{
    if (auto view = static_cast<SignalTarget*>(data)->view.lock())
        view->engineTitleChanged();
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
{
    auto view = static_cast<SignalTarget*>(data)->view.lock();
    return view ? view->engineScriptDialog(dialog) : FALSE;
}

} // namespace

// The engine's side of one view: its GTK and WebKit objects, the data its signal handlers point
// at, and the marks that tell apart overlapping loads. beginLoad() resets most marks when the app
// asks for a load; failedThisLoad and committedThisLoad are also cleared when the engine reports
// the start. The marks are plain fields without a lock, so they are read and written on the main
// thread only.
struct WKWebViewEngineState {
    GtkWidget* window { nullptr };
    WebKitWebView* view { nullptr };
    WebKitUserContentManager* content { nullptr };
    // Signals are connected with the bare address of this object, so it sits on the heap where
    // moving the state does not move it, and it must outlive the connections.
    std::unique_ptr<SignalTarget> target { std::make_unique<SignalTarget>() };
    // One target per message handler, since the signal does not name it.
    std::vector<std::unique_ptr<std::pair<std::string, std::weak_ptr<WKWebView>>>> messageTargets;
    // The same pairs for channels that live in a script world. They are kept apart from
    // messageTargets because the engine wants the world's name as well when such a handler is
    // unregistered.
    std::vector<std::unique_ptr<std::pair<std::string, std::weak_ptr<WKWebView>>>> bridgeTargets;
    bool failedThisLoad { false };
    // An address to load again once the current load has finished.
    std::string retryOnceFinished;
    // A load was asked while the engine still held another one: until the
    // new one starts, what the engine tells (the old load's cancellation,
    // its refused certificate, its end) is the old load's, not ours.
    bool awaitingStart { false };
    // The address a newer load cut short: its cancellation may come even
    // after the newer load started, and its end follows that.
    std::string superseded;
    // Set when the cut-short load's cancellation arrives after the newer load has started: the
    // finish event that still follows it belongs to the old load and must not be reported as the
    // new one's.
    bool swallowNextFinish { false };
    // What the engine showed of the current load: its end is reported only
    // once it committed.
    bool committedThisLoad { false };
    // The app stopped the load itself; its cancellation is no surprise.
    bool stopAsked { false };
    // A cancellation nobody asked for was answered by loading once more.
    bool retriedUnaskedCancel { false };
    // Counts the app's loads, so a late answer about an older one is dropped.
    unsigned generation { 0 };
    // The load goes on once the certificate is looked at or its allowance
    // is in place; the engine's own load has ended meanwhile.
    bool retryPending { false };
    // Remembers a finish event that came while the retry still waited for its allowance. With no
    // further finish to expect, the retry is then scheduled directly instead of being left for the
    // next one.
    bool finishedWhileRetryPending { false };
};

namespace {

void onNamedScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* target = static_cast<std::pair<std::string, std::weak_ptr<WKWebView>>*>(data);
    if (auto view = target->second.lock())
        view->engineScriptMessage(target->first, valueOf(webkit_javascript_result_get_js_value(result)));
}

void onBridgeScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* target = static_cast<std::pair<std::string, std::weak_ptr<WKWebView>>*>(data);
    if (auto view = target->second.lock())
        view->engineBridgeMessage(target->first, valueOf(webkit_javascript_result_get_js_value(result)));
}

// The world's name has to be the same when the script is added, the handler registered, an answer
// sent and the handler removed, so it is built in this one place. The channel "pay", for example,
// lives in "jvbridge-pay".
std::string bridgeWorld(const std::string& name) { return "jvbridge-" + name; }

// The page's own changes, told from a script world of their own (pages can
// neither see nor stop it), at most once per 16 ms.
constexpr const char* kPageChangeChannel = "jvpagechange";

void onPageChangeMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data)
{
    auto* target = static_cast<std::pair<std::string, std::weak_ptr<WKWebView>>*>(data);
    if (auto view = target->second.lock())
        view->enginePageDamaged();
}

// A JSON string is also a JavaScript string literal, with quotes, backslashes and line breaks
// escaped. Text put into a script through this stays one value and cannot end the literal early.
std::string quoted(const std::string& text) { return Value(text).toJSON(false); }

// Loads `uri` in the engine with these header fields (none: a plain load).
void loadEngineRequest(WebKitWebView* view, const std::string& uri, const HTTPHeaderFields& fields)
{
    // Each field replaces one of the same name instead of being added beside it. The engine may
    // give no header list for a request; the address is then loaded without the fields.
    WebKitURIRequest* engineRequest = webkit_uri_request_new(uri.c_str());
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(engineRequest))
        for (const auto& [name, value] : fields)
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
    webkit_web_view_load_request(view, engineRequest);
    g_object_unref(engineRequest);
}

// "scheme://host:port", the port filled in for http(s); nothing without a host.
std::optional<std::string> originOf(const std::string& url)
{
    // Makes origins comparable as text: scheme HTTPS, host Panel and no port give scheme https,
    // host panel, port 443, the same as the address with the port written out. A scheme other than
    // http and https without a port gets 0. The port is part of the result, so http and https on
    // one host are two origins.
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri)
        return std::nullopt;
    std::string scheme = text(g_uri_get_scheme(uri));
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string host = text(g_uri_get_host(uri));
    for (auto& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int port = g_uri_get_port(uri);
    g_uri_unref(uri);
    if (host.empty())
        return std::nullopt;
    if (port < 0)
        port = scheme == "https" ? 443 : scheme == "http" ? 80 : 0;
    return scheme + "://" + host + ":" + std::to_string(port);
}

// Takes the text before the first colon without parsing the rest, so it also works for addresses
// g_uri_parse would reject. Without a colon the result is empty, which engineLoadsScheme() does
// not accept.
std::string schemeOf(const std::string& url)
{
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Addresses the engine loads itself; any other is the app's to judge.
bool engineLoadsScheme(const std::string& scheme)
{
    // For these, engineDecidePolicy() asks the app at once. A scheme not listed here takes the
    // slower way, where the page's subframes are listed first so that the app can judge who may
    // have asked.
    return scheme == "http" || scheme == "https" || scheme == WKBundleScheme::kScheme || scheme == "about"
        || scheme == "data" || scheme == "blob";
}

// Lists the page's subframes from the main frame, in a world of its own:
// a frame's address when it shares the main frame's origin, else "".
constexpr const char* kSubframeListScript
    = "(function(){var out=[];function walk(w){for(var i=0;i<w.length;i++){var f=w[i],u='';"
      "try{u=String(f.location.href);}catch(e){}out.push(u);try{walk(f);}catch(e){}}}walk(window);return out;})()";
// The world kSubframeListScript runs in, so the page's own variables and overrides do not reach
// it. Reading the location of a frame from another origin throws, which leaves its entry as "";
// the frame still counts in the list. Nested frames follow directly after their parent.
constexpr const char* kSubframeListWorld = "jvframes";

} // namespace

namespace {

bool& engineStarted()
{
    static bool started = false;
    return started;
}

// The views draw in software only, yet the app's process would set up a
// GL display (Mesa's software driver and libLLVM, some 50 MB) that nothing
// draws with: GTK probes GLX when it opens the display, the engine's
// DMA-BUF renderer opens EGL, and starting the page process asks EGL for
// a render device. The page process keeps its own display. A value the
// environment already holds is kept. Set by main before any thread runs
// (ProcessEnvironment), so no thread reads the environment beside the change.
[[maybe_unused]] const bool kGraphicsDriversKeptOut
    = ProcessEnvironment::registerDefault("GDK_GL", [] { return "disable"; })
    && ProcessEnvironment::registerDefault("WEBKIT_DISABLE_DMABUF_RENDERER", [] { return "1"; })
    && ProcessEnvironment::registerDefault("WEBKIT_WEB_RENDER_DEVICE_FILE", [] { return "/dev/null"; });

// GTK parses its theme as it starts; naming the bare one afterwards would
// leave the default's pages behind. Set as the drivers are.
[[maybe_unused]] const bool kBareThemeNamed
    = ProcessEnvironment::registerDefault("GTK_THEME", [] { return std::string(WKOffscreenWindow::kBareThemeName); });

// The engine's one context. Its website data (local storage, databases,
// caches) lives under the process's data root, as the rest of the app's
// data does: the engine's default folders are shared by every process of
// the same program name, so two copies would read and clear each other's
// storage.
WebKitWebContext*& engineContextSlot()
{
    static WebKitWebContext* context = nullptr;
    return context;
}

// Built at the first call, since the folders can only be given while the data manager is made. The
// context keeps its own reference to the manager, so the one held here is dropped. The context
// itself is kept for the life of the process.
WebKitWebContext* engineContext()
{
    WebKitWebContext*& context = engineContextSlot();
    if (!context) {
        std::string data = libraryDirectory() + "/WebKit";
        std::string caches = cachesDirectory() + "/WebKit";
        WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
            "base-cache-directory", caches.c_str(), nullptr);
        context = webkit_web_context_new_with_website_data_manager(manager);
        g_object_unref(manager);
    }
    return context;
}

} // namespace

bool WKWebView::isEngineRunning() { return engineStarted(); }

// Brings the engine up once; later calls return success at once. A failure before `started` is set
// leaves the way open for another try. The order is fixed: the library must be loaded before its
// functions are used, the bare theme registered before GTK starts, and the bundle scheme
// registered before the first page is made.
Status WKWebView::startEngine()
{
    bool& started = engineStarted();
    if (started)
        return {};
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, "no display for the web engine"));
    // The engine's libraries load with its first page, not with the program.
    if (!WebKitLibrary::shared())
        return std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, WebKitLibrary::loadError()));
    WKOffscreenWindow::registerBareTheme();
    if (!gtk_init_check(nullptr, nullptr))
        return std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, "the display cannot be opened"));
    WebKitWebContext* context = engineContext();
    webkit_web_context_register_uri_scheme(context, WKBundleScheme::kScheme, serveBundleFile, nullptr, nullptr);
    // Pages of the bundle scheme count as coming from a secure origin, so the engine does not
    // treat their content as insecure when an https page takes it in.
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
        WKBundleScheme::kScheme);
    started = true;
    GLibMainContextPump::shared().start();
    // One page process, started now and shared by every view (related
    // views): a new screen then costs a view, not a process start.
    WebKitWebView* warm = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    // A new widget has only a floating reference, which a container would normally take over. This
    // one is never put into a window, so it is claimed here and held through sharedProcessView().
    g_object_ref_sink(warm);
    countEngineView(warm);
    webkit_web_view_load_html(warm, "", nullptr);
    sharedProcessView() = warm;
    GLibMainContextPump::shared().wake();
    // Posted last, when the context, the pump and the shared view exist, so an observer can call
    // make() straight away.
    NSNotificationCenter::defaultCenter().post(kEngineDidStartNotification);
    return {};
}

void WKWebView::setTrustedAuthorityPEM(const std::string& authorityPem)
{
    std::lock_guard guard(trustedAuthority().lock);
    trustedAuthority().pem = authorityPem;
}

// Waits for the engine's answer by running the main run loop, so other main-thread work goes on
// inside this call and callers must be ready for it. Starts the engine if needed. On a time-out
// the certificate stays on both the engine's list and ours; the error says only that the
// confirmation did not come in time.
Status WKWebView::allowCertificateForHost(const std::string& certificatePem, const std::string& host)
{
    JV_TRY_STATUS(startEngine());
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(certificatePem.c_str(), -1, &error);
    if (!certificate) {
        NSError failure(kEngineErrorDomain, kEngineUnavailable, "bad certificate: " + text(error ? error->message : nullptr));
        g_clear_error(&error);
        return std::unexpected(failure);
    }
    webkit_web_context_allow_tls_certificate_for_host(engineContext(), certificate, host.c_str());
    {
        auto& allowed = allowedCertificates();
        std::lock_guard guard(allowed.lock);
        // The map takes over the reference made by g_tls_certificate_new_from_pem and keeps it,
        // which is why nothing is released here. Allowing the same certificate again adds a second
        // entry; the lookup stops at the first match.
        allowed.byHost.emplace(host, certificate);
    }
    // The allowance goes to the engine's network process, where pages
    // connect from, on a channel of its own.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared, not a local captured by reference, because the answer may still come
    // after the wait has run out and this function has returned.
    WKServerCertificate::afterNetworkSideHolds(engineContext(), [answered] { *answered = true; });
    if (!NSRunLoop::runUntil([answered] { return *answered; }, kAllowanceSeconds))
        return std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, "the engine did not take the certificate"));
    return {};
}

// Asks fresh settings, so the result is the engine's own agent text and not one the app put under
// kUserAgentDefaultsKey. Before the engine has started its library may not be loaded, so the
// answer is empty then.
std::string WKWebView::engineUserAgent()
{
    if (!engineStarted())
        return {};
    WebKitSettings* settings = webkit_settings_new();
    const char* agent = webkit_settings_get_user_agent(settings);
    std::string text = agent ? agent : "";
    g_object_unref(settings);
    return text;
}

// Builds the engine's objects first, then the view around them, and connects the signals last. The
// handlers reach the view through a weak pointer, which can only be filled once the shared_ptr
// exists. User scripts go into the content manager before the widget is made, so they apply from
// the first page on.
Result<std::shared_ptr<WKWebView>> WKWebView::make(const CGRect& frame, const WKWebViewConfiguration& configuration)
{
    JV_TRY_STATUS(startEngine());
    auto engine = std::make_unique<WKWebViewEngineState>();
    engine->content = webkit_user_content_manager_new();
    for (const auto& script : configuration.userScripts) {
        WebKitUserScript* user = webkit_user_script_new(script.source.c_str(),
            script.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            script.atDocumentEnd ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
            nullptr, nullptr);
        webkit_user_content_manager_add_script(engine->content, user);
        webkit_user_script_unref(user);
    }
    // Being related to the shared view puts this one into the same context and page process, so no
    // context is named here. Both properties can only be given at construction, hence
    // g_object_new.
    engine->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", sharedProcessView(),
        "user-content-manager", engine->content, nullptr));
    countEngineView(engine->view);
    WebKitSettings* settings = webkit_web_view_get_settings(engine->view);
    // Software drawing: the snapshots must work on a virtual display.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_javascript_can_open_windows_automatically(settings,
        configuration.javaScriptCanOpenWindowsAutomatically ? TRUE : FALSE);
    // Read when the view is made: a later change of the default reaches new views only. A missing
    // or empty entry keeps the engine's own agent.
    if (auto agent = NSUserDefaults::standardUserDefaults()->stringForKey(kUserAgentDefaultsKey); agent && !agent->empty())
        webkit_settings_set_user_agent(settings, agent->c_str());
    // Cut to whole pixels and never below one: a width of 320.7 gives 320, and a frame of zero
    // size gives 1 by 1, so the hidden window always has a real size. fitEngineToBounds() uses the
    // same rule, which makes the two comparable.
    int width = std::max(1, static_cast<int>(frame.size.width));
    int height = std::max(1, static_cast<int>(frame.size.height));
    engine->window = WKOffscreenWindow::make(GTK_WIDGET(engine->view), width, height);
    // Entered before the view can load anything, as serveBundleFile() finds the folder by the
    // engine view's address. The destructor takes the entry out again.
    bundleRoots()[engine->view] = { configuration.bundleRoot, configuration.bundleHost };

    // The unique_ptr moves into the view on the next line, so the bare pointer is what the rest of
    // this function works with. The object itself does not move.
    auto* rawEngine = engine.get();
    auto view = std::make_shared<WKWebView>(frame, std::move(engine));
    view->m_engineSize = { static_cast<CGFloat>(width), static_cast<CGFloat>(height) };
    rawEngine->target->view = view;
    auto* target = rawEngine->target.get();
    g_signal_connect(rawEngine->view, "decide-policy", G_CALLBACK(onDecidePolicy), target);
    g_signal_connect(rawEngine->view, "create", G_CALLBACK(onCreateWindow), target);
    g_signal_connect(rawEngine->view, "load-changed", G_CALLBACK(onLoadChanged), target);
    g_signal_connect(rawEngine->view, "load-failed", G_CALLBACK(onLoadFailed), target);
    g_signal_connect(rawEngine->view, "load-failed-with-tls-errors", G_CALLBACK(onTLSErrors), target);
    g_signal_connect(rawEngine->view, "script-dialog", G_CALLBACK(onScriptDialog), target);
    g_signal_connect(rawEngine->view, "notify::title", G_CALLBACK(onTitleChanged), target);
    g_signal_connect(rawEngine->view, "web-process-terminated", G_CALLBACK(onProcessTerminated), target);
    // Not possible in the constructor: it needs a weak pointer to the view, which exists only
    // after make_shared has returned.
    view->watchPageChanges();
    GLibMainContextPump::shared().wake();
    return view;
}

// Sets up the way from a change in the page to enginePageDamaged(). The `queued` flag gathers
// changes: ten of them within 16 ms post one message, and the next change after it starts a new
// wait. The listeners are set for the capture phase, since scroll and load events of inner
// elements do not bubble up to the document.
void WKWebView::watchPageChanges()
{
    std::string world = bridgeWorld(kPageChangeChannel);
    std::string source = std::string("(function(){var post=window.webkit.messageHandlers.") + kPageChangeChannel
        + ";var queued=false;function tell(){if(queued)return;queued=true;"
          "setTimeout(function(){queued=false;post.postMessage(0);},16);}"
          "new MutationObserver(tell).observe(document,{subtree:true,childList:true,attributes:true,characterData:true});"
          "['transitionend','animationend','scroll','load'].forEach(function(n){document.addEventListener(n,tell,true);});"
          // The page takes a new view size some time after the view asked
          // for it; only then does a picture show the new size.
          "window.addEventListener('resize',tell);"
          "})();";
    WebKitUserScript* user = webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr);
    webkit_user_content_manager_add_script(m_engine->content, user);
    webkit_user_script_unref(user);
    auto target = std::make_unique<std::pair<std::string, std::weak_ptr<WKWebView>>>(kPageChangeChannel,
        weakFromThis<WKWebView>());
    std::string signal = std::string("script-message-received::") + kPageChangeChannel;
    // Connected before the handler is registered below, so no message can come in between with
    // nobody listening. The signal carries the channel's name as its detail and fires for this
    // channel alone.
    g_signal_connect(m_engine->content, signal.c_str(), G_CALLBACK(onPageChangeMessage), target.get());
    webkit_user_content_manager_register_script_message_handler_in_world(m_engine->content, kPageChangeChannel,
        world.c_str());
    // Unregistered with the bridge channels when the view goes.
    m_engine->bridgeTargets.push_back(std::move(target));
}

// Takes over the finished engine objects but connects nothing; make() does that. The background is
// set only if the app chose one for all web views, else UIView's own stays.
WKWebView::WKWebView(const CGRect& frame, std::unique_ptr<WKWebViewEngineState> engine)
    : UIView(frame)
    , m_engine(std::move(engine))
{
    if (auto background = appearanceBackgroundColor())
        setBackgroundColor(background);
}

// Returns a reference, so the app assigns to it to change the background. Views read it while
// being constructed, so an assignment has no effect on those already made.
UIColorPtr& WKWebView::appearanceBackgroundColor()
{
    static UIColorPtr& background = *new UIColorPtr();
    return background;
}

// Takes the engine apart in an order that lets no signal reach freed data. The handlers hold bare
// pointers into m_engine, so they are disconnected first; stopping the load and destroying the
// window, which can raise signals, come after. Destroying the window takes the web widget inside
// it along, while the content manager is released separately because make() created it with a
// reference of its own.
WKWebView::~WKWebView()
{
    cancelTimeout();
    if (!m_engine || !m_engine->view)
        return;
    g_signal_handlers_disconnect_by_data(m_engine->view, m_engine->target.get());
    for (auto& target : m_engine->messageTargets) {
        g_signal_handlers_disconnect_by_data(m_engine->content, target.get());
        webkit_user_content_manager_unregister_script_message_handler(m_engine->content, target->first.c_str());
    }
    for (auto& target : m_engine->bridgeTargets) {
        g_signal_handlers_disconnect_by_data(m_engine->content, target.get());
        webkit_user_content_manager_unregister_script_message_handler_in_world(m_engine->content,
            target->first.c_str(), bridgeWorld(target->first).c_str());
    }
    // Removed while the address still belongs to this view. A later engine view could be allocated
    // at the same address and would otherwise find this one's folder.
    bundleRoots().erase(m_engine->view);
    webkit_web_view_stop_loading(m_engine->view);
    gtk_widget_destroy(m_engine->window);
    g_object_unref(m_engine->content);
    GLibMainContextPump::shared().wake();
    MemoryTrim::soon();
}

// Must run before the new load is handed to the engine, because it asks the engine about the load
// still going on. If page A is loading when B is asked for, awaitingStart becomes true and
// superseded holds A's address; with the engine idle they are false and empty. Raising the
// generation makes answers still on their way for an older load void.
void WKWebView::beginLoad()
{
    m_timedOut = false;
    m_engine->failedThisLoad = false;
    m_engine->retryOnceFinished.clear();
    m_engine->awaitingStart = webkit_web_view_is_loading(m_engine->view);
    m_engine->superseded = m_engine->awaitingStart ? text(webkit_web_view_get_uri(m_engine->view)) : std::string();
    m_engine->swallowNextFinish = false;
    m_engine->stopAsked = false;
    m_engine->retriedUnaskedCancel = false;
    ++m_engine->generation;
    m_engine->retryPending = false;
    m_engine->finishedWhileRetryPending = false;
}

// Returns true when it has taken the failure over, so the caller must not report it; the report
// then comes from here later, or the page is loaded again. It declines when the app stopped the
// load, when the time-out ran out, while another retry is under way, and for anything but https,
// where no certificate could be the cause.
bool WKWebView::engineRetriesUnaskedCancel(const std::string& failingUri, const NSError& failure)
{
    // The engine opens a connection of its own ahead of a page's load; when
    // that one refuses the server's certificate, the page's load, waiting
    // on it, is cancelled without the engine asking about the certificate.
    // The certificate is fetched here instead: one the app trusts is handed
    // to the engine and the page loaded once more; a second cancellation is
    // the load's.
    if (m_engine->stopAsked || m_timedOut || m_engine->awaitingStart || m_engine->retriedUnaskedCancel
        || m_engine->retryPending || !m_engine->retryOnceFinished.empty() || schemeOf(failingUri) != "https")
        return false;
    // Set for the rest of this load and cleared only by beginLoad(), so there is at most one such
    // retry for each load the app asks for.
    m_engine->retriedUnaskedCancel = true;
    m_engine->retryPending = true;
    m_engine->finishedWhileRetryPending = false;
    WKServerCertificate::fetch(failingUri,
        [weak = weakFromThis<WKWebView>(), generation = m_engine->generation, failingUri, failure](GTlsCertificate* certificate) {
            auto self = weak.lock();
            // The fetch can take seconds. In that time a newer load may have raised the
            // generation, or stopLoading() may have cleared retryPending; either way this answer
            // concerns nobody any more.
            if (!self || self->m_engine->generation != generation || !self->m_engine->retryPending)
                return;
            std::string host = hostOf(failingUri.c_str());
            if (certificate && (signedByTrustedAuthority(certificate, host) || allowedForHost(certificate, host))) {
                self->engineTrustThenRetry(certificate, host, failingUri);
                return;
            }
            self->m_engine->retryPending = false;
            // Chooses the error that fits what was found. A certificate the system does not accept
            // either makes it "untrusted"; with no certificate at all, or one the system accepts,
            // the certificate was not the cause and the original cancellation is reported.
            bool refused = certificate && !WKServerCertificate::systemTrusts(certificate, host);
            self->engineLoadFailed(refused ? NSError(NSURLErrorDomain, NSURLErrorServerCertificateUntrusted,
                                                 "The certificate of " + failingUri + " is not trusted")
                                           : failure);
        });
    return true;
}

// Reached from the engine's certificate refusal and from the fetch in
// engineRetriesUnaskedCancel(). The certificate is given to the engine in any case, but the page
// is loaded again only if the refusal belongs to the current load. While this waits, retryPending
// makes isLoading() answer true and keeps the finish event from being reported.
void WKWebView::engineTrustThenRetry(void* certificate, const std::string& host, const std::string& uri)
{
    WebKitWebContext* context = webkit_web_view_get_context(m_engine->view);
    webkit_web_context_allow_tls_certificate_for_host(context, static_cast<GTlsCertificate*>(certificate), host.c_str());
    // An older load's refusal: the newer load needs no retry.
    if (m_engine->awaitingStart)
        return;
    m_engine->retryPending = true;
    // Loaded again only once the network process holds the allowance (a
    // sooner load is refused again) and the engine has finished with the
    // refused load (a sooner one can be cancelled along with it).
    WKServerCertificate::afterNetworkSideHolds(context, [weak = weakFromThis<WKWebView>(), generation = m_engine->generation, uri] {
        auto self = weak.lock();
        if (!self || self->m_engine->generation != generation || !self->m_engine->retryPending)
            return;
        self->m_engine->retryPending = false;
        if (self->m_timedOut || self->m_engine->stopAsked || self->m_engine->failedThisLoad)
            return;
        // The allowance and the end of the refused load can come in either order. If the load has
        // already ended, the retry is scheduled now; if not, engineLoadChanged() finds this
        // address at the finish event and schedules it there. Exactly one of the two does it, as
        // scheduleRetry() empties the field.
        self->m_engine->retryOnceFinished = uri;
        if (std::exchange(self->m_engine->finishedWhileRetryPending, false) || !webkit_web_view_is_loading(self->m_engine->view))
            self->scheduleRetry();
    });
}

// Tells an old load's cancellation by its address. Say A was loading when B was asked for: a
// cancellation naming A is the old load's, one naming B is not. The remembered address is used up
// by the first match, so a later failure of A, loaded again, is reported normally.
bool WKWebView::engineLoadWasSuperseded(const std::string& failingUri)
{
    if (m_engine->superseded.empty() || failingUri != m_engine->superseded)
        return false;
    // While the new load has not started, engineLoadChanged() drops the old one's finish by
    // itself, so swallowing is needed only after the start. With both in force, the new load's own
    // finish could be lost.
    m_engine->superseded.clear();
    // Once the new load has started, the old one's end is still to come.
    m_engine->swallowNextFinish = !m_engine->awaitingStart;
    return true;
}

// Hands the request to the engine as a load of the app's own. beginLoad() comes first, since it
// must see the engine's state before the new load changes it. The header marks of the previous
// load are dropped before new ones are set, so a load without fields leaves no origin behind for
// redirects to be measured against.
void WKWebView::loadRequest(const NSURLRequest& request)
{
    beginLoad();
    m_headerOrigin.reset();
    m_headerFields.clear();
    HTTPHeaderFields fields = request.allHTTPHeaderFields();
    if (request.cachePolicy() != NSURLRequestCachePolicy::UseProtocolCachePolicy)
        fields["Cache-Control"] = "no-cache";
    // Asks the request itself and not `fields`: the Cache-Control added above is no secret of the
    // app and alone does not call for watching redirects. An address without an origin is
    // remembered as "", which equals no origin, so each redirect from it counts as leaving.
    if (!request.allHTTPHeaderFields().empty()) {
        m_headerOrigin = originOf(request.URL()).value_or("");
        m_headerTimeout = request.timeoutInterval();
        m_headerFields = fields;
    }
    loadEngineRequest(m_engine->view, request.URL(), fields);
    startTimeout(request.timeoutInterval());
    GLibMainContextPump::shared().wake();
}

// Decides whether a navigation the page began should be replaced by a request the app builds, for
// example to add header fields. Null leaves the navigation as it is. Only a plain http(s) GET
// without a target frame qualifies: a form sent with POST would lose its body, and going back,
// going forward or reloading should repeat what was there.
std::shared_ptr<const NSURLRequest> WKWebView::pageRequestFor(void* engineAction, const WKNavigationAction& info) const
{
    if (!m_pageRequestMaker || info.opensNewWindow || info.redirect || !info.targetFrameName.empty())
        return nullptr;
    auto scheme = schemeOf(info.url);
    if (scheme != "https" && scheme != "http")
        return nullptr;
    auto* action = static_cast<WebKitNavigationAction*>(engineAction);
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_OTHER:
        break;
    default:
        return nullptr;
    }
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* method = webkit_uri_request_get_http_method(request);
    // A missing method is taken as GET; the comparison is exact.
    if (method && std::string_view(method) != "GET")
        return nullptr;
    // The view's own loads come back here with the fields they were given.
    HTTPHeaderFields carried;
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char* value, gpointer data) {
                (*static_cast<HTTPHeaderFields*>(data))[name] = value;
            },
            &carried);
    return m_pageRequestMaker(info.url, carried);
}

// The page's text is already at hand, so the older load's time-out is cancelled and no new one
// started. An empty base address is passed as null, which the engine treats as a blank page's
// address.
void WKWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    beginLoad();
    cancelTimeout();
    webkit_web_view_load_html(m_engine->view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    GLibMainContextPump::shared().wake();
}

// The mark is set before the engine is told to stop, since the cancellation this causes would
// otherwise look like one nobody asked for and be answered with a retry. Clearing retryPending
// makes a certificate answer still on its way do nothing.
void WKWebView::stopLoading()
{
    m_engine->stopAsked = true;
    m_engine->retryPending = false;
    cancelTimeout();
    webkit_web_view_stop_loading(m_engine->view);
    GLibMainContextPump::shared().wake();
}

void WKWebView::reload()
{
    webkit_web_view_reload_bypass_cache(m_engine->view);
    GLibMainContextPump::shared().wake();
}

bool WKWebView::canGoBack() const { return webkit_web_view_can_go_back(m_engine->view); }

void WKWebView::goBack()
{
    webkit_web_view_go_back(m_engine->view);
    GLibMainContextPump::shared().wake();
}

// Negative offsets go back and positive ones forward. The result says whether such an entry
// exists: on the first page -1 gives false. Offset 0 is the current entry and loads nothing, but
// still gives true once there is one.
bool WKWebView::goToBackForwardOffset(int offset)
{
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(m_engine->view);
    WebKitBackForwardListItem* item = list ? webkit_back_forward_list_get_nth_item(list, offset) : nullptr;
    if (!item)
        return false;
    if (offset != 0) {
        webkit_web_view_go_to_back_forward_list_item(m_engine->view, item);
        GLibMainContextPump::shared().wake();
    }
    return true;
}

// Counts the wait for a certificate as loading, although the engine itself may be idle then. The
// time-out relies on this: it fires only while a load is under way, and the wait is part of it.
bool WKWebView::isLoading() const { return m_engine->retryPending || webkit_web_view_is_loading(m_engine->view); }

std::string WKWebView::URL() const { return text(webkit_web_view_get_uri(m_engine->view)); }

std::optional<std::string> WKWebView::title() const
{
    const char* title = webkit_web_view_get_title(m_engine->view);
    if (!title)
        return std::nullopt;
    return std::string(title);
}

// Runs the script among the page's own scripts, as no world is named. The completion may be empty.
// It is called once, later, with the script's last value or with an error when it threw, and not
// at all if the view is gone by then.
void WKWebView::evaluateJavaScript(const std::string& script, std::function<void(Result<Value>)> completion)
{
    using Call = AsyncCall<std::function<void(Result<Value>)>>;
    auto* call = new Call { weakFromThis<WKWebView>(), std::move(completion) };
    webkit_web_view_evaluate_javascript(m_engine->view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            Result<Value> outcome = value ? Result<Value>(valueOf(value))
                                          : std::unexpected(NSError(kEngineErrorDomain, kJavaScriptException,
                                              text(error ? error->message : "script failed")));
            g_clear_error(&error);
            if (value)
                g_object_unref(value);
            if (call->view.lock() && call->completion)
                call->completion(std::move(outcome));
        },
        call);
    GLibMainContextPump::shared().wake();
}

// The first call for a name connects the signal and registers the handler with the engine; later
// calls only swap the function, as a second connection would deliver each message twice. The
// target's bare address goes to the signal before the unique_ptr moves into the list, which does
// not move the object. An empty function silences the name without unregistering it.
void WKWebView::addScriptMessageHandler(const std::string& name, std::function<void(const Value& body)> handler)
{
    if (!m_messageHandlers.contains(name)) {
        auto target = std::make_unique<std::pair<std::string, std::weak_ptr<WKWebView>>>(name, weakFromThis<WKWebView>());
        std::string signal = "script-message-received::" + name;
        g_signal_connect(m_engine->content, signal.c_str(), G_CALLBACK(onNamedScriptMessage), target.get());
        webkit_user_content_manager_register_script_message_handler(m_engine->content, name.c_str());
        m_engine->messageTargets.push_back(std::move(target));
    }
    m_messageHandlers[name] = std::move(handler);
    GLibMainContextPump::shared().wake();
}

// Takes effect for documents that load after this call; the page on show does not run it.
void WKWebView::addUserScript(const WKUserScript& script)
{
    WebKitUserScript* user = webkit_user_script_new(script.source.c_str(),
        script.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        script.atDocumentEnd ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(m_engine->content, user);
    webkit_user_script_unref(user);
}

// Opens a channel to page scripts that goes through events. The page sends an event with a text,
// the script in the channel's own world adds the frame's address, whether it is the main frame and
// a random id of the document, and posts that to engineBridgeMessage(). Answers return through
// answerBridge() and leave as an event again. As with the plain handlers, a repeated name replaces
// the function only.
void WKWebView::addBridgeChannel(const std::string& name, std::function<void(const WKFrameMessage&)> handler)
{
    if (!m_bridgeHandlers.contains(name)) {
        std::string world = bridgeWorld(name);
        // Runs in its own world: page scripts can neither see its objects
        // nor change what it reads of `location` and `window.top`.
        std::string source = "(function(){var a=new Uint32Array(4);crypto.getRandomValues(a);"
                             "var doc=Array.prototype.join.call(a,'-');var main=window===window.top;"
                             "var post=window.webkit.messageHandlers."
            + name + ";document.addEventListener(" + quoted(bridgeCallEvent(name))
            + ",function(e){if(typeof e.detail!=='string')return;"
              "post.postMessage({frame:String(location.href),main:main,doc:doc,body:e.detail});});"
              "window.__jvbridgeAnswer=function(d,t){if(d!==doc)return false;"
              "document.dispatchEvent(new CustomEvent("
            + quoted(bridgeAnswerEvent(name)) + ",{detail:t}));return true;};})();";
        // Injected into all frames and before the page's first script, so its listener is there
        // when the page first calls. Each document gets a run of its own and so its own id.
        WebKitUserScript* user = webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr);
        webkit_user_content_manager_add_script(m_engine->content, user);
        webkit_user_script_unref(user);
        auto target = std::make_unique<std::pair<std::string, std::weak_ptr<WKWebView>>>(name, weakFromThis<WKWebView>());
        std::string signal = "script-message-received::" + name;
        g_signal_connect(m_engine->content, signal.c_str(), G_CALLBACK(onBridgeScriptMessage), target.get());
        webkit_user_content_manager_register_script_message_handler_in_world(m_engine->content, name.c_str(), world.c_str());
        m_engine->bridgeTargets.push_back(std::move(target));
    }
    m_bridgeHandlers[name] = std::move(handler);
    GLibMainContextPump::shared().wake();
}

// Delivers an answer only to the document that asked. If the page has moved on, the id no longer
// matches, the script returns false and the text is dropped instead of reaching the next page. The
// test before the call covers a document where the bridge script has not run. What the script
// returns is not looked at.
void WKWebView::answerBridge(const std::string& name, const std::string& documentId, const std::string& text)
{
    std::string script = "window.__jvbridgeAnswer&&window.__jvbridgeAnswer(" + quoted(documentId) + "," + quoted(text) + ")";
    webkit_web_view_evaluate_javascript(m_engine->view, script.c_str(), -1, bridgeWorld(name).c_str(), nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            g_clear_error(&error);
            if (value)
                g_object_unref(value);
        },
        nullptr);
    GLibMainContextPump::shared().wake();
}

// A message without a text body is dropped. `main` must be a true boolean to count, so a missing
// or odd value makes the message one from a subframe, the more careful reading.
void WKWebView::engineBridgeMessage(const std::string& name, const Value& body)
{
    auto found = m_bridgeHandlers.find(name);
    if (found == m_bridgeHandlers.end() || !found->second || !body["body"].isString())
        return;
    WKFrameMessage message;
    message.body = body["body"].stringValue();
    message.frameURL = body["frame"].stringValue();
    message.mainFrame = body["main"].isBool() && body["main"].boolValue();
    message.documentId = body["doc"].stringValue();
    found->second(message);
}

// The cookie goes into the store of the one shared context, so all views see it. The age of -1
// makes it a session cookie without an expiry date. The same-site rule is set only when strict is
// asked for; else the library's default holds.
void WKWebView::setCookie(const WKHTTPCookie& cookie, std::function<void(Status)> completion)
{
    SoupCookie* soup = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(),
        cookie.path.c_str(), -1);
    soup_cookie_set_secure(soup, cookie.secure);
    soup_cookie_set_http_only(soup, cookie.httpOnly);
    if (cookie.sameSiteStrict)
        soup_cookie_set_same_site_policy(soup, SOUP_SAME_SITE_POLICY_STRICT);
    using Call = AsyncCall<std::function<void(Status)>>;
    auto* call = new Call { weakFromThis<WKWebView>(), std::move(completion) };
    WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(engineContext());
    webkit_cookie_manager_add_cookie(manager, soup, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            Status outcome;
            if (!webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error))
                outcome = std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, text(error ? error->message : nullptr)));
            g_clear_error(&error);
            if (call->view.lock() && call->completion)
                call->completion(std::move(outcome));
        },
        call);
    soup_cookie_free(soup);
    GLibMainContextPump::shared().wake();
}

void WKWebView::getCookies(const std::string& url, std::function<void(Result<std::vector<WKHTTPCookie>>)> completion)
{
    using Call = AsyncCall<std::function<void(Result<std::vector<WKHTTPCookie>>)>>;
    auto* call = new Call { weakFromThis<WKWebView>(), std::move(completion) };
    WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(engineContext());
    webkit_cookie_manager_get_cookies(manager, url.c_str(), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            Result<std::vector<WKHTTPCookie>> outcome = std::vector<WKHTTPCookie> {};
            if (error) {
                outcome = std::unexpected(NSError(kEngineErrorDomain, kEngineUnavailable, text(error->message)));
                g_clear_error(&error);
            }
            // The list and its cookies belong to this callback. The loop frees each cookie even
            // when the outcome is an error, and g_list_free then releases the list's own links; an
            // empty list is null and skips the loop.
            for (GList* item = list; item; item = item->next) {
                auto* soup = static_cast<SoupCookie*>(item->data);
                if (outcome)
                    outcome->push_back({ text(soup_cookie_get_name(soup)), text(soup_cookie_get_value(soup)),
                        text(soup_cookie_get_domain(soup)), text(soup_cookie_get_path(soup)),
                        static_cast<bool>(soup_cookie_get_secure(soup)), static_cast<bool>(soup_cookie_get_http_only(soup)) });
                soup_cookie_free(soup);
            }
            g_list_free(list);
            if (call->view.lock() && call->completion)
                call->completion(std::move(outcome));
        },
        call);
    GLibMainContextPump::shared().wake();
}

void WKWebView::removeCookies(std::function<bool(const std::string& domain)> which, std::function<void(Status)> completion)
{
    // The store lives in memory with the engine: none started, none kept.
    if (!engineStarted()) {
        // Sent through the main queue, so that the completion runs after this function has
        // returned, just as it does when the engine has to be asked.
        if (completion)
            DispatchQueue::main()->async([completion] { completion({}); });
        return;
    }
    // Counts the answers still to come and frees itself at the last one. The count begins at 1 for
    // the listing itself. With two matching cookies it goes from 1 to 3, the end of the listing
    // makes it 2, and the two deletions bring it to 0. With no match, the end of the listing alone
    // reaches 0, so the completion still runs.
    struct Removal {
        std::function<bool(const std::string&)> which;
        std::function<void(Status)> completion;
        int waiting { 1 };
        void done()
        {
            if (--waiting == 0) {
                if (completion)
                    completion({});
                delete this;
            }
        }
    };
    auto* removal = new Removal { std::move(which), std::move(completion) };
    WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(engineContext());
    webkit_cookie_manager_get_all_cookies(manager, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* removal = static_cast<Removal*>(data);
            auto* manager = WEBKIT_COOKIE_MANAGER(source);
            GError* error = nullptr;
            GList* list = webkit_cookie_manager_get_all_cookies_finish(manager, result, &error);
            g_clear_error(&error);
            for (GList* item = list; item; item = item->next) {
                auto* soup = static_cast<SoupCookie*>(item->data);
                std::string domain = text(soup_cookie_get_domain(soup));
                // A cookie valid for subdomains carries a leading dot. It is taken off before
                // `which` is asked, so ".shop" and "shop" are judged alike; the cookie itself
                // keeps its domain for the deletion.
                if (domain.starts_with("."))
                    domain.erase(0, 1);
                if (removal->which && removal->which(domain)) {
                    ++removal->waiting;
                    webkit_cookie_manager_delete_cookie(manager, soup, nullptr,
                        [](GObject* source, GAsyncResult* result, gpointer data) {
                            webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
                            static_cast<Removal*>(data)->done();
                        },
                        removal);
                }
                soup_cookie_free(soup);
            }
            g_list_free(list);
            // Gives back the listing's own count. The object may be deleted in this call, so it
            // must not be used after it.
            removal->done();
            GLibMainContextPump::shared().wake();
        },
        removal);
    GLibMainContextPump::shared().wake();
}

// Fetches a picture of the visible part of the page, keeps it for drawRect() and refreshes the
// text views to match. The completion may be empty, for callers that only want the screen renewed.
// It gets an error if the engine gave no picture, and is not called once the view is gone.
void WKWebView::takeSnapshot(std::function<void(Result<UIImagePtr>)> completion)
{
    using Call = AsyncCall<std::function<void(Result<UIImagePtr>)>>;
    auto* call = new Call { weakFromThis<WKWebView>(), std::move(completion) };
    webkit_web_view_get_snapshot(m_engine->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
            auto view = call->view.lock();
            if (!surface) {
                NSError failure(kEngineErrorDomain, kEngineUnavailable, text(error ? error->message : "no snapshot"));
                g_clear_error(&error);
                if (view && call->completion)
                    call->completion(std::unexpected(failure));
                return;
            }
            // Copied into a plain ARGB image, whatever kind of surface the
            // engine handed over.
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // A surface of unknown kind does not tell its size, but the clip of a fresh context on
            // it does. Extents from (0, 0) to (320, 480) give an image of 320 by 480; an origin
            // other than zero is moved to the corner by the negative offset below.
            cairo_t* probe = cairo_create(surface);
            cairo_clip_extents(probe, &x1, &y1, &x2, &y2);
            cairo_destroy(probe);
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(x2 - x1),
                static_cast<int>(y2 - y1));
            cairo_t* cr = cairo_create(image);
            cairo_set_source_surface(cr, surface, -x1, -y1);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            auto picture = std::make_shared<UIImage>(image, 1.0);
            cairo_surface_destroy(image);
            if (!view)
                return;
            // The new picture is in place before the redraw is asked for, and the page's texts are
            // fetched after it, so their positions belong to about the same moment.
            view->m_snapshot = picture;
            view->setNeedsDisplay();
            view->mirrorPageTexts();
            if (call->completion)
                call->completion(picture);
        },
        call);
    GLibMainContextPump::shared().wake();
}

// Keeps one snapshot under way at a time. Five messages during one capture only set
// m_repaintAgain, so one more capture follows and shows the final state; without that mark the
// last change could stay unseen. The completion runs for a failed snapshot too, so the flag does
// not stay set.
void WKWebView::enginePageDamaged()
{
    if (m_repaintInFlight) {
        m_repaintAgain = true;
        return;
    }
    m_repaintInFlight = true;
    takeSnapshot([weak = weakFromThis<WKWebView>()](Result<UIImagePtr>) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_repaintInFlight = false;
        if (std::exchange(self->m_repaintAgain, false))
            self->enginePageDamaged();
    });
}

namespace {

// One visible text of the page, where the picture shows it.
class WKPageTextView : public UIView {
public:
    WKPageTextView(const CGRect& frame, std::string text)
        : UIView(frame)
        , m_text(std::move(text))
    {
        // The text views lie above the picture. Without interaction a touch goes to the web view,
        // which passes it to the page, and the clear background lets the picture show through.
        setUserInteractionEnabled(false);
        setBackgroundColor(UIColor::clearColor());
    }
    std::string visibleText() const override { return m_text; }

private:
    std::string m_text;
};

// Leaf elements (and buttons) with text, in the viewport's coordinates:
// [[text, id, x, y, width, height], ...].
constexpr const char* kPageTextsScript = R"JS((function () {
  var out = [];
  var all = document.body ? document.body.querySelectorAll('*') : [];
  for (var i = 0; i < all.length; i++) {
    var e = all[i];
    if (e.children.length && e.tagName !== 'BUTTON') continue;
    var t = (e.innerText || '').trim();
    if (!t) continue;
    var r = e.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0 || r.bottom <= 0 || r.right <= 0) continue;
    var s = getComputedStyle(e);
    if (s.visibility === 'hidden' || s.display === 'none' || s.opacity === '0') continue;
    out.push([t, e.id || '', r.left, r.top, r.width, r.height]);
  }
  return out;
})())JS";

} // namespace

// Lays one text view over each text of the page, so that code reading the view tree finds the
// page's words and ids there. The script's coordinates are used unchanged, as the page is laid out
// at the view's own size. The old views are replaced only once a new list is there: if the script
// fails, they stay.
void WKWebView::mirrorPageTexts()
{
    evaluateJavaScript(kPageTextsScript, [weak = weakFromThis<WKWebView>()](Result<Value> found) {
        auto self = weak.lock();
        if (!self || !found || !found->isArray())
            return;
        for (auto& old : self->m_pageTexts)
            old->removeFromSuperview();
        self->m_pageTexts.clear();
        for (const auto& entry : found->arrayValue()) {
            auto text = std::make_shared<WKPageTextView>(CGRectMake(entry[2].doubleValue(), entry[3].doubleValue(),
                                                            entry[4].doubleValue(), entry[5].doubleValue()),
                entry[0].stringValue());
            text->setAccessibilityIdentifier(entry[1].stringValue());
            self->addSubview(text);
            self->m_pageTexts.push_back(std::move(text));
        }
    });
}

// Paints the last picture at its own size from the top left corner, not stretched to the bounds.
// Between a resize and the next snapshot the old picture is therefore shown cut off or with a
// margin. Before the first snapshot only the background appears.
void WKWebView::drawRect(const CGRect&)
{
    if (!m_snapshot)
        return;
    if (auto* context = UIGraphicsGetCurrentContext())
        context->drawImage(CGRectMake(0, 0, m_snapshot->size().width, m_snapshot->size().height), *m_snapshot);
}

void WKWebView::layoutSubviews()
{
    UIView::layoutSubviews();
    fitEngineToBounds();
}

// Gives the hidden window the view's size, in whole pixels and at least 1 by 1. A layout pass that
// changes less than a pixel, say from 320.0 to 320.4, stops at the comparison and costs the engine
// nothing. No snapshot is asked for here: the page reports its resize through watchPageChanges()
// once it has taken the new size.
void WKWebView::fitEngineToBounds()
{
    CGSize size = bounds().size;
    int width = std::max(1, static_cast<int>(size.width));
    int height = std::max(1, static_cast<int>(size.height));
    if (static_cast<int>(m_engineSize.width) == width && static_cast<int>(m_engineSize.height) == height)
        return;
    m_engineSize = { static_cast<CGFloat>(width), static_cast<CGFloat>(height) };
    // The size request is a minimum for the widget, so it must be lowered as well, or the window
    // could not shrink below the first size.
    gtk_widget_set_size_request(GTK_WIDGET(m_engine->view), width, height);
    // The window's default size is a floor for its size: a view that shrinks
    // would keep the page at its first size.
    gtk_window_set_default_size(GTK_WINDOW(m_engine->window), width, height);
    gtk_window_resize(GTK_WINDOW(m_engine->window), width, height);
    GLibMainContextPump::shared().wake();
}

// Turns a touch into a click by script on the element under it, as the hidden window gets no real
// input. Only the first touch counts. Its position in the view serves directly as the page's: a
// touch at (12.5, 40) calls the script with (12.500000, 40.000000). Focus comes before the click
// so that a text field is ready for input, and a snapshot follows once the script has run.
void WKWebView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    if (touches.empty())
        return;
    CGPoint point = touches.front()->locationInView(this);
    std::string script = "(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return false;"
                         "if(e.focus)e.focus();e.click();return true;})("
        + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    evaluateJavaScript(script, [weak = weakFromThis<WKWebView>()](Result<Value>) {
        if (auto self = weak.lock())
            self->takeSnapshot(nullptr);
    });
}

// Collects what the app needs to judge a navigation and decides now or later. True tells the
// engine that the decision is in our hands, even if it is made after this returns; responses are
// left to the engine. Ordinary addresses are decided at once, while new windows, foreign schemes
// and navigations with a request of the app's own wait for the list of subframes.
bool WKWebView::engineDecidePolicy(void* decision, int type)
{
    auto* policy = static_cast<WebKitPolicyDecision*>(decision);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return false;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(policy);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WKNavigationAction info;
    info.url = text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    info.targetFrameName = text(webkit_navigation_action_get_frame_name(action));
    info.opensNewWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    info.userGesture = webkit_navigation_action_is_user_gesture(action);
    info.redirect = webkit_navigation_action_is_redirect(action);
    info.sourcePageURL = URL();
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        info.pageRequest = pageRequestFor(action, info);
    // A navigation loaded with the page's request needs the frame list
    // too: only one the main frame alone could have asked for takes it.
    if (!info.opensNewWindow && !info.pageRequest && engineLoadsScheme(schemeOf(info.url))) {
        engineFinishDecision(policy, info);
        return true;
    }
    // Decided once the subframes are listed; the engine waits for it.
    g_object_ref(policy);
    // Takes along the reference added just above, which keeps the decision open after this signal
    // has ended. The callback in listSubframesThenFinish() releases it.
    listSubframesThenFinish(policy, std::move(info));
    return true;
}

void WKWebView::engineAskForWindow(void* engineAction)
{
    // A script's window.open comes here, not to a policy decision: it is
    // put to the decision as a new window, and the view opens none.
    auto* action = static_cast<WebKitNavigationAction*>(engineAction);
    WKNavigationAction info;
    info.url = text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    info.targetFrameName = text(webkit_navigation_action_get_frame_name(action));
    info.opensNewWindow = true;
    info.userGesture = webkit_navigation_action_is_user_gesture(action);
    info.sourcePageURL = URL();
    // The null decision marks a request for a window that the engine has already been refused;
    // engineFinishDecision() then only informs the app.
    listSubframesThenFinish(nullptr, std::move(info));
}

// Runs the frame list script and carries on in engineFinishDecision(). `decision` is either null
// or comes with a reference that the callback gives back. The info is moved into the pending
// object, since the caller's copy is gone by the time the answer comes.
void WKWebView::listSubframesThenFinish(void* decision, WKNavigationAction info)
{
    auto* policy = static_cast<WebKitPolicyDecision*>(decision);
    struct Pending {
        std::weak_ptr<WKWebView> view;
        WebKitPolicyDecision* policy;
        WKNavigationAction info;
    };
    auto* pending = new Pending { weakFromThis<WKWebView>(), policy, std::move(info) };
    webkit_web_view_evaluate_javascript(m_engine->view, kSubframeListScript, -1, kSubframeListWorld, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            g_clear_error(&error);
            Value list = valueOf(value);
            if (value)
                g_object_unref(value);
            // Only a proper list sets subframesListed. If the script failed, the decision is still
            // made, but the app's judge can see that the frames are not known.
            if (list.isArray()) {
                pending->info.subframesListed = true;
                for (std::size_t i = 0; i < list.count(); ++i)
                    pending->info.subframeURLs.push_back(list[i].stringValue());
            }
            // The engine waits for an answer in each case: if the view has gone meanwhile, the
            // navigation is refused here, as nobody is left to judge it.
            if (auto view = pending->view.lock())
                view->engineFinishDecision(pending->policy, pending->info);
            else if (pending->policy)
                webkit_policy_decision_ignore(pending->policy);
            if (pending->policy)
                g_object_unref(pending->policy);
            GLibMainContextPump::shared().wake();
        },
        pending);
    GLibMainContextPump::shared().wake();
}

// Asks the app and answers the engine. Without a judge the answer is to allow. A refusal here does
// not always end the matter: a navigation replaced by the app's request, or a redirect that would
// carry header fields elsewhere, is refused and then begun again as a load of the view's own. The
// two cannot meet, since pageRequestFor() gives nothing for a redirect.
void WKWebView::engineFinishDecision(void* decision, const WKNavigationAction& info)
{
    auto* policy = static_cast<WebKitPolicyDecision*>(decision);
    if (!policy) {
        // A window asked for by script: the answer opens nothing here.
        if (m_decide)
            m_decide(info);
        return;
    }
    auto answer = m_decide ? m_decide(info) : WKNavigationActionPolicy::Allow;
    // Fields given for https on port 443 must not follow a redirect to http on the same host,
    // since that is port 80 and another origin; a redirect to another path of the same origin goes
    // through. An address without an origin differs from any remembered one.
    bool headersWouldLeave = info.redirect && m_headerOrigin && originOf(info.url) != *m_headerOrigin;
    // The app's request may hold fields meant for its own page, so it is used only when no
    // subframe could have caused the navigation: the list must be known and empty.
    bool withPageRequest = answer == WKNavigationActionPolicy::Allow && info.pageRequest
        && !info.mayComeFromForeignFrame() && info.subframeURLs.empty();
    // The view has no second window to open: a page asking for one gets a
    // no, whatever the answer.
    if (answer == WKNavigationActionPolicy::Cancel || info.opensNewWindow || headersWouldLeave || withPageRequest)
        webkit_policy_decision_ignore(policy);
    else
        webkit_policy_decision_use(policy);
    if (withPageRequest) {
        // Loaded as one of the view's own; it comes back with its fields.
        DispatchQueue::main()->async([weak = weakFromThis<WKWebView>(), request = info.pageRequest] {
            auto self = weak.lock();
            if (!self)
                return;
            // Holds the view weakly because the preparer may keep this function and call it much
            // later. Calling it after the view has gone does nothing.
            auto load = [weak, request] {
                if (auto view = weak.lock())
                    view->loadRequest(*request);
            };
            if (self->m_pageRequestPreparer)
                self->m_pageRequestPreparer(*request, load);
            else
                load();
        });
    }
    if (answer == WKNavigationActionPolicy::Allow && headersWouldLeave) {
        // Followed as a load of its own, carrying none of the app's fields.
        DispatchQueue::main()->async([weak = weakFromThis<WKWebView>(), url = info.url, timeout = m_headerTimeout] {
            NSMutableURLRequest plain(url, timeout);
            plain.setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
            if (auto self = weak.lock())
                self->loadRequest(plain);
        });
    }
    GLibMainContextPump::shared().wake();
}

// Follows the current load from start to commit to finish and filters out what belongs to another.
// A finish is reported only after several tests: it is not an older load's, no certificate retry
// is open, the load has committed, and it has neither failed nor timed out.
void WKWebView::engineLoadChanged(int event)
{
    // Redirects happen before the commit, so the fields and their origin have done their work
    // here.
    if (event == WEBKIT_LOAD_COMMITTED) {
        m_headerOrigin.reset();
        m_headerFields.clear();
    }
    if (m_engine->awaitingStart && event != WEBKIT_LOAD_STARTED)
        return;
    if (event == WEBKIT_LOAD_COMMITTED)
        m_engine->committedThisLoad = true;
    if (event == WEBKIT_LOAD_STARTED) {
        // From here on events count as the new load's. The commit and failure marks are cleared
        // now and not only in beginLoad(), because a link, a reload or a retry starts without that
        // call.
        m_engine->awaitingStart = false;
        m_engine->failedThisLoad = false;
        m_engine->committedThisLoad = false;
        if (m_didStart)
            m_didStart();
        return;
    }
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    // The cut-short load's end, told while the newer one still loads; the
    // newer one's own end comes with the engine no longer loading.
    if (std::exchange(m_engine->swallowNextFinish, false) && webkit_web_view_is_loading(m_engine->view))
        return;
    // The refused load has ended but its certificate is not settled. The end is noted for
    // engineTrustThenRetry() and not reported, as for the app the load is still going on.
    if (m_engine->retryPending) {
        m_engine->finishedWhileRetryPending = true;
        return;
    }
    if (!m_engine->retryOnceFinished.empty()) {
        scheduleRetry();
        return;
    }
    // An end before this load committed, with no failure of its own, is a
    // cut-short load's, told after this one started.
    if (!m_engine->committedThisLoad && !m_engine->failedThisLoad && !m_timedOut)
        return;
    cancelTimeout();
    if (m_engine->failedThisLoad || m_timedOut)
        return;
    // The picture is made asynchronously, so the app's handler below runs before it arrives.
    takeSnapshot(nullptr);
    if (m_didFinish)
        m_didFinish();
}

// Loads the remembered address again without beginLoad(): for the app it is still the same load,
// with the same generation and the same time-out. Taking the address out of the field also means
// that the retry's own finish event is reported instead of causing another retry.
void WKWebView::scheduleRetry()
{
    // Off the signal, so the finished load is wholly done with; the
    // app's time-out covers both loads.
    struct Retry {
        WebKitWebView* view;
        std::string uri;
        HTTPHeaderFields fields;
    };
    std::string uri = std::exchange(m_engine->retryOnceFinished, {});
    // The refused load is asked for again as the app asked for it: a
    // trusted page's fields go with it, to the origin they were for only.
    HTTPHeaderFields fields = m_headerOrigin && originOf(uri) == *m_headerOrigin ? m_headerFields : HTTPHeaderFields();
    // The Retry holds its own reference to the engine view, so the load can be made without
    // touching freed memory even if the WKWebView is destroyed first. The last function frees the
    // Retry and that reference after the single run, or if the source is removed without running.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer raw) -> gboolean {
            auto* retry = static_cast<Retry*>(raw);
            loadEngineRequest(retry->view, retry->uri, retry->fields);
            return G_SOURCE_REMOVE;
        },
        new Retry { WEBKIT_WEB_VIEW(g_object_ref(m_engine->view)), std::move(uri), std::move(fields) },
        [](gpointer raw) {
            auto* retry = static_cast<Retry*>(raw);
            g_object_unref(retry->view);
            delete retry;
        });
    GLibMainContextPump::shared().wake();
}

// The gate for failures the engine tells of. While a new load has not started, a failure is the
// old one's and is dropped; a second failure of the same load is dropped as well, so the app hears
// of one at most.
void WKWebView::engineLoadFailed(const NSError& error)
{
    // A load stopped for its time-out has reported that already.
    if (m_timedOut || m_engine->failedThisLoad || m_engine->awaitingStart)
        return;
    finishFailure(error);
}

void WKWebView::finishFailure(const NSError& error)
{
    // Marked before the app is told, since its handler may start a new load at once. beginLoad()
    // then clears the mark; set afterwards, it would make the new load look failed.
    m_engine->failedThisLoad = true;
    cancelTimeout();
    if (m_didFail)
        m_didFail(error);
}

// Passes alert, confirm and prompt to the app. True in each case keeps the engine from showing a
// dialog of its own, which nobody could see in the hidden window. The page's question about
// leaving is put to the app as an ordinary confirm.
bool WKWebView::engineScriptDialog(void* raw)
{
    auto* dialog = static_cast<WebKitScriptDialog*>(raw);
    WKScriptDialog info;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        info.kind = WKScriptDialogKind::Alert;
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        info.kind = WKScriptDialogKind::Confirm;
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        info.kind = WKScriptDialogKind::Prompt;
        info.defaultText = text(webkit_script_dialog_prompt_get_default_text(dialog));
        break;
    }
    info.message = text(webkit_script_dialog_get_message(dialog));
    if (!m_dialog)
        return true;
    // The app may answer long after this signal has ended, so the dialog is kept by a reference
    // that the completion releases. The page's script stands still until the dialog is closed.
    webkit_script_dialog_ref(dialog);
    auto once = std::make_shared<bool>(false);
    // Can be copied and called from several places, and all copies share `once`: the first answer
    // counts, and a second would touch a dialog already released. Alerts take neither value and
    // are just closed; a prompt without a text is closed as cancelled.
    DialogCompletion completion = [dialog, once, kind = info.kind](bool confirmed, std::optional<std::string> answer) {
        if (*once)
            return;
        *once = true;
        if (kind == WKScriptDialogKind::Confirm)
            webkit_script_dialog_confirm_set_confirmed(dialog, confirmed);
        if (kind == WKScriptDialogKind::Prompt && answer)
            webkit_script_dialog_prompt_set_text(dialog, answer->c_str());
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
        GLibMainContextPump::shared().wake();
    };
    // False means the app did not take the dialog. It is then answered as dismissed, so the page
    // does not hang; had the app answered already, `once` makes this call do nothing.
    if (!m_dialog(info, completion))
        completion(false, std::nullopt);
    return true;
}

void WKWebView::engineScriptMessage(const std::string& name, const Value& body)
{
    auto found = m_messageHandlers.find(name);
    if (found != m_messageHandlers.end() && found->second)
        found->second(body);
}

// Reports the loss through its own handler and not as a failed load. The view stays usable as an
// object; what to load next is the app's choice.
void WKWebView::engineProcessTerminated()
{
    // A load in flight ends with the process; its time-out must not fire later.
    cancelTimeout();
    if (m_processTerminated)
        m_processTerminated();
}

// The views are made related to share a page process, so other views whose pages run in it lose
// them too.
void WKWebView::terminateWebContentProcess()
{
    if (m_engine && m_engine->view)
        webkit_web_view_terminate_web_process(m_engine->view);
    GLibMainContextPump::shared().wake();
}

void WKWebView::engineTitleChanged()
{
    if (m_titleChanged)
        m_titleChanged();
}

// Limits the whole load, certificate retries included, as those do not come through here again.
// Zero or less means no limit. An earlier timer is cancelled first, so there is one at most.
void WKWebView::startTimeout(TimeInterval seconds)
{
    cancelTimeout();
    if (seconds <= 0)
        return;
    m_timeout = NSTimer::scheduledTimer(seconds, false, [weak = weakFromThis<WKWebView>()] {
        auto self = weak.lock();
        // The load may have ended just as the timer fired. isLoading() also counts the wait for a
        // certificate, so a server that never settles it still runs into the limit.
        if (!self || !self->isLoading())
            return;
        self->finishFailure(NSError(NSURLErrorDomain, NSURLErrorTimedOut, "The request timed out."));
        self->m_timedOut = true;
        webkit_web_view_stop_loading(self->m_engine->view);
        GLibMainContextPump::shared().wake();
    });
}

void WKWebView::cancelTimeout()
{
    if (m_timeout) {
        m_timeout->invalidate();
        m_timeout.reset();
    }
}
