#pragma once
// The rows of the settings and about screens, made by name by the table
// builder (bundle "JVSettingsModule"). Each reads its row data: "title",
// "rightTitle", "url" (a link row's action word or route), "status" and
// "action" (a switch) and "accessibilityIdentifier".
//
//   JVSettingBaseViewCell    title, value and arrow; the others build on it
//   JVSettingBlackViewCell   a clear spacer
//   JVSettingSwitchViewCell  the sound switch ("action" "sound")
//   JVAboutCustomViewCell    a link row: its tap runs the action its "url" names
//   JVAccountInfoLogoutViewCell  the log-out button
//   JVAboutItemViewCell      a value row (the version), the value beside or below
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;
class UIImageView;
class UILabel;
class UISwitch;

class JVSettingBaseViewCell : public JVTableViewCell {
    JV_CLASS(JVSettingBaseViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    static double getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle);
    // 1: the value goes below the title; 0: beside it.
    virtual int getLayout() const { return 0; }

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> rightLabel() const { return m_rightLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

protected:
    void setIdentifier(const std::string& identifier);
    void layoutTwoLines(double rightInset);
    void layoutOneLine(double rightInset);

    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_rightLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVSettingBlackViewCell : public JVTableViewCell {
    JV_CLASS(JVSettingBlackViewCell, JVTableViewCell)
public:
    void cellWillAppear() override;
};

class JVSettingSwitchViewCell : public JVSettingBaseViewCell {
    JV_CLASS(JVSettingSwitchViewCell, JVSettingBaseViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void enableSwitchTap();

    static double getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle);
    std::shared_ptr<UISwitch> cellSwitch() const { return m_cellSwitch; }

private:
    std::shared_ptr<UISwitch> m_cellSwitch;
};

class JVAboutCustomViewCell : public JVSettingBaseViewCell {
    JV_CLASS(JVAboutCustomViewCell, JVSettingBaseViewCell)
public:
    void cellWillAppear() override;
    void didSelectRow() override;

    static double getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle);
    // What a tap on a row with this "url" does.
    static void performAction(const std::string& url);

    static void rateJarvoSmart();
    static void gotoAbout();
    static void gotoPrivacy();
    static void gotoServiceAgreement();
    static void gotoSourcecomponent();
    static void checkVersion();
    static void gotoNetwork();
    static void gotoWebViewController(const std::string& title, const std::string& url);
    // Opens a route; a route no module answers yet says "not available".
    static void openRoute(const std::string& route);
};

class JVAccountInfoLogoutViewCell : public JVTableViewCell {
    JV_CLASS(JVAccountInfoLogoutViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void initView() override;
    void layoutSubviews() override;
    void logout();

    std::shared_ptr<UIButton> logoutBtn() const { return m_logoutBtn; }

private:
    std::shared_ptr<UIButton> m_logoutBtn;
};

class JVAboutItemViewCell : public JVSettingBaseViewCell {
    JV_CLASS(JVAboutItemViewCell, JVSettingBaseViewCell)
public:
    void cellWillAppear() override;
    void layoutSubviews() override;
    int getLayout() const override;

    static int layoutFor(const std::string& title, const std::string& value);
    static double getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle);
};
