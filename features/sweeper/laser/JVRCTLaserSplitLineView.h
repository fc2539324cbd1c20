#pragma once
// JVRCTLaserSplitLineView: the dashed line the user draws across a laser
// map to split a room (map state 5): a band 14 points high and `width`
// long that starts at its start point and turns about it by `angle`. The
// line keeps its screen width and dashes at any zoom; one finger drags it.
//
//   auto line = std::make_shared<JVRCTLaserSplitLineView>(touchPoint);
//   line->setWidth(distance);  line->setAngle(direction);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/sweeper/util/JVRCTSweeperEditView.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTLaserSplitLineView : public UIView {
    JV_CLASS(JVRCTLaserSplitLineView, UIView)
public:
    static constexpr double kBand = 14;

    explicit JVRCTLaserSplitLineView(CGPoint start = {});

    // Colour text; none means red, unreadable text no colour. Taken up,
    // with the line width, by setupConfig.
    void setLineColor(const Value& text) { m_lineColor = text; }
    const Value& lineColor() const { return m_lineColor; }
    void setLineWidth(double width) { m_lineWidth = width; }
    // Gives the layer the line's colour, and its width when above 0.
    void setupConfig();
    double lineWidth() const { return m_lineWidth; }
    void setWidth(double width);
    double width() const { return m_width; }
    void setAngle(double radians);
    double angle() const { return m_angle; }
    // Below 1 (or not a number) changes nothing.
    void setZoomScale(double zoom);
    CGPoint startPoint() const { return m_start; }
    CGPoint endPoint() const;
    const std::shared_ptr<CAShapeLayer>& frameLayer() const { return m_frameLayer; }
    // Told when a drag begins, moves and ends, and when the line is
    // tapped (held weakly; the map sets none).
    void setDelegate(const std::shared_ptr<JVRCTSweeperEditViewDelegate>& delegate) { m_delegate.set(delegate); }

private:
    void relayout();

    std::shared_ptr<CAShapeLayer> m_frameLayer { CAShapeLayer::layer() };
    Value m_lineColor;
    JVRCTSweeperEditViewDelegateLink m_delegate;
    CGPoint m_start;
    CGPoint m_dragFrom;
    double m_width { 0 }, m_angle { 0 }, m_lineWidth { 2 }, m_zoom { 1 };
};
