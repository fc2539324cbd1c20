// The web panel on the real web engine under a virtual display. Two cases:
// the demo plug's panel screen made, its bundle page loaded, the page's
// start-up commands (bar colour, device information, title, network type)
// answered and the first frame captured (goal: under 1.5 s), and one
// "hybrid" command sent by a loaded page and its answer back in the page
// (goal: under 5 ms median).
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "features/panel/web/JVH5PanelViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

namespace {

std::filesystem::path source() { return JV_BENCH_SOURCE_DIR; }

// Answers reach the harness through a message handler, not by polling the page.
constexpr const char* kEchoPage = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>echo</title><script>"
                                  "window.JarvoWebView = {"
                                  " onSuccess: function(id, o) { window.webkit.messageHandlers.bench.postMessage(id); },"
                                  " onFailure: function(id, o) { window.webkit.messageHandlers.bench.postMessage(-id); },"
                                  " fireEvent: function(name) { if (name === 'JarvoWebViewReady') document.title = 'ready'; } };"
                                  "</script></head><body>echo</body></html>";

struct World {
    testsupport::TempDir dir;
    World()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        testsupport::startVirtualDisplay();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((source() / "app/bundle").string()));
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
        testsupport::writeFile(dir / "echo/index.html", kEchoPage);
    }
};

World& world()
{
    static World shared;
    return shared;
}

std::shared_ptr<JVH5PanelViewController> makePanel(const std::filesystem::path& page)
{
    auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "plug1" }, { "name", "Desk plug" },
        { "productId", "demo.plug" }, { "uiType", "H5" } }));
    model->setDps(Value::dict({ { "1", false } }));
    auto panel = std::make_shared<JVH5PanelViewController>();
    panel->setDevId("plug1");
    panel->setGwId("plug1");
    panel->setDevice(model);
    panel->setUrl(page.string());
    return panel;
}

void BM_WebPanelLoadedToFirstFrame(benchmark::State& state)
{
    world();
    if (!WKWebView::startEngine()) {
        state.SkipWithError("no web engine (Xvfb missing?)");
        return;
    }
    auto page = source() / "tools/cloud/bundles/demoplug_1.0.0/files/index.html";
    // setTopBar, getDevInfo, setWebViewTitle, getNetworkType.
    constexpr std::size_t kStartCommands = 4;
    for (auto _ : state) {
        auto panel = makePanel(page);
        panel->view();
        if (!panel->webView() || !NSRunLoop::runUntil([&] { return panel->answeredCommands() >= kStartCommands; }, 10)) {
            state.SkipWithError("the panel never answered its start-up commands");
            return;
        }
        bool captured = false;
        panel->webView()->takeSnapshot([&](Result<UIImagePtr> picture) { captured = picture && *picture; });
        if (!NSRunLoop::runUntil([&] { return captured; }, 10)) {
            state.SkipWithError("no frame captured");
            return;
        }
    }
}
BENCHMARK(BM_WebPanelLoadedToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_WebPanelCommandAnswered(benchmark::State& state)
{
    world();
    if (!WKWebView::startEngine()) {
        state.SkipWithError("no web engine (Xvfb missing?)");
        return;
    }
    auto panel = makePanel(world().dir / "echo/index.html");
    panel->view();
    if (!panel->webView() || !NSRunLoop::runUntil([&] { return panel->webView()->title() == "ready"; }, 10)) {
        state.SkipWithError("the page never became ready");
        return;
    }
    std::int64_t last = 0;
    panel->webView()->addScriptMessageHandler("bench", [&](const Value& id) { last = id.intValue(); });
    std::int64_t sid = 0;
    for (auto _ : state) {
        ++sid;
        panel->webView()->evaluateJavaScript("location.href = 'hybrid://panel/getDevInfo?%7B%22sid%22%3A" + std::to_string(sid)
                + "%7D', 1",
            nullptr);
        if (!NSRunLoop::runUntil([&] { return last == sid; }, 10)) {
            state.SkipWithError("the command was not answered");
            return;
        }
    }
}
BENCHMARK(BM_WebPanelCommandAnswered)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

// Google Benchmark's own main, after the engines' settings.
int main(int argc, char** argv) { return benchmain::runPlain(argc, argv); }
