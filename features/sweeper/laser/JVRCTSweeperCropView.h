#pragma once
// JVRCTSweeperCropView: one editable zone on the map (a no-go zone or a
// cleaning zone): a tinted rectangle the user moves by dragging it,
// resizes by the handle at its lower-right corner and removes by the
// handle at its upper-left one. Handles and outline keep their screen size
// at any zoom. The owner hears when an edit ends and when the zone closes.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperCropView : public UIView {
    JV_CLASS(JVRCTSweeperCropView, UIView)
public:
    static constexpr double kHandle = kJVRCTSweeperHandleSide;
    static constexpr double kMinimumSide = 24;

    explicit JVRCTSweeperCropView(const CGRect& frame = {}, std::uint64_t type = 3);

    std::uint64_t type() const { return m_type; }
    // Corners in the superview's space: top-left, top-right, bottom-right, bottom-left.
    std::vector<CGPoint> corners() const;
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
    double m_zoom { 1 };
    std::shared_ptr<UIView> m_close;
    std::shared_ptr<UIView> m_resize;
};
