// Scrolling a table of 1,000 rows: one iteration is one frame of a steady
// fling (12 points per frame, 720 points per second at 60 fps), wrapping
// at the end. "layout" tiles the rows (reusing cells, configuring the new
// ones); "frame" also draws the window, as the screen would. The counters
// say how many cells were made from scratch and how many were shown per
// frame: after the first screen, reuse should keep "made" at zero.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

class DeviceCell : public UITableViewCell {
public:
    DeviceCell() : UITableViewCell(UITableViewCellStyle::Subtitle, "") { setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator); }
};

struct Devices : UITableViewDataSource {
    long tableView_numberOfRowsInSection(UITableView&, long) override { return 1000; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("device", ip);
        cell->textLabel()->setText("Ceiling light " + std::to_string(ip.row()));
        cell->detailTextLabel()->setText(ip.row() % 3 ? "On · 80%" : "Offline");
        return cell;
    }
};

struct Scene {
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Devices> devices = std::make_shared<Devices>();
    std::shared_ptr<UITableView> table;
};

Scene makeScene()
{
    NSRunLoop::adoptCurrentThreadAsMain();
    Scene s;
    s.clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    s.window = std::make_shared<UIWindow>();
    s.window->makeKeyAndVisible();
    s.table = std::make_shared<UITableView>(s.window->bounds());
    s.table->setRowHeight(60);
    s.table->registerClass<DeviceCell>("device");
    s.table->setDataSource(s.devices);
    s.window->addSubview(s.table);
    s.window->layoutIfNeeded();
    return s;
}

void scrollFrames(benchmark::State& state, bool draw)
{
    Scene s = makeScene();
    double y = s.table->contentOffset().y;
    double end = s.table->maximumContentOffset().y;
    std::size_t madeBefore = s.table->cellsCreated();
    std::size_t shown = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        y += 12;
        if (y > end)
            y = s.table->minimumContentOffset().y;
        s.table->setContentOffset({ 0, y });
        s.window->layoutIfNeeded();
        shown += s.table->visibleCells().size();
        bool drawn = true;
        if (draw) {
            auto image = ViewRenderer::snapshot(*s.window, 1);
            benchmark::DoNotOptimize(image);
            drawn = benchProduced(image);
        }
        done += drawn && !s.table->visibleCells().empty();
    }
    double frames = double(state.iterations());
    state.counters["cells_made_per_frame"] = double(s.table->cellsCreated() - madeBefore) / frames;
    state.counters["cells_shown_per_frame"] = double(shown) / frames;
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    benchDid(state, done, "shown");
}

void BM_TableScroll_Layout(benchmark::State& state) { scrollFrames(state, false); }
void BM_TableScroll_LayoutAndDraw(benchmark::State& state) { scrollFrames(state, true); }

} // namespace

BENCHMARK(BM_TableScroll_Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScroll_LayoutAndDraw)->Unit(benchmark::kMillisecond);
