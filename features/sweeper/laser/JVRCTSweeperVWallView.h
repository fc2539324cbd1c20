#pragma once
// JVRCTSweeperVWallView: one virtual wall on the map, a line from start to
// end (the superview's space) with a close handle at its end. The line's
// width and the handle keep their screen size at any zoom.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperVWallView : public UIView {
    JV_CLASS(JVRCTSweeperVWallView, UIView)
public:
    static constexpr double kHandle = kJVRCTSweeperHandleSide;

    explicit JVRCTSweeperVWallView(CGPoint start = {});

    CGPoint startPoint() const { return m_start; }
    CGPoint endPoint() const { return m_end; }
    void setEndPoint(CGPoint end);
    // The wall's length and its angle (radians, atan2 from start to end).
    double length() const;
    double angle() const;
    void setZoomScale(double zoom);
    void setColor(const UIColorPtr& color);
    // The area record's id, when the wall came from one.
    const std::string& areaId() const { return m_areaId; }
    void setAreaId(std::string id) { m_areaId = std::move(id); }

    // While walls are edited the wall takes touches and shows its handle.
    void setViewUserEnabled(bool on);
    std::function<void(JVRCTSweeperVWallView&)> didClose;
    const std::shared_ptr<UIView>& closeHandle() const { return m_close; }
    const std::shared_ptr<CAShapeLayer>& line() const { return m_line; }

    // Only the handle takes touches; the map keeps the rest of the box.
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    void relayout();

    CGPoint m_start, m_end;
    std::string m_areaId;
    double m_zoom { 1 };
    std::shared_ptr<CAShapeLayer> m_line { CAShapeLayer::layer() };
    std::shared_ptr<UIView> m_close;
};
