#pragma once
// A layer whose shadow is cast by a given path, in its own coordinates,
// instead of by its bounds: the shadow of any shape, with no background of
// its own to cast it. The path is filled as a closed shape; the layer's
// shadow colour, opacity, radius and offset apply as to any layer's shadow,
// and the shadow falls off over the radius outside the path.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CALayer.h"

class CAPathShadowLayer : public CALayer {
    JV_CLASS(CAPathShadowLayer, CALayer)
public:
    static std::shared_ptr<CAPathShadowLayer> layer() { return std::make_shared<CAPathShadowLayer>(); }

    // No path, or an empty one, casts no shadow.
    std::shared_ptr<UIBezierPath> shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::shared_ptr<UIBezierPath> path)
    {
        m_shadowPath = std::move(path);
        setNeedsDisplay();
    }

    // Draws the shadow `path` casts with the shadow values of `state`, in
    // the layer's coordinates: what a shape layer casts under its fill.
    static void drawShadowOfPath(CGContext& context, const UIBezierPath& path, const State& state);

protected:
    void drawContent(CGContext& context, const State& presented) override;

private:
    std::shared_ptr<UIBezierPath> m_shadowPath;
};
