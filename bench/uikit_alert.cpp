// One three-button alert from nothing to pixels: made with its action
// list, its view tree built and laid out in its own window, its card drawn
// at the screen's scale (3), then closed. The others split the cost: making
// and placing alone, and drawing the whole alert window (cover included). The goal is under 3 ms: an alert must come
// up within one frame of the tap that asked for it.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace {

void BM_ThreeButtonAlertBuiltLaidOutAndDrawn(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto screen = UIScreen::mainScreen();
    screen->setBounds(CGRect::make(0, 0, 375, 812));
    screen->setScale(3);
    auto app = std::make_shared<UIWindow>();
    app->setBackgroundColor(UIColor::whiteColor());
    app->makeKeyAndVisible();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto alert = JVAlertView::initWithTitle("Remove the device?",
            "The device, its scenes and its history are removed from this home. This cannot be undone.",
            JVAlertViewStyle::Alert, { "Remove", "Move to another room" }, "Cancel", nullptr);
        alert->showAnimated(false, nullptr);
        alert->alertWindow()->layoutIfNeeded();
        // The card is what is new on screen; the dimmed cover is one fill.
        auto pixels = ViewRenderer::snapshot(*alert->contentView(), 0);
        benchmark::DoNotOptimize(pixels);
        done += benchProduced(pixels);
        alert->dismiss();
        NSRunLoop::runUntilIdle();
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_ThreeButtonAlertBuiltLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same without drawing: what making and placing the alert costs.
void BM_ThreeButtonAlertBuiltAndLaidOut(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto app = std::make_shared<UIWindow>();
    app->makeKeyAndVisible();
    std::int64_t placed = 0;
    for (auto _ : state) {
        auto alert = JVAlertView::initWithTitle("Remove the device?",
            "The device, its scenes and its history are removed from this home. This cannot be undone.",
            JVAlertViewStyle::Alert, { "Remove", "Move to another room" }, "Cancel", nullptr);
        alert->showAnimated(false, nullptr);
        alert->alertWindow()->layoutIfNeeded();
        placed += alert->contentView()->bounds().size.height > 0;
        alert->dismiss();
        NSRunLoop::runUntilIdle();
    }
    benchDid(state, placed, "placed");
}
BENCHMARK(BM_ThreeButtonAlertBuiltAndLaidOut)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void BM_ThreeButtonAlertWholeWindowDrawn(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
    UIScreen::mainScreen()->setScale(3);
    auto app = std::make_shared<UIWindow>();
    app->makeKeyAndVisible();
    auto alert = JVAlertView::initWithTitle("Remove the device?", "", JVAlertViewStyle::Alert,
        { "Remove", "Move to another room" }, "Cancel", nullptr);
    alert->showAnimated(false, nullptr);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto pixels = ViewRenderer::snapshot(*alert->alertWindow(), 0);
        benchmark::DoNotOptimize(pixels);
        done += benchProduced(pixels);
    }
    alert->dismiss();
    benchDid(state, done, "results");
}
BENCHMARK(BM_ThreeButtonAlertWholeWindowDrawn)->Unit(benchmark::kMillisecond);

} // namespace
