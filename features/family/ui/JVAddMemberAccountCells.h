#pragma once
// The rows the add-member and link-account screens share.
//
// JVAddMemberAccountTableViewCell: the country and the account of the
// person to add or link. A tap on the country row opens the country picker
// (JVSmartFamilyBiz); a choice closes it. Every edit and choice sends
// "AddMemberChangeFamilyAccount" {"userAccount", "countryCode",
// "countryName"} (an empty value left out). The country shown is the row's
// custom data {"countryCode", "countryName"}, which the screen keeps from
// the last action, else the device region's: a rebuilt row never shows
// another country than the one the screen will send.
//
// JVAddMemberTipsTableViewCell {"access-share"}: links to the maker's app
// for iPhone and (unless the language is Chinese) Android; a tap copies the
// download link and says so. Empty in a brand that is not the maker's app.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/table/JVTableViewCell.h"

class JVAddMemberAccountTableViewCell : public JVTableViewCell, public JVSmartFamilyBizSelectCountryProtocol {
    JV_CLASS(JVAddMemberAccountTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kAction = "AddMemberChangeFamilyAccount";
    void initView() override;
    void cellWillAppear() override;
    const std::string& countryCode() const { return m_countryCode; }
    std::shared_ptr<UILabel> countryLabel() const { return m_countryLabel; }
    std::shared_ptr<UILabel> countryDetailLabel() const { return m_countryDetailLabel; }

    void countryClick();
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override;

private:
    void handleAction();
    void showCountry(const std::string& name, const std::string& code);
    std::string m_userAccount;
    std::string m_countryCode;
    std::string m_countryName;
    std::shared_ptr<UILabel> m_countryLabel;
    std::shared_ptr<UILabel> m_countryDetailLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIButton> m_countryButton;
    std::shared_ptr<UILabel> m_accountLabel;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIView> m_line;
};

class JVAddMemberTipsTableViewCell : public JVTableViewCell {
    JV_CLASS(JVAddMemberTipsTableViewCell, JVTableViewCell)
public:
    static constexpr int kIOSTag = 1001, kAndroidTag = 1002;
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> iOSLabel() const { return m_iOSLabel; }
    std::shared_ptr<UILabel> androidLabel() const { return m_androidLabel; }
    // What a finished tap on a label does: copy, then say so.
    void copyLink(int tag);

private:
    std::shared_ptr<UILabel> m_iOSLabel;
    std::shared_ptr<UILabel> m_androidLabel;
};
