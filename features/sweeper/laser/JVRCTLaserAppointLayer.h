#pragma once
// JVRCTLaserAppointLayer: the robot's planned path, dashed 5 on 2, from the
// panel's JSON list of points; a point whose "skip" is true is left out and
// breaks the line. The line is built on a global queue from the points and
// origin of the render call and set on the main queue; the render started
// last wins.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTLaserAppointLayer : public UIView {
    JV_CLASS(JVRCTLaserAppointLayer, UIView)
public:
    explicit JVRCTLaserAppointLayer(const CGRect& frame = {});

    float pathWidth() const { return m_pathWidth; }
    void setPathWidth(float width);
    const Value& pathColor() const { return m_pathColor; }
    void setPathColor(Value color);
    const Value& pathData() const { return m_pathData; }
    void setPathData(Value text);
    const Value& pathPoints() const { return m_pathPoints; }

    bool canRender() const;
    void renderWithOrigin(CGPoint origin, double scale = 1.0);
    void clearLayer();
    void setZoomScale(double) { }
    const std::shared_ptr<CAShapeLayer>& shapeLayer() const { return m_shape; }

    // The planned line of these points (pure; any thread).
    static std::shared_ptr<UIBezierPath> buildPath(const Value& points, CGPoint origin, double scale);

    void layoutSubviews() override;

private:
    std::shared_ptr<CAShapeLayer> m_shape { CAShapeLayer::layer() };
    float m_pathWidth { 0 };
    Value m_pathColor;
    Value m_pathData;
    Value m_pathPoints;
    std::uint64_t m_generation { 0 };
};
