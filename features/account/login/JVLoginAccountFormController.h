#pragma once
// JVLoginAccountFormController: the login screens that ask for a country and
// an account (login, code login, registration, forgotten password). Callers
// fill the account and country before the screen has loaded its fields;
// what they set is kept and shown once the fields exist, and read back
// from the fields afterwards.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginBaseController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginTextView;
class JVSelectCountryView;

class JVLoginAccountFormController : public JVLoginBaseController {
    JV_CLASS(JVLoginAccountFormController, JVLoginBaseController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::string account() const;
    virtual void setAccount(const std::string& account);
    std::string countryCode() const;
    std::string countryAbb() const;
    void setCountryAbb(const std::string& abb);

    std::shared_ptr<JVLoginTextView> accountView() const { return m_accountView; }
    std::shared_ptr<JVSelectCountryView> selectCountryView() const { return m_selectCountryView; }

protected:
    // Show what callers set before the fields existed; subclasses call them
    // once they made the fields (the account through `setAccount`).
    void showPresetCountry();
    void showPresetAccount();

    std::shared_ptr<JVSelectCountryView> m_selectCountryView;
    std::shared_ptr<JVLoginTextView> m_accountView;

private:
    std::string m_presetAccount;
    std::string m_presetAbb;
};
