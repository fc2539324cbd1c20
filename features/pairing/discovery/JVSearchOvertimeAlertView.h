#pragma once
// JVSearchOvertimeAlertView: what the time-out sheet of a nearby search
// shows when nothing was found: a title, two lines of advice, "add
// manually", "try again" and a tappable help line. Each control tells the
// delegate; the sheet itself is JVActivatorAlertViewTools'.
//
// Identifiers: "overtime_manual", "overtime_retry", "overtime_details".
//
// Thread rule: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVSearchOvertimeAlertViewDelegate {
public:
    virtual ~JVSearchOvertimeAlertViewDelegate() = default;
    virtual void tryOnceMore() = 0;
    virtual void gotoManualVC() = 0;
    virtual void gotoDetailsHelpH5() = 0;
};

class JVSearchOvertimeAlertView : public UIView {
    JV_CLASS(JVSearchOvertimeAlertView, UIView)
public:
    // Builds and sizes itself for the screen's width.
    void build();
    void setDelegate(std::weak_ptr<JVSearchOvertimeAlertViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::shared_ptr<JVSearchOvertimeAlertViewDelegate> delegate() const { return m_delegate.lock(); }

    std::weak_ptr<JVSearchOvertimeAlertViewDelegate> m_delegate;
    std::shared_ptr<UILabel> m_title, m_content;
    std::shared_ptr<UIButton> m_manualAdd, m_tryAgain, m_details;
};
