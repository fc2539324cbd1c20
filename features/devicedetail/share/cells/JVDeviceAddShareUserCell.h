#pragma once
// JVDeviceAddShareUserCell: the add-share form: the country line ("United
// Kingdom +44"; a tap opens the country picker, whose answer the cell
// takes) over the account field. Each time the row is shown anew the
// country falls back to the device's region. The page reads
// `countryCode()` and `account()` when the user finishes.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/country/JXSelectCountryViewController.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceAddShareUserCell : public JVTableViewCell, public ATSelectCountryDelegate {
    JV_CLASS(JVDeviceAddShareUserCell, JVTableViewCell)
public:
    static constexpr double kHeight = 16 + 56 + 56;

    // "United Kingdom +44"; "+44" when the name is not known.
    static std::string countryText(const std::string& name, const std::string& code);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    // As typed; the page trims it.
    std::string account() const { return m_accountField->text(); }
    // The dialling code, without "+", and the country's name.
    const std::string& countryCode() const { return m_countryCode; }
    const std::string& countryName() const { return m_countryName; }
    // Opens the country picker from the top-most screen.
    void selectCountry();
    // Writes the country into its line.
    void refreshCountry();
    // The picker's answer: takes the country and closes the picker.
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override;

private:
    std::string m_countryCode, m_countryName;
    std::shared_ptr<UIView> m_gap, m_countryView, m_countryRule, m_accountRule;
    std::shared_ptr<UILabel> m_countryCaption, m_region, m_accountCaption;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UITextField> m_accountField;
};
