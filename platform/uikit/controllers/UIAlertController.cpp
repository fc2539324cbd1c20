/*
 * Stores an alert's title, message, actions and text fields, and builds its box, labels and
 * buttons from them. Changes made before the view is loaded are only stored; loadView does the
 * first build, and later changes to the content throw the views away and build them again.
 * refreshButtons is the lighter path for fonts and enabled state, and viewDidLayoutSubviews places
 * everything by hand. A button tap ends in performAction, which dismisses the alert and runs the
 * handler from the completion.
 */
#include "platform/uikit/controllers/UIAlertController.h"

#include <algorithm>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UIAlertAction);
JV_REGISTER_CLASS(UIAlertController);

namespace {

constexpr double kAlertWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kPadding = 16;

UIColorPtr colorFor(UIAlertActionStyle style)
{
    return style == UIAlertActionStyle::Destructive ? UIColor::colorWithHex(0xFF3B30) : UIColor::systemBlueColor();
}

} // namespace

void UIAlertAction::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // The observer is set when the action joins an alert; before that the new state is just stored
    // and read when the button is built.
    if (m_observer)
        m_observer();
}

UIAlertController::UIAlertController() { setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve); }

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::optional<std::string> title,
    std::optional<std::string> message, UIAlertControllerStyle style)
{
    auto alert = std::make_shared<UIAlertController>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_style = style;
    return alert;
}

void UIAlertController::setTitle(std::string title)
{
    // Copied, not moved, because the base class call on the next line still needs the string.
    m_title = title;
    UIViewController::setTitle(std::move(title));
    rebuild();
}

void UIAlertController::setMessage(std::optional<std::string> message)
{
    m_message = std::move(message);
    rebuild();
}

bool UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action)
{
    if (!action)
        return false;
    // Checked before anything is stored, so a refused action leaves the alert as it was and there
    // is at most one cancel action.
    if (action->style() == UIAlertActionStyle::Cancel && cancelAction())
        return false;
    m_actions.push_back(action);
    // The alert owns the action, so a strong capture here would form a cycle. An action holds one
    // observer: adding it to another alert redirects its updates there.
    action->setChangeObserver([weak = weakFromThis<UIAlertController>()] {
        if (auto self = weak.lock())
            self->refreshButtons();
    });
    rebuild();
    return true;
}

void UIAlertController::setPreferredAction(const std::shared_ptr<UIAlertAction>& action)
{
    // Null passes this test and clears the preference; an action that was not added to this alert
    // is ignored.
    if (action && std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return;
    m_preferred = action;
    refreshButtons();
}

void UIAlertController::addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure)
{
    if (m_style != UIAlertControllerStyle::Alert)
        return;
    // The width is 270 less 16 on each side, 238. Layout sets the frame again, so a frame set by
    // the configure handler does not last.
    auto field = std::make_shared<UITextField>(CGRect::make(0, 0, kAlertWidth - 2 * kPadding, 28));
    field->setBorderStyle(UITextBorderStyle::Line);
    field->setFont(UIFont::systemFontOfSize(13));
    if (configure)
        configure(*field);
    // Stored after the handler has run, so textFields() does not yet list the field while it is
    // being configured.
    m_textFields.push_back(field);
    rebuild();
}

std::shared_ptr<UIAlertAction> UIAlertController::cancelAction() const
{
    for (auto& a : m_actions)
        if (a->style() == UIAlertActionStyle::Cancel)
            return a;
    return nullptr;
}

std::shared_ptr<UIButton> UIAlertController::buttonForAction(const UIAlertAction* action) const
{
    // The list is filled by rebuild, so before the view is loaded this finds nothing and returns
    // null.
    for (auto& [a, b] : m_buttons)
        if (a.get() == action)
            return b;
    return nullptr;
}

void UIAlertController::performAction(const std::shared_ptr<UIAlertAction>& action)
{
    // m_acting stays set while the dismissal runs, so a second tap in that time is dropped and one
    // handler runs, not two.
    if (!action || !action->isEnabled() || m_acting)
        return;
    m_acting = true;
    auto self = sharedFromThis<UIAlertController>();
    auto handler = action->handler();
    // The closure holds the alert and the action strongly, so both outlive the dismissal. The flag
    // is cleared before the handler runs, so the handler may perform another action on this alert.
    auto finish = [self, action, handler] {
        self->m_acting = false;
        if (handler)
            handler(*action);
    };
    // An alert that nobody presents has nothing to dismiss, so its handler runs at once.
    if (presentingViewController())
        dismissViewControllerAnimated(true, finish);
    else
        finish();
}

void UIAlertController::loadView()
{
    auto v = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    v->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(v);
    // A tap outside an action sheet cancels it.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(sharedFromThis<UIAlertController>(), [](UIAlertController& self, UIGestureRecognizer& g) {
        if (self.m_style != UIAlertControllerStyle::ActionSheet || !self.m_box)
            return;
        // Both boxes are direct subviews of this view, so their frames and the point share one
        // coordinate space. Without a cancel action an outside tap does nothing.
        CGPoint p = g.locationInView(self.viewIfLoaded().get());
        bool inside = self.m_box->frame().contains(p) || (self.m_cancelBox && self.m_cancelBox->frame().contains(p));
        if (!inside)
            if (auto cancel = self.cancelAction())
                self.performAction(cancel);
    });
    v->addGestureRecognizer(tap);
    // Has to follow setView, since rebuild returns early while no view is loaded.
    rebuild();
}

void UIAlertController::rebuild()
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    // Removing the old boxes takes their labels and buttons off the screen with them. m_cancelBox
    // is then reset because the new content may not need one.
    if (m_box)
        m_box->removeFromSuperview();
    if (m_cancelBox)
        m_cancelBox->removeFromSuperview();
    m_buttons.clear();
    m_cancelBox = nullptr;
    m_box = std::make_shared<UIView>();
    m_box->setBackgroundColor(UIColor::colorWithWhite(0.97));
    m_box->layer()->setCornerRadius(13);
    m_box->setClipsToBounds(true);
    m_box->setAccessibilityIdentifier(m_style == UIAlertControllerStyle::Alert ? "alert" : "action_sheet");
    v->addSubview(m_box);

    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(m_style == UIAlertControllerStyle::Alert ? UIFont::boldSystemFontOfSize(17) : UIFont::boldSystemFontOfSize(13));
    m_titleLabel->setTextColor(m_style == UIAlertControllerStyle::Alert ? UIColor::blackColor() : UIColor::grayColor());
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(m_title.value_or(""));
    m_titleLabel->setHidden(!m_title || m_title->empty());
    m_box->addSubview(m_titleLabel);
    m_messageLabel = std::make_shared<UILabel>();
    m_messageLabel->setFont(UIFont::systemFontOfSize(13));
    m_messageLabel->setTextColor(m_style == UIAlertControllerStyle::Alert ? UIColor::blackColor() : UIColor::grayColor());
    m_messageLabel->setTextAlignment(NSTextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setText(m_message.value_or(""));
    m_messageLabel->setHidden(!m_message || m_message->empty());
    m_box->addSubview(m_messageLabel);
    // The same field objects move into each new box, so a rebuild keeps what the user has typed.
    for (auto& f : m_textFields)
        m_box->addSubview(f);

    bool sheet = m_style == UIAlertControllerStyle::ActionSheet;
    auto cancel = cancelAction();
    // Only an action sheet with a cancel action gets the second, separate box; an alert keeps its
    // cancel button in the main one.
    if (sheet && cancel) {
        m_cancelBox = std::make_shared<UIView>();
        m_cancelBox->setBackgroundColor(UIColor::whiteColor());
        m_cancelBox->layer()->setCornerRadius(13);
        m_cancelBox->setClipsToBounds(true);
        v->addSubview(m_cancelBox);
    }
    for (auto& action : m_actions) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(action->title().value_or(""), UIControlStateNormal);
        button->setTitleColor(colorFor(action->style()), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(0.6), UIControlStateDisabled);
        // The alert holds the button through m_buttons, so strong captures here would keep the
        // alert alive through its own button.
        button->addTarget([weak = weakFromThis<UIAlertController>(), weakAction = std::weak_ptr<UIAlertAction>(action)](UIControl&) {
            auto self = weak.lock();
            auto a = weakAction.lock();
            if (self && a)
                self->performAction(a);
        }, UIControlEventTouchUpInside);
        (sheet && action == cancel ? m_cancelBox : m_box)->addSubview(button);
        // Pairs are kept in the order the actions were added, which the layout starts from.
        m_buttons.emplace_back(action, button);
    }
    // Runs once the list is full, because it sets fonts and enabled state by walking m_buttons.
    refreshButtons();
    v->setNeedsLayout();
}

void UIAlertController::refreshButtons()
{
    auto preferred = preferredAction();
    for (auto& [action, button] : m_buttons) {
        // With no preferred action the cancel button is bold; once "OK" is preferred, "OK" is bold
        // and "Cancel" is not. The preference is held weakly, so an expired one counts as none.
        bool bold = action == preferred || (!preferred && action->style() == UIAlertActionStyle::Cancel);
        double size = m_style == UIAlertControllerStyle::ActionSheet ? 20 : 17;
        button->titleLabel()->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
        button->setEnabled(action->isEnabled());
    }
}

void UIAlertController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (!m_textFields.empty())
        m_textFields.front()->becomeFirstResponder();
}

void UIAlertController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    auto v = viewIfLoaded();
    // The labels are created together with m_box, so this check covers their use below as well.
    if (!v || !m_box)
        return;
    CGRect b = v->bounds();
    bool sheet = m_style == UIAlertControllerStyle::ActionSheet;
    // A sheet leaves 8 on each side: a view 375 wide gives a width of 359 and an inner width of
    // 327.
    double width = sheet ? b.width() - 16 : kAlertWidth;
    double inner = width - 2 * kPadding;
    // y is the running top edge inside the box. In an alert with a title 20 high and a message 16
    // high it goes 20, 44, 64, then 76, where the buttons start if there are no fields; one button
    // row makes the box 120 high.
    double y = 0;
    bool hasText = !m_titleLabel->isHidden() || !m_messageLabel->isHidden();
    if (hasText)
        y += sheet ? 14 : 20;
    for (auto* label : { m_titleLabel.get(), m_messageLabel.get() }) {
        if (label->isHidden())
            continue;
        CGSize s = label->sizeThatFits({ inner, 1000 });
        label->setFrame(CGRect::make(kPadding, y, inner, s.height));
        y += s.height + 4;
    }
    if (hasText)
        y += sheet ? 10 : 12;
    for (auto& f : m_textFields) {
        f->setFrame(CGRect::make(kPadding, y, inner, 28));
        // The field's 28 plus a gap of 4.
        y += 32;
    }
    if (!m_textFields.empty())
        y += 8;

    auto cancel = cancelAction();
    std::vector<std::pair<std::shared_ptr<UIAlertAction>, std::shared_ptr<UIButton>>> inBox;
    // Works on a copy, so the reordering below changes positions on screen but not the order in
    // m_buttons. A sheet's cancel button is left out because it sits in its own box.
    for (auto& p : m_buttons)
        if (!(sheet && p.first == cancel))
            inBox.push_back(p);
    double rowHeight = sheet ? kSheetButtonHeight : kButtonHeight;
    if (!sheet && inBox.size() == 2) {
        // Two actions sit side by side, the cancel one on the left.
        if (inBox[1].first == cancel)
            std::swap(inBox[0], inBox[1]);
        inBox[0].second->setFrame(CGRect::make(0, y, width / 2, rowHeight));
        inBox[1].second->setFrame(CGRect::make(width / 2, y, width / 2, rowHeight));
        y += rowHeight;
    } else {
        // Stacked, with an alert's cancel action last.
        std::stable_partition(inBox.begin(), inBox.end(), [&](auto& p) { return p.first != cancel; });
        for (auto& [action, button] : inBox) {
            button->setFrame(CGRect::make(0, y, width, rowHeight));
            y += rowHeight;
        }
    }
    double height = y;
    if (sheet) {
        // With a view 800 high and a bottom inset of 34, bottom is 766, the cancel box starts at
        // 709 and the main box ends at 701, 8 above it. With no inset the margin is 8.
        double bottom = b.height() - std::max(8.0, v->safeAreaInsets().bottom);
        if (m_cancelBox) {
            m_cancelBox->setFrame(CGRect::make(8, bottom - kSheetButtonHeight, width, kSheetButtonHeight));
            // The frame is relative to the cancel box, so the button starts at 0, 0 and fills it.
            if (auto button = buttonForAction(cancel.get()))
                button->setFrame(CGRect::make(0, 0, width, kSheetButtonHeight));
            bottom -= kSheetButtonHeight + 8;
        }
        m_box->setFrame(CGRect::make(8, bottom - height, width, height));
    } else {
        m_box->setFrame(CGRect::make((b.width() - width) / 2, (b.height() - height) / 2, width, height));
    }
}
