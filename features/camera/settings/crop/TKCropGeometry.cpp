/*
 * Computes the crop rectangle and its four handle rectangles in the picture's own coordinates. The
 * reset, the pan, the mid-line drag and the pinch work out the area first and then place the
 * handles around it; a corner drag goes the other way, moving handles and deriving the area from
 * them. Both directions share cornerMargin(), the distance a handle sticks out past the area, so
 * the two conversions must stay exact inverses. The size and ratio settings have to be filled in
 * before resetByAspectRatio, which also sets the minimum space the later gestures read.
 */
#include "features/camera/settings/crop/TKCropGeometry.h"

#include <algorithm>
#include <cmath>

// A picture relatively wider than the view takes the full width, any other the full height. With
// bounds 300 x 400 and r 1.5, 1.5 > 0.75 gives pad.y 100 and the frame (0, 100, 300, 200). A view
// without height takes the second branch, which avoids dividing by H.
CGRect TKCropGeometry::fitPicture(CGSize bounds, double r, CGPoint* padding)
{
    double W = bounds.width, H = bounds.height;
    CGPoint pad {};
    CGRect frame {};
    if (H > 0 && r > W / H) {
        pad.y = std::floor((H - W / r) / 2);
        frame = CGRect::make(0, pad.y, W, std::floor(W / r));
    } else {
        pad.x = std::floor((W - H * r) / 2);
        frame = CGRect::make(pad.x, 0, std::floor(H * r), H);
    }
    if (padding)
        *padding = pad;
    return frame;
}

// The area (75, 56.25, 150, 112.5) in a 300 x 225 picture gives (25, 25, 50, 50). An empty picture
// gives zeros instead of a division by zero.
CGRect TKCropGeometry::percentFrame(const CGRect& area, CGSize imageSize)
{
    if (imageSize.width <= 0 || imageSize.height <= 0)
        return CGRect::zero();
    // std::round takes halves away from zero.
    return CGRect::make(std::round(area.origin.x / imageSize.width * 100), std::round(area.origin.y / imageSize.height * 100),
        std::round(area.size.width / imageSize.width * 100), std::round(area.size.height / imageSize.height * 100));
}

// Scales the side that the picture runs out of first and gets the other from the ratio; a ratio of
// 0 means a free shape that scales both. For a 300 x 225 picture, ratio 1 and factor 0.5, the
// height is 112.5, the width 112.5 and the origin (93.75, 56.25).
bool TKCropGeometry::resetByAspectRatio()
{
    if (imageAspectRatio == 0)
        return false;
    double IW = imageSize.width, IH = imageSize.height, e = edge(), s = initialScaleFactor, R = cropAspectRatio;
    double width = 0, height = 0;
    if (R == 0) {
        width = (IW - 2 * e) * s;
        height = (IH - 2 * e) * s;
    } else if (imageAspectRatio > R) {
        height = (IH - 2 * e) * s;
        width = height * R;
    } else {
        width = (IW - 2 * e) * s;
        height = width / R;
    }
    area = CGRect::make((IW - width) / 2, (IH - height) / 2, width, height);
    placeCornersAroundArea();
    // Reads the new area's size, so it has to follow the assignment above.
    resetMinSpaceIfNeeded();
    return true;
}

// The gap between two opposite handles is the area's side less both handles plus both margins. An
// area smaller than the setting asks for lowers the limit to its own gap, so a drag doesn't jump
// to a larger size: a side of 40 with handles of 20 and margin 2 gives 4. The result may be
// negative for a very small area.
void TKCropGeometry::resetMinSpaceIfNeeded()
{
    double m = cornerMargin();
    currentMinSpace = std::min({ area.size.width - 2 * cornerWidth + 2 * m, area.size.height - 2 * cornerHeight + 2 * m, minSpace });
}

// Each handle's outer edges lie one margin outside the area. With margin 2 and an area from x 75
// to 225, the left handles start at 73 and the right ones end at 227.
void TKCropGeometry::placeCornersAroundArea()
{
    double m = cornerMargin(), cw = cornerWidth, ch = cornerHeight;
    double minX = area.origin.x, minY = area.origin.y, maxX = minX + area.size.width, maxY = minY + area.size.height;
    corners[TopLeft] = CGRect::make(minX - m, minY - m, cw, ch);
    corners[TopRight] = CGRect::make(maxX - cw + m, minY - m, cw, ch);
    corners[BottomLeft] = CGRect::make(minX - m, maxY - ch + m, cw, ch);
    corners[BottomRight] = CGRect::make(maxX - cw + m, maxY - ch + m, cw, ch);
}

// Undoes placeCornersAroundArea from three handles. The bottom-right one is not read, so whoever
// moves it must first carry its x to the top-right and its y to the bottom-left.
void TKCropGeometry::deriveAreaFromCorners()
{
    double m = cornerMargin();
    const CGRect& tl = corners[TopLeft];
    const CGRect& tr = corners[TopRight];
    const CGRect& bl = corners[BottomLeft];
    area = CGRect::make(tl.origin.x + m, tl.origin.y + m, tr.origin.x + tr.size.width - tl.origin.x - 2 * m,
        bl.origin.y + bl.size.height - tl.origin.y - 2 * m);
}

// `o` is the area's centre when the gesture began and `t` the whole movement since, so calls don't
// add up. The centre is kept half an area plus edge() from each side: for a width of 150 and edge
// 0, x -350 becomes 75 and the area starts at 0.
void TKCropGeometry::panArea(CGPoint o, CGPoint t)
{
    double e = edge(), w = area.size.width, h = area.size.height;
    double x = std::min(std::max(w / 2 + e, o.x + t.x), imageSize.width - w / 2 - e);
    double y = std::min(std::max(h / 2 + e, o.y + t.y), imageSize.height - h / 2 - e);
    area.origin = { x - w / 2, y - h / 2 };
    placeCornersAroundArea();
}

void TKCropGeometry::dragMidLine(int type, const CGRect& O, CGPoint t)
{
    double e = edge(), m = cornerMargin(), M = currentMinSpace;
    // The area sides at which the gap between the handles is exactly M: with M 10, handles of 20
    // and margin 2, that is 46.
    double hMin = M + 2 * cornerHeight - 2 * m, wMin = M + 2 * cornerWidth - 2 * m;
    double maxX = O.origin.x + O.size.width, maxY = O.origin.y + O.size.height;
    // Raised to the least first, then cut to the most: the most wins.
    switch (type) {
    case Top: {
        // The bottom edge stays put, so the height can grow only until the top reaches the
        // picture's edge. From y 56.25 and height 112.5, a pull of -100 asks for 212.5, is cut to
        // 168.75 and puts the top at 0.
        double height = std::min(std::max(hMin, O.size.height - t.y), maxY - e);
        area = CGRect::make(O.origin.x, O.origin.y - (height - O.size.height), O.size.width, height);
        break;
    }
    case Bottom: {
        double height = std::min(std::max(hMin, O.size.height + t.y), imageSize.height - O.origin.y - e);
        area = CGRect::make(O.origin.x, O.origin.y, O.size.width, height);
        break;
    }
    case Left: {
        double width = std::min(std::max(wMin, O.size.width - t.x), maxX - e);
        area = CGRect::make(O.origin.x - (width - O.size.width), O.origin.y, width, O.size.height);
        break;
    }
    case Right: {
        double width = std::min(std::max(wMin, O.size.width + t.x), imageSize.width - O.origin.x - e);
        area = CGRect::make(O.origin.x, O.origin.y, width, O.size.height);
        break;
    }
    default:
        break;
    }
    placeCornersAroundArea();
}

void TKCropGeometry::dragCorner(int position, CGPoint p)
{
    // The position indexes the array and is flipped bit by bit to find the mates, which stays
    // inside 0 to 3 only for these values.
    if (position < 0 || position > 3)
        return;
    double IW = imageSize.width, IH = imageSize.height, m = cornerMargin(), cw = cornerWidth, ch = cornerHeight;
    double b = cornerBorderInImage ? 1 : 0, M = currentMinSpace, R = cropAspectRatio;
    CGRect& V = corners[std::size_t(position)];
    CGRect& X = corners[std::size_t(columnMate(position))];
    CGRect& Y = corners[std::size_t(rowMate(position))];
    double vMinX = V.origin.x, vMinY = V.origin.y, vMaxX = vMinX + V.size.width, vMaxY = vMinY + V.size.height;
    double across = (position == TopLeft || position == BottomLeft) ? vMinX + m : IW - vMaxX + m;
    double upDown = (position == TopLeft || position == TopRight) ? vMinY + m : IH - vMaxY + m;
    // Compares the corner's room sideways with its room up or down, before anything moves. A fixed
    // ratio at or above this lets the width drive the height below; a smaller one lets the height
    // drive the width.
    double a = upDown != 0 ? across / upDown : 0;
    // The sign turns finger movement away from the fixed opposite corner into growth, so one
    // formula serves all four corners.
    double sx = Y.origin.x > V.origin.x ? -1 : 1;
    double sy = X.origin.y > V.origin.y ? -1 : 1;
    double yCenterX = center(Y).x, xCenterY = center(X).y;
    double leastW = M + 2 * cw - 2 * m, leastH = M + 2 * ch - 2 * m;
    double roomX = sx < 0 ? yCenterX : IW - yCenterX;
    double roomY = sy < 0 ? xCenterY : IH - xCenterY;
    // The finger is taken as the handle's new centre. The distance between the two centres plus
    // one handle spans outer edge to outer edge, and taking off both margins leaves the area's
    // width.
    double w = std::max(cw + sx * (p.x - yCenterX) - 2 * m, leastW);
    // Works out to the distance from the fixed side to the picture's edge, less one margin when
    // the handles must stay inside the picture.
    w = std::min(w, roomX + cw / 2 - 2 * m + m * (1 - b));
    double h = std::max(ch + sy * (p.y - xCenterY) - 2 * m, leastH);
    h = std::min(h, roomY + ch / 2 - 2 * m + m * (1 - b));
    if (R > 0) {
        // The ratio wins over the room.
        if (R >= a) {
            h = std::max(w / R, leastH);
            w = R * h;
        } else {
            w = std::max(h * R, leastW);
            h = w / R;
        }
    }
    // Goes back from the final size to the handle's centre, since the limits and the ratio may
    // have moved it away from the finger.
    CGPoint c { yCenterX + sx * (w - cw + 2 * m), xCenterY + sy * (h - ch + 2 * m) };
    V.origin = { c.x - V.size.width / 2, c.y - V.size.height / 2 };
    // The mates follow in one coordinate each while the diagonal handle stays, which keeps the
    // four a rectangle for deriveAreaFromCorners.
    X.origin.x = V.origin.x;
    Y.origin.y = V.origin.y;
    deriveAreaFromCorners();
}

// Scales the size held at the start of the gesture, not the present one, around the present
// centre. maxW and maxH are the largest sides that fit without moving that centre.
void TKCropGeometry::pinch(CGSize original, double f)
{
    double IW = imageSize.width, IH = imageSize.height, e = edge(), R = cropAspectRatio, r = imageAspectRatio;
    CGPoint c = center(area);
    double wantW = original.width * f, wantH = original.height * f;
    double maxW = 2 * std::min(IW - c.x - e, c.x - e), maxH = 2 * std::min(IH - c.y - e, c.y - e);
    double S = currentMinSpace + 2 * cornerWidth - 2 * e;
    double width = 0, height = 0;
    // These capture by reference, so the side must be set before the call. The area is pushed
    // against the edge nearer its centre: at centre 200 in a width of 300, a side of 250 with edge
    // 0 moves the centre to 175.
    auto moveAcross = [&] { c.x = c.x > IW / 2 ? IW - width / 2 - e : e + width / 2; };
    auto moveUpDown = [&] { c.y = c.y > IH / 2 ? IH - height / 2 - e : e + height / 2; };
    // At the lower limit the shorter side becomes S and the ratio sets the longer: S 50 gives 100
    // x 50 for ratio 2 and 50 x 100 for ratio 0.5. A free shape becomes a square.
    if (R > 1 && wantH <= S) {
        width = R * S;
        height = S;
    } else if (R <= 1 && wantW <= S) {
        width = S;
        height = S / (R == 0 ? 1 : R);
    } else if (R == 0) {
        if (wantW >= maxW) {
            width = std::min(wantW, IW - 2 * e);
            moveAcross();
        } else {
            width = wantW;
        }
        if (wantH > maxH) {
            height = std::min(wantH, IH - 2 * e);
            moveUpDown();
        } else {
            height = wantH;
        }
    } else if (r > R) {
        // The picture is wider than the ratio, so height is the side to limit and width follows
        // from it.
        if (wantH >= maxH) {
            height = std::min(wantH, IH - 2 * e);
            moveUpDown();
        } else {
            height = wantH;
        }
        width = height * R;
        if (width > maxW)
            moveAcross();
    } else {
        if (wantW >= maxW) {
            width = std::min(wantW, IW - 2 * e);
            moveAcross();
        } else {
            width = wantW;
        }
        height = width / R;
        if (height > maxH)
            moveUpDown();
    }
    area = CGRect::make(c.x - width / 2, c.y - height / 2, width, height);
    placeCornersAroundArea();
}

// Reads the handles, so they must be placed first. In a picture 225 high, a bottom-right handle
// ending at 170.75 leaves 54.25, more than two handles of 20, and the button goes to y 175.75.
CGRect TKCropGeometry::cancelButtonFrame(double side) const
{
    const CGRect& bottomRight = corners[BottomRight];
    const CGRect& topRight = corners[TopRight];
    double imageHeight = imageSize.height;
    if (imageHeight - bottomRight.maxY() > 2 * cornerWidth)
        return { bottomRight.maxX() - side, bottomRight.maxY() + 5, side, side };
    if (area.size.height > imageHeight * 2 / 3)
        return { bottomRight.minX() - side, bottomRight.minY() - side, side, side };
    return { topRight.maxX() - side, topRight.minY() - 5 - side, side, side };
}

CGRect TKCropGeometry::okButtonFrame(double side) const
{
    CGRect cancel = cancelButtonFrame(side);
    return { cancel.origin.x - side - 5, cancel.origin.y, side, side };
}
