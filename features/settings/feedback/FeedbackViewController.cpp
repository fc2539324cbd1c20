/*
 * Builds a scrolling form with a growing text view, a live counter, an e-mail field and a send
 * button, and submits it to one feedback thread. Edits arrive through the text view delegate and
 * update the counter and the scroll position. A tap on the button runs rightBtnAction, which
 * checks the text, shows the progress view and starts the request. Success leads to sendSuccess,
 * which notifies, closes the screen and may open the thread's list; failure leaves the form open.
 * The callbacks hold the screen weakly, so it can go away during a request.
 */
#include "features/settings/feedback/FeedbackViewController.h"

#include <algorithm>

#include "features/settings/JVSettingsStyle.h"
#include "features/settings/feedback/FeedbackListViewController.h"
#include "features/settings/feedback/JVFeedbackNotifications.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Feedback/JarvoSmartFeedback.h"
#include "uikit/controls/JVTextView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_INSTANCE_VARIABLES(FeedbackViewController, m_textView, m_emailInputField, m_textWrap, m_textLimit, m_scrollView,
    m_sendButton)


FeedbackViewController::FeedbackViewController(const JVFeedbackKey& key)
    : m_hdType(key.hdType), m_hdId(key.hdId), m_feedbackKey(JVFeedbackKey::make(key.hdId, key.hdType))
{
}

// If the screen goes away during a send, the callbacks can no longer lock it to hide the progress
// view, so this is the place that clears it.
FeedbackViewController::~FeedbackViewController() { hideProgressView(); }

std::shared_ptr<FeedbackViewController> FeedbackViewController::initWithKey(const JVFeedbackKey& key)
{
    return std::make_shared<FeedbackViewController>(key);
}

std::shared_ptr<FeedbackViewController> FeedbackViewController::initWithoutRefreshWithKey(const JVFeedbackKey& key)
{
    auto screen = initWithKey(key);
    // Only sendSuccess reads this flag, so it has no effect on the form itself.
    screen->m_withoutRefresh = true;
    return screen;
}

std::shared_ptr<JarvoSmartFeedback> FeedbackViewController::feedBack()
{
    if (!m_feedBack)
        m_feedBack = std::make_shared<JarvoSmartFeedback>();
    return m_feedBack;
}

void FeedbackViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("feedback_edit_title")) });
    double width = JV_ScreenWidth();
    double top = JV_NaviBarHeight();
    view()->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::app_bg_color, 0xF5F5F5));

    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setFrame({ 0, top, width, JV_ScreenHeight() - top });
    view()->addSubview(m_scrollView);

    auto upper = std::make_shared<UIView>();
    upper->setFrame({ 0, 0, width, 273 });
    m_scrollView->addSubview(upper);
    auto caption = std::make_shared<UILabel>();
    caption->setFont(UIFont::systemFontOfSize(12));
    caption->setTextColor(UIColor::colorWithHex(0x9B9B9B));
    caption->setText(jv_localized("feedback_title_des"));
    // The caption's height depends on the translation, so it is measured first and the text area
    // is placed 6 points below the result.
    CGSize captionSize = caption->sizeThatFits({ width - 30, 100 });
    caption->setFrame({ 15, 21, captionSize.width, captionSize.height });
    upper->addSubview(caption);
    m_textWrap = std::make_shared<UIView>();
    m_textWrap->setBackgroundColor(UIColor::whiteColor());
    m_textWrap->setFrame({ 0, 21 + captionSize.height + 6, width, 240 });
    upper->addSubview(m_textWrap);
    // The text view grows with its text inside a 200-point box that scrolls.
    m_textScroll = std::make_shared<UIScrollView>();
    m_textScroll->setFrame({ 15, 15, width - 30, kTextBoxHeight });
    m_textScroll->setAccessibilityIdentifier("feedback_text_box");
    m_textWrap->addSubview(m_textScroll);
    m_textView = std::make_shared<JVTextView>();
    m_textView->setFrame({ 0, 0, width - 30, kTextBoxHeight });
    m_textView->setFont(UIFont::systemFontOfSize(14));
    m_textView->setPlaceholder(jv_localized("feed_back_add_hint"));
    m_textView->setBackgroundColor(UIColor::whiteColor());
    m_textView->setReturnKeyType(UIReturnKeyType::Done);
    m_textView->setAccessibilityIdentifier("feedback_text");
    // Once typed into, the hint goes: a screen reader still says what the field is for.
    m_textView->setAccessibilityLabel(jv_localized("feed_back_add_hint"));
    // The delegate is passed as a weak pointer because the screen owns the text view; a strong one
    // would form a cycle.
    m_textView->setDelegate(weakFromThis<FeedbackViewController>());
    m_textScroll->addSubview(m_textView);
    m_textLimit = std::make_shared<UILabel>();
    m_textLimit->setTextAlignment(NSTextAlignment::Right);
    m_textLimit->setFont(UIFont::systemFontOfSize(12));
    m_textLimit->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_secondary_color, 0x999999));
    // Inside the 240-point wrap this puts the counter at 212 to 232, leaving 8 points below it.
    m_textLimit->setFrame({ 0, 240 - 8 - 20, width - 15, 20 });
    m_textLimit->setText("0/300");
    m_textLimit->setAccessibilityIdentifier("feedback_counter");
    m_textWrap->addSubview(m_textLimit);
    // Needs m_textLimit, which it uses without a null check, so it can run only after the label
    // exists. It also sets the counter's colour for the initial text.
    remainTextCount();

    auto lower = std::make_shared<UIView>();
    lower->setFrame({ 0, 273, width, 80 });
    m_scrollView->addSubview(lower);
    auto emailCaption = std::make_shared<UILabel>();
    emailCaption->setFont(UIFont::systemFontOfSize(12));
    emailCaption->setTextColor(UIColor::colorWithHex(0x9B9B9B));
    emailCaption->setText(jv_localized("feedback_title_email"));
    CGSize emailCaptionSize = emailCaption->sizeThatFits({ width - 30, 100 });
    emailCaption->setFrame({ 15, 22, emailCaptionSize.width, emailCaptionSize.height });
    lower->addSubview(emailCaption);
    auto fieldBox = std::make_shared<UIView>();
    fieldBox->setBackgroundColor(UIColor::whiteColor());
    fieldBox->setFrame({ 0, 40, width, 40 });
    lower->addSubview(fieldBox);
    m_emailInputField = std::make_shared<UITextField>();
    m_emailInputField->setFrame({ 15, 0, width - 30, 40 });
    m_emailInputField->setFont(UIFont::systemFontOfSize(14));
    m_emailInputField->setPlaceholder(jv_localized("feedback_title_email_hint"));
    m_emailInputField->setReturnKeyType(UIReturnKeyType::Done);
    m_emailInputField->setAccessibilityIdentifier("feedback_email");
    m_emailInputField->setDelegate(weakFromThis<FeedbackViewController>());
    fieldBox->addSubview(m_emailInputField);

    m_sendButton = UIButton::buttonWithType(UIButtonType::Custom);
    // The button starts at 373, 20 points below the e-mail block that ends at 353.
    m_sendButton->setFrame({ 16, 273 + 80 + 20, width - 32, 44 });
    m_sendButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_sendButton->setTitleColor(JVSettingsStyle::themeColor(&JVTheme::primary_button_font_color, 0xFFFFFF), UIControlStateNormal);
    m_sendButton->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::primary_button_bg_color, 0x2374CC));
    m_sendButton->layer()->setCornerRadius(5);
    m_sendButton->setTitle(jv_localized("action_send"), UIControlStateNormal);
    m_sendButton->setTitle(jv_localized("action_send"), UIControlStateSelected);
    m_sendButton->setAccessibilityIdentifier("feedback_send");
    std::weak_ptr<FeedbackViewController> weak = weakFromThis<FeedbackViewController>();
    m_sendButton->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->rightBtnAction();
        },
        UIControlEventTouchUpInside);
    m_scrollView->addSubview(m_sendButton);
    // The content ends at the button's lower edge, 417. On a 480-point screen with a 64-point
    // navigation bar 416 points are visible, so the form just scrolls.
    m_scrollView->setContentSize({ width, 273 + 80 + 20 + 44 });
}

void FeedbackViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    // The text view exists only once viewDidLoad has run, hence the check. Giving up focus here
    // takes the keyboard down with the screen.
    if (m_textView)
        m_textView->resignFirstResponder();
}

// An exact match: only a 480-point height counts, and the sole effect is on the scroll limits in
// keepCaretInView.
bool FeedbackViewController::isLowModel() const { return JV_ScreenHeight() == 480; }

void FeedbackViewController::remainTextCount()
{
    // The string's own size would count bytes, so an accented letter in UTF-8 would count as two.
    // In UTF-16 units it is one, and most emoji are two.
    std::size_t length = JVFeedbackKey::utf16Length(m_textView ? m_textView->text() : std::string());
    m_textLimit->setText(std::to_string(length) + "/" + std::to_string(kTextLimit));
    // The limit is inclusive: 300/300 keeps the normal colour and 301/300 switches. Typing is not
    // stopped there; rightBtnAction refuses the text instead.
    m_textLimit->setTextColor(length <= kTextLimit ? JVSettingsStyle::themeColor(&JVTheme::list_secondary_color, 0x999999)
                                                   : JVSettingsStyle::themeColor(&JVTheme::primary_button_bg_color, 0x2374CC));
}

void FeedbackViewController::textViewDidChange(UITextView&)
{
    remainTextCount();
    keepCaretInView();
}

// Typing runs at the text's end: once the text nears the box's foot, the box
// scrolls so its last lines stay in view (less room on a 480-high screen).
void FeedbackViewController::keepCaretInView()
{
    if (!m_textView || !m_textScroll)
        return;
    const double width = m_textScroll->bounds().size.width;
    // The huge height lets the text report its full size at this width. The result never drops
    // below the box height, so a short text still fills the box and can be tapped anywhere in it.
    const double height = std::max(kTextBoxHeight, m_textView->sizeThatFits(CGSize { width, 1e7 }).height);
    m_textView->setFrame({ 0, 0, width, height });
    m_textScroll->setContentSize({ width, height });
    const CGPoint offset = m_textScroll->contentOffset();
    // How much of the text view lies below the box's top edge. With text 260 high and no scroll
    // this is 260, above the limit of 190, so the offset becomes 260 - 200 = 60. The next
    // keystroke on the same line gives 200 and sets 60 again, so the view stays still.
    const double shown = height - offset.y;
    const double limit = isLowModel() ? 150 : 190;
    const double room = isLowModel() ? 160 : 200;
    if (shown > limit)
        m_textScroll->setContentOffset({ offset.x, std::max(0.0, height - room) });
}

std::optional<bool> FeedbackViewController::textView_shouldChangeTextInRange_replacementText(UITextView& textView,
    NSRange, const std::string& text)
{
    // The Done key arrives as a lone newline: it closes the keyboard, and returning false keeps
    // the newline out of the text. Pasted text that merely contains line breaks does not match and
    // goes in unchanged.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

std::optional<bool> FeedbackViewController::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return true;
}

void FeedbackViewController::rightBtnAction()
{
    m_textView->resignFirstResponder();
    m_emailInputField->resignFirstResponder();
    std::string text = m_textView->text();
    // The filtered copy only decides whether there is anything to send; the text goes out as
    // typed. " #!" is refused, while "#1 fails" passes and keeps its "#". Looking at single bytes
    // works for UTF-8, where ASCII values never occur inside a longer character.
    std::string check;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '#' && c != '!')
            check += c;
    if (check.empty()) {
        JXProgressUtils::showError(jv_localized("feaadback_is_null"));
        return;
    }
    // Counts the unfiltered text, the same number the counter shows, so spaces and line breaks use
    // up the limit too.
    if (JVFeedbackKey::utf16Length(text) > kTextLimit) {
        JXProgressUtils::showError(jv_localized("feedback_out_of_range"));
        return;
    }
    // Shown only after both checks have passed, so the early returns have nothing to hide.
    showProgressView();
    std::weak_ptr<FeedbackViewController> weak = weakFromThis<FeedbackViewController>();
    feedBack()->addFeedback(text, m_hdId, std::uint32_t(m_hdType), m_emailInputField->text(),
        [weak] {
            if (auto self = weak.lock()) {
                // Hidden before sendSuccess, which pops this screen.
                self->hideProgressView();
                self->sendSuccess();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->hideProgressView();
            // Outside the lock on purpose of the flow: the error is shown even when the screen has
            // already gone, whereas a late success does nothing.
            JXProgressUtils::showError(error);
        });
}

void FeedbackViewController::sendSuccess()
{
    // Posted before the pop, so an open list of the thread starts reloading at once. A list pushed
    // further down is created after this post and loads its messages in its own viewDidLoad.
    NSNotificationCenter::defaultCenter().post(kNotificationShowFeedbackTip);
    // Fetched before the pop, because a popped screen no longer has a navigation controller. The
    // send callback's locked pointer keeps this object alive for the member reads that follow.
    auto nav = navigationController();
    if (nav)
        nav->popViewControllerAnimated(true);
    if (!m_withoutRefresh)
        return;
    auto key = JVFeedbackKey::parse(m_feedbackKey);
    auto top = JV_TopViewController();
    // After the pop the top screen decides where the list opens. The old controller is used only
    // when there is no top screen at all; a top screen without a navigation controller means
    // nothing is pushed.
    auto topNav = top ? top->navigationController() : nav;
    if (key && topNav)
        topNav->pushViewController(FeedbackListViewController::initWithKey(*key), true);
}
