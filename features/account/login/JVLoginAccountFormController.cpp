/*
 * Routes each account and country access to the field view if it exists, and to a preset string if
 * not. A subclass creates its fields and then calls the showPreset methods, which move the presets
 * into them.
 */
#include "features/account/login/JVLoginAccountFormController.h"

#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVSelectCountryView.h"

JV_REGISTER_CLASS(JVLoginAccountFormController);
JV_INSTANCE_VARIABLES(JVLoginAccountFormController, m_selectCountryView, m_accountView)

std::string JVLoginAccountFormController::account() const
{
    return m_accountView ? m_accountView->text() : m_presetAccount;
}

void JVLoginAccountFormController::setAccount(const std::string& account)
{
    if (m_accountView)
        m_accountView->setText(account);
    else
        m_presetAccount = account;
}

// Has no preset behind it: the result stays empty until the country view exists, even when an
// abbreviation was set.
std::string JVLoginAccountFormController::countryCode() const
{
    return m_selectCountryView ? m_selectCountryView->countryCode() : "";
}

std::string JVLoginAccountFormController::countryAbb() const
{
    return m_selectCountryView ? m_selectCountryView->countryAbb() : m_presetAbb;
}

void JVLoginAccountFormController::setCountryAbb(const std::string& abb)
{
    if (m_selectCountryView)
        m_selectCountryView->setCountryAbb(abb);
    else
        m_presetAbb = abb;
}

void JVLoginAccountFormController::showPresetCountry()
{
    if (m_selectCountryView && !m_presetAbb.empty())
        m_selectCountryView->setCountryAbb(m_presetAbb);
}

// Goes through the virtual setAccount, so a subclass's override also sees the preset.
void JVLoginAccountFormController::showPresetAccount()
{
    if (!m_presetAccount.empty())
        setAccount(m_presetAccount);
}
