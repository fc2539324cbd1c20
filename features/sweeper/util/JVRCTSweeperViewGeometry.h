#pragma once
// Geometry of the map's editing views: the frame a turned view would have
// untransformed, where its corners lie once turned, moving its anchor point
// without moving it, and rounded rectangles with a radius per corner.
//
//   auto corners = std::vector { jvrct_topLeftVertex(zone), jvrct_topRightVertex(zone),
//                                jvrct_bottomRightVertex(zone), jvrct_bottomLeftVertex(zone) };
//   jvrct_setAnchorPoint(zone, { 0, 0 });      // the top-left corner stays put
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/view/UIView.h"

// The view's frame as it would be with the identity transform.
CGRect jvrct_frame(const UIView& view);
// Where a corner of that frame lies in the superview once the view's
// transform is applied about its centre.
CGPoint jvrct_topLeftVertex(const UIView& view);
CGPoint jvrct_topRightVertex(const UIView& view);
CGPoint jvrct_bottomRightVertex(const UIView& view);
CGPoint jvrct_bottomLeftVertex(const UIView& view);
// Moves the layer's anchor point (unit coordinates) while the view stays
// where it is on screen.
void jvrct_setAnchorPoint(UIView& view, CGPoint anchor);
// The middle of the bounds, in the view's own coordinates.
CGPoint jvrct_centerFromBounds(const UIView& view);

// Corner radii in the order top-left, top-right, bottom-left, bottom-right.
struct JVRCTCornerRadii {
    double topLeft { 0 }, topRight { 0 }, bottomLeft { 0 }, bottomRight { 0 };
};
// A closed rectangle path from (0, 0) with its own radius at each corner;
// radii that would overlap along an edge shrink to fit it.
std::shared_ptr<UIBezierPath> jvrct_roundRectPathWithWidth_height_topLeftRadius_topRightRadius_bottomLeftRadius_bottomRightRadius(
    double width, double height, double topLeft, double topRight, double bottomLeft, double bottomRight);
// A plain rectangle when no radius is positive, one radius when all four are
// equal, else the four-radius path of the rectangle's size.
std::shared_ptr<UIBezierPath> jvrct_pointPathWithRect(const CGRect& rect, const JVRCTCornerRadii& radii);

// Where a label of `label` size reads best inside `area`: its middle when
// nothing in `covers` hides it there, else the clear place nearest the
// middle, else the place the covers hide least. A label wider or taller
// than the area keeps the area's middle on that axis.
CGPoint jvrct_clearLabelCenter(const CGRect& area, CGSize label, const std::vector<CGRect>& covers);
