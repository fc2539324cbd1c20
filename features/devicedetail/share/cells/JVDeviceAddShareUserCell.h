#pragma once
// JVDeviceAddShareUserCell: the add-share form: the country line ("United
// Kingdom +44", a tap runs the row's `selectCountry`) over the account
// field. The row's rawModel is a JVDeviceAddShareUserCell::Row; the page
// reads `account()` when the user finishes.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceAddShareUserCell : public JVTableViewCell {
    JV_CLASS(JVDeviceAddShareUserCell, JVTableViewCell)
public:
    static constexpr double kHeight = 16 + 56 + 56;

    struct Row {
        std::string countryCode;
        std::string countryName;
        std::function<void()> selectCountry;
    };
    // "United Kingdom +44"; "+44" when the name is not known.
    static std::string countryText(const std::string& name, const std::string& code);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    // As typed; the page trims it.
    std::string account() const { return m_accountField->text(); }

private:
    std::shared_ptr<UIView> m_gap, m_countryView, m_countryRule, m_accountRule;
    std::shared_ptr<UILabel> m_countryCaption, m_region, m_accountCaption;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UITextField> m_accountField;
};
