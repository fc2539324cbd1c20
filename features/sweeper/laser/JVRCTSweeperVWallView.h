#pragma once
// JVRCTSweeperVWallView: one virtual wall on the map. The view is a band
// 14 points high along the wall, anchored at the middle of its left edge,
// so `center` is the wall's start and the transform's turn is its
// direction. The dashed line runs along the band's middle on a light
// edge that keeps it seen on dark walls; a close handle
// sits just before the start and a resize-and-turn handle just past the
// end (so a short wall is not hidden between them), both upright, and with
// a factor a read-out above the middle gives the length in metres.
//
//   auto wall = std::make_shared<JVRCTSweeperVWallView>(start);
//   wall->setEndPoint(end);                 // length and turn from start to end
//   wall->didEndEditing = [](auto& w) { save(w.startPoint(), w.endPoint()); };
//
// The user drags the band to move the wall, and the end handle to stretch
// and turn it about its start. Handles and read-out keep their screen size
// under the map's zoom; the line keeps its width and dashes.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperEditView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class UIPanGestureRecognizer;

class JVRCTSweeperVWallView : public UIView, public JVRCTSweeperEditViewProtocol {
    JV_CLASS(JVRCTSweeperVWallView, UIView)
public:
    static constexpr double kHeight = 14;
    static constexpr double kScopeSize = 28;
    static constexpr double kLineWidth = 2;

    explicit JVRCTSweeperVWallView(CGPoint start = {});

    // The wall's ends in the superview's space.
    CGPoint startPoint() const;
    CGPoint endPoint() const;
    // Stretches and turns the wall so it ends at `end`; the start stays.
    void setEndPoint(CGPoint end);
    double length() const { return bounds().size.width; }
    // Radians, the turn of the transform.
    double angle() const { return m_angle; }
    void setAngle(double radians);
    void setLength(double length);

    // The record restyles the wall: line colour and width, read-out, turn
    // and length. Its geometry is written back when an edit ends.
    const JVRCTSweeperAreaInfo& areaInfo() const override { return m_info; }
    void setAreaInfo(const JVRCTSweeperAreaInfo& info) override;
    // The record's colour, line width, size read-out, turn and length on
    // the wall (each time a record is set).
    void updateWallInfo();
    // origin = the start point, width = the length, angle = the turn.
    void storageWallInfo();
    const std::string& areaId() const { return m_info.areaId; }
    void setAreaId(std::string id) { m_info.areaId = std::move(id); }
    void setColor(const UIColorPtr& color);
    // The size read-out; nullopt removes it.
    void setFactor(const std::optional<JVRCTSweeperAreaFactor>& factor);
    const std::shared_ptr<UILabel>& factorLabel() const { return m_factorLabel; }
    // "%.1fm" of a length in content points.
    static std::string factorText(double length, float factor);

    // Scales below 1 (or not a number) keep the line as it is.
    void setZoomScale(double zoom);
    // Touches on the wall and its body gestures; on also shows the handles.
    void setViewUserEnabled(bool on) override;
    void showEditingHandles() override;
    void hideEditingHandles() override;
    void setHandlesEnabled(bool on);
    bool handlesShown() const { return !m_close->isHidden(); }
    // Handles and read-out counter the superview's zoom.
    void refresh() override;
    void refreshHandleView();

    // The turn the end handle gives: the change of direction of the finger
    // (from `from` to `to`, superview space) seen from the start `c`.
    static double turnedAngle(CGPoint c, CGPoint from, CGPoint to, double startAngle);

    // Hears each step of an edit (held weakly); a wall is never held long.
    void setDelegate(const std::shared_ptr<JVRCTSweeperEditViewDelegate>& delegate) { m_delegate.set(delegate); }
    std::shared_ptr<JVRCTSweeperEditViewDelegate> delegate() const { return m_delegate.get(); }

    const std::shared_ptr<UIView>& closeHandle() const { return m_close; }
    const std::shared_ptr<UIView>& rotateHandle() const { return m_rotate; }
    const std::shared_ptr<CAShapeLayer>& line() const { return m_line; }
    // The light edge along the line, one screen point wide each side.
    const std::shared_ptr<CAShapeLayer>& casing() const { return m_casing; }

    // The handles stick out of the band and stay touchable while shown.
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    double screenScale() const;
    void placeHandles();
    void didPanView(UIPanGestureRecognizer& pan);
    void rotatePanHandle(UIPanGestureRecognizer& pan);
    void closeTapHandle();

    JVRCTSweeperAreaInfo m_info;
    JVRCTSweeperEditViewDelegateLink m_delegate;
    double m_angle { 0 };
    double m_initialAngle { 0 };
    CGPoint m_initialPoint;
    double m_lineWidth { kLineWidth };
    double m_zoom { 1 };
    float m_factor { 0 };
    std::shared_ptr<CAShapeLayer> m_line { CAShapeLayer::layer() };
    std::shared_ptr<CAShapeLayer> m_casing { CAShapeLayer::layer() };
    std::shared_ptr<UIView> m_close;
    std::shared_ptr<UIView> m_rotate;
    std::shared_ptr<UILabel> m_factorLabel;
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_bodyGestures;
};
