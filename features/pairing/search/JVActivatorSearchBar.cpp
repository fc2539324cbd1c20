/*
 * Builds the search bar in two steps, scales its layout by the screen's width over 375 and hands
 * the user's actions to blocks that its owner sets. The constructor makes the views, and wire()
 * then connects taps, edits and the field's delegate calls back to the bar. Edits reach
 * textChanged(), which decides whether the button is live, while the button and the return key
 * both end in searchClick(), which gives out trimmed text. With a cover on top, taps go to the
 * cover's block instead.
 */
#include "features/pairing/search/JVActivatorSearchBar.h"

#include <algorithm>

#include "features/pairing/search/JVActivatorSearchModel.h"
#include "features/pairing/search/JVActivatorSearchTextField.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/text/UITextInputMode.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVActivatorSearchBar);

namespace {

double searchBarUnit() { return JV_ScreenWidth() / 375; }

} // namespace

std::shared_ptr<JVActivatorSearchBar> JVActivatorSearchBar::searchBar(const CGRect& frame)
{
    auto bar = std::make_shared<JVActivatorSearchBar>(frame);
    // A weak reference to the bar can be had only once a shared_ptr owns it, so this cannot move
    // into the constructor. A bar made by the constructor alone has no handlers on its controls
    // and is not its field's delegate.
    bar->wire();
    return bar;
}

JVActivatorSearchBar::JVActivatorSearchBar(const CGRect& frame)
    : UIView(frame)
    , m_box(std::make_shared<UIView>())
    , m_field(std::make_shared<JVActivatorSearchTextField>())
    , m_search(UIButton::buttonWithType(UIButtonType::Custom))
{
    const double u = searchBarUnit();
    setBackgroundColor(UIColor::whiteColor());
    m_box->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // The ends are round for the height given here, so 36 gives a radius of 18. layoutSubviews()
    // does not set the radius again.
    m_box->layer()->setCornerRadius(frame.size.height / 2);
    addSubview(m_box);
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setAccessibilityIdentifier("activator_search_field");
    m_box->addSubview(m_field);
    m_search->setTitle(jv_localized("search_placeholder"), UIControlStateNormal);
    m_search->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Medium));
    m_search->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    m_search->setAccessibilityIdentifier("activator_search_go");
    // The 20 units on the right equal the gap that layoutSubviews() leaves between the button and
    // the box's edge.
    setJv_hitExtend(*m_search, UIEdgeInsets { 0, 10 * u, 0, 20 * u });
    m_search->setHidden(true);
    m_box->addSubview(m_search);
    // Gives the button its disabled state and colours for the starting text, since no edit event
    // has come yet.
    textChanged();
}

void JVActivatorSearchBar::wire()
{
    // The bar owns the field and the buttons, and these hold the handlers. A strong capture would
    // close a cycle and the bar would never be freed.
    std::weak_ptr<JVActivatorSearchBar> weak = weakFromThis<JVActivatorSearchBar>();
    m_field->setDelegate(weak);
    m_field->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->textChanged(); }, UIControlEventEditingChanged);
    m_search->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->searchClick(); }, UIControlEventTouchUpInside);
    m_field->iconBtn()->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->m_onBack)
                self->m_onBack();
        },
        UIControlEventTouchUpInside);
}

void JVActivatorSearchBar::addCover(std::function<void()> block)
{
    // The handler reads m_coverBlock at the time of the tap, so a second call swaps the block and
    // keeps the one control.
    m_coverBlock = std::move(block);
    // Under a cover the bar only opens something: its field takes nothing.
    m_field->setUserInteractionEnabled(false);
    if (!m_cover) {
        m_cover = std::make_shared<UIControl>();
        m_cover->setBackgroundColor(UIColor::clearColor());
        std::weak_ptr<JVActivatorSearchBar> weak = weakFromThis<JVActivatorSearchBar>();
        m_cover->addTarget(
            [weak](UIControl&) {
                if (auto self = weak.lock(); self && self->m_coverBlock)
                    self->m_coverBlock();
            },
            UIControlEventTouchUpInside);
        // Added after the box, so it lies above the field and the button and takes the tap first.
        addSubview(m_cover);
    }
    m_cover->setFrame(bounds());
}

void JVActivatorSearchBar::textChanged()
{
    // Blanks alone do not count: two spaces leave the button disabled, " a " makes it live.
    const bool live = !JVActivatorSearchModel::trimSpaceAndNewline(m_field->text()).empty();
    m_search->setEnabled(live);
    m_search->setTitleColor(live ? JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF)
                                 : JV_HexColor(0x22242C)->colorWithAlphaComponent(0.2),
        UIControlStateNormal);
    m_search->setTitleColor(JV_HexColor(0x22242C)->colorWithAlphaComponent(0.2), UIControlStateDisabled);
}

void JVActivatorSearchBar::searchClick()
{
    // There is no test for blank text here: the button is disabled for it, and
    // textFieldShouldReturn() tests before it calls. A new caller has to do the same.
    if (m_onSearch)
        m_onSearch(JVActivatorSearchModel::trimSpaceAndNewline(m_field->text()));
}

std::optional<bool> JVActivatorSearchBar::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange, const std::string&)
{
    // Only a keyboard of a language types here: not the emoji one.
    const auto& mode = field.textInputMode();
    // The range and the new text are not looked at; the keyboard's language alone decides, and
    // false drops the whole change.
    return !mode.primaryLanguage.empty() && mode.primaryLanguage != UITextInputMode::kEmoji;
}

std::optional<bool> JVActivatorSearchBar::textFieldShouldReturn(UITextField&)
{
    if (!JVActivatorSearchModel::trimSpaceAndNewline(m_field->text()).empty())
        searchClick();
    return true;
}

void JVActivatorSearchBar::textFieldDidBeginEditing(UITextField&)
{
    // The button stays visible once shown, as the end of editing does not hide it again.
    m_search->setHidden(false);
    m_field->textChanged();
    if (m_onBegin)
        m_onBegin();
}

void JVActivatorSearchBar::textFieldDidEndEditing(UITextField&)
{
    m_field->textChanged();
    if (m_onEnd)
        m_onEnd();
}

void JVActivatorSearchBar::layoutSubviews()
{
    UIView::layoutSubviews();
    const double u = searchBarUnit();
    const CGRect b = bounds();
    const double boxWidth = std::max(0.0, b.size.width - 20 * u);
    m_box->setFrame(CGRect::make((b.size.width - boxWidth) / 2, 0, boxWidth, b.size.height));
    // The button is measured first because it sits against the right side and the field gets what
    // is left. On a 375 wide screen and bar the box is 355 wide; a 40 wide button then starts at
    // 355 - 20 - 40 = 295 and the field is 287 wide. The max() calls keep a very narrow bar from
    // giving negative widths.
    const CGSize button = m_search->sizeThatFits({ boxWidth, b.size.height });
    const double buttonLeft = boxWidth - 20 * u - button.width;
    m_search->setFrame(CGRect::make(buttonLeft, 0, button.width, b.size.height));
    m_field->setFrame(CGRect::make(0, 0, std::max(0.0, buttonLeft - 8 * u), b.size.height));
    if (m_cover)
        m_cover->setFrame(b);
}
