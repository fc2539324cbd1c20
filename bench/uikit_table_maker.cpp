// A described table of 1,000 rows: one iteration describes the rows with
// the table maker (10 sections of 100), hands them to the manager, lays
// out the first screen and draws the window, as a list screen does when
// its data arrive. Goal: under 20 ms.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/table/JVTableView.h"

namespace {

class RoomCell : public JVTableViewCell {
    JV_CLASS(RoomCell, JVTableViewCell)
public:
    void initView() override
    {
        m_name = std::make_shared<UILabel>(CGRectMake(16, 18, 300, 20));
        contentView()->addSubview(m_name);
    }
    void cellWillAppear() override { m_name->setText(item()->rawModelAs<std::string>()); }

private:
    std::shared_ptr<UILabel> m_name;
};
JV_REGISTER_CLASS(RoomCell);

void describedTableFirstScreen(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("Room " + std::to_string(i));
    std::int64_t done = 0;
    for (auto _ : state) {
        auto table = std::make_shared<JVTableView>(window->bounds());
        window->addSubview(table);
        table->jv_config([](JVTableViewMaker& m) { m.cls("room", "RoomCell"); });
        table->jv_setup([&](JVTableViewMaker& m) {
            for (int s = 0; s < 10; ++s) {
                m.section("floor" + std::to_string(s)).headerHeight(16).title("Floor " + std::to_string(s));
                for (int r = 0; r < 100; ++r)
                    m.cell("room").rawModel(names[std::size_t(s * 100 + r)]).height(56);
            }
        });
        window->layoutIfNeeded();
        auto image = ViewRenderer::snapshot(*window, 1);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
        table->removeFromSuperview();
    }
    benchDid(state, done, "results");
}
BENCHMARK(describedTableFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace
