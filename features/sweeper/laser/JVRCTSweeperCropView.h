#pragma once
// JVRCTSweeperCropView: one editable zone on the map (a no-go zone or a
// cleaning zone): a tinted rectangle the user moves by dragging it,
// resizes by the handle at its lower-right corner, removes by the handle
// at its upper-right one and, when allowed, turns by the handle at its
// upper-left one. Handles, outline and labels keep their screen size at
// any zoom. A label shows the record's text upright in the middle; a size
// read-out ("2.0m x 1.5m") sits under the zone. The owner hears each step
// of an edit, when the handles show or hide, when the zone closes and
// when it is held for a second, as its JVRCTSweeperEditViewDelegate.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperEditView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class UILongPressGestureRecognizer;
class UIPanGestureRecognizer;
class UITapGestureRecognizer;

class JVRCTSweeperCropView : public UIView, public JVRCTSweeperEditViewProtocol {
    JV_CLASS(JVRCTSweeperCropView, UIView)
public:
    static constexpr double kHandle = kJVRCTSweeperHandleSide;
    static constexpr double kMinimumSide = 24;

    explicit JVRCTSweeperCropView(const CGRect& frame = {}, std::uint64_t type = 3);

    std::uint64_t type() const { return m_info.type; }
    // The area record's id, when the zone came from one.
    const std::string& areaId() const { return m_info.areaId; }
    void setAreaId(std::string id) { m_info.areaId = std::move(id); }
    // The record restyles the zone: label and read-out, smallest side,
    // handles, badge, fill and outline colours (its geometry is the
    // caller's to place).
    const JVRCTSweeperAreaInfo& areaInfo() const override { return m_info; }
    void setAreaInfo(const JVRCTSweeperAreaInfo& info) override;
    // Its size, centre and turn as they are now, into its record (at the
    // end of each edit, before the delegate hears it).
    void storageAreaInfo();
    // A tap asks the owner to edit this zone.
    void didTapView(UITapGestureRecognizer& tap);
    // A drag moves the zone; the resize handle's drag keeps its top-left
    // corner; the turn handle's turns it; the close handle's tap takes it
    // off the map; a hold of a second is told to the owner. Each step of
    // an edit is told to the delegate, a cancelled one never ends.
    void didPanView(UIPanGestureRecognizer& pan);
    void resizePanHandle(UIPanGestureRecognizer& pan);
    void rotatePanHandle(UIPanGestureRecognizer& pan);
    void closeTapHandle(UITapGestureRecognizer& tap);
    void didLongPressView(UILongPressGestureRecognizer& hold);
    // The handles the record's crop settings allow; rotation only for a no-go zone.
    void updateSettings();
    // The name upright and at its screen size, where it reads.
    void refreshContentLabel();
    // Touches on the zone, its size read-out and its handles: off hides the
    // handles and the read-out, on shows the handles its record allows.
    void setViewUserEnabled(bool on) override;
    // Lays the zone out again (nothing while it is on no map).
    void refresh() override;
    // Hears each step of an edit (held weakly).
    void setDelegate(const std::shared_ptr<JVRCTSweeperEditViewDelegate>& delegate) { m_delegate.set(delegate); }
    std::shared_ptr<JVRCTSweeperEditViewDelegate> delegate() const { return m_delegate.get(); }
    // Corners in the superview's space, turned with the zone: top-left,
    // top-right, bottom-right, bottom-left.
    std::vector<CGPoint> corners() const;
    // The zone's turn in radians (its transform is a pure rotation).
    double angle() const;
    void setAngle(double radians);
    void setRotateEnabled(bool on);
    // The record's choice of close and resize handles (both by default).
    void setHandlesEnabled(bool close, bool resize);
    // The badge in the middle of the zone a panel calls active (its record's
    // viewType "active"); null while the zone is not.
    void setActive(bool active);
    const std::shared_ptr<UIView>& selectView() const { return m_selectView; }
    // Lays out what follows the zone's size: handles on their corners,
    // outline, name and size read-out, all at their screen size.
    void refreshHandleView();
    // Only the zone being edited shows its handles; a tap or drag on a zone
    // tells the owner it wants them.
    void showEditingHandles() override;
    void hideEditingHandles() override;
    bool handlesShown() const { return m_handlesShown; }
    const std::shared_ptr<UIView>& rotateHandle() const { return m_rotate; }
    // The turn the rotate handle gives for a finger at `finger` (superview
    // space) after starting at `start` on a zone turned by `startAngle`.
    static double turnedAngle(CGPoint center, CGPoint start, CGPoint finger, double startAngle);
    void setZoomScale(double zoom);
    // The fill, at the colour's own alpha, and the outline.
    void setColor(UIColorPtr color);
    // Smallest side while resizing, in content points (the record's minSize).
    void setMinimumSide(double side) { m_minimumSide = side > 0 ? side : 1; }
    double minimumSide() const { return m_minimumSide; }
    // The record's label and size read-out; absent parts remove theirs.
    void setLabels(const std::optional<JVRCTSweeperAreaContent>& content, const std::optional<JVRCTSweeperAreaFactor>& factor);
    const std::shared_ptr<UILabel>& contentLabel() const { return m_contentLabel; }
    // Where the label's middle sits, in the zone's own coordinates, when
    // the zone's middle is hidden by another shape; none: the middle. The
    // size read-out follows it.
    void setContentLabelCenter(std::optional<CGPoint> center);
    CGPoint contentLabelCenter() const;
    const std::shared_ptr<UILabel>& factorLabel() const { return m_factorLabel; }
    // Moves the size read-out from its place by `shift` (the zone's own
    // points), clear of another zone's read-out beside it.
    void setFactorLabelShift(CGPoint shift);
    CGPoint factorLabelShift() const { return m_factorShift; }
    // "%.1fm x %.1fm" of a side pair in content points.
    static std::string factorText(CGSize size, float factor);

    const std::shared_ptr<UIView>& closeHandle() const { return m_close; }
    // The dashed outline: 1.5 points, dashes of 5 and 2, at any zoom.
    const std::shared_ptr<CAShapeLayer>& outline() const { return m_outline; }
    // The record's own outline colour, over the fill's (none: kept).
    void setBorderColor(const UIColorPtr& color);
    const std::shared_ptr<UIView>& resizeHandle() const { return m_resize; }

    void layoutSubviews() override;
    // The handles sit on the corners, half outside (while shown).
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    void move(CGPoint by);
    void resize(CGPoint by);
    // A move or resize pan: each step by the finger's way since the last.
    void followPan(UIPanGestureRecognizer& pan, void (JVRCTSweeperCropView::*step)(CGPoint));
    // Whether a read-out of `label` on-screen points round `center` would
    // lie over a handle that shows.
    bool touchesShownHandle(CGPoint center, CGSize label) const;

    JVRCTSweeperAreaInfo m_info;
    JVRCTSweeperEditViewDelegateLink m_delegate;
    double m_turnStart { 0 };
    CGPoint m_turnFrom;
    std::shared_ptr<UIView> m_rotate;
    std::weak_ptr<UIGestureRecognizer> m_drag;
    std::weak_ptr<UIGestureRecognizer> m_pick;
    // The map's scroll view waits for the zone's move and turn.
    std::shared_ptr<UIGestureRecognizerDelegate> m_mapWaits;
    double m_zoom { 1 };
    std::shared_ptr<UIView> m_close;
    std::shared_ptr<UIView> m_resize;
    std::shared_ptr<CAShapeLayer> m_outline { std::make_shared<CAShapeLayer>() };
    std::shared_ptr<UIView> m_selectView;
    std::shared_ptr<UILabel> m_contentLabel;
    std::optional<CGPoint> m_contentCenter;
    std::shared_ptr<UILabel> m_factorLabel;
    CGPoint m_factorShift {};
    float m_factor { 0 };
    double m_minimumSide { 1 };
    bool m_rotateEnabled { false };
    bool m_closeEnabled { true };
    bool m_resizeEnabled { true };
    bool m_handlesShown { true };
};
