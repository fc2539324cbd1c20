// The data-point value dialog's two costs the user feels. A paged dialog of
// eight data points (switch, options, two numbers, colour, saturation and
// intensity, colour with both, countdown) from nothing to its first frame at
// the screen's scale (3): tabs and the first page built, laid out and drawn;
// the goal is under 40 ms, so the sheet starts to rise within a few frames
// of the tap. And one frame of a thumb dragged on the number page: the
// slider moves, the value is snapped, the bubble follows with its text and
// the page is drawn again; the goal is under 4 ms, well inside a 60 Hz frame.
// The sheets run on a manual clock, moved after each round so that every
// animation and delayed step has finished before the next one starts. The
// counters say what the first frame held (tabs in view, pages built).

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> number(const char* title, double start, std::uint64_t type = 0)
{
    auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    m->setDialogTitle(title);
    m->setDialogMin(10);
    m->setDialogMax(1000);
    m->setDialogStep(1);
    m->setDialogStartValue(start);
    m->setModelType(type);
    m->setUnit("%");
    return m;
}

std::vector<JVSmartActionDialogModelPtr> eightDataPoints()
{
    auto power = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    power->setDialogTitle("Power");
    power->setSelectTitle("On");
    power->setNormalTitle("Off");
    auto mode = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
    mode->setDialogTitle("Mode");
    mode->setDialogOptions({ "White", "Colour", "Scene", "Music" });
    auto hue = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    hue->setDialogTitle("Colour");
    hue->setOriginalColorProgress(40);
    auto pair = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    pair->setDialogTitle("Light");
    pair->setSaturabilityModel(number("Saturation", 300, 2));
    pair->setIntensityModel(number("Brightness", 700));
    auto trio = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    trio->setDialogTitle("Colour light");
    trio->setColoursModel(hue);
    trio->setSaturabilityModel(number("Saturation", 300, 2));
    trio->setIntensityModel(number("Brightness", 700));
    auto timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    timer->setDialogTitle("Countdown");
    timer->setDialogTimer(86400);
    timer->setTimerSetType(1);
    timer->setNeedBottomButton(true);
    return { power, mode, number("Brightness", 500), number("Temperature", 200, 2), hue, pair, trio, timer };
}

struct Screen {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    Screen()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        auto screen = UIScreen::mainScreen();
        screen->setBounds(CGRect::make(0, 0, 375, 812));
        screen->setScale(3);
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }
};

void BM_PagedDialogOfEightBuiltAndFirstFrameDrawn(benchmark::State& state)
{
    Screen screen;
    auto delegate = std::make_shared<JVDFCompleteDialogEventDelegate>();
    auto models = eightDataPoints();
    std::size_t tabs = 0, pages = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        auto manager = JVSmartActionDialog::showDialogWithModels(models, delegate);
        auto sheet = manager->dialogView();
        sheet->layoutIfNeeded();
        auto frame = ViewRenderer::snapshot(*sheet, 0);
        benchmark::DoNotOptimize(frame);
        done += benchProduced(frame);
        state.PauseTiming();
        tabs = std::dynamic_pointer_cast<JVSmartActionDialogCollectionTopView>(manager->topView())->collectionView()->visibleCells().size();
        pages = std::dynamic_pointer_cast<JVSmartActionDialogCenterCollectionView>(manager->centerView())->collectionView()->visibleCells().size();
        manager->dismiss();
        screen.settle();
        state.ResumeTiming();
    }
    // What one frame held: the tabs in view and the pages built.
    state.counters["tabs"] = double(tabs);
    state.counters["pages"] = double(pages);
    benchDid(state, done, "results");
}
BENCHMARK(BM_PagedDialogOfEightBuiltAndFirstFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_OneDragFrameOnTheNumberPage(benchmark::State& state)
{
    Screen screen;
    auto manager = JVSmartActionDialog::showSliderNumberDialogWithModel(number("Brightness", 500), [](const Value&) {});
    screen.settle();
    auto page = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(manager->centerView());
    auto sheet = manager->dialogView();
    ViewRenderer::snapshot(*sheet, 0);
    float value = 100;
    std::int64_t done = 0;
    for (auto _ : state) {
        value = value >= 900 ? 100 : value + 7.3f;
        page->slider()->setValue(value);
        page->onSliderValueChanged(*page->slider());
        sheet->layoutIfNeeded();
        auto frame = ViewRenderer::snapshot(*sheet, 0);
        benchmark::DoNotOptimize(frame);
        done += benchProduced(frame);
    }
    manager->dismiss();
    screen.settle();
    benchDid(state, done, "results");
}
BENCHMARK(BM_OneDragFrameOnTheNumberPage)->Unit(benchmark::kMillisecond);

} // namespace
