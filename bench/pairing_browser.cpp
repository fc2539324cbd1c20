// The category browser of a catalogue of 30 categories and 300 products
// (ten in each category's group) drawn from the cached catalogue: the page
// made, its first category's grid built, laid out and drawn headless, as
// the add-device page opens it before the cloud answers. The issue's
// budget is 30 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "features/pairing/service/JVPairingCatalogService.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

constexpr int kCategories = 30;
constexpr int kProductsPerCategory = 10;

// The cached catalogue the page reads before any answer.
void cacheBigCatalogue()
{
    static bool done = [] {
        NSRunLoop::adoptCurrentThreadAsMain();
        auto root = std::filesystem::temp_directory_path() / "jv-bench-pairing-browser";
        std::filesystem::create_directories(root);
        ProcessInfo::processInfo()->setDataRoot(root.string());
        JVSLKVOperator::createKVInstance();
        std::vector<JVACategoryLevel1Model> level1;
        for (int c = 0; c < kCategories; ++c) {
            std::string code = "cat" + std::to_string(c);
            level1.push_back({ "Category " + std::to_string(c), code, "1" });
            JVACategoryLevel2Model group { "Group " + std::to_string(c), "tag", {} };
            for (int p = 0; p < kProductsPerCategory; ++p) {
                JVDeviceCategoryModel product;
                product.pid = code + ".p" + std::to_string(p);
                product.name = "Product " + std::to_string(p);
                product.linkModes.push_back({ "EZ", "", JVLinkModeEZ, Value::array({}) });
                group.level3Items.push_back(product);
            }
            JVSLKVOperator::setArrayValue(JVACategoryLevel2ListToJSON({ group }), JVPairingCatalogService::levelTwoCacheKey(code));
        }
        JVSLKVOperator::setArrayValue(JVACategoryLevel1ListToJSON(level1), JVPairingCatalogService::levelOneCacheKey());
        return true;
    }();
    (void)done;
}

void BM_CategoryBrowserOf300Products(benchmark::State& state)
{
    cacheBigCatalogue();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    for (auto _ : state) {
        auto page = std::make_shared<JVActivatorManualViewController>();
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
        if (page->viewModel().dataArray().size() != std::size_t(kCategories))
            state.SkipWithError("the cached catalogue did not show");
        state.PauseTiming();
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CategoryBrowserOf300Products)->Unit(benchmark::kMillisecond);

} // namespace
