/*
 * Follows one attempt to move a camera to another Wi-Fi network and reports state changes through
 * a callback. A waiting attempt ends by a matching result, a failed publish or the timer, and a
 * timed-out one still accepts a late result.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiConnectAttempt.h"

std::shared_ptr<JarvoSmartCameraSwitchWifiConnectAttempt> JarvoSmartCameraSwitchWifiConnectAttempt::make(
    std::string connectingSsid, std::string originSsid, StateChange onChange)
{
    return std::make_shared<JarvoSmartCameraSwitchWifiConnectAttempt>(std::move(connectingSsid), std::move(originSsid),
        std::move(onChange));
}

JarvoSmartCameraSwitchWifiConnectAttempt::JarvoSmartCameraSwitchWifiConnectAttempt(std::string connectingSsid,
    std::string originSsid, StateChange onChange)
    : m_connectingSsid(std::move(connectingSsid))
    , m_originSsid(std::move(originSsid))
    , m_onChange(std::move(onChange))
{
}

JarvoSmartCameraSwitchWifiConnectAttempt::~JarvoSmartCameraSwitchWifiConnectAttempt()
{
    cancel();
}

void JarvoSmartCameraSwitchWifiConnectAttempt::start()
{
    cancel();
    // The timer holds only a weak pointer, so it does not keep the attempt alive. This needs an
    // owning shared_ptr, which make provides.
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectAttempt> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kTimeout, false, [weak] {
        if (auto self = weak.lock(); self && self->m_state == State::Waiting)
            self->moveTo(State::TimedOut);
    });
}

void JarvoSmartCameraSwitchWifiConnectAttempt::handleResult(const JarvoSmartCameraWifiConnectResultModel& result)
{
    if (m_state != State::Waiting && m_state != State::TimedOut)
        return;
    // Without the empty check, an unknown origin network would match a result whose ssid is empty.
    if (result.ssid != m_connectingSsid && (m_originSsid.empty() || result.ssid != m_originSsid))
        return;
    // Code 0 leaves the timer running. Of the others, 1 succeeds, 2 fails, and a code such as 3
    // moves to TimedOut at once.
    if (result.resCode == 0)
        return;
    cancel();
    if (result.resCode == 1)
        moveTo(State::Succeeded);
    else if (result.resCode == 2)
        moveTo(State::Failed);
    else
        moveTo(State::TimedOut);
}

void JarvoSmartCameraSwitchWifiConnectAttempt::publishFailed()
{
    if (m_state != State::Waiting)
        return;
    cancel();
    moveTo(State::Failed);
}

void JarvoSmartCameraSwitchWifiConnectAttempt::cancel()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JarvoSmartCameraSwitchWifiConnectAttempt::moveTo(State state)
{
    m_state = state;
    if (m_onChange)
        m_onChange(state);
}
