// A bundle page from the load to its ready event, on the real web engine
// under a virtual display: the page's fireEvent answers the injected ready
// script through a message handler. Two cases: the web screen made, loaded
// and ready from nothing (its view, the engine's view and the bundle file),
// and a page loaded again into a web view that is already up. The goal is
// under 300 ms for the whole screen, headless.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "uikit/web/JXWebViewController.h"

namespace {

constexpr const char* kPage =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Guide</title>"
    "<style>body{font-family:sans-serif;margin:16px}</style>"
    "<script>window.JarvoWebView = { fireEvent: function(name, data) {"
    " window.webkit.messageHandlers.bench.postMessage({ name: name, data: data }); } };</script>"
    "</head><body><h1>Pair the device</h1><ol><li>Power it on.</li><li>Hold the button for 5 s.</li>"
    "<li>Wait for the light to blink.</li></ol></body></html>";

struct BenchBundle {
    testsupport::TempDir dir;
    BenchBundle()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        testsupport::startVirtualDisplay();
        testsupport::writeFile(dir / "Bench.bundle/guide/index.html", kPage);
        NSBundle::setMainBundle(NSBundle::bundleWithPath((dir / "Bench.bundle").string()));
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
    }
};

BenchBundle& bundle()
{
    static BenchBundle shared;
    return shared;
}

void BM_WebScreenFromNothingToReady(benchmark::State& state)
{
    bundle();
    if (!WKWebView::startEngine()) {
        state.SkipWithError("no web engine (Xvfb missing?)");
        return;
    }
    for (auto _ : state) {
        auto page = JXWebViewController::initWithUrlString("guide/index.html");
        page->view();
        bool ready = false;
        page->webView()->addScriptMessageHandler("bench", [&](const Value& body) {
            ready = body["name"].stringValue() == "JarvoWebViewReady";
        });
        if (!NSRunLoop::runUntil([&] { return ready; }, 10)) {
            state.SkipWithError("the page never became ready");
            return;
        }
    }
}
BENCHMARK(BM_WebScreenFromNothingToReady)->Unit(benchmark::kMillisecond);

void BM_BundlePageReloadedToReady(benchmark::State& state)
{
    bundle();
    WKWebViewConfiguration config;
    config.userScripts.push_back({ JXBaseWebViewController::readyScript() });
    config.bundleRoot = bundle().dir / "Bench.bundle";
    auto made = WKWebView::make(CGRect::make(0, 0, 375, 812), config);
    if (!made) {
        state.SkipWithError("no web engine (Xvfb missing?)");
        return;
    }
    auto web = *made;
    int readyCount = 0;
    web->addScriptMessageHandler("bench", [&](const Value&) { ++readyCount; });
    for (auto _ : state) {
        int before = readyCount;
        web->loadRequest(NSURLRequest(WKBundleScheme::urlForPath("guide/index.html"), 30));
        if (!NSRunLoop::runUntil([&] { return readyCount > before; }, 10)) {
            state.SkipWithError("the page never became ready");
            return;
        }
    }
}
BENCHMARK(BM_BundlePageReloadedToReady)->Unit(benchmark::kMillisecond);

} // namespace

// Google Benchmark's own main, after the engines' settings.
int main(int argc, char** argv) { return benchmain::runPlain(argc, argv); }
