#pragma once
// JVGesturePasswordViewController: the gesture-pattern screen in one of
// four modes: set a new pattern (drawn twice), unlock, change (old pattern
// first) and turn the lock off (pattern first). Patterns shorter than four
// nodes are refused; wrong patterns are limited by JVGesturePasswdService,
// and while the user has to wait the prompt says how long. A user who
// forgot the pattern proves who they are to the cloud (SMS code to the
// account's number, or the login password) and sets a new one.
//
//   JVGesturePasswordViewController::pushWithType(JVGesturePasswordViewController::Mode::Create);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/me/ATGestureLockView.h"
#include "features/account/me/JVGestureIdentityCheck.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVGesturePasswdTipsView;
class UILabel;

class JVGesturePasswordViewController : public JXBaseViewController, public ATGestureLockViewDelegate {
    JV_CLASS(JVGesturePasswordViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    enum class Mode { Create = 0, Unlock = 1, Change = 2, TurnOff = 3 };

    JVGesturePasswordViewController() = default;
    explicit JVGesturePasswordViewController(Mode mode) : m_type(mode) {}

    // Pushes a new screen on the top navigation controller.
    static void pushWithType(Mode mode);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void gestureLockView_didEndWithPasscode(ATGestureLockView& view, const std::string& passcode) override;
    void forgetAction();
    void identityConfirmed();

    Mode type() const { return m_type; }
    bool isVerify() const { return m_isVerify; }
    std::shared_ptr<ATGestureLockView> lockView() const { return m_lockView; }
    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }
    std::shared_ptr<UILabel> forgetLabel() const { return m_forgetLabel; }
    // Covers the grid when a pattern is first set, until its button is tapped.
    std::shared_ptr<JVGesturePasswdTipsView> tipsView() const { return m_tipsView; }

private:
    void prompt(const std::string& text, bool error);
    void rejected(ATGestureLockView& view, const std::string& passcode);
    void finished();

    Mode m_type { Mode::Unlock };
    bool m_isVerify { false };
    int m_errorTimes { 0 };
    std::string m_firstPasscode;
    std::shared_ptr<ATGestureLockView> m_lockView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UILabel> m_forgetLabel;
    std::shared_ptr<JVGesturePasswdTipsView> m_tipsView;
    JVGestureIdentityCheck m_identity;
};
