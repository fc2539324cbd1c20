#pragma once
// FisheyeViewControl: where a de-warped fisheye view looks, driven by
// touches and zoom steps in points of the video area.
//
// The view is a pinhole picture whose field of view across its shorter
// side is kBaseFieldOfView / zoom degrees (at most kWidestView): turning the
// phone keeps the picture's scale, and a wide (landscape) view sees further
// to either side instead of closing in on the middle. Its direction:
//   wall mount (0): the lens looks straight out; yaw turns the view right
//     about the picture's vertical axis, then pitch turns it up;
//   ceiling mount (1): the lens looks down; the view starts kCeilingTilt
//     degrees off the lens axis toward the circle's bottom edge, yaw turns
//     it about the lens axis and pitch tilts it back toward the axis.
// In camera terms (x right, y down, z along the lens axis) a view ray r
// looks along  wall: Ry(yaw)·Rx(pitch)·r,  ceiling: Rz(yaw)·Rx(pitch − kCeilingTilt)·r,
// with Ry(a) = [cos a 0 sin a; 0 1 0; −sin a 0 cos a],
// Rx(a) = [1 0 0; 0 cos a −sin a; 0 sin a cos a], Rz(a) = [cos a −sin a 0; sin a cos a 0; 0 0 1].
//
// The lens's own field of view (setLensFieldOfView, from its template; 180°
// until told) is the circle neither view looks past.
//
// A ceiling view never looks past the lens's circle: the middle of the
// view's bottom edge is vertical-field / 2 beyond its centre, so the centre
// stays within lens-field / 2 − kCircleMargin − that of the lens axis, which keeps the
// middle clear of the circle's dark, ragged rim and the corners inside it. The vertical field follows the view's
// shape (a tall view sees further down than a wide one) and its zoom.
//
// A wall view turns at most kWallLimit degrees either way, and no further
// than keeps its farthest corner kCircleMargin inside the circle: a tall or
// wide view's corners reach the rim well before its centre turns that far.
//
// Touches: a drag after touchDown moves the picture with the finger (one
// point is fieldOfView / shorter-side-in-points degrees); a touchMove without a
// touch down (a pinch's or a double tap's start) only marks where the
// next zoom starts from. A zoom value z sets zoom = start · 2^(z / 500),
// held within the limits: a pinch that sends its total change each time
// zooms smoothly, and ±2500 (a double tap) reaches the nearest limit.
//
// Thread-safety: none; its owner locks.

#include <cstdint>

struct FisheyeViewState {
    double yawDegrees { 0 };
    double pitchDegrees { 0 };
    double zoom { 1 };
    int mount { 0 };
    bool operator==(const FisheyeViewState&) const = default;
};

class FisheyeViewControl {
public:
    static constexpr double kBaseFieldOfView = 80;
    static constexpr double kWidestView = 150;
    static constexpr double kCeilingTilt = 45;
    static constexpr double kZoomPointsPerDoubling = 500;
    static constexpr double kCircleMargin = 3;
    static constexpr double kWallLimit = 60;

    static constexpr double kDefaultLensField = 180;

    void setZoomLimits(double minimum, double maximum, double initial);
    // The lens's field of view in degrees, 60 to 220; other values leave it.
    void setLensFieldOfView(double degrees);
    double lensFieldOfViewDegrees() const { return m_lensHalfField * 2; }
    void setMount(int mount);
    // The video area's size in points: its shorter side sets the drag rate,
    // its shape the field along the longer side.
    void setViewSize(double widthPoints, double heightPoints);

    void touchDown(std::int32_t x, std::int32_t y);
    void touchMove(std::int32_t x, std::int32_t y);
    void touchUp();
    void zoom(double value);

    const FisheyeViewState& state() const { return m_state; }
    // The view's field of view across its shorter side, in degrees.
    double fieldOfViewDegrees() const { return fieldOfViewForZoom(m_state.zoom); }
    // Across its width and its height, in degrees, from its shape.
    double horizontalFieldOfViewDegrees() const;
    double verticalFieldOfViewDegrees() const;
    static double fieldOfViewForZoom(double zoom);
    // The pinhole's focal length in the units of a view width × height:
    // the shorter side spans fieldOfViewForZoom(zoom).
    static double focalLength(double zoom, double width, double height);

private:
    struct WallCorner {
        double x, y; // a corner ray's offsets at unit distance
        double leastAxial; // the least a ray may keep along the lens axis, times its length
    };
    void clampDirection();
    WallCorner wallCorner() const;
    double wallPitchLimit(double yawDegrees) const;
    double wallYawLimit(double pitchDegrees) const;

    FisheyeViewState m_state;
    double m_minZoom { 0.5 };
    double m_maxZoom { 4.0 };
    double m_zoomStart { 1 };
    double m_viewWidth { 375 };
    double m_viewHeight { 375 };
    // Half the lens's circle: a ray further off its axis shows no picture.
    double m_lensHalfField { kDefaultLensField / 2 };
    bool m_touching { false };
    std::int32_t m_lastX { 0 };
    std::int32_t m_lastY { 0 };
};
