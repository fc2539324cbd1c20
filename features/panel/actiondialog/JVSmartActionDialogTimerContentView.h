#pragma once
// The page of the single countdown dialog: the setting wheel while no
// countdown runs (model hasSetTimer NO) and the running countdown while one
// does. A start with a non-zero pick writes the seconds to the model's
// dialogTimer, reports through bottomEventBlock (nil), then turns the model
// to running and shows the countdown; a start of 0 reports and stays. The
// countdown's cancel tap (nil) and its end event pass through
// bottomEventBlock unchanged; at the end a model with needTimerCycle YES
// shows the wheel again. centerEventBlock follows the view on show.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerView.h"

class JVSmartActionDialogTimerContentView : public JVSmartActionDialogTimerBaseView {
    JV_CLASS(JVSmartActionDialogTimerContentView, JVSmartActionDialogTimerBaseView)
public:
    static std::shared_ptr<JVSmartActionDialogTimerContentView> timerViewWithModel(
        const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);

    // Shows the view of the model's state and hands it the model.
    void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model) override;
    // Also hands the block to the inner view that shows.
    void setCenterEventBlock(JVSmartActionDialogEventBlock b) override;
    std::shared_ptr<JVSmartActionDialogTimerView> timerView();
    std::shared_ptr<JVSmartActionDialogTimerSetView> timerSetView();
    void layoutSubviews() override;

private:
    void initView();
    void onStart(double seconds);
    void onCountdownEvent(const Value& event);

    std::shared_ptr<JVSmartActionDialogTimerView> m_timerView;
    std::shared_ptr<JVSmartActionDialogTimerSetView> m_timerSetView;
};
