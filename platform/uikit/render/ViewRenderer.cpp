#include "platform/uikit/render/ViewRenderer.h"

#include <fstream>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

UIImagePtr ViewRenderer::snapshot(UIView& view, double scale)
{
    if (scale <= 0)
        scale = UIScreen::mainScreen()->scale();
    view.layoutIfNeeded();
    CGRect b = view.bounds();
    auto ctx = CGContext::bitmap(b.size, scale);
    if (!ctx)
        return nullptr;
    // Draw the view's layer as if it sat at the origin, untransformed.
    const auto& layer = *view.layer();
    auto state = layer.presentationState();
    ctx->translateCTM(-(state.position.x - state.anchorPoint.x * state.bounds.size.width),
        -(state.position.y - state.anchorPoint.y * state.bounds.size.height));
    if (!state.transform.isIdentity()) {
        // Undo the view's own transform about its anchor.
        ctx->translateCTM(state.position.x, state.position.y);
        ctx->concatCTM(state.transform.inverted());
        ctx->translateCTM(-state.position.x, -state.position.y);
    }
    bool hidden = view.isHidden();
    // A hidden window still draws when asked for by name.
    if (hidden)
        view.layer()->setHidden(false);
    view.layer()->renderInContext(*ctx);
    if (hidden)
        view.layer()->setHidden(true);
    return CGContext::imageByFinishing(std::move(ctx));
}

UIImagePtr ViewRenderer::snapshotScreen(double scale)
{
    auto screen = UIScreen::mainScreen();
    if (scale <= 0)
        scale = screen->scale();
    auto ctx = CGContext::bitmap(screen->bounds().size, scale);
    if (!ctx)
        return nullptr;
    for (auto& window : UIWindow::windows()) {
        window->layoutIfNeeded();
        window->layer()->renderInContext(*ctx);
    }
    return CGContext::imageByFinishing(std::move(ctx));
}

Status ViewRenderer::writePNG(UIView& view, const std::filesystem::path& path, double scale)
{
    auto image = snapshot(view, scale);
    if (!image)
        return makeError("ViewRenderer", 1, "nothing to draw: the view has an empty size");
    JV_TRY(Bytes png, image->pngData());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out)
        return makeError("ViewRenderer", 2, "cannot write " + path.string());
    return {};
}
