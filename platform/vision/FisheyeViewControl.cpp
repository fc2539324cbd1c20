#include "platform/vision/FisheyeViewControl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWallLimit = 60;
constexpr double kCeilingPitchLow = -45;
constexpr double kCeilingPitchHigh = 40;

} // namespace

void FisheyeViewControl::setZoomLimits(double minimum, double maximum, double initial)
{
    if (!(minimum > 0) || !(maximum >= minimum))
        return;
    m_minZoom = minimum;
    m_maxZoom = maximum;
    m_state.zoom = std::clamp(initial, minimum, maximum);
    m_zoomStart = m_state.zoom;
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
}

void FisheyeViewControl::setViewWidth(double points)
{
    if (points >= 1)
        m_viewWidth = points;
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
}

void FisheyeViewControl::clampDirection()
{
    if (m_state.mount == 0) {
        m_state.yawDegrees = std::clamp(m_state.yawDegrees, -kWallLimit, kWallLimit);
        m_state.pitchDegrees = std::clamp(m_state.pitchDegrees, -kWallLimit, kWallLimit);
        return;
    }
    m_state.yawDegrees = std::remainder(m_state.yawDegrees, 360.0);
    m_state.pitchDegrees = std::clamp(m_state.pitchDegrees, kCeilingPitchLow, kCeilingPitchHigh);
}
