// The scene tab with 200 tap-to-run scenes and 100 automations in the
// home's sealed list cache: from the cached list to the tab's first full
// frame (goal: under 50 ms), and one scroll frame of the filled page
// (goal: under 4 ms).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"

namespace {

constexpr std::int64_t kHomeId = 901;
constexpr int kScenes = 200, kAutomations = 100;

Value rules()
{
    auto action = [](int i) {
        return Value::dict({ { "id", "act-" + std::to_string(i) }, { "actionExecutor", "dpIssue" },
            { "entityId", "dev" + std::to_string(i % 40) }, { "executorProperty", Value::dict({ { "1", i % 2 == 0 } }) } });
    };
    Value list = Value::array();
    for (int i = 0; i < kScenes + kAutomations; ++i) {
        bool automation = i >= kScenes;
        Value rule = Value::dict({ { "id", "rule-" + std::to_string(i) }, { "name", "Rule " + std::to_string(i) },
            { "enabled", i % 3 != 0 }, { "displayColor", i % 2 ? "3F51B5" : "" },
            { "actions", Value::array({ action(i), action(i + 1), action(i + 2) }) } });
        if (automation)
            rule.set("conditions", Value::array({ Value::dict({ { "id", "cond-" + std::to_string(i) }, { "entityType", 1 },
                                       { "entityId", "dev1" }, { "entitySubIds", "1" },
                                       { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }));
        list.append(rule);
    }
    return list;
}

struct Tab {
    std::shared_ptr<UIWindow> window;
};

// Held for the whole run and never destroyed, as the app's window is: a
// window torn down at exit would reach the UI kit's layout schedule after
// that static was gone.
Tab& tab()
{
    static Tab* t = new Tab([] {
        Tab t;
        NSRunLoop::adoptCurrentThreadAsMain();
        auto root = std::filesystem::temp_directory_path() / "jv-bench-scenetab";
        std::filesystem::remove_all(root);
        ProcessInfo::processInfo()->setDataRoot(root.string());
        JVSLKVOperator::createKVInstance();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(kHomeId);
        JarvoSmartSceneCacheService::sharedInstance()->updateSceneListToDisk(rules(), kHomeId);
        JVSmartSceneHomeBiz::sharedInstance()->setHomeIdSource([] { return kHomeId; });
        t.window = std::make_shared<UIWindow>();
        t.window->makeKeyAndVisible();
        return t;
    }());
    return *t;
}

// Cached list read and decoded, the pages split, the page built and drawn.
void BM_CachedListToFirstFrame(benchmark::State& state)
{
    auto& t = tab();
    for (auto _ : state) {
        JVSmartSceneHomeBiz::sharedInstance()->reset();
        JVSmartSceneHomeBiz::sharedInstance()->setHomeIdSource([] { return kHomeId; });
        if (!JVSmartSceneHomeBiz::sharedInstance()->showCached())
            state.SkipWithError("no cached list");
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        t.window->setRootViewController(page);
        page->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*t.window, 1));
    }
    state.counters["rules"] = kScenes + kAutomations;
}
BENCHMARK(BM_CachedListToFirstFrame)->Unit(benchmark::kMillisecond);

UIScrollView* findScroll(UIView& view)
{
    if (auto* scroll = dynamic_cast<UIScrollView*>(&view))
        return scroll;
    for (const auto& sub : view.subviews())
        if (auto* found = findScroll(*sub))
            return found;
    return nullptr;
}

// One frame of the filled page scrolled by 12 points.
void BM_ScrollFrame(benchmark::State& state)
{
    auto& t = tab();
    JVSmartSceneHomeBiz::sharedInstance()->reset();
    JVSmartSceneHomeBiz::sharedInstance()->setHomeIdSource([] { return kHomeId; });
    JVSmartSceneHomeBiz::sharedInstance()->showCached();
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    t.window->setRootViewController(page);
    page->view()->layoutIfNeeded();
    UIScrollView* scroll = findScroll(*page->view());
    if (!scroll) {
        state.SkipWithError("no list");
        return;
    }
    double y = 0;
    for (auto _ : state) {
        y = y > 8000 ? 0 : y + 12;
        scroll->setContentOffset({ 0, y });
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*t.window, 1));
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace
