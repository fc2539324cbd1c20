/*
 * Adds up the seconds of high use separately for foreground and background and answers true once a
 * total passes the limit. Each period also feeds the background average, which runs first and can
 * itself end background mode.
 */
#include "platform/crash/JVCPUControl.h"

bool JVCPUControl::cultivateCpuUsage(float usage, float seconds)
{
    cultivateBackgroundCpu(usage, seconds);
    bool ready = m_tickTok == 0;
    // An alarm sets the counter to 60; the next 59 periods leave it above zero, and the 60th
    // brings it to zero and counts again.
    if (!ready)
        ready = --m_tickTok == 0;
    if (usage > kHighPercent && ready && !m_lastOverEighty) {
        m_foregroundOverEightyTotalSec = m_backgroundOverEightyTotalSec = 0;
        m_lastOverEighty = true;
    }
    if (usage <= kHighPercent) {
        if (m_lastOverEighty) {
            m_foregroundOverEightyTotalSec = m_backgroundOverEightyTotalSec = 0;
            m_lastOverEighty = false;
        }
        return false;
    }
    if (!ready || !m_lastOverEighty)
        return false;
    float total;
    if (m_background) {
        // Time in one state clears the other's total, so a switch starts the stretch anew.
        m_foregroundOverEightyTotalSec = 0;
        total = m_backgroundOverEightyTotalSec += seconds;
    } else {
        m_backgroundOverEightyTotalSec = 0;
        total = m_foregroundOverEightyTotalSec += seconds;
    }
    // With one-second periods the alarm comes at the 61st, as exactly 60 is not enough.
    if (total <= kAlarmSeconds)
        return false;
    m_foregroundOverEightyTotalSec = m_backgroundOverEightyTotalSec = 0;
    m_tickTok = kQuietPeriods;
    return true;
}

void JVCPUControl::cultivateBackgroundCpu(float usage, float seconds)
{
    if (!m_background)
        return;
    // A full window is judged when the next period arrives: five seconds at 4 % give 20 / 5 = 4,
    // below 6, which sets the flag and stops averaging until didEnterBackground.
    if (m_backgroundTotalSec > 4.9f) {
        if (m_backgroundTotalCPU / m_backgroundTotalSec < 6) {
            m_backgroundCPUTooSmall = true;
            m_background = false;
        }
        m_backgroundTotalCPU = m_backgroundTotalSec = 0;
    }
    m_backgroundTotalCPU += usage * seconds;
    m_backgroundTotalSec += seconds;
}

void JVCPUControl::resetWindow(bool background)
{
    m_background = background;
    m_backgroundCPUTooSmall = false;
    m_backgroundTotalCPU = m_backgroundTotalSec = 0;
}

void JVCPUControl::willEnterForeground() { resetWindow(false); }

void JVCPUControl::didEnterBackground() { resetWindow(true); }
