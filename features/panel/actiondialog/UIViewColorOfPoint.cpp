#include "features/panel/actiondialog/UIViewColorOfPoint.h"

#include <cmath>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"

UIColorPtr colorOfPoint(UIView& view, CGPoint point)
{
    auto ctx = CGContext::bitmap(CGSize { 1, 1 }, 1.0);
    if (!ctx)
        return UIColor::clearColor();
    // The layer renders where it sits in its superlayer; move it back to its own origin, then to the point.
    const CGRect frame = view.layer()->frame();
    ctx->translateCTM(-point.x - frame.origin.x, -point.y - frame.origin.y);
    view.layer()->renderInContext(*ctx);
    auto image = CGContext::imageByFinishing(std::move(ctx));
    const std::uint32_t p = image ? image->pixelAt(0, 0) : 0;
    const double a = double(p >> 24);
    // pixelAt answers straight colour; the reading is premultiplied.
    auto premultiplied = [a](std::uint32_t c) { return std::round(double(c & 0xFF) * a / 255.0) / 255.0; };
    return UIColor::colorWithRed(premultiplied(p >> 16), premultiplied(p >> 8), premultiplied(p), a / 255.0);
}
