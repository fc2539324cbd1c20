#pragma once
// Frame shortcuts on any view, and an enlargeable touch area.
//
//   setJv_left(*badge, jv_right(*icon) + 4);
//   setJv_top(*badge, 8);
//   setJv_hitExtend(*closeButton, { 10, 10, 10, 10 });  // 10 points more on each side
//
// Each setter changes only what it names: the left, top, right and bottom
// setters move the frame (size kept), width and height resize it (origin
// kept), centres move the centre.
//
// The touch area: once any view is given a jv_hitExtend, every view's
// point-inside test also accepts points in its bounds' size grown by the
// insets, measured from the view's own origin. All-zero insets (or all
// DBL_MIN) mean no extension.
//
// Thread-safety: main thread only.

#include "platform/uikit/geometry/CGRect.h"

class UIEvent;
class UIView;

CGFloat jv_left(const UIView& view);
void setJv_left(UIView& view, CGFloat left);
CGFloat jv_top(const UIView& view);
void setJv_top(UIView& view, CGFloat top);
CGFloat jv_right(const UIView& view);
void setJv_right(UIView& view, CGFloat right);
CGFloat jv_bottom(const UIView& view);
void setJv_bottom(UIView& view, CGFloat bottom);
CGFloat jv_centerX(const UIView& view);
void setJv_centerX(UIView& view, CGFloat centerX);
CGFloat jv_centerY(const UIView& view);
void setJv_centerY(UIView& view, CGFloat centerY);
CGFloat jv_width(const UIView& view);
void setJv_width(UIView& view, CGFloat width);
CGFloat jv_height(const UIView& view);
void setJv_height(UIView& view, CGFloat height);
CGPoint jv_origin(const UIView& view);
void setJv_origin(UIView& view, CGPoint origin);
CGSize jv_size(const UIView& view);
void setJv_size(UIView& view, CGSize size);

// Removes the subviews one at a time, always the last.
void jv_removeAllSubviews(UIView& view);

// Outward insets of the touch area; all zero when never set.
UIEdgeInsets jv_hitExtend(const UIView& view);
void setJv_hitExtend(UIView& view, UIEdgeInsets insets);
// The point-inside test with the enlarged area (what every view's test
// answers once the extension is installed).
bool jv_pointInside(const UIView& view, CGPoint point, const UIEvent* event = nullptr);
// Installs the extension for every view; setJv_hitExtend does it on first
// use, once per process.
void jv_installHitExtend();
