/*
 * Builds the upgrade screen in code and computes its frames by hand. viewDidLoad creates the
 * views, colours them and picks the button layout through setProgress, which swaps button and
 * spinner for progress texts and bar by adding and removing subviews. Once the views exist, a new
 * text or progress value ends in layoutPage, which sizes the header and stacks the footer below
 * it. The countdown runs beside this and reaches the screen through firmwareUpgradeTimeOut.
 */
#include "features/ota/screen/JVOTAController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/ota/general/JVOTAHeartBeat.h"
#include "features/ota/screen/JVOTAProgressView.h"
#include "foundation/log/JVLogger.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVOTAController);
JV_INSTANCE_VARIABLES(JVOTAController, m_scrollView, m_upgradeButton, m_buttonLoadingView, m_progressView,
    m_contentView, m_headerView, m_footerView, m_lineView, m_contentTitleLabel, m_progressDescLabel,
    m_progressSubDescLabel, m_contentSubTitleLabel, m_firmwareDescLabel)

namespace {

// Adding and removing the animation must use the same key, or the spinner would go on turning.
constexpr const char* kSpin = "rotationAnimation";

// Measures a label for at most the given width. A negative width, as when the view still has zero
// bounds, counts as 0, and the result is capped in case the label reports more than it was
// offered.
CGSize fit(const UILabel& label, double width)
{
    CGSize size = label.sizeThatFits(CGSize { std::max(0.0, width), 20000 });
    return CGSize { std::min(size.width, std::max(0.0, width)), size.height };
}

} // namespace

JVOTAController::JVOTAController(unsigned theme)
    : m_theme(theme)
{
    // Set in the constructor because it has to be in place before the screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

void JVOTAController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The order matters: applyTheme colours views that initView creates, and initView attaches
    // neither the button nor the progress views, so setProgress has to choose a layout.
    initView();
    applyTheme();
    setProgress(std::nullopt);
}

UIStatusBarStyle JVOTAController::preferredStatusBarStyle() const
{
    return m_theme == 1 ? UIStatusBarStyle::LightContent : UIStatusBarStyle::Default;
}

void JVOTAController::initView()
{
    m_scrollView = std::make_shared<UIScrollView>();
    m_contentView = std::make_shared<UIView>();
    m_headerView = std::make_shared<UIView>();
    m_footerView = std::make_shared<UIView>();
    m_lineView = std::make_shared<UIView>();
    m_contentTitleLabel = std::make_shared<UILabel>();
    m_contentTitleLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_contentTitleLabel->setNumberOfLines(0);
    m_contentSubTitleLabel = std::make_shared<JVLabel>();
    m_contentSubTitleLabel->setFont(UIFont::systemFontOfSize(14));
    m_contentSubTitleLabel->setJv_lineSpace(5);
    m_contentSubTitleLabel->setNumberOfLines(0);
    m_progressDescLabel = std::make_shared<UILabel>();
    m_progressDescLabel->setFont(UIFont::systemFontOfSize(14));
    m_progressSubDescLabel = std::make_shared<UILabel>();
    m_progressSubDescLabel->setFont(UIFont::systemFontOfSize(14));
    m_progressSubDescLabel->setTextAlignment(NSTextAlignment::Right);
    m_firmwareDescLabel = std::make_shared<JVLabel>();
    m_firmwareDescLabel->setFont(UIFont::systemFontOfSize(14));
    m_firmwareDescLabel->setJv_lineSpace(6);
    m_firmwareDescLabel->setNumberOfLines(0);
    m_lineView->setAlpha(0.1);

    m_upgradeButton = std::make_shared<UIButton>();
    m_upgradeButton->layer()->setCornerRadius(15);
    m_upgradeButton->setClipsToBounds(true);
    m_upgradeButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    m_upgradeButton->setTitle(jv_localized("ota_upgrade"), UIControlStateNormal);
    // Stays the same in each language, unlike the title.
    m_upgradeButton->setAccessibilityIdentifier("ota_upgrade");
    // The screen owns the button and the button holds this block, so a strong capture would keep
    // both alive for good.
    std::weak_ptr<JVOTAController> weak = weakFromThis<JVOTAController>();
    m_upgradeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->startUpgradeButtonTapped();
    }, UIControlEventTouchUpInside);
    m_buttonLoadingView = std::make_shared<UIImageView>(UIImage::imageNamed("JVOTADefaultUI.bundle/jv_upgrade_loading"));
    m_buttonLoadingView->setHidden(true);
    m_progressView = std::make_shared<JVOTAProgressView>();

    view()->addSubview(m_scrollView);
    m_scrollView->addSubview(m_contentView);
    m_contentView->addSubview(m_headerView);
    m_contentView->addSubview(m_footerView);
    m_headerView->addSubview(m_contentTitleLabel);
    m_headerView->addSubview(m_contentSubTitleLabel);
    m_footerView->addSubview(m_lineView);
    m_footerView->addSubview(m_firmwareDescLabel);
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("firmware_info")) });
}

void JVOTAController::applyTheme()
{
    bool dark = m_theme == 1;
    auto white = UIColor::whiteColor();
    auto ink = UIColor::colorWithHex(0x22242C);
    auto quiet = dark ? UIColor::colorWithHex(0xFFFFFF, 0.6) : UIColor::colorWithHex(0x81828B);
    // The light theme leaves the bar as it is. On dark, the centre item from initView is replaced
    // by one with a white tint.
    if (dark) {
        view()->setBackgroundColor(UIColor::colorWithHex(0x0F0F0F));
        setJv_topBarSeparatorAlpha(*this, 0);
        setJv_topBarBackgroundColor(*this, UIColor::colorWithHex(0x141414));
        auto back = JVNavigationBarItem::backItem();
        back->setNormalTintColor(white);
        setJv_topBarBackItem(*this, back);
        auto centre = JVNavigationBarItem::centerItem(jv_localized("firmware_info"));
        centre->setNormalTintColor(white);
        setJv_topBarCenterItems(*this, { centre });
    }
    auto panel = dark ? UIColor::colorWithHex(0x161616) : white;
    m_headerView->setBackgroundColor(panel);
    m_footerView->setBackgroundColor(panel);
    m_contentTitleLabel->setTextColor(dark ? white : ink);
    m_contentSubTitleLabel->setTextColor(dark ? white : ink);
    m_progressDescLabel->setTextColor(dark ? white : ink);
    m_progressSubDescLabel->setTextColor(quiet);
    m_firmwareDescLabel->setTextColor(quiet);
    m_lineView->setBackgroundColor(dark ? white : UIColor::blackColor());
    m_upgradeButton->setBackgroundColor(UIColor::colorWithHex(dark ? 0x017AFF : 0xF0F0F7));
    m_upgradeButton->setTitleColor(dark ? white : UIColor::colorWithHex(0x017AFF), UIControlStateNormal);
}

// A new title may wrap to a different number of lines and move what stands below it, hence the new
// layout; the other text setters do the same.
void JVOTAController::setContentTitle(const std::string& text)
{
    m_contentTitle = text;
    if (m_contentTitleLabel)
        m_contentTitleLabel->setText(text);
    layoutPage();
}

void JVOTAController::setContentSubTitle(const std::string& text)
{
    m_contentSubTitle = text;
    if (m_contentSubTitleLabel)
        m_contentSubTitleLabel->setText(text);
    layoutPage();
}

void JVOTAController::setProgressDesc(const std::string& text)
{
    m_progressDesc = text;
    if (m_progressDescLabel)
        m_progressDescLabel->setText(text);
    layoutPage();
}

void JVOTAController::setProgressSubDesc(const std::string& text)
{
    m_progressSubDesc = text;
    if (m_progressSubDescLabel)
        m_progressSubDescLabel->setText(text);
    layoutPage();
}

void JVOTAController::setFirmwareDesc(const std::string& text)
{
    m_firmwareDesc = text;
    if (m_firmwareDescLabel)
        m_firmwareDescLabel->setText(text);
    layoutPage();
}

// Reads the view tree instead of m_progress, because setProgress stores the new value before it
// asks which layout is still on screen.
bool JVOTAController::showsUpgradeButton() const
{
    return m_upgradeButton && m_upgradeButton->superview() == m_headerView;
}

void JVOTAController::setProgress(std::optional<double> percent, bool)
{
    m_progress = percent;
    if (!m_headerView)
        return;
    if (!percent) {
        // A nullopt while the button is already shown leaves a running spinner alone, so a flow
        // whose start failed has to call startUpgradeButtonEndLoading itself.
        if (!showsUpgradeButton()) {
            startUpgradeButtonEndLoading();
            m_headerView->addSubview(m_upgradeButton);
            m_headerView->addSubview(m_buttonLoadingView);
            m_progressDescLabel->removeFromSuperview();
            m_progressSubDescLabel->removeFromSuperview();
            m_progressView->removeFromSuperview();
        }
        layoutPage();
        return;
    }
    // Also sets the bar going again after firmwareUpgradeTimeOut has stopped it.
    if (!m_progressView->animating())
        m_progressView->setAnimating(true);
    m_progressView->setProgress(double(float(*percent)) * 0.01);
    if (showsUpgradeButton()) {
        // Ends the loading state before the spinner leaves, since isButtonLoading looks only at
        // its hidden flag and would stay true off screen.
        startUpgradeButtonEndLoading();
        m_upgradeButton->removeFromSuperview();
        m_buttonLoadingView->removeFromSuperview();
        m_headerView->addSubview(m_progressDescLabel);
        m_headerView->addSubview(m_progressSubDescLabel);
        m_headerView->addSubview(m_progressView);
    }
    layoutPage();
}

void JVOTAController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    layoutPage();
}

// Works from the top down and sets the header's height last. In the button layout, a title 20 high
// and a subtitle 17 high put the subtitle at 15 + 20 + 3 = 38 and make the header 38 + 17 + 16 =
// 71 high.
void JVOTAController::layoutHeader()
{
    double width = view()->bounds().size.width;
    double right = width - 16;
    if (showsUpgradeButton()) {
        // The button is its one-line title plus 20 on each side, so a longer title takes width
        // from the texts. In a view 375 wide, a title of 40 gives a button from 279 to 359, and
        // right falls to 269.
        CGSize title = m_upgradeButton->titleLabel()->sizeThatFits(CGSize { 2000, 30 });
        double buttonWidth = title.width + 40;
        CGRect button = CGRect::make(right - buttonWidth, 22, buttonWidth, 30);
        m_upgradeButton->setFrame(button);
        CGSize spinner = m_buttonLoadingView->image() ? m_buttonLoadingView->image()->size() : CGSize { 20, 20 };
        m_buttonLoadingView->setFrame(CGRect::make(button.origin.x + (button.size.width - spinner.width) / 2,
            button.origin.y + (button.size.height - spinner.height) / 2, spinner.width, spinner.height));
        right = button.origin.x - 10;
    }
    CGSize title = fit(*m_contentTitleLabel, right - 16);
    m_contentTitleLabel->setFrame(CGRect::make(16, 15, title.width, title.height));
    double subTop = 15 + title.height + 3;
    CGSize sub = fit(*m_contentSubTitleLabel, right - 16);
    m_contentSubTitleLabel->setFrame(CGRect::make(16, subTop, sub.width, sub.height));
    double bottom = subTop + sub.height + 16;
    if (!showsUpgradeButton()) {
        double half = width / 2;
        // With the same text sizes the progress texts start at 38 + 17 + 42 = 97; a text 17 high
        // puts the bar at 120 and makes the header 120 + 5 + 65 = 190 high.
        double descTop = subTop + sub.height + 42;
        CGSize desc = fit(*m_progressDescLabel, half);
        m_progressDescLabel->setFrame(CGRect::make(16, descTop, desc.width, desc.height));
        CGSize subDesc = fit(*m_progressSubDescLabel, half);
        m_progressSubDescLabel->setFrame(CGRect::make(width - 16 - subDesc.width, descTop, subDesc.width, subDesc.height));
        double barTop = descTop + desc.height + 6;
        m_progressView->setFrame(CGRect::make(16, barTop, std::max(0.0, width - 32), 5));
        bottom = barTop + 5 + 65;
    }
    m_headerView->setFrame(CGRect::make(0, 16, width, bottom));
}

void JVOTAController::layoutPage()
{
    if (!m_headerView || !isViewLoaded())
        return;
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    m_scrollView->setFrame(CGRect::make(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)));
    // Has to come before the footer, whose top is read from the header's new frame.
    layoutHeader();
    double width = bounds.size.width;
    CGRect header = m_headerView->frame();
    double lineTop = header.origin.y + header.size.height;
    CGSize desc = fit(*m_firmwareDescLabel, width - 32);
    m_footerView->setFrame(CGRect::make(0, lineTop, width, 1 + 16 + desc.height + 15));
    m_lineView->setFrame(CGRect::make(15, 0, width - 15, 1));
    m_firmwareDescLabel->setFrame(CGRect::make(16, 1 + 16, desc.width, desc.height));
    double contentHeight = lineTop + m_footerView->frame().size.height;
    m_contentView->setFrame(CGRect::make(0, 0, width, contentHeight));
    // Has to match the content view, or the end of a long description could not be scrolled to.
    m_scrollView->setContentSize(CGSize { width, contentHeight });
}

void JVOTAController::startUpgradeButtonBeginLoading()
{
    if (!m_upgradeButton)
        return;
    // A hidden button takes no taps, so the upgrade can't be started twice from here while the
    // spinner turns.
    m_upgradeButton->setHidden(true);
    m_buttonLoadingView->setHidden(false);
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(1.0);
    spin->setRepeatCount(HUGE_VALF);
    spin->setRemovedOnCompletion(false);
    m_buttonLoadingView->layer()->addAnimation(spin, kSpin);
}

void JVOTAController::startUpgradeButtonEndLoading()
{
    if (!m_upgradeButton)
        return;
    m_upgradeButton->setHidden(false);
    m_buttonLoadingView->setHidden(true);
    m_buttonLoadingView->layer()->removeAnimationForKey(kSpin);
}

bool JVOTAController::isButtonLoading() const
{
    return m_buttonLoadingView && !m_buttonLoadingView->isHidden();
}

void JVOTAController::startCountdownWithWaitingTime(std::int64_t seconds)
{
    // Only one countdown is kept, so the old one is stopped before it is replaced.
    stopBeat();
    std::weak_ptr<JVOTAController> weak = weakFromThis<JVOTAController>();
    m_countdown = JVOTAHeartBeat::make(seconds, [weak] {
        if (auto self = weak.lock())
            self->firmwareUpgradeTimeOut();
    });
    m_countdown->start();
}

void JVOTAController::heartBeat()
{
    if (m_countdown)
        m_countdown->heartBeat();
}

// Keeps the countdown object, so a later heartBeat starts it again with the same waiting time.
// Once an upgrade has ended, late progress reports must not be passed on to heartBeat.
void JVOTAController::stopBeat()
{
    if (m_countdown)
        m_countdown->stop();
}

bool JVOTAController::isCountingDown() const
{
    return m_countdown && m_countdown->isBeating();
}

// The base only logs; a derived screen starts its upgrade here and turns the spinner on itself.
void JVOTAController::startUpgradeButtonTapped()
{
    JVLOG(0, "OtherModule", "startUpgradeButtonTapped");
}

void JVOTAController::backButtonTapped()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// An override that does not call this one leaves the bar animating. The countdown has already
// stopped when it calls this, so it may be started again from here.
void JVOTAController::firmwareUpgradeTimeOut()
{
    if (m_progressView)
        m_progressView->setAnimating(false);
    JVLOG(0, "OtherModule", "firmwareUpgradeTimeOut");
}

void JVOTAController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Goes through the hook, so a derived screen that wants to keep the user here overrides only
    // backButtonTapped.
    backButtonTapped();
}
