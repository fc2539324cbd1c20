// The scene editor with an automation of 20 conditions and 60 actions:
// from opening it to its first full frame (goal: under 30 ms), and one
// frame of a row moved in the action list, the table rebuilt and drawn
// (goal: under 4 ms).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchWorkCheck.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Opens one large automation in the real editor and times two things: a fresh open up to the drawn
// screen, and a single row move in an editor that stays open. Both share one window and one scene
// record made on first use. The open benchmark ends the editing session after each pass so the
// next starts anew, while the move benchmark keeps working on the order its previous pass left.
constexpr std::int64_t kHomeId = 902;
constexpr int kConditions = 20, kActions = 60;

// Builds the record through the same JSON reader for the whole tree, with conditions and actions
// as nested arrays, so its shape follows the model's JSON keys.
std::shared_ptr<JarvoSmartSceneModel> automation()
{
    Value conditions = Value::array(), actions = Value::array();
    for (int i = 0; i < kConditions; ++i)
        conditions.append(Value::dict({ { "id", "cond-" + std::to_string(i) }, { "entityType", 1 },
            { "entityId", "dev" + std::to_string(i) }, { "entityName", "Sensor " + std::to_string(i) }, { "entitySubIds", "1" },
            { "exprDisplay", "On" }, { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }));
    for (int i = 0; i < kActions; ++i) {
        // Actions 9, 19 and so on up to 59 are delays, giving 6 delays among 54 device actions.
        // The list thus mixes two kinds of row.
        if (i % 10 == 9) {
            actions.append(Value::dict({ { "id", "act-" + std::to_string(i) }, { "actionExecutor", "delay" }, { "entityId", "delay" },
                { "executorProperty", Value::dict({ { "minutes", "0" }, { "seconds", "30" } }) } }));
            continue;
        }
        // Only 40 device ids are used, so later actions return to earlier devices: action 45
        // targets "dev5", as action 5 does.
        std::string dev = "dev" + std::to_string(i % 40);
        // Each device action sets two data points, and its display entries use the same keys "1"
        // and "2". For i = 45 that is false and 345, shown as "Off" and "75%".
        actions.append(Value::dict({ { "id", "act-" + std::to_string(i) }, { "actionExecutor", "dpIssue" }, { "entityId", dev },
            { "entityName", "Lamp " + std::to_string(i) }, { "executorProperty", Value::dict({ { "1", i % 2 == 0 }, { "2", 300 + i } }) },
            { "actionDisplayNew", Value::dict({ { "1", Value::array({ "Power", i % 2 == 0 ? "On" : "Off" }) },
                                      { "2", Value::array({ "Brightness", std::to_string(30 + i % 70) + "%" }) } }) } }));
    }
    return JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-bench" }, { "name", "Evening" }, { "enabled", true },
        { "matchType", 2 }, { "conditions", conditions }, { "actions", actions } }));
}

struct World {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JarvoSmartSceneModel> scene;
};

// The static initialiser prepares the world once, whichever benchmark asks first, so its cost is
// not spread over the passes.
World& world()
{
    static World w = [] {
        World w;
        NSRunLoop::adoptCurrentThreadAsMain();
        // A folder of its own, emptied first, keeps saved state from an earlier run out of the
        // measurement.
        auto root = std::filesystem::temp_directory_path() / "jv-bench-sceneeditor";
        std::filesystem::remove_all(root);
        ProcessInfo::processInfo()->setDataRoot(root.string());
        JVSLKVOperator::createKVInstance();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(kHomeId);
        w.window = std::make_shared<UIWindow>();
        w.window->makeKeyAndVisible();
        w.scene = automation();
        return w;
    }();
    return w;
}

// The scene is set before view() is first asked for, so the editor has its record when the view is
// built. The forced layout means the work is done on return instead of waiting for a later run
// loop turn.
std::shared_ptr<JVEditSceneViewController> open(World& w)
{
    auto editor = std::make_shared<JVEditSceneViewController>();
    editor->setSceneModel(w.scene);
    w.window->setRootViewController(JVNavigationController::initWithRootViewController(editor));
    editor->view()->layoutIfNeeded();
    return editor;
}

// The session made from the record, every row built, the screen drawn.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    auto& w = world();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto editor = open(w);
        auto result = ViewRenderer::snapshot(*w.window, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
        // The cleanup is kept off the clock. It drops the current scene from the shared edit
        // manager, which outlives the editor, and takes the editor off the window.
        state.PauseTiming();
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        w.window->setRootViewController(nullptr);
        state.ResumeTiming();
    }
    state.counters["conditions"] = kConditions;
    state.counters["actions"] = kActions;
    benchDid(state, done, "results");
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

// One reorder step of the action list: the session's move, the table's
// one rebuild, the frame drawn.
void BM_RowMoveFrame(benchmark::State& state)
{
    auto& w = world();
    auto editor = open(w);
    std::size_t rows = editor->actionRows().size();
    // A move needs a row and one above it; with fewer, the index arithmetic below would leave the
    // list.
    if (rows < 2) {
        state.SkipWithError("no action rows");
        return;
    }
    // Starts at 1, and wraps to 1 rather than 0, because the row above is always read as from - 1.
    std::size_t from = 1, moved = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        // The next row that starts an action, moved onto the action above.
        const auto& list = editor->actionRows();
        // Rows of one action share an index, so a row equal to the one above is a continuation and
        // is passed over. With indexes 0, 0, 1 the search skips row 1 and stops at row 2. It ends
        // only if at least two different indexes are present.
        while (list[from].index == list[from - 1].index)
            from = from + 1 >= list.size() ? 1 : from + 1;
        // Adds up the moves the editor accepted; a refused one leaves the total as it was.
        moved += editor->moveActionRow(from, from - 1);
        from = from + 1 >= rows ? 1 : from + 1;
        editor->view()->layoutIfNeeded();
        auto result = ViewRenderer::snapshot(*w.window, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    // If no move was accepted, the passes only redrew an unchanged table, so the result is
    // reported as an error instead of a time.
    if (moved == 0)
        state.SkipWithError("no row moved");
    state.counters["rows"] = double(rows);
    benchDid(state, done, "results");
}
BENCHMARK(BM_RowMoveFrame)->Unit(benchmark::kMillisecond);

} // namespace
