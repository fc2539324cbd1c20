#pragma once
// JVOTAController: the firmware upgrade screen every upgrade flow shows. It
// knows nothing of devices or the cloud: a header with title and subtitle,
// and either an upgrade button (no progress yet) or two progress texts and
// a bar (a progress value is set); a footer with the firmware description;
// a watchdog countdown. Upgrade flows derive from it and fill the hooks.
//
//   auto screen = std::make_shared<MyUpgradeScreen>(0);   // light theme
//   screen->setContentTitle("Main module");
//   screen->setProgress(40);                              // the upgrading layout
//   screen->startCountdownWithWaitingTime(30);
//
// The layout changes only when the progress turns from none to a value or
// back; later values only move the bar.
//
// Thread-safety: main thread; the countdown ticks on the main queue, holds
// the screen weakly and goes with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLabel;
class JVOTAHeartBeat;
class JVOTAProgressView;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

class JVOTAController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVOTAController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // 1: dark; anything else: light.
    explicit JVOTAController(unsigned theme = 0);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Light text on the dark theme's bar.
    UIStatusBarStyle preferredStatusBarStyle() const override;

    unsigned theme() const { return m_theme; }
    void setContentTitle(const std::string& text);
    void setContentSubTitle(const std::string& text);
    void setProgressDesc(const std::string& text);
    void setProgressSubDesc(const std::string& text);
    void setFirmwareDesc(const std::string& text);
    const std::string& contentTitle() const { return m_contentTitle; }
    const std::string& contentSubTitle() const { return m_contentSubTitle; }
    const std::string& progressDesc() const { return m_progressDesc; }
    const std::string& progressSubDesc() const { return m_progressSubDesc; }
    const std::string& firmwareDesc() const { return m_firmwareDesc; }

    // Percent, 0 to 100; nullopt selects the upgrade-button layout.
    void setProgress(std::optional<double> percent, bool animated = true);
    std::optional<double> progress() const { return m_progress; }
    bool showsUpgradeButton() const;

    // The spinner in the button's place while a start is under way.
    void startUpgradeButtonBeginLoading();
    void startUpgradeButtonEndLoading();
    bool isButtonLoading() const;

    void startCountdownWithWaitingTime(std::int64_t seconds);
    // Starts a fired or stopped countdown again; nothing before the first.
    void heartBeat();
    void stopBeat();
    bool isCountingDown() const;

    // Hooks for the upgrade flows.
    virtual void startUpgradeButtonTapped();
    virtual void backButtonTapped();
    virtual void firmwareUpgradeTimeOut();

    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    std::shared_ptr<UIButton> upgradeButton() const { return m_upgradeButton; }
    std::shared_ptr<JVOTAProgressView> progressView() const { return m_progressView; }
    std::shared_ptr<UILabel> progressDescLabel() const { return m_progressDescLabel; }
    std::shared_ptr<UILabel> progressSubDescLabel() const { return m_progressSubDescLabel; }
    std::shared_ptr<UIView> headerView() const { return m_headerView; }

private:
    void initView();
    void layoutHeader();
    void layoutPage();
    void applyTheme();

    unsigned m_theme { 0 };
    std::string m_contentTitle, m_contentSubTitle, m_progressDesc, m_progressSubDesc, m_firmwareDesc;
    std::optional<double> m_progress;
    std::shared_ptr<JVOTAHeartBeat> m_countdown;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_contentView, m_headerView, m_footerView, m_lineView;
    std::shared_ptr<UILabel> m_contentTitleLabel, m_progressDescLabel, m_progressSubDescLabel;
    std::shared_ptr<JVLabel> m_contentSubTitleLabel, m_firmwareDescLabel;
    std::shared_ptr<UIButton> m_upgradeButton;
    std::shared_ptr<UIImageView> m_buttonLoadingView;
    std::shared_ptr<JVOTAProgressView> m_progressView;
};
