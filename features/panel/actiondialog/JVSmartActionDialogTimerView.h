#pragma once
// The running countdown: the seconds left as hh:mm:ss, counted down once a
// second on the platform clock from the model's dialogTimer (cut toward
// zero). The first tick shows the full time; one second after showing 1 it
// sends the end event {"timer": 0 (an integer), "isTimerOver": true} once
// through bottomEventBlock. A new model restarts the count and cancels the
// old one, so no tick of the old count lands after the restart. A count of
// 0 starts nothing; a negative one ends at its first tick.
//
// Thread-safety: main thread only; ticks run on the main queue.

#include <cstdint>
#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogTimerBaseView.h"
#include "platform/foundation/Dispatch.h"

class JVSmartActionDialogTimerView : public JVSmartActionDialogTimerBaseView {
    JV_CLASS(JVSmartActionDialogTimerView, JVSmartActionDialogTimerBaseView)
public:
    static std::shared_ptr<JVSmartActionDialogTimerView> timerViewWithModel(
        const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);
    ~JVSmartActionDialogTimerView() override;

    void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model) override;
    // (Re)starts the countdown from the model.
    void flushTime();
    // Stops a running count without an end event.
    void cancelCountdown() { stop(); }
    void setTimerLabelColon(const std::string& text);
    std::shared_ptr<UILabel> timerLabel();
    bool isCounting() const { return m_flushTimer && m_flushTimer->isValid(); }
    void layoutSubviews() override;

    // "hh:mm:ss" of a count of seconds.
    static std::string timeText(std::int32_t seconds);

private:
    void tick(std::uint64_t generation);
    void stop();

    std::shared_ptr<UILabel> m_timerLabel;
    std::shared_ptr<NSTimer> m_flushTimer;
    std::int32_t m_counter { 0 };
    // Ticks of an earlier countdown carry an older generation and are dropped.
    std::uint64_t m_generation { 0 };
    bool m_ready { false };
};
