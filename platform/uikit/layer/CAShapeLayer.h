#pragma once
// A layer that draws a path: filled, stroked, or both, with the stroke
// drawn only between strokeStart and strokeEnd (fractions of its length;
// both animatable) for progress rings. Long stroked polylines draw only
// their lines near the visible area. The layer's drawn box comes from the
// path and stroke alone, so subclasses draw nothing of their own.

#include <memory>
#include <vector>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CALayer.h"

class CAShapeLayer : public CALayer {
    JV_CLASS(CAShapeLayer, CALayer)
public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

    std::shared_ptr<UIBezierPath> path() const { return m_path; }
    void setPath(std::shared_ptr<UIBezierPath> p) { m_path = std::move(p); setNeedsDisplay(); }
    UIColorPtr fillColor() const { return m_fill; }
    void setFillColor(UIColorPtr c) { m_fill = std::move(c); setNeedsDisplay(); }
    UIColorPtr strokeColor() const { return m_stroke; }
    void setStrokeColor(UIColorPtr c) { m_stroke = std::move(c); setNeedsDisplay(); }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w) { m_lineWidth = w; setNeedsDisplay(); }
    CGLineCap lineCap() const { return m_cap; }
    void setLineCap(CGLineCap c) { m_cap = c; setNeedsDisplay(); }
    CGLineJoin lineJoin() const { return m_join; }
    void setLineJoin(CGLineJoin j) { m_join = j; setNeedsDisplay(); }
    const std::vector<double>& lineDashPattern() const { return m_dash; }
    void setLineDashPattern(std::vector<double> d) { m_dash = std::move(d); setNeedsDisplay(); }
    double strokeStart() const { return modelState().strokeStart; }
    void setStrokeStart(double v) { setValueForKeyPath("strokeStart", v); }
    double strokeEnd() const { return modelState().strokeEnd; }
    void setStrokeEnd(double v) { setValueForKeyPath("strokeEnd", v); }

    // The box, in bounds space, that the content covers, known without
    // drawing it; saves measuring a recording's ink.
    CGRect drawnExtent(const State& presented) const;
    // True when the content drawn holds only what lies inside the clip.
    bool drawsOnlyInsideClip() const;

protected:
    void drawContent(CGContext& context, const State& presented) override;

private:
    bool strokes(const State& s) const;
    bool fills() const { return m_fill && m_fill->alpha() > 0; }
    // A long stroke of straight lines, undashed, that only strokes: the
    // parts outside the clip can be left out without changing what shows.
    bool cullable() const;
    // Adds to the context's path the lines that can reach `visible`.
    void addVisibleLines(CGContext& context, const CGRect& visible) const;

    std::shared_ptr<UIBezierPath> m_path;
    UIColorPtr m_fill { UIColor::blackColor() };
    UIColorPtr m_stroke;
    double m_lineWidth { 1 };
    CGLineCap m_cap { CGLineCap::Butt };
    CGLineJoin m_join { CGLineJoin::Miter };
    std::vector<double> m_dash;
};
