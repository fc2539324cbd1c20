#pragma once
// A layer filled with a linear (axial) or radial gradient. Points are in
// the layer's unit square: (0, 0) top left, (1, 1) bottom right; the
// default runs from top centre to bottom centre.

#include <vector>

#include "platform/uikit/layer/CALayer.h"

class CAGradientLayer : public CALayer {
    JV_CLASS(CAGradientLayer, CALayer)
public:
    enum class Type { Axial, Radial };

    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }

    const std::vector<UIColorPtr>& colors() const { return m_colors; }
    void setColors(std::vector<UIColorPtr> colors) { m_colors = std::move(colors); setNeedsDisplay(); }
    // Stop positions 0...1, one per colour; evenly spread when empty.
    const std::vector<double>& locations() const { return m_locations; }
    void setLocations(std::vector<double> l) { m_locations = std::move(l); setNeedsDisplay(); }
    CGPoint startPoint() const { return m_start; }
    void setStartPoint(CGPoint p) { m_start = p; setNeedsDisplay(); }
    CGPoint endPoint() const { return m_end; }
    void setEndPoint(CGPoint p) { m_end = p; setNeedsDisplay(); }
    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; setNeedsDisplay(); }

protected:
    void drawContent(CGContext& context, const State& presented) override;

private:
    std::vector<UIColorPtr> m_colors;
    std::vector<double> m_locations;
    CGPoint m_start { 0.5, 0 };
    CGPoint m_end { 0.5, 1 };
    Type m_type { Type::Axial };
};
