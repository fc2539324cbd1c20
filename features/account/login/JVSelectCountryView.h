#pragma once
// JVSelectCountryView: the country row at the top of the account screens:
// the country name, optionally "+" and its calling code, and a tap that
// opens the shared country picker. A brand that fixes the country code in
// its login configuration gets a row without arrow that cannot be tapped.
// The delegate hears of a country the user picked (not of one a screen set).
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "uikit/country/JXSelectCountryViewController.h"

class UIImageView;
class UILabel;

class JVSelectCountryDelegate {
public:
    virtual ~JVSelectCountryDelegate() = default;
    virtual void countryAbbDidChanged(const std::string& abb) { (void)abb; }
    virtual void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code)
    {
        (void)abb;
        (void)code;
    }
};

class JVSelectCountryView : public UIView, public ATSelectCountryDelegate {
    JV_CLASS(JVSelectCountryView, UIView)
public:
    static std::shared_ptr<JVSelectCountryView> make();

    const std::string& countryCode() const { return m_countryCode; }
    const std::string& countryName() const { return m_countryName; }
    const std::string& countryAbb() const { return m_countryAbb; }
    void setCountryAbb(const std::string& abb);
    bool showCountryCode() const { return m_showCountryCode; }
    void setShowCountryCode(bool show);
    void setDelegate(std::weak_ptr<JVSelectCountryDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UILabel> countryLabel() const { return m_countryLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

    void showSelectCountryVC();
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override;

private:
    void build();
    void initData();
    void loadData();
    bool fixed() const;

    std::string m_countryCode;
    std::string m_countryName;
    std::string m_countryAbb;
    bool m_showCountryCode { true };
    std::weak_ptr<JVSelectCountryDelegate> m_delegate;
    std::shared_ptr<UILabel> m_countryLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIView> m_line;
};
