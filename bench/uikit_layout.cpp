// Layout and drawing cost of one screen of about 240 views: building and
// solving its constraints from scratch, re-solving after a change (what a
// frame of an animation or a keyboard costs), drawing it the first time at
// the screen's scale, drawing it again when nothing changed and when one
// tile's text changed. A frame has 16.7 ms at 60 fps for everything.

#include <benchmark/benchmark.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct Screen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<NSLayoutConstraint> headerHeight;
    std::vector<std::shared_ptr<UILabel>> titles;
    std::size_t views { 0 };
};

// 40 rows of a device list, each a card with an icon, two labels, a
// switch and a divider: 1 + 1 + 40 × 6 views.
Screen buildScreen()
{
    // The benchmark's thread is the UI's main thread.
    NSRunLoop::adoptCurrentThreadAsMain();
    Screen s;
    s.window = std::make_shared<UIWindow>();
    s.window->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
    auto root = std::static_pointer_cast<UIView>(s.window);
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(UIColor::colorWithHex(0x2374CC));
    root->addSubview(header);
    auto made = header->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(root);
        make.height().equalTo(88);
    });
    s.headerHeight = made.back();
    s.views = 2;
    std::shared_ptr<UIView> above = header;
    for (int i = 0; i < 40; ++i) {
        auto card = std::make_shared<UIView>();
        card->setBackgroundColor(UIColor::whiteColor());
        card->layer()->setCornerRadius(8);
        root->addSubview(card);
        card->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().right().equalTo(root).inset(12);
            make.top().equalTo(above->mas_bottom()).offset(8);
            make.height().equalTo(56);
        });
        auto icon = std::make_shared<UIView>();
        icon->setBackgroundColor(UIColor::colorWithHex(0xFFCC00));
        icon->layer()->setCornerRadius(16);
        auto title = std::make_shared<UILabel>();
        title->setFont(UIFont::systemFontOfSize(15));
        title->setText("Device " + std::to_string(i + 1));
        auto detail = std::make_shared<UILabel>();
        detail->setFont(UIFont::systemFontOfSize(11));
        detail->setTextColor(UIColor::grayColor());
        detail->setText(i % 3 ? "Online" : "Offline since 09:41");
        auto toggle = std::make_shared<UISwitch>();
        toggle->setOn(i % 2);
        auto divider = std::make_shared<UIView>();
        divider->setBackgroundColor(UIColor::colorWithWhite(0.9));
        for (auto v : std::initializer_list<std::shared_ptr<UIView>> { icon, title, detail, toggle, divider })
            card->addSubview(v);
        icon->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(12);
            make.centerY().equalTo(card);
            make.size().equalTo(CGSize { 32, 32 });
        });
        toggle->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right().equalTo(-12);
            make.centerY().equalTo(card);
        });
        title->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(icon->mas_right()).offset(12);
            make.top().equalTo(8);
            make.right().lessThanOrEqualTo(toggle->mas_left()).offset(-8);
        });
        detail->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(title);
            make.top().equalTo(title->mas_bottom()).offset(2);
            make.right().lessThanOrEqualTo(toggle->mas_left()).offset(-8);
        });
        divider->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(title);
            make.right().bottom().equalTo(card);
            make.height().equalTo(0.5);
        });
        s.titles.push_back(title);
        s.views += 6;
        above = card;
    }
    return s;
}

void BM_SolveScreenFromScratch(benchmark::State& state)
{
    std::size_t views = 0;
    for (auto _ : state) {
        Screen s = buildScreen();
        s.window->layoutIfNeeded();
        views = s.views;
        benchmark::DoNotOptimize(s.titles.back()->frame());
    }
    state.counters["views"] = double(views);
}
BENCHMARK(BM_SolveScreenFromScratch)->Unit(benchmark::kMillisecond);

// The first layout pass alone: the screen's views and constraints are made
// (and thrown away) outside the timing.
void BM_SolveBuiltScreen(benchmark::State& state)
{
    std::size_t views = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Screen s = buildScreen();
        views = s.views;
        state.ResumeTiming();
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(s.titles.back()->frame());
        state.PauseTiming();
        s = Screen {};
        state.ResumeTiming();
    }
    state.counters["views"] = double(views);
}
BENCHMARK(BM_SolveBuiltScreen)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterAChange(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    double h = 88;
    for (auto _ : state) {
        // Every card below moves: the whole chain re-solves.
        h = h == 88 ? 120 : 88;
        s.headerHeight->setConstant(h);
        s.titles[7]->setText(h == 88 ? "Desk lamp" : "Desk lamp in the study");
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(s.titles.back()->frame());
    }
    state.counters["views"] = double(s.views);
}
BENCHMARK(BM_RelayoutAfterAChange)->Unit(benchmark::kMillisecond);

void BM_DrawScreen(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    const double scale = double(state.range(0));
    for (auto _ : state) {
        auto image = ViewRenderer::snapshot(*s.window, scale);
        benchmark::DoNotOptimize(image);
    }
    state.counters["views"] = double(s.views);
}
BENCHMARK(BM_DrawScreen)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Only one constraint's constant moves: the header grows, every card below
// follows.
void BM_RelayoutAfterOneConstant(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    double h = 88;
    for (auto _ : state) {
        h = h == 88 ? 120 : 88;
        s.headerHeight->setConstant(h);
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(s.titles.back()->frame());
    }
    state.counters["views"] = double(s.views);
}
BENCHMARK(BM_RelayoutAfterOneConstant)->Unit(benchmark::kMillisecond);

// The first picture of a freshly built screen: nothing drawn before.
void BM_FirstDrawScreen(benchmark::State& state)
{
    const double scale = double(state.range(0));
    std::size_t views = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Screen s = buildScreen();
        s.window->layoutIfNeeded();
        views = s.views;
        state.ResumeTiming();
        auto image = ViewRenderer::snapshot(*s.window, scale);
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        s = Screen {};
        state.ResumeTiming();
    }
    state.counters["views"] = double(views);
}
BENCHMARK(BM_FirstDrawScreen)->Arg(3)->Unit(benchmark::kMillisecond);

// One tile's title changes between frames: lay out, then draw at 3x.
void BM_RedrawAfterOneTextChange(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    benchmark::DoNotOptimize(ViewRenderer::snapshot(*s.window, 3));
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        s.titles[7]->setText(longer ? "Desk lamp in the study" : "Desk lamp");
        auto image = ViewRenderer::snapshot(*s.window, 3);
        benchmark::DoNotOptimize(image);
    }
    state.counters["views"] = double(s.views);
}
BENCHMARK(BM_RedrawAfterOneTextChange)->Unit(benchmark::kMillisecond);

} // namespace
