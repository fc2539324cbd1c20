#pragma once
// JVChangePwdGuideViewController: the change-password start for a
// signed-in user ("modifyPassword"): says where the code will go (the
// account's e-mail, else its phone number) and, on "fgt_getcode", sends a
// reset code and opens the code screen.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/account/login/JVLoginBaseController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class UILabel;

class JVChangePwdGuideViewController : public JVLoginBaseController {
    JV_CLASS(JVChangePwdGuideViewController, JVLoginBaseController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void handleGetAuthCode();

    // Where the code goes for a stored e-mail and phone ("86-1380000"):
    // the e-mail (type 4), else the number after the last "-" (type 5).
    struct Target {
        std::string account;
        long type { 0 };
    };
    static std::optional<Target> targetFor(const std::string& email, const std::string& phoneNumber);

    std::shared_ptr<UILabel> messageLabel() const { return m_messageLabel; }

private:
    std::shared_ptr<UILabel> m_messageLabel;
    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
};
