#include "features/pairing/feedback/JVAFeedbackAlertView.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>

#include "features/pairing/model/JVPairingModels.h"
#include "features/pairing/search/JVActivatorSearchModel.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/core/UIViewJVFrame.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAFeedbackAlertView);

namespace {

double dialogUnit() { return JV_ScreenWidth() / 375.0; }

UIColorPtr dialogPrimaryColor()
{
    auto theme = JVTheme::theme();
    auto color = theme ? theme->primary_button_bg_color() : nullptr;
    return color ? color : JV_HexColor(0x1E6FFF);
}

} // namespace

std::vector<std::pair<std::string, int>> JVAFeedbackAlertView::options(int linkMode)
{
    if (linkMode == JVLinkModeAP)
        return { { "jv_activator_feedback_item1", 1 }, { "jv_activator_feedback_item3", 3 }, { "jv_activator_feedback_item4", 4 } };
    return { { "jv_activator_feedback_item1", 1 }, { "jv_activator_feedback_item2", 2 }, { "jv_activator_feedback_item4", 4 } };
}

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
    if (out.codes.empty())
        out.codes.push_back(0);
    out.content += std::string(utf8Prefix(JVActivatorSearchModel::trimSpaceAndNewline(text), kInputLimit)) + ",";
    out.content += linkMode == JVLinkModeAP ? "[AP]" : "[EZ]";
    return out;
}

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
    setJv_width(*this, m_width);
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(8);
    double u = dialogUnit();
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("jv_report_pairing_issue"));
    m_title->setFont(UIFont::systemFontOfSize_weight(17, UIFontWeight::Semibold));
    m_title->setTextColor(JV_HexColor(0x22242C));
    addSubview(m_title);
    std::weak_ptr<JVAFeedbackAlertView> weak = weakFromThis<JVAFeedbackAlertView>();
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setImage(UIImage::imageNamed(kCloseIcon), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("activator_feedback_close");
    m_close->setAccessibilityLabel(jv_localized("jv_cancel"));
    // A small corner target: the touch reaches past the picture.
    setJv_hitExtend(*m_close, UIEdgeInsets { 16 * u, 10 * u, 10 * u, 15 * u });
    m_close->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancleBtnClick();
    }, UIControlEventTouchUpInside);
    addSubview(m_close);
    for (const auto& [key, code] : options(m_linkMode)) {
        auto item = JVActivatorFeedbackItemView::make();
        item->setContent(jv_localized(key));
        item->setSelected(false);
        item->setAccessibilityIdentifier("activator_feedback_item" + std::to_string(code));
        std::weak_ptr<JVActivatorFeedbackItemView> weakItem = item;
        item->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, weakItem](UIGestureRecognizer&) {
            auto self = weak.lock();
            auto row = weakItem.lock();
            if (self && row)
                self->touchWithItemView(*row);
        }));
        addSubview(item);
        m_items.push_back(item);
    }
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setTextColor(JV_HexColor(0x22242C));
    m_field->setTintColor(dialogPrimaryColor());
    m_field->setPlaceholder(jv_localized("jv_activator_feedback_placehold"));
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setAccessibilityIdentifier("activator_feedback_text");
    m_field->setDelegate(weak);
    m_field->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->textDidChange();
    }, UIControlEventEditingChanged);
    addSubview(m_field);
    m_commit = UIButton::buttonWithType(UIButtonType::Custom);
    m_commit->setTitle(jv_localized("submit"), UIControlStateNormal);
    auto theme = JVTheme::theme();
    m_commit->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    m_commit->setTitleColor(UIColor::colorWithWhite(0, 0.1), UIControlStateDisabled);
    m_commit->titleLabel()->setFont(UIFont::systemFontOfSize_weight(15, UIFontWeight::Semibold));
    m_commit->layer()->setCornerRadius(15 * u);
    m_commit->setClipsToBounds(true);
    m_commit->setAccessibilityIdentifier("activator_feedback_submit");
    m_commit->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->commit();
    }, UIControlEventTouchUpInside);
    addSubview(m_commit);
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    addSubview(m_line);
    updateUIToOriginStatus();
}

void JVAFeedbackAlertView::setCommitColor(bool enough)
{
    UIColorPtr color = enough ? dialogPrimaryColor() : JV_HexColor(0xF2F2F7);
    m_commit->setBackgroundImage(jv_imageWithColor(color), UIControlStateNormal);
    m_commit->setBackgroundImage(jv_imageWithColor(color), UIControlStateDisabled);
    m_commit->setBackgroundImage(jv_imageWithColor(color->colorWithAlphaComponent(0.9)), UIControlStateHighlighted);
    m_commit->setBackgroundColor(color);
}

std::optional<bool> JVAFeedbackAlertView::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange range, const std::string& replacement)
{
    if (replacement.empty())
        return true;
    std::size_t length = utf16Length(field.text());
    std::size_t replaced = std::min<std::size_t>(range.length, length);
    return length - replaced + utf16Length(replacement) <= kInputLimit;
}

std::optional<bool> JVAFeedbackAlertView::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return true;
}

void JVAFeedbackAlertView::textDidChange()
{
    std::string trimmed = JVActivatorSearchModel::trimSpaceAndNewline(m_field->text());
    bool enough = utf8CharacterCount(trimmed) >= 2;
    setCommitColor(enough);
    m_commit->setEnabled(enough);
    m_inputStr = std::string(utf8Prefix(trimmed, kInputLimit));
}

void JVAFeedbackAlertView::touchWithItemView(JVActivatorFeedbackItemView& item)
{
    item.setSelected(!item.isSelected());
}

void JVAFeedbackAlertView::commit()
{
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isSelected())
            selected.push_back(i);
    if (selected.empty())
        return JXProgressUtils::show(jv_localized("jv_activator_feedback_unSelectedTips"), "", sharedFromThis<UIView>(), 1.0f,
            nullptr);
    if (m_onSubmit)
        m_onSubmit(answers(m_linkMode, selected, m_inputStr));
}

void JVAFeedbackAlertView::cancleBtnClick()
{
    jv_usageEvent(kCloseEvent);
    dismissFromSuperview();
}

void JVAFeedbackAlertView::updateUIToOriginStatus()
{
    m_field->setText("");
    m_inputStr.clear();
    m_commit->setEnabled(false);
    setCommitColor(false);
    for (auto& item : m_items)
        item->setSelected(false);
}

double JVAFeedbackAlertView::contentHeight() const
{
    double u = dialogUnit();
    double y = 26 * u + std::ceil(m_title->sizeThatFits(CGSizeMake(m_width, 1e6)).height) + 22 * u;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        y += m_items[i]->heightForWidth(m_width) + (i + 1 < m_items.size() ? 8 * u : 0);
    return y + 33 * u + 30 * u + 4 * u + 1 + 30 * u;
}

void JVAFeedbackAlertView::showFeedbackView()
{
    auto window = JV_MainWindow();
    if (m_isShow || !window)
        return;
    if (!m_cover) {
        // Keeps touches from the page below; a tap on it does nothing.
        m_cover = std::make_shared<UIControl>();
        m_cover->setBackgroundColor(JV_HexColor(0x333333)->colorWithAlphaComponent(0.7));
    }
    m_cover->setFrame(UIScreen::mainScreen()->bounds());
    window->addSubview(m_cover);
    window->addSubview(sharedFromThis<UIView>());
    double left = (window->bounds().size.width - m_width) / 2;
    setFrame(CGRect::make(left, JV_ScreenHeight(), m_width, contentHeight()));
    layoutIfNeeded();
    m_isShow = true;
    std::weak_ptr<JVAFeedbackAlertView> weak = weakFromThis<JVAFeedbackAlertView>();
    double top = 134 * dialogUnit();
    UIView::animateWithDuration_animations(kSlide, [weak, top] {
        if (auto self = weak.lock())
            setJv_top(*self, top);
    });
    m_field->becomeFirstResponder();
}

void JVAFeedbackAlertView::dismissFromSuperview()
{
    if (!m_isShow)
        return;
    m_field->resignFirstResponder();
    std::weak_ptr<JVAFeedbackAlertView> weak = weakFromThis<JVAFeedbackAlertView>();
    // Gone from the screen at once for anyone asking; off the window once down.
    m_isShow = false;
    UIView::animateWithDuration_animations_completion(kSlide,
        [weak] {
            if (auto self = weak.lock())
                setJv_top(*self, JV_ScreenHeight());
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self || self->m_isShow)
                return;
            self->removeFromSuperview();
            if (self->m_cover)
                self->m_cover->removeFromSuperview();
        });
}

void JVAFeedbackAlertView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    double u = dialogUnit();
    m_close->setFrame(CGRect::make(w - 15 * u - 24 * u, 16 * u, 24 * u, 24 * u));
    double titleHeight = std::ceil(m_title->sizeThatFits(CGSizeMake(w, 1e6)).height);
    m_title->setFrame(CGRect::make(20 * u, 26 * u, std::max(0.0, m_close->frame().minX() - 16 * u - 20 * u), titleHeight));
    double y = 26 * u + titleHeight + 22 * u;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        double h = m_items[i]->heightForWidth(w);
        m_items[i]->setFrame(CGRect::make(0, y, w, h));
        y += h + (i + 1 < m_items.size() ? 8 * u : 0);
    }
    y += 33 * u;
    m_commit->setFrame(CGRect::make(w - 20 * u - 68 * u, y, 68 * u, 30 * u));
    m_field->setFrame(CGRect::make(25 * u, y, std::max(0.0, m_commit->frame().minX() - 10 * u - 25 * u), 30 * u));
    m_line->setFrame(CGRect::make(20 * u, y + 30 * u + 4 * u, std::max(0.0, w - 40 * u), 1));
}
