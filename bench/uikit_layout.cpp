// Layout and drawing cost of one screen of about 240 views: building and
// solving its constraints from scratch, re-solving after a change (what a
// frame of an animation or a keyboard costs), drawing it the first time at
// the screen's scale, drawing it again when nothing changed and when one
// tile's text changed. A frame has 16.7 ms at 60 fps for everything.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/layout/Solver.h"
#include "platform/uikit/layout/SolverTrace.h"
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
    std::int64_t done = 0;
    for (auto _ : state) {
        Screen s = buildScreen();
        s.window->layoutIfNeeded();
        views = s.views;
        auto placed = s.titles.back()->frame();
        benchmark::DoNotOptimize(placed);
        done += placed.size.height > 0;
    }
    state.counters["views"] = double(views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_SolveScreenFromScratch)->Unit(benchmark::kMillisecond);

// The first layout pass alone: the screen's views and constraints are made
// (and thrown away) outside the timing.
void BM_SolveBuiltScreen(benchmark::State& state)
{
    std::size_t views = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Screen s = buildScreen();
        views = s.views;
        state.ResumeTiming();
        s.window->layoutIfNeeded();
        auto placed = s.titles.back()->frame();
        benchmark::DoNotOptimize(placed);
        done += placed.size.height > 0;
        state.PauseTiming();
        s = Screen {};
        state.ResumeTiming();
    }
    state.counters["views"] = double(views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_SolveBuiltScreen)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterAChange(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    double h = 88;
    std::int64_t done = 0;
    for (auto _ : state) {
        // Every card below moves: the whole chain re-solves.
        h = h == 88 ? 120 : 88;
        s.headerHeight->setConstant(h);
        s.titles[7]->setText(h == 88 ? "Desk lamp" : "Desk lamp in the study");
        s.window->layoutIfNeeded();
        auto placed = s.titles.back()->frame();
        benchmark::DoNotOptimize(placed);
        done += placed.size.height > 0;
    }
    state.counters["views"] = double(s.views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_RelayoutAfterAChange)->Unit(benchmark::kMillisecond);

void BM_DrawScreen(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    const double scale = double(state.range(0));
    std::int64_t done = 0;
    for (auto _ : state) {
        auto image = ViewRenderer::snapshot(*s.window, scale);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
    }
    state.counters["views"] = double(s.views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_DrawScreen)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Only one constraint's constant moves: the header grows, every card below
// follows.
void BM_RelayoutAfterOneConstant(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    double h = 88;
    std::int64_t done = 0;
    for (auto _ : state) {
        h = h == 88 ? 120 : 88;
        s.headerHeight->setConstant(h);
        s.window->layoutIfNeeded();
        auto placed = s.titles.back()->frame();
        benchmark::DoNotOptimize(placed);
        done += placed.size.height > 0;
    }
    state.counters["views"] = double(s.views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_RelayoutAfterOneConstant)->Unit(benchmark::kMillisecond);

// The first picture of a freshly built screen: nothing drawn before.
void BM_FirstDrawScreen(benchmark::State& state)
{
    const double scale = double(state.range(0));
    std::size_t views = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Screen s = buildScreen();
        s.window->layoutIfNeeded();
        views = s.views;
        state.ResumeTiming();
        auto image = ViewRenderer::snapshot(*s.window, scale);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
        state.PauseTiming();
        s = Screen {};
        state.ResumeTiming();
    }
    state.counters["views"] = double(views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_FirstDrawScreen)->Arg(3)->Unit(benchmark::kMillisecond);

// One tile's title changes between frames: lay out, then draw at 3x.
void BM_RedrawAfterOneTextChange(benchmark::State& state)
{
    Screen s = buildScreen();
    s.window->layoutIfNeeded();
    benchmark::DoNotOptimize(ViewRenderer::snapshot(*s.window, 3));
    bool longer = false;
    std::int64_t done = 0;
    for (auto _ : state) {
        longer = !longer;
        s.titles[7]->setText(longer ? "Desk lamp in the study" : "Desk lamp");
        auto image = ViewRenderer::snapshot(*s.window, 3);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
    }
    state.counters["views"] = double(s.views);
    benchDid(state, done, "screens");
}
BENCHMARK(BM_RedrawAfterOneTextChange)->Unit(benchmark::kMillisecond);

// The screen's constraint system as its engine asked the solver: the
// first layout, then the header's height moved to 120 and back (each
// layout pass may solve more than once). Written to JV_LAYOUT_TRACE when
// set, where bench/compare-layout-solvers has another solver take the
// same system.
struct ScreenTrace {
    layout::SolverTrace trace;
    // Solves done by the end of each pass: first layout, change, back.
    std::size_t passEnds[3] {};
};

const ScreenTrace& screenTrace()
{
    static const ScreenTrace traced = [] {
        ScreenTrace t;
        Screen s = buildScreen();
        {
            layout::SolverTrace::Recording on(t.trace);
            s.window->layoutIfNeeded();
            t.passEnds[0] = t.trace.solutions().size();
            s.headerHeight->setConstant(120);
            s.window->layoutIfNeeded();
            t.passEnds[1] = t.trace.solutions().size();
            s.headerHeight->setConstant(88);
            s.window->layoutIfNeeded();
            t.passEnds[2] = t.trace.solutions().size();
        }
        if (const char* path = std::getenv("JV_LAYOUT_TRACE")) {
            std::ofstream out(path);
            t.trace.write(out);
            out << "passes " << t.passEnds[0] << ' ' << t.passEnds[1] << ' ' << t.passEnds[2] << '\n';
        }
        return t;
    }();
    return traced;
}

// The traced system on a solver of its own: its constraints made outside
// the timing, then replayed op by op.
struct Replay {
    const layout::SolverTrace& trace;
    std::vector<layout::Variable> variables;
    std::vector<layout::Constraint> constraints;
    layout::Solver solver;
    std::size_t nextOp { 0 };
    std::size_t solves { 0 };

    explicit Replay(const layout::SolverTrace& t) : trace(t)
    {
        for (std::size_t i = 0; i < t.variableCount(); ++i)
            variables.emplace_back("v" + std::to_string(i));
        for (const auto& r : t.constraints()) {
            layout::Expression e(r.constant);
            for (const auto& term : r.terms)
                e = e + layout::Expression(variables[term.variable], term.coefficient);
            constraints.emplace_back(e, r.relation, layout::Expression(0.0), r.strength);
        }
    }

    // Applies the ops until `solveCount` solves are done in all.
    void runTo(std::size_t solveCount)
    {
        while (solves < solveCount && nextOp < trace.ops().size())
            apply(trace.ops()[nextOp++]);
    }

    // Applies the ops [from, to) again, wherever the replay is.
    void runOps(std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
            apply(trace.ops()[i]);
    }

    void apply(const layout::SolverTrace::Op& op)
    {
        switch (op.kind) {
        case layout::SolverTrace::OpKind::Add:
            (void)solver.addConstraint(constraints[op.constraint]);
            break;
        case layout::SolverTrace::OpKind::Remove:
            (void)solver.removeConstraint(constraints[op.constraint]);
            break;
        case layout::SolverTrace::OpKind::UpdateConstant:
            (void)solver.updateConstant(constraints[op.constraint], op.constant);
            break;
        case layout::SolverTrace::OpKind::Solve:
            solver.updateVariables();
            ++solves;
            break;
        }
    }

    // Where the op after the `count`th solve is.
    std::size_t opAfterSolve(std::size_t count) const
    {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < trace.ops().size(); ++i)
            if (trace.ops()[i].kind == layout::SolverTrace::OpKind::Solve && ++seen == count)
                return i + 1;
        return trace.ops().size();
    }

    bool matches(std::size_t solution) const
    {
        const auto& want = trace.solutions().at(solution);
        for (std::size_t i = 0; i < want.size(); ++i)
            if (std::abs(variables[i].value() - want[i]) > 1e-6)
                return false;
        return true;
    }

    // Whether the variables hold the traced solution of the last solve.
    bool matchesLastSolve() const
    {
        if (solves == 0)
            return false;
        const auto& want = trace.solutions().at(solves - 1);
        for (std::size_t i = 0; i < want.size(); ++i)
            if (std::abs(variables[i].value() - want[i]) > 1e-6)
                return false;
        return true;
    }
};

// The solver alone on the screen's system from scratch: what another
// solver is measured against.
void BM_SolverReplayFromScratch(benchmark::State& state)
{
    const auto& traced = screenTrace();
    for (auto _ : state) {
        state.PauseTiming();
        auto replay = std::make_unique<Replay>(traced.trace);
        state.ResumeTiming();
        replay->runTo(traced.passEnds[0]);
        state.PauseTiming();
        if (!replay->matchesLastSolve())
            state.SkipWithError("the replay's solution is not the traced one");
        replay.reset();
        state.ResumeTiming();
    }
    state.counters["constraints"] = double(traced.trace.constraints().size());
    state.counters["variables"] = double(traced.trace.variableCount());
}
BENCHMARK(BM_SolverReplayFromScratch)->Unit(benchmark::kMillisecond);

// The solver alone on one change of the header's height: each iteration
// replays the move to 120 or the move back, on a solver that has the rest.
void BM_SolverReplayOneChange(benchmark::State& state)
{
    const auto& traced = screenTrace();
    Replay replay(traced.trace);
    replay.runTo(traced.passEnds[0]);
    const std::size_t up[2] = { replay.opAfterSolve(traced.passEnds[0]), replay.opAfterSolve(traced.passEnds[1]) };
    const std::size_t back[2] = { up[1], replay.opAfterSolve(traced.passEnds[2]) };
    bool raised = false;
    for (auto _ : state) {
        raised = !raised;
        if (raised)
            replay.runOps(up[0], up[1]);
        else
            replay.runOps(back[0], back[1]);
        state.PauseTiming();
        if (!replay.matches((raised ? traced.passEnds[1] : traced.passEnds[2]) - 1))
            state.SkipWithError("the replay's solution is not the traced one");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolverReplayOneChange)->Unit(benchmark::kMicrosecond);

} // namespace
