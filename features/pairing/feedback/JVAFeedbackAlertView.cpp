/*
 * Collects the reasons and text of a pairing report and hands them to the owner's submit callback.
 * The make function stores the width and mode before build creates the controls. Each reason
 * button holds its own selected state, and every edit of the field refreshes m_inputStr and the
 * Submit button. On Submit, commit gathers the selected indices and answers turns them into codes
 * and text. Showing puts a cover and the dialog straight on the main window, so the owner has to
 * dismiss the dialog when its page goes away.
 */
#include "features/pairing/feedback/JVAFeedbackAlertView.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/model/JVPairingModels.h"
#include "features/pairing/search/JVActivatorSearchModel.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/controls/JVButton.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAFeedbackAlertView);

namespace {

} // namespace

// The position in this list is the index that answers expects and the order in which build creates
// the buttons. The number beside each key is the code that is reported, so in AP mode index 1
// means code 3, and otherwise code 2.
std::vector<std::pair<std::string, int>> JVAFeedbackAlertView::options(int linkMode)
{
    if (linkMode == JVLinkModeAP)
        return { { "jv_activator_feedback_item1", 1 }, { "jv_activator_feedback_item3", 3 }, { "jv_activator_feedback_item4", 4 } };
    return { { "jv_activator_feedback_item1", 1 }, { "jv_activator_feedback_item2", 2 }, { "jv_activator_feedback_item4", 4 } };
}

// In AP mode, selected {0, 2} with the text " no light " gives codes [1, 4] and the content
// "title:item1,item4,no light,[AP]", with the localised strings in place. The walk follows the
// option order, so the order of the selection does not matter, duplicates count once and an index
// past the end is ignored.
JVAFeedbackAlertView::Answers JVAFeedbackAlertView::answers(int linkMode, const std::vector<std::size_t>& selected,
    const std::string& text)
{
    Answers out;
    out.content = jv_localized("jv_report_pairing_issue") + ":";
    auto all = options(linkMode);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::find(selected.begin(), selected.end(), i) == selected.end())
            continue;
        out.content += jv_localized(all[i].first) + ",";
        out.codes.push_back(all[i].second);
    }
    // Submit never gets here without a choice, because commit refuses one; this covers other
    // callers of the static method.
    if (out.codes.empty())
        out.codes.push_back(0);
    // Trimming comes before the cut, so spaces around the text do not use up the limit. An empty
    // text still leaves its comma.
    out.content += std::string(utf8Prefix(JVActivatorSearchModel::trimSpaceAndNewline(text), kInputLimit)) + ",";
    out.content += linkMode == JVLinkModeAP ? "[AP]" : "[EZ]";
    return out;
}

// The controls are built after construction because their callbacks need a weak pointer to the
// view, which exists only once a shared pointer owns it.
std::shared_ptr<JVAFeedbackAlertView> JVAFeedbackAlertView::make(double width, int linkMode)
{
    auto view = std::make_shared<JVAFeedbackAlertView>();
    view->m_width = width;
    view->m_linkMode = linkMode;
    view->build();
    return view;
}

void JVAFeedbackAlertView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(8);
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("jv_report_pairing_issue"));
    m_title->setFont(UIFont::boldSystemFontOfSize(17));
    m_title->setTextColor(JV_HexColor(0x22242C));
    addSubview(m_title);
    // The view owns the controls and they own these callbacks, so a strong capture would keep the
    // view alive for good.
    std::weak_ptr<JVAFeedbackAlertView> weak = weakFromThis<JVAFeedbackAlertView>();
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setImage(UIImage::imageNamed("Activator.bundle/jv_search_activator_closeIcon"), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("activator_feedback_close");
    m_close->setAccessibilityLabel(jv_localized("cancel"));
    m_close->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->dismissFromSuperview();
    }, UIControlEventTouchUpInside);
    addSubview(m_close);
    auto all = options(m_linkMode);
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto item = std::make_shared<JVButton>();
        item->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_normal_circle"), UIControlStateNormal);
        item->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_select_circle"), UIControlStateSelected);
        item->setJv_imageTitleSpace(9);
        item->titleLabel()->setNumberOfLines(0);
        item->titleLabel()->setTextAlignment(NSTextAlignment::Left);
        item->setTitle(jv_localized(all[i].first), UIControlStateNormal);
        item->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
        item->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        item->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        item->setAccessibilityIdentifier("activator_feedback_item" + std::to_string(all[i].second));
        // Each button flips only itself, which is what allows several reasons at once. No other
        // record of the choice is kept; commit reads the buttons.
        item->addTarget([](UIControl& sender) { sender.setSelected(!sender.isSelected()); }, UIControlEventTouchUpInside);
        addSubview(item);
        m_items.push_back(item);
    }
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setPlaceholder(jv_localized("jv_activator_feedback_placehold"));
    m_field->setAccessibilityIdentifier("activator_feedback_text");
    m_field->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->textDidChange();
    }, UIControlEventEditingChanged);
    addSubview(m_field);
    m_commit = UIButton::buttonWithType(UIButtonType::Custom);
    m_commit->setTitle(jv_localized("submit"), UIControlStateNormal);
    m_commit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_commit->titleLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    m_commit->layer()->setCornerRadius(15);
    m_commit->setAccessibilityIdentifier("activator_feedback_submit");
    m_commit->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->commit();
    }, UIControlEventTouchUpInside);
    addSubview(m_commit);
    updateUIToOriginStatus();
}

// Runs on every edit and keeps the field, the Submit button and m_inputStr in step. The minimum of
// two characters counts the trimmed text, so " a " leaves Submit disabled.
void JVAFeedbackAlertView::textDidChange()
{
    // The limit holds for pasted text too.
    if (utf8CharacterCount(m_field->text()) > kInputLimit)
        m_field->setText(std::string(utf8Prefix(m_field->text(), kInputLimit)));
    std::string trimmed = JVActivatorSearchModel::trimSpaceAndNewline(m_field->text());
    bool enough = utf8CharacterCount(trimmed) >= 2;
    m_commit->setEnabled(enough);
    m_commit->setBackgroundColor(enough ? JV_HexColor(0x1E6FFF) : JV_HexColor(0xF2F2F7));
    m_inputStr = std::string(utf8Prefix(trimmed, kInputLimit));
}

// A missing reason is reported here and not through the button, which depends on the text alone.
// The dialog stays open after the callback, so a failed request loses nothing; the owner closes it
// on success.
void JVAFeedbackAlertView::commit()
{
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isSelected())
            selected.push_back(i);
    if (selected.empty())
        return JXProgressUtils::showError(jv_localized("jv_activator_feedback_unSelectedTips"));
    if (m_onSubmit)
        m_onSubmit(answers(m_linkMode, selected, m_inputStr));
}

// Gives the button the same disabled look as textDidChange and clears m_inputStr directly, so the
// stored text cannot outlive the field's.
void JVAFeedbackAlertView::updateUIToOriginStatus()
{
    m_field->setText("");
    m_inputStr.clear();
    m_commit->setEnabled(false);
    m_commit->setBackgroundColor(JV_HexColor(0xF2F2F7));
    for (auto& item : m_items)
        item->setSelected(false);
}

void JVAFeedbackAlertView::showFeedbackView()
{
    auto window = JV_MainWindow();
    // A second call while the dialog is up would add another cover and lose the reference to the
    // first.
    if (m_isShow || !window)
        return;
    m_cover = std::make_shared<UIView>(window->bounds());
    m_cover->setBackgroundColor(UIColor::colorWithWhite(0.2, 0.7));
    // The cover goes in before the dialog so that it lies beneath it.
    window->addSubview(m_cover);
    window->addSubview(sharedFromThis<UIView>());
    double s = window->bounds().size.width / 375;
    setFrame(CGRect::make((window->bounds().size.width - m_width) / 2, 134 * s, m_width, 300 * s));
    m_isShow = true;
    m_field->becomeFirstResponder();
}

// Does nothing when the dialog is not up, so the owner may call it on every disappearance. The
// cover is dropped and made anew at the next show.
void JVAFeedbackAlertView::dismissFromSuperview()
{
    if (!m_isShow)
        return;
    m_field->resignFirstResponder();
    m_isShow = false;
    removeFromSuperview();
    if (m_cover)
        m_cover->removeFromSuperview();
    m_cover.reset();
}

void JVAFeedbackAlertView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    // Units here come from the dialog's own width over 335, not from the screen: a dialog 345 wide
    // has a unit of about 1.03.
    double s = w / 335;
    m_title->setFrame(CGRect::make(20 * s, 26 * s, w - 80 * s, 24));
    m_close->setFrame(CGRect::make(w - 39 * s, 16 * s, 24 * s, 24 * s));
    // At unit 1 the rows start at 26 + 24 + 22 = 72. A one-line text 17 high gives 25, raised to
    // the minimum of 28, so the next row starts at 72 + 28 + 8 = 108.
    double y = 26 * s + 24 + 22 * s;
    // A long option wraps: its row grows with its text.
    for (auto& item : m_items) {
        // The 25 points leave room for the circle and its gap of 9, so the text is measured at
        // about the width it gets.
        double text = item->titleLabel()->sizeThatFits(CGSize { w - 40 * s - 25, 1000 }).height;
        double h = std::max(28.0, std::ceil(text) + 8);
        item->setFrame(CGRect::make(20 * s, y, w - 40 * s, h));
        y += h + 8 * s;
    }
    y += 25 * s;
    // The field ends 98 units from the right edge and Submit starts at 88, which leaves 10 between
    // them.
    m_field->setFrame(CGRect::make(25 * s, y, w - 25 * s - 98 * s, 30 * s));
    m_commit->setFrame(CGRect::make(w - 88 * s, y, 68 * s, 30 * s));
}
