#include "platform/vision/FisheyeViewControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kWallLimit = 60;
constexpr double kCeilingPitchHigh = 40;
// Half the lens's circle: a ray further off its axis shows no picture.
constexpr double kLensHalfField = 90;

double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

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

double FisheyeViewControl::verticalFieldOfViewDegrees() const
{
    double halfWidthTan = std::tan(toRadians(fieldOfViewDegrees()) / 2);
    return 2 * toDegrees(std::atan(halfWidthTan * m_viewHeight / m_viewWidth));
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
    double rate = fieldOfViewDegrees() / m_viewWidth;
    m_state.yawDegrees -= double(x - m_lastX) * rate;
    m_state.pitchDegrees += double(y - m_lastY) * rate;
    m_lastX = x;
    m_lastY = y;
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
        m_state.yawDegrees = std::clamp(m_state.yawDegrees, -kWallLimit, kWallLimit);
        m_state.pitchDegrees = std::clamp(m_state.pitchDegrees, -kWallLimit, kWallLimit);
        return;
    }
    m_state.yawDegrees = std::remainder(m_state.yawDegrees, 360.0);
    // The centre's angle off the lens axis is kCeilingTilt − pitch; the
    // bottom edge lies half the vertical field beyond it.
    double farthestTilt = kLensHalfField - kCircleMargin - verticalFieldOfViewDegrees() / 2;
    double low = kCeilingTilt - farthestTilt;
    // A field so tall that even 5° off the axis reaches the edge may look
    // straight down, where it always fits.
    double high = std::clamp(low, kCeilingPitchHigh, kCeilingTilt);
    m_state.pitchDegrees = std::clamp(m_state.pitchDegrees, low, high);
}
