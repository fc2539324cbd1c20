#pragma once
// JVCPUControl: follows the app's CPU use period by period and raises an
// alarm after a long stretch of high use in one app state: more than 60 s
// above 80 % without a break. After an alarm the next 59 periods add
// nothing, so one busy minute gives one alarm. In the background it also
// averages the use over windows of about 5 s and notes when the app is
// nearly idle there (below 6 %).
//
//   JVCPUControl control;
//   if (control.cultivateCpuUsage(percent, seconds)) dump();
//
// Thread-safety: one thread at a time (the stall monitor's queue).

class JVCPUControl {
public:
    static constexpr float kHighPercent = 80;
    static constexpr float kAlarmSeconds = 60;
    static constexpr unsigned kQuietPeriods = 60;

    // True when this period raises an alarm.
    bool cultivateCpuUsage(float usage, float seconds);
    void cultivateBackgroundCpu(float usage, float seconds);
    bool isBackgroundCPUTooSmall() const { return m_backgroundCPUTooSmall; }
    void willEnterForeground();
    void didEnterBackground();

private:
    void resetWindow(bool background);

    unsigned long long m_tickTok { 0 };
    bool m_lastOverEighty { false };
    float m_foregroundOverEightyTotalSec { 0 };
    float m_backgroundOverEightyTotalSec { 0 };
    float m_backgroundTotalCPU { 0 };
    float m_backgroundTotalSec { 0 };
    bool m_background { false };
    bool m_backgroundCPUTooSmall { false };
};
