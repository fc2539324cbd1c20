#pragma once
// TKCropGeometry: the numbers behind the crop-area view, with no views: the
// picture fitted into the view, the crop area and its four corner handles,
// and what each gesture (moving the area, a mid-line bar, a corner, a
// pinch) does to them. Every step keeps the area inside the picture, at
// least `edge()` from each side, and no smaller than the minimum space
// between opposite handles allows. TKImageView holds one and copies its
// rectangles onto its views.
//
//   TKCropGeometry g;
//   g.imageSize = { 300, 225 };
//   g.imageAspectRatio = 4.0 / 3;
//   g.resetByAspectRatio();            // area (75, 56.25, 150, 112.5)
//   g.panArea({ 150, 112.5 }, { -500, 0 });  // stops at the left edge
//
// Thread-safety: a value type; main thread in the view.

#include <array>

#include "platform/uikit/geometry/CGRect.h"

class TKCropGeometry {
public:
    enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
    enum MidLine { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    // The image view's frame for a picture of aspect ratio `r` in a view
    // of `bounds` (whole points, centred); `padding` gets the offset.
    static CGRect fitPicture(CGSize bounds, double r, CGPoint* padding = nullptr);
    // Whole percentages of the picture, halves away from zero.
    static CGRect percentFrame(const CGRect& area, CGSize imageSize);

    // Settings (the view's properties).
    CGSize imageSize {};
    double imageAspectRatio { 0 };
    double cropAspectRatio { 0 };
    double initialScaleFactor { 0.5 };
    double minSpace { 10 };
    double cornerWidth { 20 }, cornerHeight { 20 };
    double cornerLineWidth { 4 };
    double borderLineWidth { 2 };
    bool cornerBorderInImage { false };

    // State.
    CGRect area {};
    std::array<CGRect, 4> corners {};
    double currentMinSpace { 10 };

    double cornerMargin() const { return cornerLineWidth - borderLineWidth; }
    // How near the area may come to a picture edge.
    double edge() const { return cornerBorderInImage ? cornerMargin() : 0; }

    // The area centred at its initial size; false without a picture.
    bool resetByAspectRatio();
    void resetMinSpaceIfNeeded();
    void placeCornersAroundArea();
    void deriveAreaFromCorners();

    void panArea(CGPoint originalCenter, CGPoint translation);
    void dragMidLine(int type, const CGRect& originalFrame, CGPoint translation);
    // `location`: the finger in the image view.
    void dragCorner(int position, CGPoint location);
    void pinch(CGSize originalSize, double factor);
    // Where the cancel button of side `side` goes: below the area when the
    // picture has room under the bottom-right handle, else inside the area
    // beside that handle when the area is taller than two thirds of the
    // picture, else above the area. The OK button stands 5 points left of it.
    CGRect cancelButtonFrame(double side) const;
    CGRect okButtonFrame(double side) const;

private:
    CGPoint center(const CGRect& r) const { return { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 }; }
    // The handles in the same column and the same row as a corner.
    static int columnMate(int position) { return position ^ 2; }
    static int rowMate(int position) { return position ^ 1; }
};
