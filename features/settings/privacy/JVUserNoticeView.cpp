/*
 * Builds the alert for one notice in a single pass: the entity is copied, the content view is
 * made, the alert is wrapped round it, and then the buttons are added. Each button only calls back
 * into this object, which forwards the press to the block its owner has set. The web view reports
 * its loading through separate handlers that touch nothing but the spinner, so page state and
 * button state never meet.
 */
#include "features/settings/privacy/JVUserNoticeView.h"

#include "features/settings/JVSettingsStyle.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"

// The entity must be stored before build(), which reads it throughout. build() also needs the
// object to be owned by a shared_ptr already, because weak_from_this() would be empty inside a
// constructor and the buttons would then do nothing.
std::shared_ptr<JVUserNoticeView> JVUserNoticeView::initWithEntity(const JVUserNoticeEntity& entity)
{
    auto view = std::make_shared<JVUserNoticeView>();
    view->m_entity = entity;
    view->build();
    return view;
}

void JVUserNoticeView::build()
{
    double width = JVAlertView::suggestWidthWithStyle(JVAlertViewStyle::Alert);
    // The height follows the screen width, not the alert width: a screen 375 wide gives a page
    // about 197 high.
    CGRect frame { 0, 0, width, JV_ScreenWidth() * 0.5247376311844077 };
    std::shared_ptr<UIView> content;
    if (m_entity.hasSafeContent()) {
        if (auto web = WKWebView::make(frame, WKWebViewConfiguration {}); web) {
            // The handlers go in before the load starts, so the start of the page cannot be
            // missed.
            watchLoading(*web);
            (*web)->loadRequest(NSURLRequest(m_entity.content));
            content = *web;
        }
    }
    // Reached when the entity's address is refused or when no web view could be made. The label
    // takes the same frame, so the alert gets content of the same size either way.
    if (!content) {
        auto label = std::make_shared<UILabel>();
        label->setFrame(frame);
        label->setNumberOfLines(0);
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(UIColor::colorWithHex(0x666666));
        label->setTextAlignment(NSTextAlignment::Center);
        // Without a web engine (or an address it may load) the page stays
        // unread; the buttons still work.
        label->setText(jv_localized("jv_notice_page_unavailable"));
        content = label;
    }
    m_contentView = content;
    // Created without buttons, because the agree and disagree buttons take their width from the
    // alert, which must exist first.
    m_alert = JVAlertView::initWithViewAndTitle(m_entity.title, "", content, JVAlertViewStyle::Alert, {}, "", nullptr);
    m_alert->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::secondary_button_bg_color, 0xFFFFFF));
    std::weak_ptr<JVUserNoticeView> weak = weak_from_this();
    double alertWidth = m_alert->width();
    if (m_entity.mustAgree()) {
        m_alert->setShouldHideLine(true);
        m_alert->setButtonHeight(47);
        m_alert->setSpacingBetweenContentAndButton(18);
        // The callback is looked up at the press, so the owner may set it after initWithEntity().
        // The locked pointer keeps the view alive through the call even if the callback drops the
        // owner's reference.
        auto disagree = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_disagree"),
            UIColor::blackColor(), UIFont::systemFontOfSize(16), [weak] {
                if (auto self = weak.lock(); self && self->m_disagreeCallback)
                    self->m_disagreeCallback();
            });
        // Two buttons of 0.45 leave a tenth of the alert's width for gaps. The radius 23.5 is half
        // the button height of 47, which makes the ends round.
        disagree->setWidth(0.45 * alertWidth);
        disagree->setCornerRadius(23.5);
        disagree->setVerticalSpacing(10);
        disagree->setBorderWidth(1);
        disagree->setBorderColor(UIColor::colorWithHex(0xE5E5E5));
        disagree->setAccessibilityIdentifier("notice_disagree");
        auto agree = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_agree"), UIColor::whiteColor(),
            UIFont::boldSystemFontOfSize(16), [weak] {
                if (auto self = weak.lock(); self && self->m_agreeCallback)
                    self->m_agreeCallback();
            });
        agree->setWidth(0.45 * alertWidth);
        agree->setCornerRadius(23.5);
        agree->setVerticalSpacing(10);
        agree->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::primary_button_bg_color, 0x2374CC));
        agree->setAccessibilityIdentifier("notice_agree");
        m_alert->addAlertActions({ disagree, agree });
    } else {
        auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(m_entity.buttonText,
            JVSettingsStyle::themeColor(&JVTheme::secondary_button_font_color, 0x22242C), UIFont::boldSystemFontOfSize(16),
            [weak] {
                if (auto self = weak.lock())
                    self->confirmUserNotice();
            });
        confirm->setAccessibilityIdentifier("notice_confirm");
        m_alert->addAlertAction(confirm);
    }
}

// A spinner over the page while it loads; the buttons stay usable whatever
// the page does.
void JVUserNoticeView::watchLoading(const std::shared_ptr<WKWebView>& web)
{
    // Weak, because the web view stores these handlers and a strong pointer to itself would keep
    // it alive for good.
    std::weak_ptr<UIView> page = web;
    web->setDidStartHandler([page] {
        if (auto view = page.lock())
            JXProgressUtils::showMessag("", view);
    });
    // Shared by finish and failure, so a page that fails to load also loses its spinner.
    auto done = [page] {
        if (auto view = page.lock())
            JXProgressUtils::hideHUDForView(view, true);
    };
    web->setDidFinishHandler(done);
    web->setDidFailHandler([done](const NSError&) { done(); });
}

// Serves the single-button notice only; without a completion block the press has no effect here.
void JVUserNoticeView::confirmUserNotice()
{
    if (m_completion)
        m_completion();
}

// m_alert is set by build(), so the view must come from initWithEntity().
void JVUserNoticeView::show() { m_alert->show(); }
