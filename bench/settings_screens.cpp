// The settings family's screens, headless on a 375 x 667 screen: the
// settings screen from its creation to its first drawn frame (budget
// 16 ms), and one scroll frame of a feedback thread of 1,000 messages
// (budget 2 ms): the offset moves by a finger's step, the rows that come
// into view are laid out and the screen is drawn.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "features/settings/JVSettingViewController.h"
#include "features/settings/feedback/FeedbackListViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Draws whole screens of the settings family into one window that both benchmarks share. The
// window is a static built on first use, so whichever benchmark runs first also adopts the main
// thread, creates the key-value store and fixes the screen's size and scale. Each benchmark wraps
// its controller in a navigation controller, makes it the root, lays the window out and takes a
// snapshot of the screen. Each also clears the root and drains the run loop when done, so the next
// user finds the window without a screen.
std::shared_ptr<UIWindow> settingsBenchWindow()
{
    static std::shared_ptr<UIWindow> window = [] {
        NSRunLoop::adoptCurrentThreadAsMain();
        JVSLKVOperator::createKVInstance();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        auto w = std::make_shared<UIWindow>();
        w->makeKeyAndVisible();
        return w;
    }();
    return window;
}

void BM_SettingsScreenFirstFrame(benchmark::State& state)
{
    auto window = settingsBenchWindow();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto screen = std::make_shared<JVSettingViewController>();
        window->setRootViewController(JVNavigationController::initWithRootViewController(screen));
        window->layoutIfNeeded();
        auto result = ViewRenderer::snapshotScreen(1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
        // Taking the screen down is not part of its first frame. Draining the run loop here keeps
        // work queued by the old screen from running in the next iteration's time.
        state.PauseTiming();
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 16;
    benchDid(state, done, "results");
}
// The count is fixed, so the library doesn't search for one by itself.
BENCHMARK(BM_SettingsScreenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FeedbackThreadScrollFrame(benchmark::State& state)
{
    auto window = settingsBenchWindow();
    auto talk = FeedbackListViewController::initWithKey(JVFeedbackKey { "app", 1 });
    window->setRootViewController(JVNavigationController::initWithRootViewController(talk));
    window->layoutIfNeeded();
    std::vector<JarvoSmartFeedbackModel> messages;
    // The three patterns mix row kinds and repeat every 60 messages. Message 0 has type 1, a time
    // and the long text; message 15 has type 1 and the time 1,700,000,900, but the short text. Ids
    // start at 1, so none is 0.
    for (int i = 0; i < 1000; ++i) {
        JarvoSmartFeedbackModel message;
        message.type = i % 3 == 0 ? 1 : 0;
        message.ctime = i % 5 == 0 ? 1'700'000'000.0 + i * 60 : 0;
        message.uniqueId = std::uint64_t(i + 1);
        message.content = i % 4 == 0 ? "A longer message that wraps over more than one line of the bubble, as replies often do."
                                     : "Message " + std::to_string(i);
        messages.push_back(std::move(message));
    }
    // The vector is moved away here, which is why the rows counter below asks the controller for
    // its messages.
    talk->showMessages(std::move(messages));
    window->layoutIfNeeded();
    auto table = talk->tableView();
    double offset = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        offset += 40;
        // Past the last full page the scroll starts again at the top: with 1,000 points of content
        // in a table 667 high the limit is 333, so 320 is followed by 0 and not 360. Content
        // shorter than the table keeps the offset at 0. The height is read anew for each frame, so
        // the limit follows the table if its content size changes.
        if (offset > table->contentSize().height - table->bounds().size.height)
            offset = 0;
        table->setContentOffset({ 0, offset });
        window->layoutIfNeeded();
        auto result = ViewRenderer::snapshotScreen(1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.counters["budget_ms"] = 2;
    state.counters["rows"] = double(talk->messages().size());
    window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
    benchDid(state, done, "results");
}
BENCHMARK(BM_FeedbackThreadScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
