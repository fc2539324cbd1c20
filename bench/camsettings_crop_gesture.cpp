// One step of a corner drag on the motion-area crop view, as the main
// thread runs it for each finger move: the corner's clamp, the area derived
// from the corners, and the area view, handles, bars and mask moved and
// redrawn, in a 494 x 278 view over a 16:9 still. The finger sweeps the
// bottom-right corner back and forth across the picture, past its edges.
// The budget is 1 ms a step.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchMain.h"
#include "features/camera/settings/crop/TKImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct CropRig {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TKImageView> crop;

    CropRig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        crop = TKImageView::make();
        crop->setFrame(CGRect::make(86, 49, 494, 278));
        window->addSubview(crop);
        crop->setToCropImage(UIImage::imageWithColor(UIColor::darkGrayColor(), { 1920, 1080 }));
        crop->setNeedScaleCrop(true);
        crop->setCropAreaCornerWidth(44);
        crop->setCropAreaCornerHeight(44);
        crop->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
};

std::unique_ptr<CropRig>& cropRig()
{
    static std::unique_ptr<CropRig> rig;
    return rig;
}

void BM_CropCornerDragStep(benchmark::State& state)
{
    if (!cropRig())
        cropRig() = std::make_unique<CropRig>();
    auto& crop = *cropRig()->crop;
    int step = 0;
    std::int64_t moved = 0;
    double last = crop.geometry().area.size.width;
    for (auto _ : state) {
        double t = double(step++ % 200) / 200;
        double x = t < 0.5 ? -40 + 1140 * t : 530 - 1140 * (t - 0.5);
        crop.moveCornerTo(TKCropGeometry::BottomRight, { x, x * 0.5625 });
        double width = crop.geometry().area.size.width;
        moved += width != last;
        last = width;
    }
    state.counters["width"] = crop.geometry().area.size.width;
    // The drag runs past the picture's edges, where the corner stops: most steps move it.
    benchDid(state, moved, "moved", std::int64_t(state.iterations()) / 2);
}

} // namespace

BENCHMARK(BM_CropCornerDragStep)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { cropRig().reset(); });
}
