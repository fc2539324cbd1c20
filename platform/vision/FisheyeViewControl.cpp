#include "platform/vision/FisheyeViewControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kCeilingPitchHigh = 40;
constexpr double kNarrowestLens = 60;
constexpr double kWidestLens = 220;

double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

double clampWithin(double value, double limit) { return std::clamp(value, -limit, limit); }

} // namespace

void FisheyeViewControl::setZoomLimits(double minimum, double maximum, double initial)
{
    if (!(minimum > 0) || !(maximum >= minimum))
        return;
    m_minZoom = minimum;
    m_maxZoom = maximum;
    m_state.zoom = std::clamp(initial, minimum, maximum);
    m_zoomStart = m_state.zoom;
    clampDirection();
}

void FisheyeViewControl::setLensFieldOfView(double degrees)
{
    if (!(degrees >= kNarrowestLens && degrees <= kWidestLens))
        return;
    m_lensHalfField = degrees / 2;
    clampDirection();
}

void FisheyeViewControl::setMount(int mount)
{
    int next = mount == 1 ? 1 : 0;
    if (next == m_state.mount)
        return;
    // A new mount looks from its own starting direction.
    m_state.mount = next;
    m_state.yawDegrees = 0;
    m_state.pitchDegrees = 0;
    clampDirection();
}

void FisheyeViewControl::setViewSize(double widthPoints, double heightPoints)
{
    if (!(widthPoints >= 1) || !(heightPoints >= 1))
        return;
    m_viewWidth = widthPoints;
    m_viewHeight = heightPoints;
    clampDirection();
}

double FisheyeViewControl::focalLength(double zoom, double width, double height)
{
    return std::min(width, height) / 2 / std::tan(toRadians(fieldOfViewForZoom(zoom)) / 2);
}

double FisheyeViewControl::horizontalFieldOfViewDegrees() const
{
    return 2 * toDegrees(std::atan(m_viewWidth / 2 / focalLength(m_state.zoom, m_viewWidth, m_viewHeight)));
}

double FisheyeViewControl::verticalFieldOfViewDegrees() const
{
    return 2 * toDegrees(std::atan(m_viewHeight / 2 / focalLength(m_state.zoom, m_viewWidth, m_viewHeight)));
}

double FisheyeViewControl::fieldOfViewForZoom(double zoom)
{
    return zoom > 0 ? std::min(kBaseFieldOfView / zoom, kWidestView) : kBaseFieldOfView;
}

void FisheyeViewControl::touchDown(std::int32_t x, std::int32_t y)
{
    m_touching = true;
    m_lastX = x;
    m_lastY = y;
    m_zoomStart = m_state.zoom;
}

void FisheyeViewControl::touchMove(std::int32_t x, std::int32_t y)
{
    m_zoomStart = m_state.zoom;
    if (!m_touching)
        return;
    double rate = fieldOfViewDegrees() / std::min(m_viewWidth, m_viewHeight);
    double yaw = m_state.yawDegrees - double(x - m_lastX) * rate;
    double pitch = m_state.pitchDegrees + double(y - m_lastY) * rate;
    m_lastX = x;
    m_lastY = y;
    if (m_state.mount == 0) {
        // Each way slides along the circle's edge on its own, so a drag
        // into a corner still turns as far as the other way allows.
        m_state.yawDegrees = clampWithin(yaw, wallYawLimit(m_state.pitchDegrees));
        m_state.pitchDegrees = clampWithin(pitch, wallPitchLimit(m_state.yawDegrees));
        return;
    }
    m_state.yawDegrees = yaw;
    m_state.pitchDegrees = pitch;
    clampDirection();
}

void FisheyeViewControl::touchUp() { m_touching = false; }

void FisheyeViewControl::zoom(double value)
{
    if (!std::isfinite(value))
        return;
    m_state.zoom = std::clamp(m_zoomStart * std::exp2(value / kZoomPointsPerDoubling), m_minZoom, m_maxZoom);
    // Zooming out widens the field, which may reach past the circle.
    clampDirection();
}

void FisheyeViewControl::clampDirection()
{
    if (m_state.mount == 0) {
        // The turn is kept where it fits the level view; the tilt gives way.
        m_state.yawDegrees = clampWithin(m_state.yawDegrees, wallYawLimit(0));
        m_state.pitchDegrees = clampWithin(m_state.pitchDegrees, wallPitchLimit(m_state.yawDegrees));
        return;
    }
    m_state.yawDegrees = std::remainder(m_state.yawDegrees, 360.0);
    // The centre's angle off the lens axis is kCeilingTilt − pitch; the
    // bottom edge lies half the vertical field beyond it.
    double farthestTilt = m_lensHalfField - kCircleMargin - verticalFieldOfViewDegrees() / 2;
    double low = kCeilingTilt - farthestTilt;
    // A field so tall that even 5° off the axis reaches the edge may look
    // straight down, where it fits best; one taller than a narrow lens's
    // whole circle looks straight down too.
    double high = std::clamp(low, kCeilingPitchHigh, kCeilingTilt);
    m_state.pitchDegrees = std::clamp(m_state.pitchDegrees, std::min(low, high), high);
}

FisheyeViewControl::WallCorner FisheyeViewControl::wallCorner() const
{
    WallCorner corner;
    double focal = focalLength(m_state.zoom, m_viewWidth, m_viewHeight);
    corner.x = m_viewWidth / 2 / focal;
    corner.y = m_viewHeight / 2 / focal;
    double length = std::sqrt(corner.x * corner.x + corner.y * corner.y + 1);
    corner.leastAxial = std::cos(toRadians(m_lensHalfField - kCircleMargin)) * length;
    return corner;
}

// A wall view's corner ray (±x, ±y, 1) turned by Ry(yaw)·Rx(pitch) keeps
// cos(yaw)·(cos(pitch) − y·|sin(pitch)|) − |sin(yaw)|·x of its length along
// the lens axis at the corner farthest out; each limit solves that for one
// angle, the other held. 0 when even the level view does not fit.
double FisheyeViewControl::wallPitchLimit(double yawDegrees) const
{
    WallCorner c = wallCorner();
    double yaw = toRadians(std::min(std::abs(yawDegrees), kWallLimit));
    double needed = (c.leastAxial + std::sin(yaw) * c.x) / std::cos(yaw);
    double reach = std::sqrt(1 + c.y * c.y);
    if (needed > reach)
        return 0;
    // A lens wider than 180° asks less than nothing along its axis.
    return std::clamp(toDegrees(std::acos(std::max(needed / reach, -1.0)) - std::atan(c.y)), 0.0, kWallLimit);
}

double FisheyeViewControl::wallYawLimit(double pitchDegrees) const
{
    WallCorner c = wallCorner();
    double pitch = toRadians(std::min(std::abs(pitchDegrees), kWallLimit));
    double axial = std::cos(pitch) - c.y * std::sin(pitch);
    double reach = std::sqrt(axial * axial + c.x * c.x);
    if (axial <= 0 || c.leastAxial > reach)
        return 0;
    return std::clamp(toDegrees(std::acos(std::max(c.leastAxial / reach, -1.0)) - std::atan2(c.x, axial)), 0.0, kWallLimit);
}
