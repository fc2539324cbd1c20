/*
 * Runs the page shown after a failed pairing and leads from it to a retry, help, the reset guide
 * or a report. It has two forms: m_type 0 lists the likely causes for the link mode, and m_type 1
 * shows the title, text and actions that customViewWithErrorCode took from an error code. That
 * choice and the modes must be set before viewDidLoad, which builds the controls from them once. A
 * stored count of EZ failures decides which button is emphasised. Retrying pops back to the flow
 * page, held weakly, and sets its mode there.
 */
#include "features/pairing/feedback/JVActivatorFeedbackVC.h"

#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "features/pairing/feedback/JVActivatorFeedbackQItemView.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "modulekit/JVUsageEvent.h"
#include "features/pairing/flow/JVActivatorRouter.h"

#include <algorithm>
#include <cstdio>

#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "features/pairing/model/JVDeviceConfigError.h"
#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVActivatorFeedbackVC);
JV_INSTANCE_VARIABLES(JVActivatorFeedbackVC, m_feedback, m_title, m_message, m_retry, m_other, m_help, m_report,
    m_guide)

namespace {

double unit() { return JV_ScreenWidth() / 375.0; }

} // namespace

// An error without a message counts as no error here. The page's own message label does not use
// this fallback; it hides instead.
std::string JVActivatorFeedbackVC::messageForError(const std::optional<NSError>& error)
{
    if (error && !error->message().empty())
        return error->message();
    return jv_localized("jv_activator_failed_generic");
}

// Any mode other than AP gets the EZ causes. The order matters, since viewDidLoad numbers the rows
// by position.
std::vector<std::string> JVActivatorFeedbackVC::causesForMode(int mode)
{
    if (mode == JVLinkModeAP)
        return { jv_localized("jv_activator_ap_failure1"), jv_localized("jv_activator_ap_failure2"),
            jv_localized("jv_activator_ezAp_failure") };
    return { jv_localized("jv_activator_ez_failure1"), jv_localized("jv_activator_ez_failure2"),
        jv_localized("jv_activator_ezAp_failure") };
}

// The count is stored as decimal text. Reading stops at the first character that is not a digit,
// so "12x" gives 12 and an empty text 0. It also stops once the value passes 100000, which caps
// the result at 1000009 and keeps the int from overflowing.
int JVActivatorFeedbackVC::ezFailureCount()
{
    std::string text = JVSLKVOperator::stringValueForKey(kEzCountKey).stringValue();
    int count = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || count > 100000)
            return count;
        count = count * 10 + (c - '0');
    }
    return count;
}

// Switches the page to its error form. The first action feeds the retry button and the last one
// the second button, so a single action fills both; the list must not be empty.
void JVActivatorFeedbackVC::customViewWithErrorCode(std::uint64_t type)
{
    m_type = 1;
    JVDeviceConfigError::deviceConfigErrorType(type,
        [this](const std::string& title, const std::string& subTitle, const std::vector<Value>& actions) {
            m_customTitle = title;
            m_customContext = subTitle;
            m_tryAgainAction = int(actions.front()["action"].intValue());
            m_changeTypeAction = int(actions.back()["action"].intValue());
            m_tryAgainTitle = actions.front()["title"].stringValue();
            m_changeTypeTitle = actions.back()["title"].stringValue();
        });
}

// Creates the button and adds it to the page, but leaves its frame to viewDidLayoutSubviews. The
// theme colours only a primary button; without a theme it falls back to white on blue. Other
// buttons keep the fixed grey.
std::shared_ptr<UIButton> JVActivatorFeedbackVC::makeButton(const std::string& title, const std::string& id, bool primary)
{
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setTitle(title, UIControlStateNormal);
    auto theme = JVTheme::theme();
    UIColorPtr background = primary && theme ? theme->primary_button_bg_color() : JV_HexColor(0xF2F2F7);
    UIColorPtr text = primary && theme ? theme->primary_button_font_color() : JV_HexColor(0x495054);
    if (primary && !theme) {
        background = JV_HexColor(0x1E6FFF);
        text = UIColor::whiteColor();
    }
    b->setTitleColor(text, UIControlStateNormal);
    // A press shows as the same colour a shade lighter.
    b->setBackgroundImage(UIImage::imageWithColor(background), UIControlStateNormal);
    b->setBackgroundImage(UIImage::imageWithColor(background->colorWithAlphaComponent(0.9)), UIControlStateHighlighted);
    b->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    // Half of the 46 unit height that layout gives the button, so its ends are round; the two
    // values belong together.
    b->layer()->setCornerRadius(23 * unit());
    // The background is an image, which would cover the rounded corners if it were not clipped.
    b->setClipsToBounds(true);
    b->setAccessibilityIdentifier(id);
    view()->addSubview(b);
    return b;
}

void JVActivatorFeedbackVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // Only the close item leaves: a swipe would land on the stopped flow.
    setJv_topBarPopGestureType(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    view()->setBackgroundColor(UIColor::whiteColor());
    auto close = JVNavigationBarItem::itemWithTitle(jv_localized("jv_activator_feedback_close"));
    close->setAccessibilityIdentifier("activator_failure_close");
    close->setTargetAction(sharedFromThis<JVActivatorFeedbackVC>(), &JVActivatorFeedbackVC::closeItemAction);
    setJv_topBarLeftItem(*this, close);
    bool makersApp = JVCustomConfig::sharedInstance()->isJarvoApp();
    if (makersApp) {
        auto feedback = JVNavigationBarItem::itemWithTitle(jv_localized("app_guide_feedback_ok"));
        feedback->setTitleFont(UIFont::systemFontOfSize(16));
        feedback->setAccessibilityIdentifier("activator_failure_feedback");
        feedback->setTargetAction(sharedFromThis<JVActivatorFeedbackVC>(), &JVActivatorFeedbackVC::feedbackItemAction);
        setJv_topBarRightItem(*this, feedback);
    }
    std::weak_ptr<JVActivatorFeedbackVC> weak = weakFromThis<JVActivatorFeedbackVC>();

    // The counter rises once per EZ page, a device's error page too; other
    // modes never touch it.
    int count = ezFailureCount();
    bool ez = m_linkMode == JVLinkModeEZ;
    // Uses the count from before this page. The first EZ failure reads 0, stores 1 and keeps the
    // plain tips; the second reads 1, stores 2 and suggests switching, provided there is another
    // mode.
    m_steers = m_type == 0 && count >= 1 && ez && m_otherMode != 0;
    if (ez) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", count + 1);
        JVSLKVOperator::setStringValue_forKey(Value(std::string(text)), kEzCountKey);
    }

    m_title = std::make_shared<UILabel>();
    m_title->setAccessibilityIdentifier("activator_failure_title");
    // The named font may be missing, so the bold system font of the same size stands in.
    auto titleFont = UIFont::fontWithName("HelveticaNeue-CondensedBold", 22);
    m_title->setFont(titleFont ? titleFont : UIFont::boldSystemFontOfSize(22));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setNumberOfLines(0);
    m_title->setTextAlignment(NSTextAlignment::Center);
    if (m_type == 1)
        m_title->setText(m_customTitle);
    else
        m_title->setText(jv_localized("jv_smart_scene_feedback_no_respond") + "\n"
            + jv_localized(m_steers ? "jv_activator_failure_switch_tips" : "jv_activator_failure_tips"));
    view()->addSubview(m_title);

    // The kit's own reason, when it gave one, above the likely causes.
    m_message = std::make_shared<UILabel>();
    m_message->setAccessibilityIdentifier("activator_failure_message");
    m_message->setFont(UIFont::systemFontOfSize(14));
    m_message->setTextColor(JV_HexColor(0x81828B));
    m_message->setNumberOfLines(0);
    m_message->setTextAlignment(NSTextAlignment::Center);
    m_message->setText(m_type == 0 && m_error && !m_error->message().empty() ? m_error->message() : std::string());
    // Layout reads this flag and gives a hidden message neither height nor gap.
    m_message->setHidden(m_message->text().empty());
    // The causes scroll between the title and the buttons, which keep to
    // the page's foot: on a short screen nothing falls off it.
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setAccessibilityIdentifier("activator_failure_scroll");
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_boxView = std::make_shared<UIView>();
    m_scrollView->addSubview(m_boxView);
    view()->addSubview(m_scrollView);
    m_boxView->addSubview(m_message);

    std::vector<std::string> rows;
    if (m_type == 1)
        rows = { m_customContext };
    else
        rows = causesForMode(m_linkMode);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto row = JVActivatorFeedbackQItemView::make();
        // The causes stand behind their number pictures; a device's own
        // explanation is one centred text.
        bool numbered = m_type == 0;
        row->updateContent(rows[i], numbered ? std::optional(JVActivatorFeedbackQItemView::numberImageName(int(i) + 1)) : std::nullopt);
        row->setAccessibilityIdentifier(m_type == 1 ? "activator_failure_context" : "activator_failure_cause_" + std::to_string(i + 1));
        m_boxView->addSubview(row);
        m_rows.push_back(row);
    }
    // One width for all rows: the widest cause on one line and a margin,
    // or the full 255 with wrapping once one would run past 235.
    double widest = 0;
    // Measured in the same 16 point font as the row's label; a change to one needs the other.
    for (const auto& text : rows)
        widest = std::max(widest, jv_boundingWidthWithFont(text, UIFont::systemFontOfSize(16)));
    // At unit 1 a widest text of 180 gives rows of 204, where the number picture and its gap take
    // 20 and 4 is spare. From 235 on, the rows are 255 wide, which leaves exactly 235 for a
    // numbered text.
    m_rowWidth = widest >= 235 * unit() ? 255 * unit() : widest + 24 * unit();

    std::string first = m_type == 1 && !m_tryAgainTitle.empty() ? m_tryAgainTitle : jv_localized("jv_activator_tryAgain");
    // From the second EZ failure on, the other road is the emphasised one,
    // on a device's error page too.
    bool retryFirst = !(count >= 1 && m_linkMode != JVLinkModeAP && showTwoBtn());
    // In EZ mode with two buttons, a count of 0 emphasises retry and a count of 1 the other
    // button. With a single button, retry stays emphasised whatever the count.
    m_retry = makeButton(first, "activator_failure_retry", retryFirst);
    m_retry->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->firstButton();
    }, UIControlEventTouchUpInside);
    // Without a second button m_other stays null, and layout moves the retry button down into its
    // place.
    if (showTwoBtn()) {
        std::string second = m_type == 1 && !m_changeTypeTitle.empty() ? m_changeTypeTitle : jv_localized("jv_activator_changeType");
        m_other = makeButton(second, "activator_failure_other", count >= 1);
        m_other->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->secondButton();
        }, UIControlEventTouchUpInside);
    }

    // The page is passed to the action as an argument after the weak pointer is locked, so the
    // handlers need not capture it and cannot keep it alive.
    auto link = [&](const std::string& title, const std::string& id, std::function<void(JVActivatorFeedbackVC&)> action) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setTitle(title, UIControlStateNormal);
        b->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        b->setAccessibilityIdentifier(id);
        b->addTarget([weak, action](UIControl&) {
            if (auto self = weak.lock())
                action(*self);
        }, UIControlEventTouchUpInside);
        view()->addSubview(b);
        return b;
    };
    // An error page with its own actions needs no FAQ.
    if (m_type == 0 || m_tryAgainAction == 0)
        m_help = link(jv_localized("jv_activator_more_question"), "activator_failure_help",
            [](JVActivatorFeedbackVC&) {
                jv_usageEvent(kHelpEvent);
                JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::Faq);
            });
    // In the other case the bar's right item already opens the same report.
    if (!makersApp)
        m_report = link(jv_localized("jv_report_pairing_issue"), "activator_failure_report", [](JVActivatorFeedbackVC& page) { page.openReport(); });
    m_guide = link(jv_localized("jv_activator_reset_guide"), "activator_failure_guide", [](JVActivatorFeedbackVC& page) { page.openGuide(); });
}

// On an error page the button carries out the action the error code brought, and one not listed
// here does nothing.
void JVActivatorFeedbackVC::firstButton()
{
    if (m_type == 0)
        return retry(m_linkMode);
    switch (m_tryAgainAction) {
    case JVDeviceConfigError::RouterHelp:
        return JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::RouterHelp);
    case JVDeviceConfigError::NetworkHelp:
        return JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::NetworkFailure);
    case JVDeviceConfigError::WifiSettings:
        if (auto nav = navigationController())
            nav->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
        return;
    default:
        return;
    }
}

// In the error form only the Retry action has an effect, and it repeats the failed mode instead of
// switching to the other.
void JVActivatorFeedbackVC::secondButton()
{
    if (m_type == 0)
        return retry(m_otherMode);
    if (m_changeTypeAction == JVDeviceConfigError::Retry)
        retry(m_linkMode);
}

// Both bar items pass on to the jv_navi methods, which never read their argument, so null will do.
void JVActivatorFeedbackVC::closeItemAction(JVNavigationBarItem&) { jv_naviBackItemAction(nullptr); }

void JVActivatorFeedbackVC::feedbackItemAction(JVNavigationBarItem&) { jv_naviRightItemAction(nullptr); }

void JVActivatorFeedbackVC::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (JVCustomConfig::sharedInstance()->isJarvoApp())
        openReport();
}

// Leaves by one animated pop unless m_closesToRoot asks for the add-device page.
void JVActivatorFeedbackVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    auto nav = navigationController();
    if (!nav)
        return;
    if (!m_closesToRoot)
        return (void)nav->popViewControllerAnimated(true);
    if (JVActivatorRouter::popToAddDevicePage(nav, false))
        return;
    // Reached without the root page (a route): one page back.
    nav->popViewControllerAnimated(false);
}

// The dialog is made on first use and kept, so a half-written report is still there when it is
// opened again. On a 375 wide page it is 345 wide. The page owns it, hence the weak pointer in its
// callback.
void JVActivatorFeedbackVC::openReport()
{
    if (!m_feedback) {
        m_feedback = JVAFeedbackAlertView::make(view()->bounds().size.width - 30 * unit(), m_linkMode);
        std::weak_ptr<JVActivatorFeedbackVC> inner = weakFromThis<JVActivatorFeedbackVC>();
        m_feedback->setOnSubmit([inner](const JVAFeedbackAlertView::Answers& answers) {
            if (auto page = inner.lock())
                page->submitFeedback(answers);
        });
    }
    m_feedback->showFeedbackView();
}

void JVActivatorFeedbackVC::openGuide()
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    std::weak_ptr<JVActivatorFeedbackVC> weak = weakFromThis<JVActivatorFeedbackVC>();
    domains->getDomainWithBizCode(kGuideBizCode, std::string(kGuideKey),
        [weak](const std::shared_ptr<JVDomainQueryModel>& entry) {
            // The page may have been left before the address arrives, so both it and its
            // navigation controller are looked up only now.
            auto self = weak.lock();
            auto nav = self ? self->navigationController() : nullptr;
            std::string url = entry ? entry->urlStringWithParams(Value::dict()) : std::string();
            if (!nav || url.empty())
                return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
            auto flowPage = self->m_flowPage.lock();
            // If the flow page is gone, the guide opens with an empty category.
            nav->pushViewController(
                JVIndicatorLightViewController::make(url, flowPage ? flowPage->category() : JVDeviceCategoryModel {}), true);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Wraps all fields in one "jsonInput" entry, with the keys sent exactly as spelled here. Codes [1,
// 4] become the array [1, 4], and every mode except AP is sent as 0.
Value JVActivatorFeedbackVC::feedbackPostData(int linkMode, const JVAFeedbackAlertView::Answers& answers, double now)
{
    Value codes = Value::array({});
    for (int code : answers.codes)
        codes.append(code);
    char occur[32];
    // The time goes out as text rounded to a whole number, without an exponent: 1234.6 becomes
    // "1235".
    std::snprintf(occur, sizeof occur, "%.0f", now);
    return Value::dict({ { "jsonInput", Value::dict({ { "hdId", "OTHER_HDID" }, { "hdType", 11 },
        { "fbCategoryIds", Value::array({ 2, 104 }) }, { "content", answers.content },
        { "netwrokMode", linkMode == JVLinkModeAP ? 1 : 0 }, { "questionCodes", codes }, { "occurTime", std::string(occur) } }) } });
}

void JVActivatorFeedbackVC::submitFeedback(const JVAFeedbackAlertView::Answers& answers)
{
    // Held by its own blocks until the one answer.
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVActivatorFeedbackVC> weak = weakFromThis<JVActivatorFeedbackVC>();
    request->requestWithApiName("jarvo.council.feedback.add", feedbackPostData(m_linkMode, answers, Clock::current().wallNow()),
        "1.0",
        [weak, request](const Value&) {
            auto self = weak.lock();
            if (!self || !self->m_feedback)
                return;
            // Only success closes and clears the dialog; after an error it stays up with its
            // answers, ready to be sent again. If the page has already disappeared, the dismissal
            // does nothing and the clearing still takes effect.
            self->m_feedback->dismissFromSuperview();
            self->m_feedback->updateUIToOriginStatus();
            JVProgressHUD::showSuccessMessage(jv_localized("jv_activator_feedback_commitSuccess"), self->view(), nullptr);
        },
        [request](const NSError& error) { JXProgressUtils::showError(error); });
}

// The dialog hangs on the window, not on this page, and would otherwise stay above the next one.
void JVActivatorFeedbackVC::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    if (m_feedback)
        m_feedback->dismissFromSuperview();
}

// Places the title from the top and the buttons from the bottom, then gives the scroll view what
// is left between. The text heights are measured anew on each pass.
void JVActivatorFeedbackVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double u = unit();
    double w = view()->bounds().size.width;
    double h = view()->bounds().size.height;
    double y = JV_NaviBarHeight() + 25 * u;
    double titleWidth = 275 * u;
    double titleHeight = m_title->sizeThatFits(CGSize { titleWidth, 1000 }).height;
    m_title->setFrame(CGRect::make((w - titleWidth) / 2, y, titleWidth, titleHeight));
    double scrollTop = y + titleHeight + 30 * u;

    // From the foot up: the FAQ link 86 units over the bottom (the other
    // links under it), the second button 20 over the link, the first 16
    // over the second or in its place.
    double linkHeight = 32;
    double helpTop = h - 86 * u - linkHeight;
    double linkY = helpTop;
    // Links that were not created take no slot, so the next one moves up to the first place. With
    // all three, a page 812 high at unit 1 puts them at 694, 730 and 766.
    for (const auto& b : { m_help, m_report, m_guide }) {
        if (!b)
            continue;
        b->setFrame(CGRect::make((w - 300 * u) / 2, linkY, 300 * u, linkHeight));
        linkY += linkHeight + 4;
    }
    double bw = 234 * u, bh = 46 * u;
    double secondBottom = helpTop - 20 * u;
    // The 62 is the second button's height of 46 plus the gap of 16. In the same example the
    // second button ends at 674 and the first at 612.
    double firstBottom = m_other ? secondBottom - 62 * u : secondBottom;
    if (m_other)
        m_other->setFrame(CGRect::make((w - bw) / 2, secondBottom - bh, bw, bh));
    m_retry->setFrame(CGRect::make((w - bw) / 2, firstBottom - bh, bw, bh));
    double scrollBottom = firstBottom - bh - 30 * u;
    // The clamp keeps the height from going negative when title and buttons leave no room.
    m_scrollView->setFrame(CGRect::make(0, scrollTop, w, std::max(0.0, scrollBottom - scrollTop)));

    double boxY = 0;
    if (!m_message->isHidden()) {
        double mh = m_message->sizeThatFits(CGSize { titleWidth, 1000 }).height;
        m_message->setFrame(CGRect::make((w - titleWidth) / 2, boxY, titleWidth, mh));
        boxY += mh + 18 * u;
    }
    double rowWidth = m_rowWidth;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        double rh = m_rows[i]->heightForWidth(rowWidth);
        m_rows[i]->setFrame(CGRect::make((w - rowWidth) / 2, boxY, rowWidth, rh));
        // The gap of 8 goes only between rows, so boxY ends as the exact height of the content. At
        // unit 1, rows of 20, 40 and 20 without a message make 96.
        boxY += rh + (i + 1 < m_rows.size() ? 8 * u : 0);
    }
    m_boxView->setFrame(CGRect::make(0, 0, w, boxY));
    // The page scrolls only when this height exceeds the visible one, so it has to be set after
    // the rows are measured.
    m_scrollView->setContentSize(CGSizeMake(w, boxY));
}

// Does nothing when the flow page is gone, when the page is outside a navigation controller, or
// for mode 0, which stands for no other mode. The local pointer keeps the flow page alive through
// the pop and the call after it.
void JVActivatorFeedbackVC::retry(int mode)
{
    auto flowPage = m_flowPage.lock();
    auto nav = navigationController();
    if (!flowPage || !nav || mode == 0)
        return;
    nav->popToViewController(flowPage, true);
    // The same mode again starts afresh (the password may be what failed);
    // a switch of mode keeps what was typed.
    if (mode == m_linkMode)
        flowPage->restartLinkMode(mode);
    else
        flowPage->setLinkMode(mode);
}
