#pragma once
// One axis of a zoomed picture moved by hand: centred while it is smaller
// than its area, else moved by `pan` (kept so the picture always covers
// the area) and placed.
//
//   double x = jv_camera_placeVideoAxis(area.width, w, m_pan.x);
//
// Thread-safety: a pure function.

#include <algorithm>

inline double jv_camera_placeVideoAxis(double area, double content, double& pan)
{
    double centred = (area - content) * 0.5;
    if (content <= area) {
        pan = 0;
        return centred;
    }
    pan = std::clamp(pan, area - content - centred, -centred);
    return centred + pan;
}
