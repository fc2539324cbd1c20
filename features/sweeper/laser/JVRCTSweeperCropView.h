#pragma once
// JVRCTSweeperCropView: one editable zone on the map (a no-go zone or a
// cleaning zone): a tinted rectangle the user moves by dragging it,
// resizes by the handle at its lower-right corner, removes by the handle
// at its upper-right one and, when allowed, turns by the handle at its
// upper-left one. Handles and outline keep their screen size at any zoom.
// The owner hears when an edit ends and when the zone closes.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperCropView : public UIView {
    JV_CLASS(JVRCTSweeperCropView, UIView)
public:
    static constexpr double kHandle = kJVRCTSweeperHandleSide;
    static constexpr double kMinimumSide = 24;

    explicit JVRCTSweeperCropView(const CGRect& frame = {}, std::uint64_t type = 3);

    std::uint64_t type() const { return m_type; }
    // The area record's id, when the zone came from one.
    const std::string& areaId() const { return m_areaId; }
    void setAreaId(std::string id) { m_areaId = std::move(id); }
    // Corners in the superview's space, turned with the zone: top-left,
    // top-right, bottom-right, bottom-left.
    std::vector<CGPoint> corners() const;
    // The zone's turn in radians (its transform is a pure rotation).
    double angle() const;
    void setAngle(double radians);
    void setRotateEnabled(bool on);
    const std::shared_ptr<UIView>& rotateHandle() const { return m_rotate; }
    // The turn the rotate handle gives for a finger at `finger` (superview
    // space) after starting at `start` on a zone turned by `startAngle`.
    static double turnedAngle(CGPoint center, CGPoint start, CGPoint finger, double startAngle);
    void setZoomScale(double zoom);
    void setColor(UIColorPtr color);

    std::function<void(JVRCTSweeperCropView&)> didEndEditing;
    std::function<void(JVRCTSweeperCropView&)> didClose;

    const std::shared_ptr<UIView>& closeHandle() const { return m_close; }
    const std::shared_ptr<UIView>& resizeHandle() const { return m_resize; }

    void layoutSubviews() override;
    // The handles sit on the corners, half outside.
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    void move(CGPoint by);
    void resize(CGPoint by);

    std::uint64_t m_type;
    std::string m_areaId;
    double m_turnStart { 0 };
    CGPoint m_turnFrom;
    std::shared_ptr<UIView> m_rotate;
    double m_zoom { 1 };
    std::shared_ptr<UIView> m_close;
    std::shared_ptr<UIView> m_resize;
};
