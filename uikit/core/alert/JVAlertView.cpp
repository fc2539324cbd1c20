/*
 * Builds, places, shows and dismisses a modal card in the middle of its host or a sheet at the
 * bottom. A factory creates the object and calls initialize, setters adjust it, and showAnimated
 * builds the view tree once, lays it out hidden and animates it into place. The content sizes that
 * build stores on three scroll views are what layoutViewsWithSize fits into the available height.
 * A button tap goes through runAction, which starts the dismissal and then calls the handlers.
 * finishDismiss releases the window, controller and root view, so an alert can be shown only once.
 */
#include "uikit/core/alert/JVAlertView.h"

#include <algorithm>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIProgressView.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/text/TextLayout.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIKeyboardManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertShadowView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

JV_REGISTER_CLASS(JVAlertView);

namespace {

// An alert shown inside a view lives as long as its tree is there.
const char kShownAlertKey = 0;

// The alerts showing in windows of their own, oldest first.
std::vector<std::weak_ptr<JVAlertView>>& windowAlerts()
{
    // The list holds weak references, so being listed does not keep an alert alive; showAnimated
    // drops the expired entries when it adds a new one.
    static std::vector<std::weak_ptr<JVAlertView>> alerts;
    return alerts;
}

// A notice that says what the one on top says (the same failure of
// several calls at once) would only pile up copies the user must close
// one by one: it is not shown. Only the newest counts, as for the error
// alerts of the progress kit; alerts that ask for something always show.
bool repeatsAShownAlert(const JVAlertView& alert)
{
    auto plainNotice = [](const JVAlertView& a) {
        // The negated test adds 0 or 1 to the count, so one ordinary button or a cancel button
        // alone still makes a plain notice, while one of each gives 2 and does not.
        return a.type() == JVAlertViewType::Default && !a.innerView()
            && a.buttonTitles().size() + !a.cancelButtonTitle().empty() <= 1;
    };
    if (!plainNotice(alert))
        return false;
    auto& alerts = windowAlerts();
    // Walks from the newest entry and passes over those that are gone, are this alert itself or no
    // longer show. The first one left decides the result, whether it matches or not; older alerts
    // are not compared.
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
        auto other = it->lock();
        if (!other || other.get() == &alert || !other->isShowing())
            continue;
        return plainNotice(*other) && other->title() == alert.title() && other->message() == alert.message()
            && other->buttonTitles() == alert.buttonTitles() && other->cancelButtonTitle() == alert.cancelButtonTitle();
    }
    return false;
}

constexpr double kSpringDuration = 0.5;
// A damping of 1 lets the spring settle without swinging past its target.
constexpr double kSpringDamping = 1.0;
constexpr double kSpringVelocity = 0.5;

// Height of "k" in the message font of the first alert that asks: one
// line, for the four-line rule.
double oneLineHeight(const UIFontPtr& font)
{
    static double height = TextLayout(NSAttributedString("k", { .font = font }), { .font = font }).size().height;
    return height;
}

double hairlineHeight()
{
    // One physical pixel expressed in points: scale 3 gives 1/3, scale 2 gives 0.5. A scale of
    // zero or less counts as 1, which avoids a division by zero.
    double scale = UIScreen::mainScreen()->scale();
    return 1.0 / (scale > 0 ? scale : 1.0);
}

// Extends the rectangle by the same amount on all four sides, so its centre stays put: a width of
// 315 grown by 8 becomes 331 and x drops by 8.
CGRect grow(const CGRect& r, double by)
{
    return CGRect::make(r.minX() - by, r.minY() - by, r.width() + 2 * by, r.height() + 2 * by);
}

CGPoint centerOf(const CGRect& r) { return { r.minX() + r.width() / 2, r.minY() + r.height() / 2 }; }

CGPoint moved(CGPoint p, double dy) { return { p.x, p.y + dy }; }

} // namespace

// The parts of the built tree. Only the background exists from initialize on; build makes the
// others. The progress parts and the separate cancel parts stay null unless the alert needs them,
// so they have to be tested before use.
struct JVAlertView::Views {
    std::shared_ptr<UIVisualEffectView> background;
    std::shared_ptr<JVAlertShadowView> shadow;
    std::shared_ptr<UIVisualEffectView> blur;
    std::shared_ptr<UIView> content;
    std::shared_ptr<UIScrollView> titleScroll;
    std::shared_ptr<UIScrollView> contentScroll;
    std::shared_ptr<UIScrollView> buttonScroll;
    std::shared_ptr<UIView> innerContainer;
    std::shared_ptr<UIProgressView> progressView;
    std::shared_ptr<UILabel> progressLabel;
    std::shared_ptr<JVAlertShadowView> shadowCancel;
    std::shared_ptr<UIVisualEffectView> blurCancel;
    std::shared_ptr<UIView> cancelSeperate;
    CGRect cardFrame;
    CGRect cancelFrame;
    // Set when showing starts and not cleared by the dismissal. It tells layoutViewsWithSize which
    // state to apply after placing the frames, and applyHiddenState whether the card is waiting to
    // appear or leaving.
    bool presented { false };
};

JVAlertView::JVAlertView() = default;

JVAlertView::~JVAlertView()
{
    // observe registers this object with the default centre, so an alert destroyed while still
    // observing has to take its registrations with it.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// MARK: - Creation

void JVAlertView::load() { JVAlertViewWindowObserver::sharedInstance()->startObserving(); }

// Some values depend on the style, so m_style must be set first. The fields here are overwritten
// without a look at their old value: a factory may set a member before initialize only if it is
// absent here, as the text field count and the progress are.
void JVAlertView::setupDefaults()
{
    bool sheet = m_style == JVAlertViewStyle::ActionSheet;
    m_cancelOnTouch = sheet;
    m_dismissOnAction = true;
    m_coverColor = JV_HexAlphaColor(0x333333, 0.7);
    m_coverAlpha = 1.0;
    m_backgroundColor = UIColor::whiteColor();
    m_layerCornerRadius = sheet ? 0 : 12;
    m_tintColor = JV_HexColor(0xFF4800);
    m_titleTextAlignment = NSTextAlignment::Center;
    m_titleFont = UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold);
    m_messageTextColor = JV_HexColor(0x81828B);
    m_messageTextAlignment = NSTextAlignment::Center;
    m_messageFont = UIFont::systemFontOfSize(14);
    m_messageLineSpacing = 3;
    m_buttonHeight = 50;
    m_trackTint = JV_HexColor(0x0F5A62);
    m_progressLabelColor = UIColor::blackColor();
    m_progressLabelFont = UIFont::systemFontOfSize(14);
    m_progressLabelLines = 1;
    m_progressLabelAlignment = NSTextAlignment::Center;
    m_progressLabelLineBreak = NSLineBreakMode::ByTruncatingTail;
    // The distance kept below a separate cancel button's own height. A bottom safe area of 34
    // gives 34, and a screen without one gives 8.
    double inset = JV_ScreenSafeBottom();
    m_cancelButtonOffsetY = inset > 0 ? inset : 8;
    m_fieldsBackground = UIColor::clearColor();
    m_fieldsTextColor = JV_HexColor(0x22242C);
    m_fieldsFont = UIFont::systemFontOfSize(14);
    m_fieldsHeight = 44;
}

// Turns the title strings into actions. The index is the number reported to the handler, the
// position is the place on the card, and the two can differ. With the cancel button on the card,
// titles A and B give the list A (1), B (2), cancel (0), while A alone gives cancel (0), A (1).
void JVAlertView::setupActions()
{
    m_actions.clear();
    bool hasCancel = !m_cancelButtonTitle.empty();
    for (std::size_t i = 0; i < m_buttonTitles.size(); ++i) {
        auto action = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
            m_buttonTitles[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NSTextAlignment::Center, false);
        action->setIndex(long(i) + (hasCancel ? 1 : 0));
        m_actions.push_back(action);
    }
    if (!hasCancel)
        return;
    auto cancel = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        m_cancelButtonTitle, JV_HexColor(0x22242C), nullptr, nullptr, nullptr,
        UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold), nullptr, NSTextAlignment::Center, true);
    cancel->setIndex(0);
    // A separate cancel action stays out of m_actions, since buildButtons makes a card button for
    // each entry there. Otherwise it goes first when it has at most one neighbour, which puts it
    // on the left of a pair, and last when it closes a stack.
    if (isCancelButtonSperateWithSelf())
        m_cancelAction = cancel;
    else if (m_actions.size() > 1)
        m_actions.push_back(cancel);
    else
        m_actions.insert(m_actions.begin(), cancel);
}

// Second stage of construction. sharedFromThis needs an existing shared owner, so this work cannot
// be done in the constructor; the factories call it after make_shared. Style and titles are stored
// before setupDefaults and setupActions, which read them.
void JVAlertView::initialize(std::string title, std::string message, JVAlertViewStyle style, JVAlertViewType type,
    Titles buttonTitles, std::string cancelButtonTitle, ActionHandler handler)
{
    load();
    m_title = std::move(title);
    m_message = std::move(message);
    m_style = style;
    m_type = type;
    m_buttonTitles = std::move(buttonTitles);
    m_cancelButtonTitle = std::move(cancelButtonTitle);
    m_actionHandler = std::move(handler);
    setupDefaults();

    m_view = std::make_shared<UIView>();
    m_view->setBackgroundColor(UIColor::clearColor());
    // Tapping the title while typing the answer ends no typing.
    UIKeyboardManager::sharedManager()->keepTypingOnTouchesIn(m_view);
    m_view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_views = std::make_unique<Views>();
    m_views->background = std::make_shared<UIVisualEffectView>();
    m_views->background->setAlpha(0);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The recogniser belongs to a view that the alert owns, so a strong capture would form a
    // cycle.
    std::weak_ptr<JVAlertView> weak = sharedFromThis<JVAlertView>();
    tap->addTarget([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->coverTapped();
    });
    m_views->background->addGestureRecognizer(tap);

    // The controller takes the alert only while it shows (see show).
    m_viewController = JVAlertViewController::initWithAlertView(nullptr, m_view);
    m_alertWindow = std::make_shared<JVAlertViewWindow>(UIScreen::mainScreen()->bounds());
    m_alertWindow->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_alertWindow->setOpaque(false);
    m_alertWindow->setBackgroundColor(UIColor::clearColor());
    m_alertWindow->setRootViewController(m_viewController);

    setupActions();
    // showAnimated refuses to run until this is set.
    m_initialized = true;
}

JVAlertView::Ptr JVAlertView::initSimpleAlertWithTitle(std::string title, std::string message, JVAlertViewStyle style)
{
    auto alert = std::make_shared<JVAlertView>();
    alert->initialize(std::move(title), std::move(message), style, JVAlertViewType::Default, {}, {}, nullptr);
    return alert;
}

JVAlertView::Ptr JVAlertView::initWithTitle(std::string title, std::string message, JVAlertViewStyle style,
    Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler)
{
    auto alert = std::make_shared<JVAlertView>();
    alert->initialize(std::move(title), std::move(message), style, JVAlertViewType::Default, std::move(buttonTitles),
        std::move(cancelButtonTitle), std::move(actionHandler));
    return alert;
}

JVAlertView::Ptr JVAlertView::initWithViewAndTitle(std::string title, std::string message, std::shared_ptr<UIView> view,
    JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler)
{
    auto alert = initWithTitle(std::move(title), std::move(message), style, std::move(buttonTitles),
        std::move(cancelButtonTitle), std::move(actionHandler));
    // initialize does not read the inner view. build does, so it only has to be in place before
    // the alert is shown.
    alert->m_innerView = std::move(view);
    return alert;
}

JVAlertView::Ptr JVAlertView::initWithTextFieldAndTitle(std::string title, std::string message,
    std::size_t numberOfTextFields, TextFieldsSetupHandler setup, Titles buttonTitles, std::string cancelButtonTitle,
    ActionHandler actionHandler)
{
    auto alert = std::make_shared<JVAlertView>();
    // Set before initialize, which leaves these two members alone; buildTextFields reads them when
    // the alert is shown.
    alert->m_numberOfTextFields = numberOfTextFields;
    alert->m_textFieldsSetup = std::move(setup);
    alert->initialize(std::move(title), std::move(message), JVAlertViewStyle::Alert, JVAlertViewType::TextField,
        std::move(buttonTitles), std::move(cancelButtonTitle), std::move(actionHandler));
    return alert;
}

JVAlertView::Ptr JVAlertView::initWithProgressViewAndTitle(std::string title, std::string message, float progress,
    std::string progressLabelText, JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle,
    ActionHandler actionHandler)
{
    auto alert = std::make_shared<JVAlertView>();
    alert->m_progress = progress;
    alert->m_progressLabelText = std::move(progressLabelText);
    alert->initialize(std::move(title), std::move(message), style, JVAlertViewType::Progress, std::move(buttonTitles),
        std::move(cancelButtonTitle), std::move(actionHandler));
    return alert;
}

// MARK: - Class shortcuts

JVAlertView::Ptr JVAlertView::showSimpleAlertViewWithTitle(std::string title, std::string message,
    JVAlertViewStyle style, std::string cancelTitle)
{
    auto alert = initWithTitle(std::move(title), std::move(message), style, {}, std::move(cancelTitle), nullptr);
    // The caller may drop the returned pointer, because the alert is held while it shows. A notice
    // that repeats the one on top is returned as well, but is not shown.
    alert->showAnimated();
    return alert;
}

JVAlertView::Ptr JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
    std::string title, std::string message, std::shared_ptr<UIView> view, JVAlertViewStyle style, Titles buttonTitles,
    std::string cancelButtonTitle, ActionHandler actionHandler)
{
    (void)view;
    auto alert = initWithTitle(std::move(title), std::move(message), style, std::move(buttonTitles),
        std::move(cancelButtonTitle), std::move(actionHandler));
    alert->showAnimated();
    return alert;
}

JVAlertView::Ptr JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
    std::string title, std::string message, std::shared_ptr<UIView> contentView, JVAlertViewStyle style,
    Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler)
{
    auto alert = initWithViewAndTitle(std::move(title), std::move(message), std::move(contentView), style,
        std::move(buttonTitles), std::move(cancelButtonTitle), std::move(actionHandler));
    alert->showAnimated();
    return alert;
}

JVAlertView::Ptr
JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_cancelButtonBold_actionHandler(
    std::string title, std::string message, std::shared_ptr<UIView> contentView, JVAlertViewStyle style,
    Titles buttonTitles, std::string cancelButtonTitle, bool cancelButtonBold, ActionHandler actionHandler)
{
    (void)cancelButtonBold;
    auto alert = initWithViewAndTitle(std::move(title), std::move(message), std::move(contentView), style,
        std::move(buttonTitles), std::move(cancelButtonTitle), std::move(actionHandler));
    alert->setCancleFont(UIFont::systemFontOfSize(16));
    alert->showAnimated();
    return alert;
}

JVAlertView::Ptr JVAlertView::showTextFieldAlertViewWithTitle(std::string title, std::string message,
    std::size_t numberOfTextFields, TextFieldsSetupHandler setup, Titles buttonTitles, std::string cancelButtonTitle,
    ActionHandler actionHandler)
{
    auto alert = initWithTextFieldAndTitle(std::move(title), std::move(message), numberOfTextFields, std::move(setup),
        std::move(buttonTitles), std::move(cancelButtonTitle), std::move(actionHandler));
    alert->showAnimated();
    return alert;
}

JVAlertView::Ptr JVAlertView::showProgressAlertViewWithTitle(std::string title, std::string message, float progress,
    std::string progressLabelText, JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle,
    ActionHandler actionHandler)
{
    auto alert = initWithProgressViewAndTitle(std::move(title), std::move(message), progress,
        std::move(progressLabelText), style, std::move(buttonTitles), std::move(cancelButtonTitle),
        std::move(actionHandler));
    alert->showAnimated();
    return alert;
}

void JVAlertView::simpleAlertWithTitle(std::string title, std::string message, std::string cancelTitle)
{
    // The shortcuts that return nothing fill in missing arguments and pass them along until the
    // alertInView variant with an alignment does the work. A null host there means that the alert
    // shows in a window of its own.
    alertWithTitle_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(std::move(title),
        std::move(message), nullptr, std::move(cancelTitle), nullptr, {}, nullptr);
}

void JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(std::string title, std::string message,
    std::string cancelTitle, Titles otherTitles, ActionHandler click)
{
    alertWithTitle_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(std::move(title),
        std::move(message), nullptr, std::move(cancelTitle), nullptr, std::move(otherTitles), std::move(click));
}

void JVAlertView::alertWithTitle_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(std::string title,
    std::string message, std::shared_ptr<UIView> customView, std::string cancelTitle, UIColorPtr cancelColor,
    Titles otherTitles, ActionHandler click)
{
    alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(nullptr, std::move(title),
        std::move(message), std::move(customView), std::move(cancelTitle), std::move(cancelColor),
        std::move(otherTitles), std::move(click));
}

void JVAlertView::alertWithTitle_message_alignment_cancelTitle_otherTitles_clickAction(std::string title,
    std::string message, NSTextAlignment alignment, std::string cancelTitle, Titles otherTitles, ActionHandler click)
{
    alertInView_title_message_alignment_customView_cancelTitle_cancelColor_otherTitles_clickAction(nullptr,
        std::move(title), std::move(message), alignment, nullptr, std::move(cancelTitle), nullptr,
        std::move(otherTitles), std::move(click));
}

void JVAlertView::alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(
    const std::shared_ptr<UIView>& view, std::string title, std::string message, std::shared_ptr<UIView> customView,
    std::string cancelTitle, UIColorPtr cancelColor, Titles otherTitles, ActionHandler click)
{
    // Centre is only the starting alignment; build may still turn a long centred message to the
    // left.
    alertInView_title_message_alignment_customView_cancelTitle_cancelColor_otherTitles_clickAction(view,
        std::move(title), std::move(message), NSTextAlignment::Center, std::move(customView), std::move(cancelTitle),
        std::move(cancelColor), std::move(otherTitles), std::move(click));
}

void JVAlertView::alertInView_title_message_alignment_customView_cancelTitle_cancelColor_otherTitles_clickAction(
    const std::shared_ptr<UIView>& view, std::string title, std::string message, NSTextAlignment alignment,
    std::shared_ptr<UIView> customView, std::string cancelTitle, UIColorPtr cancelColor, Titles otherTitles,
    ActionHandler click)
{
    auto alert = initWithViewAndTitle(std::move(title), std::move(message), std::move(customView),
        JVAlertViewStyle::Alert, std::move(otherTitles), std::move(cancelTitle), std::move(click));
    alert->setMessageTextAlignment(alignment);
    // The cancel colour is given to the cancel action before the buttons are made.
    if (cancelColor)
        for (auto& action : alert->m_actions)
            if (action->isCancel())
                action->setTitleColor(cancelColor);
    if (view)
        alert->showInView(view);
    else
        alert->showAnimated();
}

// Suggests a width without needing an alert: 315 for a card, and the shorter side of the window
// for a sheet, so a sheet in an 844 x 390 window gets 390.
double JVAlertView::suggestWidthWithStyle(JVAlertViewStyle style)
{
    if (style == JVAlertViewStyle::Alert)
        return 315;
    auto window = appWindow();
    CGRect b = window ? window->bounds() : UIScreen::mainScreen()->bounds();
    return std::min(b.width(), b.height());
}

std::shared_ptr<UIWindow> JVAlertView::appWindow()
{
    auto app = UIApplication::sharedApplication();
    // The delegate's window, when it shows: an older window beside it (a
    // page's own) would otherwise count as the app's, be given the keys
    // back, and take the next dialog out of sight.
    if (auto delegate = app->delegate())
        if (auto window = delegate->window(); window && !window->isHidden())
            return window;
    // Without a visible delegate window the first window in the application's list stands in. The
    // result is null when that list is empty, so callers have to test it.
    auto windows = app->windows();
    return windows.empty() ? nullptr : windows.front();
}

UIImagePtr JVAlertView::image1x1WithColor(const UIColorPtr& color)
{
    if (!color)
        return nullptr;
    // A single point of colour is enough for a background image, which a button stretches over its
    // bounds.
    return UIImage::imageWithColor(color, { 1, 1 });
}

// MARK: - Geometry

double JVAlertView::width() const
{
    // The host is the view the alert is shown in, otherwise the app's window, otherwise the
    // screen. build and layoutViewsWithSize both depend on this width, so showAnimated sets the
    // two host fields before it calls either.
    CGRect host;
    if (auto in = m_showInView.lock(); in && m_isShowInView)
        host = in->bounds();
    else if (auto window = appWindow())
        host = window->bounds();
    else
        host = UIScreen::mainScreen()->bounds();
    double shorter = std::min(host.width(), host.height());
    // A stored width of 0 means unset. The shorter side of the host is the upper limit, which
    // keeps the width usable in both orientations: a 300 x 600 host cuts the default 315 to 300,
    // and a sheet in 844 x 390 is 390 wide.
    double wanted = m_width != 0 ? m_width : (m_style == JVAlertViewStyle::Alert ? 315 : shorter);
    return std::min(wanted, shorter);
}

CGRect JVAlertView::getFrameWithAction(const JVAlertAction& action, double offset) const
{
    double w = width();
    // A width of 0 means unset and one wider than the card is ignored; both give a full-width
    // button. On a card of 315 an action of 200 starts at 57.5.
    if (action.width() != 0 && action.width() <= w)
        return CGRect::make((w - action.width()) / 2, offset, action.width(), m_buttonHeight);
    return CGRect::make(0, offset, w, m_buttonHeight);
}

// Null until build has run, since initialize makes only the background.
std::shared_ptr<UIView> JVAlertView::contentView() const { return m_views ? m_views->content : nullptr; }

std::shared_ptr<UIView> JVAlertView::backgroundView() const { return m_views ? m_views->background : nullptr; }

// Null until build has run, and also afterwards if the alert is not of the Progress type or has an
// inner view, which takes the bar's place.
std::shared_ptr<UIProgressView> JVAlertView::progressView() const { return m_views ? m_views->progressView : nullptr; }

std::shared_ptr<UILabel> JVAlertView::progressLabel() const { return m_views ? m_views->progressLabel : nullptr; }

// MARK: - Actions list

void JVAlertView::addAlertAction(const std::shared_ptr<JVAlertAction>& action)
{
    if (!action)
        return;
    bool sheet = m_style == JVAlertViewStyle::ActionSheet;
    if (action->isCancel()) {
        m_cancelAction = action;
        m_cancelButtonTitle = action->title();
        action->setIndex(0);
        // Cancel reports 0, so the actions already listed move up by one: indexes 0 and 1 become 1
        // and 2.
        for (auto& listed : m_actions)
            listed->setIndex(listed->index() + 1);
        if (sheet)
            return;
        // The same placing as in setupActions: first with at most one neighbour, last when it
        // closes a stack.
        if (m_actions.size() < 2)
            m_actions.insert(m_actions.begin(), action);
        else
            m_actions.push_back(action);
        return;
    }
    // On an alert card the cancel action is part of the list and counts in its size, so with
    // cancel and one other action present the next one gets 2.
    action->setIndex(long(m_actions.size()));
    auto cancelIt = std::find_if(m_actions.begin(), m_actions.end(), [](auto& a) { return a->isCancel(); });
    if (cancelIt != m_actions.end() && !sheet) {
        if (m_actions.size() < 2) {
            m_actions.push_back(action);
        } else {
            // A third button turns the row into a stack, so cancel moves from the front to the end
            // and the new action goes in before it: [cancel, A] plus B becomes [A, B, cancel]. The
            // search below is repeated because erase and push_back invalidate the iterator found
            // earlier.
            if (m_actions.size() == 2) {
                auto cancel = *cancelIt;
                m_actions.erase(cancelIt);
                m_actions.push_back(cancel);
            }
            auto at = std::find_if(m_actions.begin(), m_actions.end(), [](auto& a) { return a->isCancel(); });
            m_actions.insert(at, action);
        }
        return;
    }
    if (sheet)
        action->setIndex(long(m_actions.size()) + 1);
    m_actions.push_back(action);
}

void JVAlertView::addAlertActions(const std::vector<std::shared_ptr<JVAlertAction>>& actions)
{
    // The order matters, as each call places and numbers its action by what is already listed.
    for (auto& action : actions)
        addAlertAction(action);
}

// MARK: - Building

std::shared_ptr<UIView> JVAlertView::makeHairline(double y, double width)
{
    auto line = std::make_shared<UILabel>();
    line->setBackgroundColor(JV_HexColor(0xDDDDDD));
    // A sheet's line stops 15 points short of each edge, so on a width of 390 it is 360 long.
    if (m_style == JVAlertViewStyle::ActionSheet)
        line->setFrame(CGRect::make(15, y, width - 30, hairlineHeight()));
    else
        line->setFrame(CGRect::make(0, y, width, hairlineHeight()));
    return line;
}

// Copies the action's look into a new button. Nothing links the two afterwards, so a later change
// to the action does not reach a button already made; colours, fonts and the destructive mark have
// to be set before the alert is built.
std::shared_ptr<UIButton> JVAlertView::makeButton(const std::shared_ptr<JVAlertAction>& action)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->titleLabel()->setFont(action->titleFont());
    button->titleLabel()->setTextAlignment(action->textAligment());
    button->setAdjustsImageWhenHighlighted(false);
    if (!action->accessibilityIdentifier().empty()) {
        button->setAccessibilityIdentifier(action->accessibilityIdentifier());
    } else {
        // The fallback identifier uses the reported index, so a cancel action with index 0 is
        // alert_0 wherever it stands. The buffer is large enough: 6 characters of prefix, at most
        // 20 for a 64-bit long and the terminator make 27.
        char id[32];
        std::snprintf(id, sizeof id, "alert_%ld", action->index());
        button->setAccessibilityIdentifier(id);
    }
    button->layer()->setCornerRadius(action->cornerRadius());
    button->layer()->setBorderWidth(action->borderWidth());
    if (action->borderColor())
        button->layer()->setBorderColor(action->borderColor());
    button->setClipsToBounds(true);
    button->setTitleColor(action->titleColor(), UIControlStateNormal);
    if (action->titleColorHighlighted())
        button->setTitleColor(action->titleColorHighlighted(), UIControlStateHighlighted);
    button->setTitleColor(JV_HexAlphaColor(0x22242C, 0.2), UIControlStateDisabled);
    button->setBackgroundImage(image1x1WithColor(action->backgroundColor()), UIControlStateNormal);
    // The selected state shares the pressed image because runAction selects the button when it
    // starts the dismissal, which keeps it looking pressed while the card leaves.
    auto highlighted = image1x1WithColor(action->backgroundColorHighlighted());
    button->setBackgroundImage(highlighted, UIControlStateHighlighted);
    button->setBackgroundImage(highlighted, UIControlStateSelected);
    button->setTitle(action->title(), UIControlStateNormal);
    switch (action->textAligment()) {
    case NSTextAlignment::Left: button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left); break;
    case NSTextAlignment::Right: button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Right); break;
    default: button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center); break;
    }
    return button;
}

void JVAlertView::build()
{
    // The tree is made once; a second run would create and add the parts again.
    if (m_exists)
        return;
    m_exists = true;
    auto& v = *m_views;
    const double W = width();
    const double M = innerMarginHeight();
    // The running bottom edge inside the middle scroll view. The title has a scroll view of its
    // own and does not add to it. Each section starts at y and leaves it at its own end for the
    // next one.
    double y = 0;

    // 1. The card.
    v.background->setBackgroundColor(m_coverColor);
    v.background->setEffect(m_coverBlurEffect);
    // The order of adding is the depth: the cover at the back, then the shadow, the blurred
    // background and the content on top. The shadow view has a hole where the card is, so it does
    // not darken a translucent background.
    m_view->addSubview(v.background);
    v.shadow = std::make_shared<JVAlertShadowView>();
    v.shadow->setCornerRadius(m_layerCornerRadius);
    v.shadow->setStrokeColor(m_layerBorderColor);
    v.shadow->setStrokeWidth(m_layerBorderWidth);
    v.shadow->setShadowColor(m_layerShadowColor);
    v.shadow->setShadowBlur(m_layerShadowRadius);
    v.shadow->setShadowOffset(m_layerShadowOffset);
    m_view->addSubview(v.shadow);
    v.blur = std::make_shared<UIVisualEffectView>(m_backgroundBlurEffect);
    v.blur->contentView()->setBackgroundColor(m_backgroundColor);
    v.blur->setClipsToBounds(true);
    v.blur->layer()->setCornerRadius(m_layerCornerRadius);
    v.blur->layer()->setBorderWidth(m_layerBorderWidth);
    if (m_layerBorderColor)
        v.blur->layer()->setBorderColor(m_layerBorderColor);
    m_view->addSubview(v.blur);
    v.content = std::make_shared<UIView>();
    v.content->setBackgroundColor(UIColor::clearColor());
    v.content->setClipsToBounds(true);
    // The content lies inside the border, so its corners need a smaller radius to follow the inner
    // edge: radius 12 with a border of 1 gives 12 - 1 - 1 = 10, and without a border it stays 12.
    v.content->layer()->setCornerRadius(m_layerCornerRadius - m_layerBorderWidth - (m_layerBorderWidth != 0 ? 1 : 0));
    m_view->addSubview(v.content);
    auto makeScroll = [] {
        auto s = std::make_shared<UIScrollView>();
        s->setShowsVerticalScrollIndicator(false);
        s->setShowsHorizontalScrollIndicator(false);
        s->setBounces(false);
        s->setBackgroundColor(UIColor::clearColor());
        return s;
    };
    // Separate scroll views let the three areas be cut to different heights. layoutViewsWithSize
    // shortens the body and the buttons when space is tight and leaves the title as it is.
    v.titleScroll = makeScroll();
    v.contentScroll = makeScroll();
    v.buttonScroll = makeScroll();
    v.content->addSubview(v.titleScroll);
    v.content->addSubview(v.contentScroll);
    v.content->addSubview(v.buttonScroll);

    // 2. Title.
    double titleHeight = 0;
    if (!m_title.empty()) {
        m_titleLabel = std::make_shared<UILabel>();
        if (m_titleTextColor)
            m_titleLabel->setTextColor(m_titleTextColor);
        m_titleLabel->setTextAlignment(m_titleTextAlignment);
        m_titleLabel->setNumberOfLines(5);
        m_titleLabel->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        m_titleLabel->setFont(m_titleFont);
        m_titleLabel->setText(m_title);
        // The width is fixed by margins of 20 on both sides and the height is left open with 1e9,
        // so the fit returns the height that the wrapped text needs. On a card of 315 the text is
        // 275 wide.
        CGSize fit = m_titleLabel->sizeThatFits({ W - 40, 1e9 });
        m_titleLabel->setFrame(CGRect::make(20, M, W - 40, fit.height));
        v.titleScroll->addSubview(m_titleLabel);
        // Half a margin stays below the title. Without a title the height is 0, and the message or
        // inner view adds the top margin itself.
        titleHeight = m_titleLabel->frame().maxY() + M / 2;
    }
    v.titleScroll->setContentSize({ W, titleHeight });

    // 3. A line between title and message.
    if (!m_title.empty() && !m_message.empty() && m_lineBetweenTitleAndMessage) {
        auto line = makeHairline(0, W);
        v.contentScroll->addSubview(line);
        y = line->frame().size.height;
    }

    // 4. Message.
    if (!m_message.empty()) {
        NSTextAlignment alignment = m_messageTextAlignment;
        if (alignment == NSTextAlignment::Center) {
            double lines = TextLayout(NSAttributedString(m_message, { .font = m_messageFont }), { .font = m_messageFont })
                               .size()
                               .height
                / oneLineHeight(m_messageFont);
            alignment = lines <= 4 ? NSTextAlignment::Center : NSTextAlignment::Left;
        }
        // Line spacing has to be given through a paragraph style, and that style brings its own
        // alignment, so the alignment is set there as well as on the label.
        auto paragraph = std::make_shared<NSParagraphStyle>();
        paragraph->setLineSpacing(m_messageLineSpacing);
        paragraph->setAlignment(alignment);
        m_messageLabel = std::make_shared<UILabel>();
        m_messageLabel->setNumberOfLines(0);
        m_messageLabel->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        m_messageLabel->setFont(m_messageFont);
        m_messageLabel->setTextColor(m_messageTextColor);
        m_messageLabel->setTextAlignment(alignment);
        m_messageLabel->setAttributedText(NSAttributedString(m_message,
            { .font = m_messageFont, .foregroundColor = m_messageTextColor, .paragraphStyle = paragraph }));
        // A title already leaves space above, but without one the message needs the full margin as
        // its top edge. This cannot cover up the line from step 3, which requires a title.
        if (m_title.empty())
            y = M;
        CGSize fit = m_messageLabel->sizeThatFits({ W - 40, 1e9 });
        m_messageLabel->setFrame(CGRect::make(20, y, W - 40, fit.height));
        v.contentScroll->addSubview(m_messageLabel);
        y = m_messageLabel->frame().maxY() + M / 2;
    }

    // 5-7. Custom view, progress or text fields.
    if (m_innerView) {
        // A view placed by constraints, or one without a usable frame, is measured by its fitting
        // size; otherwise the size of the caller's frame is kept. The position is replaced in both
        // cases: a view 200 wide on a card of 315 starts at 57.5.
        CGSize size = m_innerView->frame().size;
        if (!m_innerView->translatesAutoresizingMaskIntoConstraints() || size.width <= 0 || size.height <= 0)
            size = m_innerView->systemLayoutSizeFittingSize({ 0, 0 });
        m_innerView->setFrame(CGRect::make((W - size.width) / 2, 0, size.width, size.height));
        // True only when neither a title nor a message stands above the view, as a message would
        // have moved y.
        if (y == 0 && m_title.empty())
            y = M;
        v.innerContainer = std::make_shared<UIView>(CGRect::make(0, y, W, size.height));
        v.innerContainer->setBackgroundColor(UIColor::clearColor());
        v.innerContainer->addSubview(m_innerView);
        v.contentScroll->addSubview(v.innerContainer);
        y = v.innerContainer->frame().maxY();
    } else if (m_type == JVAlertViewType::Progress) {
        v.progressView = std::make_shared<UIProgressView>();
        v.progressView->setProgress(m_progress);
        v.progressView->setBackgroundColor(UIColor::clearColor());
        if (m_progressTint)
            v.progressView->setProgressTintColor(m_progressTint);
        v.progressView->setTrackTintColor(m_trackTint);
        // The bar lies a full margin below what precedes it. Its label follows half a margin
        // further down, with a height reserved for the configured number of lines and not measured
        // from the text.
        v.progressView->setFrame(CGRect::make(20, y + M, W - 40, 2));
        v.contentScroll->addSubview(v.progressView);
        y = v.progressView->frame().maxY();
        if (!m_progressLabelText.empty()) {
            v.progressLabel = std::make_shared<UILabel>();
            v.progressLabel->setTextColor(m_progressLabelColor);
            v.progressLabel->setTextAlignment(m_progressLabelAlignment);
            v.progressLabel->setFont(m_progressLabelFont);
            v.progressLabel->setNumberOfLines(m_progressLabelLines);
            v.progressLabel->setLineBreakMode(m_progressLabelLineBreak);
            v.progressLabel->setText(m_progressLabelText);
            v.progressLabel->setFrame(
                CGRect::make(20, y + M / 2, W - 40, m_progressLabelFont->lineHeight() * m_progressLabelLines));
            v.contentScroll->addSubview(v.progressLabel);
            y = v.progressLabel->frame().maxY();
        }
    } else if (m_type == JVAlertViewType::TextField) {
        buildTextFields(W, y);
        // Step 9 by default adds M / 2, so taking M / 2 off and adding 10 here leaves 10 points
        // below the last field in that case.
        y = y - M / 2 + 10;
    }

    // 8. The sheet's separate cancel button.
    if (m_cancelAction && isCancelButtonSperateWithSelf()) {
        v.shadowCancel = std::make_shared<JVAlertShadowView>();
        v.shadowCancel->setCornerRadius(m_layerCornerRadius);
        v.shadowCancel->setStrokeColor(m_layerBorderColor);
        v.shadowCancel->setStrokeWidth(m_layerBorderWidth);
        v.shadowCancel->setShadowColor(m_layerShadowColor);
        v.shadowCancel->setShadowBlur(m_layerShadowRadius);
        v.shadowCancel->setShadowOffset(m_layerShadowOffset);
        // The cancel button is a small card of its own, stacked as shadow, background and button.
        // Each insertion names a view that must already be in the tree, so the order of these
        // calls cannot be changed freely.
        m_view->insertSubview_belowSubview(v.shadowCancel, v.content.get());
        v.blurCancel = std::make_shared<UIVisualEffectView>(m_backgroundBlurEffect);
        v.blurCancel->contentView()->setBackgroundColor(m_backgroundColor);
        v.blurCancel->setClipsToBounds(true);
        v.blurCancel->layer()->setCornerRadius(m_layerCornerRadius);
        v.blurCancel->layer()->setBorderWidth(m_layerBorderWidth);
        if (m_layerBorderColor)
            v.blurCancel->layer()->setBorderColor(m_layerBorderColor);
        v.blurCancel->setUserInteractionEnabled(false);
        m_view->insertSubview_aboveSubview(v.blurCancel, v.shadowCancel.get());
        m_cancelButton = makeButton(m_cancelAction);
        m_cancelButton->layer()->setCornerRadius(
            m_layerCornerRadius - m_layerBorderWidth - (m_layerBorderWidth != 0 ? 1 : 0));
        std::weak_ptr<JVAlertView> weak = sharedFromThis<JVAlertView>();
        m_cancelButton->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->cancelButtonTapped();
        }, UIControlEventTouchUpInside);
        m_view->insertSubview_aboveSubview(m_cancelButton, v.blurCancel.get());
        // layoutViewsWithSize places this strip over the gap between the card and the cancel
        // button.
        v.cancelSeperate = std::make_shared<UIView>();
        v.cancelSeperate->setBackgroundColor(JV_HexColor(0xF8F8F8));
        m_view->insertSubview_aboveSubview(v.cancelSeperate, v.blur.get());
    }

    // 9. The space above the buttons.
    double d = 0;
    // A sheet without title, message and inner view gets neither the space nor the line, so its
    // first button starts at the top edge.
    bool sheetWithoutContent = m_style == JVAlertViewStyle::ActionSheet && m_title.empty() && m_message.empty() && !m_innerView;
    if (!m_shouldHideLine && !sheetWithoutContent) {
        y += m_spacingContentButton != 0 ? m_spacingContentButton : M / 2;
        if (!m_actions.empty()) {
            auto line = makeHairline(0, W);
            v.buttonScroll->addSubview(line);
            // The first button starts below the line and so does not cover it; without a line d
            // stays 0.
            d = line->frame().size.height;
        }
    }

    // 10. The buttons.
    buildButtons(W, d);

    // 11.
    v.contentScroll->setContentSize({ W, y });
    // layoutViewsWithSize knows the height of the content only from these sizes, so they are set
    // after the last section has been added.
    v.buttonScroll->setContentSize({ W, d });
}

// Lays the buttons out from offset d and returns the total height through it. A sheet, or an alert
// with three or more actions, stacks them; two actions on an alert share a row. Each tag is the
// action's position in m_actions, which buttonTapped uses to find it again, so the list must keep
// its order once the buttons exist.
void JVAlertView::buildButtons(double W, double& d)
{
    auto& v = *m_views;
    std::weak_ptr<JVAlertView> weak = sharedFromThis<JVAlertView>();
    auto wire = [&](const std::shared_ptr<UIButton>& button) {
        button->addTarget([weak](UIControl& sender) {
            if (auto self = weak.lock())
                self->buttonTapped(static_cast<UIButton&>(sender));
        }, UIControlEventTouchUpInside);
        v.buttonScroll->addSubview(button);
        m_alertBtns.push_back(button);
    };
    std::size_t count = m_actions.size();
    if (m_style == JVAlertViewStyle::ActionSheet || count >= 3) {
        for (std::size_t i = 0; i < count; ++i) {
            auto& action = m_actions[i];
            if (i > 0 && !m_shouldHideLine) {
                auto line = makeHairline(d, W);
                v.buttonScroll->addSubview(line);
                d += line->frame().size.height;
            }
            double w = action->width() != 0 && action->width() <= W ? action->width() : W;
            auto button = makeButton(action);
            button->setFrame(CGRect::make((W - w) / 2, d, w, m_buttonHeight));
            button->setTag(int(i));
            wire(button);
            d += m_buttonHeight + action->verticalSpacing();
        }
        // Such a sheet ends at the bottom edge of its host, so 20 more points keep the last button
        // clear of the bottom safe area.
        if (m_style == JVAlertViewStyle::ActionSheet && !isCancelButtonSperateWithSelf() && count > 0)
            if (JV_ScreenSafeBottom() > 0)
                d += 20;
    } else if (count == 1) {
        auto& action = m_actions[0];
        double w = action->width() != 0 && action->width() <= W ? action->width() : W;
        auto button = makeButton(action);
        button->setFrame(CGRect::make((W - w) / 2, d, w, m_buttonHeight));
        button->setTag(0);
        wire(button);
        d += m_buttonHeight;
    } else if (count == 2) {
        // Each button gets at most half of the card and is centred in its half; a width that is
        // unset or larger than the half falls back to the half.
        double half = W / 2;
        auto widthOf = [half](const JVAlertAction& a) { return a.width() != 0 && a.width() <= half ? a.width() : half; };
        double w0 = widthOf(*m_actions[0]);
        double w1 = widthOf(*m_actions[1]);
        auto first = makeButton(m_actions[0]);
        first->setFrame(CGRect::make((half - w0) / 2, d, w0, m_buttonHeight));
        first->setTag(0);
        wire(first);
        auto second = makeButton(m_actions[1]);
        // The second button's centre lies at three quarters of W. For W = 315 and w1 = 100 the
        // left edge is (472.5 - 100) / 2 = 186.25, and adding 50 gives 236.25, which is 0.75 *
        // 315.
        second->setFrame(CGRect::make((1.5 * W - w1) / 2, d, w1, m_buttonHeight));
        second->setTag(1);
        wire(second);
        if (!m_shouldHideLine) {
            auto line = std::make_shared<UILabel>(CGRect::make(half, d, hairlineHeight(), m_buttonHeight));
            line->setBackgroundColor(JV_HexColor(0xDDDDDD));
            v.buttonScroll->addSubview(line);
        }
        // Both buttons share one row, so only the larger of the two spacings counts.
        d += m_buttonHeight + std::max(m_actions[0]->verticalSpacing(), m_actions[1]->verticalSpacing());
    }
    // The text fields were built before the buttons, so a disabled state found there can be
    // applied only now.
    updateLastButtonEnabled();
}

// Adds the fields to the middle scroll view from y downwards and moves y to the end of the last
// one. It has to run before buildButtons, because the first field's text may decide whether the
// last button starts enabled.
void JVAlertView::buildTextFields(double W, double& y)
{
    auto& v = *m_views;
    std::weak_ptr<JVAlertView> weak = sharedFromThis<JVAlertView>();
    std::vector<std::shared_ptr<JVAlertViewTextField>> fields;
    for (std::size_t i = 0; i < m_numberOfTextFields; ++i) {
        if (i > 0) {
            auto line = std::make_shared<UILabel>(CGRect::make(20, y, W - 40, hairlineHeight()));
            line->setBackgroundColor(JV_HexColor(0xDDDDDD));
            v.contentScroll->addSubview(line);
            y += line->frame().size.height;
        }
        auto field = std::make_shared<JVAlertViewTextField>();
        field->setTintColor(m_tintColor);
        field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVAlertView>()));
        // The tag is the field's position, on which textFieldChanged and textFieldShouldReturn
        // rely.
        field->setTag(int(i));
        field->setBackgroundColor(m_fieldsBackground);
        field->setTextColor(m_fieldsTextColor);
        field->setFont(m_fieldsFont);
        field->setTextAlignment(m_fieldsAlignment);
        field->setClearsOnBeginEditing(m_fieldsClearsOnBegin);
        field->setAdjustsFontSizeToFitWidth(m_fieldsAdjustsFont);
        field->setMinimumFontSize(m_fieldsMinimumFontSize);
        field->setClearButtonMode(m_fieldsClearButtonMode);
        field->addTarget([weak](UIControl& sender) {
            if (auto self = weak.lock())
                self->textFieldChanged(static_cast<UITextField&>(sender));
        }, UIControlEventEditingChanged);
        field->setReturnKeyType(i + 1 == m_numberOfTextFields ? UIReturnKeyType::Done : UIReturnKeyType::Next);
        // The handler runs after the defaults and can override them, and before the text is
        // tested, so a prefilled first field leaves the button enabled. The frame is set
        // afterwards and replaces one chosen by the handler. m_textFields is filled only after the
        // loop, so the handler has to work with the field it is given.
        if (m_textFieldsSetup)
            m_textFieldsSetup(field, i);
        if (i == 0 && m_disableButtonIfNoText)
            m_buttonsEnabled = !field->text().empty();
        field->setFrame(CGRect::make(0, y, W, m_fieldsHeight));
        v.contentScroll->addSubview(field);
        fields.push_back(field);
        y = field->frame().maxY();
    }
    m_textFields = std::move(fields);
}

void JVAlertView::updateLastButtonEnabled()
{
    if (!m_alertBtns.empty())
        m_alertBtns.back()->setEnabled(m_buttonsEnabled);
}

void JVAlertView::textFieldChanged(UITextField& field)
{
    // Only the first field governs the button, and only when the alert was set up that way; the
    // other fields may stay empty.
    if (field.tag() != 0 || !m_disableButtonIfNoText)
        return;
    m_buttonsEnabled = !field.text().empty();
    updateLastButtonEnabled();
}

std::optional<bool> JVAlertView::textFieldShouldReturn(UITextField& field)
{
    std::size_t tag = std::size_t(field.tag());
    // Return moves on to the next field by tag. On the last one it closes the keyboard only if the
    // key is still Done, which the setup handler may have changed. With 3 fields, tag 1 passes the
    // focus to tag 2, and tag 2 ends the typing.
    if (tag + 1 < m_textFields.size())
        m_textFields[tag + 1]->becomeFirstResponder();
    else if (field.returnKeyType() == UIReturnKeyType::Done)
        field.resignFirstResponder();
    return true;
}

// MARK: - Placement

void JVAlertView::layoutViewsWithSize(CGSize size)
{
    // Places the parts for the given host size and can be repeated, as it is when the keyboard
    // changes. It works from the stored content sizes and measures no text again, and it ends by
    // applying the state the alert is in.
    auto& v = *m_views;
    CGSize S = size;
    // A zero size, which showAnimated passes for a window, stands for the size of the controller's
    // view, or of the screen if there is no such view.
    if (S.width == 0 && S.height == 0) {
        auto root = m_viewController ? m_viewController->view() : nullptr;
        S = root ? root->bounds().size : UIScreen::mainScreen()->bounds().size;
    }
    const double W = width();
    const bool sheet = m_style == JVAlertViewStyle::ActionSheet;
    const bool separate = sheet && m_cancelAction && isCancelButtonSperateWithSelf();

    m_view->setFrame(CGRect::make(0, 0, S.width, S.height));
    v.background->setFrame(CGRect::make(0, 0, S.width, S.height));

    // The card may take two thirds of the height that the keyboard leaves: 844 gives about 563,
    // and with a keyboard of 336 it is 508 * 4 / 6, about 339. A separate cancel button takes its
    // share out of this.
    double A = (S.height - m_keyboardHeight) * 4.0 / 6.0;
    if (separate)
        A -= m_buttonHeight + m_cancelButtonOffsetY;
    double T = v.titleScroll->contentSize().height;
    double C = v.contentScroll->contentSize().height;
    double Bn = v.buttonScroll->contentSize().height;
    double H = T + C + Bn;
    // Too tall, so something has to scroll, while the title keeps its height. Take A = 500 and T =
    // 50. Buttons of 100 are below 0.3 * A = 150 and stay whole, which leaves the body 350.
    // Buttons of 400 with a body of 200 are cut to 250. Buttons of 400 with a body of 600 share
    // the remaining 450 as 135 and 315.
    if (H >= A) {
        H = A;
        if (Bn < 0.3 * A) {
            C = A - Bn - T;
        } else if (C < 0.7 * A) {
            Bn = A - C - T;
        } else {
            C = 0.7 * (A - T);
            Bn = 0.3 * (A - T);
        }
    }
    double x = (S.width - W) / 2;
    // The room below a sheet for its cancel button: a button of 50 with an offset of 34 gives 92.
    // The sheet's card ends that far above the bottom edge, or on it when g is 0, while an alert
    // is centred in the space above the keyboard.
    double g = separate ? 8 + m_buttonHeight + m_cancelButtonOffsetY : 0;
    double y = sheet ? S.height - H - g : (S.height - m_keyboardHeight - H) / 2;

    // Frames are set untransformed; the state is applied afterwards.
    for (auto* part : { v.content.get(), static_cast<UIView*>(v.shadow.get()), static_cast<UIView*>(v.blur.get()) })
        part->setTransform(CGAffineTransform::identity());
    CGRect card = CGRect::make(x, y, W, H);
    v.cardFrame = card;
    v.content->setFrame(card);
    v.titleScroll->setFrame(CGRect::make(0, 0, W, T));
    v.contentScroll->setFrame(CGRect::make(0, T, W, C));
    v.buttonScroll->setFrame(CGRect::make(0, T + C, W, Bn));
    // The shadow view is larger than the card by border and blur. Its drawRect insets by the blur
    // alone, so the hole matches the blurred background: a card of 315 with border 1 and blur 8
    // has a shadow view 333 wide, with a hole and a background of 317 each.
    v.shadow->setFrame(grow(card, m_layerBorderWidth + m_layerShadowRadius));
    v.shadow->setNeedsDisplay();
    v.blur->setFrame(grow(card, m_layerBorderWidth));

    if (sheet) {
        // Moving by H + g takes the card's top edge exactly to the bottom of the host. Border and
        // shadow are added for the hidden centre because they stick out above the card.
        double D = H + g;
        m_scrollViewCenterShowed = centerOf(card);
        m_scrollViewCenterHidden = moved(m_scrollViewCenterShowed, D + m_layerBorderWidth + m_layerShadowRadius);
        if (separate) {
            // The button covers the offset below it as well. With a height of 844, an offset of 34
            // and a button height of 50 it starts at 760 and is 84 high; the card then ends at
            // 752, which leaves a gap of 8.
            CGRect cancel = CGRect::make(x, S.height - m_cancelButtonOffsetY - m_buttonHeight, W,
                m_buttonHeight + m_cancelButtonOffsetY);
            v.cancelFrame = cancel;
            m_cancelButtonCenterShowed = centerOf(cancel);
            m_cancelButtonCenterHidden = moved(m_cancelButtonCenterShowed, D);
            m_cancelButton->setFrame(cancel);
            CGRect shadowCancel = grow(cancel, m_layerBorderWidth + m_layerShadowRadius);
            v.shadowCancel->setFrame(shadowCancel);
            v.blurCancel->setFrame(grow(cancel, m_layerBorderWidth));
            // In that example, without border and shadow, the strip spans 751 to 760, so it fills
            // the gap and overlaps the card by 1 point.
            v.cancelSeperate->setFrame(CGRect::make(x, shadowCancel.minY() - 9, W, 9));
            m_cancelSepViewCenterShowed = centerOf(v.cancelSeperate->frame());
            m_cancelSepViewCenterHidden = moved(m_cancelSepViewCenterShowed, D);
        }
    }
    // A layout while the alert is visible must keep it visible, and the one before the show must
    // leave the parts hidden, because the animation starts from there.
    if (v.presented)
        applyShownState();
    else
        applyHiddenState();
}

// The end state of the show animation. An alert's card is restored through transform and alpha,
// while a sheet is moved by its centres. The targets are absolute, so applying the state twice
// changes nothing.
void JVAlertView::applyShownState()
{
    auto& v = *m_views;
    v.background->setAlpha(m_coverAlpha);
    if (m_style == JVAlertViewStyle::Alert) {
        for (UIView* part : { v.content.get(), static_cast<UIView*>(v.shadow.get()), static_cast<UIView*>(v.blur.get()) }) {
            part->setTransform(CGAffineTransform::identity());
            part->setAlpha(1);
        }
        return;
    }
    auto place = [](UIView* part, CGPoint center, CGPoint cardCenter, CGPoint target) {
        // Parts keep their offset from the card's centre.
        part->setCenter({ center.x + target.x - cardCenter.x, center.y + target.y - cardCenter.y });
    };
    // Read before the loop because the content is the first part moved; read later, its centre
    // would already be the target and the other parts would not move.
    CGPoint now = v.content->center();
    for (UIView* part : { v.content.get(), static_cast<UIView*>(v.shadow.get()), static_cast<UIView*>(v.blur.get()) }) {
        part->setAlpha(1);
        place(part, part->center(), now, m_scrollViewCenterShowed);
    }
    // The separate cancel parts are made together, so the button alone tells whether they exist.
    if (m_cancelButton) {
        CGPoint cancelNow = m_cancelButton->center();
        for (UIView* part : { static_cast<UIView*>(m_cancelButton.get()), static_cast<UIView*>(v.shadowCancel.get()),
                 static_cast<UIView*>(v.blurCancel.get()) })
            place(part, part->center(), cancelNow, m_cancelButtonCenterShowed);
        v.cancelSeperate->setCenter(m_cancelSepViewCenterShowed);
    }
}

// The start state of the show and the end state of the dismissal. A sheet moves straight down by
// the difference between its hidden and its present centre, so one that is already hidden stays
// where it is.
void JVAlertView::applyHiddenState()
{
    auto& v = *m_views;
    v.background->setAlpha(0);
    if (m_style == JVAlertViewStyle::Alert) {
        // Before the first show the card waits enlarged; leaving, it shrinks.
        double scale = v.presented ? 0.9 : 1.2;
        for (UIView* part : { v.content.get(), static_cast<UIView*>(v.shadow.get()), static_cast<UIView*>(v.blur.get()) }) {
            part->setTransform(CGAffineTransform::makeScale(scale, scale));
            part->setAlpha(0);
        }
        return;
    }
    CGPoint now = v.content->center();
    for (UIView* part : { v.content.get(), static_cast<UIView*>(v.shadow.get()), static_cast<UIView*>(v.blur.get()) }) {
        CGPoint c = part->center();
        part->setCenter({ c.x, c.y + m_scrollViewCenterHidden.y - now.y });
    }
    if (m_cancelButton) {
        CGPoint cancelNow = m_cancelButton->center();
        for (UIView* part : { static_cast<UIView*>(m_cancelButton.get()), static_cast<UIView*>(v.shadowCancel.get()),
                 static_cast<UIView*>(v.blurCancel.get()) }) {
            CGPoint c = part->center();
            part->setCenter({ c.x, c.y + m_cancelButtonCenterHidden.y - cancelNow.y });
        }
        v.cancelSeperate->setCenter(m_cancelSepViewCenterHidden);
    }
}

// MARK: - Showing

bool JVAlertView::ownWindowIsKey() const
{
    // Several alerts can observe the keyboard at once; this test lets only the one whose window
    // has the keys react.
    return m_alertWindow && !m_alertWindow->isHidden() && m_alertWindow->isKeyWindow();
}

void JVAlertView::presentWindow()
{
    m_alertWindow->setWindowLevel(UIWindowLevelStatusBar + 1);
    auto key = UIApplication::sharedApplication()->keyWindow();
    auto first = appWindow();
    // Another window that holds the keys, such as that of an alert shown earlier, is hidden before
    // this one appears, while the app's own window stays visible behind the cover. The key window
    // is looked up before makeKeyAndVisible changes it.
    if (key && key != first && key != m_alertWindow)
        key->setHidden(true);
    m_alertWindow->makeKeyAndVisible();
}

void JVAlertView::showAnimated(bool animated, const std::shared_ptr<UIView>& view, Completion completion)
{
    // Refuses an alert that is not initialised, already shows or has been dismissed, since
    // finishDismiss drops m_view. In these cases, and for a repeated notice, the completion is not
    // called.
    if (!m_initialized || m_showing || !m_view)
        return;
    auto self = sharedFromThis<JVAlertView>();
    if (!view && repeatsAShownAlert(*this))
        return;
    m_showInView = view;
    if (m_alertWindow)
        m_alertWindow->setWindowLevel(UIWindowLevelStatusBar + 1);
    if (view) {
        // The host's size bounds the card's width while building.
        m_isShowInView = true;
        build();
        layoutViewsWithSize(view->frame().size);
        view->addSubview(m_view);
        // The view now holds the alert while the alert holds the view, which keeps both alive in
        // the host without the caller's pointer until finishDismiss removes the attached value.
        m_view->setAttached(&kShownAlertKey, self);
    } else {
        build();
        // From here on the controller holds the alert, so the caller's pointer is not needed;
        // finishDismiss clears it again.
        m_viewController->setAlertView(self);
        layoutViewsWithSize({ 0, 0 });
        // Taps are ignored until finishShow, so no button can be hit while the card is still
        // coming in.
        m_view->setUserInteractionEnabled(false);
        presentWindow();
        auto& alerts = windowAlerts();
        std::erase_if(alerts, [](const auto& a) { return a.expired(); });
        alerts.push_back(self);
    }
    m_showing = true;
    observe();
    if (m_willShow)
        m_willShow(self);
    // Set only after the layout above, which had to leave the parts hidden. Any later layout keeps
    // them shown.
    m_views->presented = true;
    if (!animated) {
        applyShownState();
        finishShow(completion);
        return;
    }
    // The closures hold the alert until the animation is over.
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, 0, [self] { self->applyShownState(); },
        [self, completion](bool) { self->finishShow(completion); });
}

void JVAlertView::finishShow(const Completion& completion)
{
    auto self = sharedFromThis<JVAlertView>();
    // The alert may have been dismissed while it was still appearing, so the first field takes the
    // keyboard only if the alert still shows, and m_view may already be gone. The completion runs
    // before the did-show callback.
    if (m_type == JVAlertViewType::TextField && !m_textFields.empty() && m_showing)
        m_textFields.front()->becomeFirstResponder();
    if (m_view)
        m_view->setUserInteractionEnabled(true);
    if (completion)
        completion();
    if (m_didShow)
        m_didShow(self);
}

void JVAlertView::dismissAnimated(bool animated, Completion completion)
{
    // Only a showing alert can be dismissed. In any other state the call has no effect and its
    // completion is dropped.
    if (!m_showing)
        return;
    auto self = sharedFromThis<JVAlertView>();
    m_view->setUserInteractionEnabled(false);
    // Cleared before the fields give up the keyboard and before any callback. A nested dismiss
    // then returns at once, and the keyboard's hide notification does not lay the card out again
    // while it leaves.
    m_showing = false;
    for (auto& field : m_textFields)
        field->resignFirstResponder();
    if (m_willDismiss)
        m_willDismiss(self);
    if (!animated) {
        applyHiddenState();
        finishDismiss();
        if (completion)
            completion();
        return;
    }
    m_dismissing = true;
    // Stored in the alert and not captured by the animation, so that a remove-all notification can
    // finish the dismissal early and still run it.
    m_dismissCompletion = std::move(completion);
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, 0, [self] { self->applyHiddenState(); },
        [self](bool) { self->endDismiss(); });
}

// Once: at the end of its animation, or sooner when every alert is removed
// meanwhile (a closing alert's window would otherwise take touches until then).
void JVAlertView::endDismiss()
{
    if (!m_dismissing)
        return;
    // Flag and completion are taken out first, so a callback that leads back here finds nothing
    // left to do, and the end of the animation does not finish the dismissal a second time.
    m_dismissing = false;
    Completion completion = std::move(m_dismissCompletion);
    m_dismissCompletion = nullptr;
    finishDismiss();
    if (completion)
        completion();
}

void JVAlertView::finishDismiss()
{
    // Keeps the object alive to the end of this method, since the steps below cut the references
    // that may be the last ones.
    auto self = sharedFromThis<JVAlertView>();
    stopObserving();
    if (m_alertWindow) {
        // Read before the window is hidden, because hiding can change which window has the keys.
        bool wasKey = m_alertWindow->isKeyWindow();
        m_alertWindow->setHidden(true);
        // The app's window takes the keyboard again; a covered alert, if
        // any, takes over on the next turn.
        if (auto first = appWindow(); wasKey && first && first != m_alertWindow)
            first->makeKeyWindow();
    }
    // The callback runs while the view, window and controller still exist; they are released
    // below.
    if (m_didDismiss)
        m_didDismiss(self);
    if (m_isShowInView && m_view) {
        m_view->removeFromSuperview();
        m_view->removeAttached(&kShownAlertKey);
    }
    // Breaking the window → controller → alert cycle lets the alert go.
    if (m_viewController)
        m_viewController->setAlertView(nullptr);
    if (m_alertWindow)
        m_alertWindow->setRootViewController(nullptr);
    // Without m_view the alert cannot be shown again. The parts in m_views and the fields in
    // m_textFields are kept, so code that still holds the alert can read the typed text after the
    // dismissal.
    m_view.reset();
    m_viewController.reset();
    m_alertWindow.reset();
}

// MARK: - Observers

void JVAlertView::observe()
{
    // Prevents a second set of registrations, which would run each handler twice. The handlers
    // capture the alert weakly and do nothing once it is gone.
    if (m_observing)
        return;
    m_observing = true;
    auto self = sharedFromThis<JVAlertView>();
    std::weak_ptr<JVAlertView> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->keyboardWillChange(n, true);
    });
    center.addObserver(self, UIKeyboardWillHideNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->keyboardWillChange(n, false);
    });
    center.addObserver(self, UIKeyboardWillChangeFrameNotification, [weak](const NSNotification& n) {
        auto s = weak.lock();
        if (!s || !s->m_showing || !s->ownWindowIsKey())
            return;
        // A change without animation only records the new height. No layout is started from here,
        // so the value takes effect at the next one.
        if (n.userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue() == 0)
            s->m_keyboardHeight = UIKeyboard::frameFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey).size.height;
    });
    center.addObserver(self, UIWindowDidBecomeVisibleNotification, [weak](const NSNotification& n) {
        auto s = weak.lock();
        // The window is compared so that another window becoming visible does not trigger a layout
        // here.
        if (s && s->m_alertWindow && n.object == s->m_alertWindow && s->m_viewController)
            s->m_viewController->view()->setNeedsLayout();
    });
    center.addObserver(self, JVAlertRemoveAllAlertNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock(); s && !s->m_keepOnRemoveAll) {
            // A showing alert closes without animation. One that is already closing has the rest
            // of its animation skipped by endDismiss, which does nothing when no dismissal is
            // pending. Alerts marked to be kept ignore the notification.
            if (s->m_showing)
                s->dismissAnimated(false, nullptr);
            else
                s->endDismiss();
        }
    });
}

void JVAlertView::stopObserving()
{
    // The flag is reset together with the registrations, so that observe could register again.
    m_observing = false;
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Makes the alert whose window has the keys follow the keyboard, in the keyboard's own duration. A
// card 200 high in a host of 844 moves from y = 322 to (844 - 336 - 200) / 2 = 154 when a keyboard
// of 336 appears, and back when it hides.
void JVAlertView::keyboardWillChange(const NSNotification& note, bool show)
{
    if (!m_showing || !ownWindowIsKey())
        return;
    CGRect end = UIKeyboard::frameFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey);
    // A frame without height says nothing about the space left, so the last known height is kept.
    if (end.size.height == 0)
        return;
    m_keyboardHeight = show ? end.size.height : 0;
    double duration = note.userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue();
    auto self = sharedFromThis<JVAlertView>();
    CGSize size = m_view->bounds().size;
    UIView::animateWithDuration_delay_options_animations_completion(duration, 0, 0,
        [self, size] { self->layoutViewsWithSize(size); }, nullptr);
}

// MARK: - Taps

void JVAlertView::buttonTapped(UIButton& button)
{
    // buildButtons sets the tag to the position in m_actions; a tag beyond the list is ignored.
    std::size_t tag = std::size_t(button.tag());
    if (tag >= m_actions.size())
        return;
    runAction(m_actions[tag], &button);
}

void JVAlertView::cancelButtonTapped()
{
    if (m_cancelAction)
        runAction(m_cancelAction, m_cancelButton.get());
}

// The common end of the button taps. If the alert dismisses on actions, the dismissal starts
// first, so the handlers run with the alert already marked as not showing. The alert's own handler
// comes before the block of the action.
void JVAlertView::runAction(const std::shared_ptr<JVAlertAction>& action, UIButton* button)
{
    auto self = sharedFromThis<JVAlertView>();
    // The parameter may refer to an element of m_actions, which a handler could change. The copy
    // keeps the action valid for the last step.
    auto keep = action;
    if (m_dismissOnAction) {
        if (button)
            button->setSelected(true);
        dismissAnimated(true, nullptr);
    }
    if (m_actionHandler)
        m_actionHandler(self, action == m_cancelAction && action->isCancel() ? 0 : action->index());
    if (keep->alertAction())
        keep->alertAction()();
}

void JVAlertView::coverTapped()
{
    // The tap callback runs even when touching the cover does not dismiss. By default a sheet is
    // dismissed this way and an alert is not.
    auto self = sharedFromThis<JVAlertView>();
    if (m_screenTap)
        m_screenTap(self);
    if (m_cancelOnTouch)
        dismissAnimated(true, nullptr);
}

// MARK: - Restyling and progress

void JVAlertView::setCancleBtnColor(UIColorPtr color)
{
    m_cancelBtnColor = color;
    if (!m_alertBtns.empty()) {
        m_alertBtns.front()->setTitleColor(color, UIControlStateNormal);
        m_alertBtns.front()->setTitleColor(color, UIControlStateHighlighted);
    }
}

void JVAlertView::setDestructiveButtonIndex(long index)
{
    // Compares the reported index and not the position, so 0 is the cancel action when there is
    // one. m_cancelAction is checked as well because a separate cancel action is not in m_actions.
    // The red reaches a button only through makeButton, so this has to be called before the alert
    // is shown.
    for (const auto& action : m_actions)
        if (action->index() == index)
            action->setIsDestructive(true);
    if (m_cancelAction && m_cancelAction->index() == index)
        m_cancelAction->setIsDestructive(true);
}

void JVAlertView::setOtherBtnColor(UIColorPtr color)
{
    m_otherBtnColor = color;
    for (std::size_t i = 1; i < m_alertBtns.size(); ++i) {
        m_alertBtns[i]->setTitleColor(color, UIControlStateNormal);
        m_alertBtns[i]->setTitleColor(color, UIControlStateHighlighted);
    }
}

void JVAlertView::setCancleFont(UIFontPtr font)
{
    m_cancelFont = font;
    if (!m_alertBtns.empty())
        m_alertBtns.front()->titleLabel()->setFont(font);
    // A separate cancel button takes its font from the action in makeButton, so the font is stored
    // there too.
    if (m_cancelAction)
        m_cancelAction->setTitleFont(font);
}

void JVAlertView::setOtherFont(UIFontPtr font)
{
    m_otherFont = font;
    for (std::size_t i = 1; i < m_alertBtns.size(); ++i)
        m_alertBtns[i]->titleLabel()->setFont(font);
}

void JVAlertView::setProgress(float progress)
{
    // Before build the value is only stored, and build gives it to the new bar; afterwards the
    // live bar is updated as well.
    m_progress = progress;
    if (m_views && m_views->progressView)
        m_views->progressView->setProgress(progress);
}

void JVAlertView::setProgressLabelText(std::string text)
{
    m_progressLabelText = std::move(text);
    // The label exists only if the text was not empty when the alert was built.
    if (m_views && m_views->progressLabel)
        m_views->progressLabel->setText(m_progressLabelText);
}
