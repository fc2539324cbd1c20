#pragma once
// A view that fills its bounds with its tint and counts its drawings, and
// the compositor root that draws a tree at scale 2: what the compositor's
// tests watch redraw.

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"

class TintedDot : public UIView {
public:
    explicit TintedDot(const CGRect& frame) : UIView(frame) {}
    void drawRect(const CGRect&) override
    {
        ++draws;
        auto* ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(tintColor());
        ctx->fillEllipseInRect(bounds());
    }
    int draws { 0 };
};

inline LayerCompositor::Root rootAtScaleTwo(UIView& view)
{
    return { view.layer().get(), CGAffineTransform { 2, 0, 0, 2, 0, 0 } };
}
