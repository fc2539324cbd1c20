/*
 * Renders one view, or the window list, through a LayerCompositor that outlives the call: attached
 * to the layer for a view, static for the screen. Both paths run layout first, then pass compose
 * their root layers, each with a transform from points to pixels. writePNG encodes what snapshot
 * returns.
 */
#include "platform/uikit/render/ViewRenderer.h"

#include <cairo.h>

#include <fstream>

#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Each view drawn by name keeps its own picture, so drawing it again costs
// only what changed.
const char kCompositorKey = 0;

std::shared_ptr<LayerCompositor> compositorOf(CALayer& layer)
{
    // The key's address identifies the attachment; its value is not read.
    if (auto kept = layer.attached<std::shared_ptr<LayerCompositor>>(&kCompositorKey))
        return *kept;
    auto made = std::make_shared<LayerCompositor>();
    layer.setAttached(&kCompositorKey, made);
    return made;
}

CGAffineTransform toTransform(const cairo_matrix_t& m) { return { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 }; }

} // namespace

UIImagePtr ViewRenderer::snapshot(UIView& view, double scale)
{
    if (scale <= 0)
        scale = UIScreen::mainScreen()->scale();
    // Layout precedes the reads of bounds and presentation state, so both describe the laid-out
    // view.
    view.layoutIfNeeded();
    CGRect b = view.bounds();
    auto& layer = *view.layer();
    // Draw the view's layer as if it sat at the origin, untransformed.
    auto state = layer.presentationState();
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    // Moves the layer's top-left corner to the origin. With position (60, 45), anchor (0.5, 0.5)
    // and size 100 by 50, the corner is at (10, 20), so the shift is (-10, -20).
    cairo_matrix_translate(&m, -(state.position.x - state.anchorPoint.x * state.bounds.size.width),
        -(state.position.y - state.anchorPoint.y * state.bounds.size.height));
    if (!state.transform.isIdentity()) {
        // Undo the view's own transform about its anchor.
        cairo_matrix_translate(&m, state.position.x, state.position.y);
        CGAffineTransform inv = state.transform.inverted();
        cairo_matrix_t t;
        cairo_matrix_init(&t, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
        // Cairo applies the first operand first, and its translate calls also act ahead of what
        // the matrix holds. A point is therefore moved by -position, inverted, moved back, and
        // only then shifted to the origin and scaled.
        cairo_matrix_multiply(&m, &t, &m);
        cairo_matrix_translate(&m, -state.position.x, -state.position.y);
    }
    bool hidden = view.isHidden();
    // A hidden window still draws when asked for by name.
    if (hidden)
        layer.setHidden(false);
    // The layer is unhidden just for this call, and its flag is put back before returning.
    auto image = compositorOf(layer)->compose({ { &layer, toTransform(m) } }, b.size, scale);
    if (hidden)
        layer.setHidden(true);
    return image;
}

UIImagePtr ViewRenderer::snapshotScreen(double scale)
{
    // Held by reference to a heap object, so no destructor runs at exit.
    static LayerCompositor& screen = *new LayerCompositor();
    auto main = UIScreen::mainScreen();
    if (scale <= 0)
        scale = main->scale();
    std::vector<LayerCompositor::Root> roots;
    for (auto& window : UIWindow::windows()) {
        window->layoutIfNeeded();
        roots.push_back({ window->layer().get(), CGAffineTransform { scale, 0, 0, scale, 0, 0 } });
    }
    return screen.compose(roots, main->bounds().size, scale);
}

Status ViewRenderer::writePNG(UIView& view, const std::filesystem::path& path, double scale)
{
    auto image = snapshot(view, scale);
    if (!image)
        return makeError("ViewRenderer", 1, "nothing to draw: the view has an empty size");
    JV_TRY(Bytes png, image->pngData());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A failed open ends here too, since writing to a failed stream does nothing.
    if (!out)
        return makeError("ViewRenderer", 2, "cannot write " + path.string());
    return {};
}
