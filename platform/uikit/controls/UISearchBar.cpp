/*
 * Joins a text field and a Cancel button and turns their events into calls on the bar's delegate.
 * The constructor makes and adds both parts, but control targets are wired later by build(), which
 * the part getters, layout, becomeFirstResponder() and the Cancel setter run first. Editing start,
 * editing end and Return arrive through FieldDelegate, while text changes go through
 * textChanged(), whether typed or set in code. The delegate is held weakly and looked up again for
 * each event.
 */
#include "platform/uikit/controls/UISearchBar.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(UISearchBar);

namespace {
constexpr double kSearchBarHeight = 56;
constexpr double kFieldHeight = 36;
constexpr double kMargin = 8;
} // namespace

// Hands the field's editing events to the bar's delegate.
class UISearchBar::FieldDelegate : public UITextFieldDelegate {
public:
    explicit FieldDelegate(UISearchBar* bar) : m_bar(bar) {}
    std::optional<bool> textFieldShouldBeginEditing(UITextField&) override
    {
        auto d = m_bar->delegate();
        // With no delegate the answer stays empty rather than true, which leaves the choice to the
        // text field.
        return d ? d->searchBarShouldBeginEditing(*m_bar) : std::nullopt;
    }
    void textFieldDidBeginEditing(UITextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarTextDidBeginEditing(*m_bar);
    }
    void textFieldDidEndEditing(UITextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarTextDidEndEditing(*m_bar);
    }
    std::optional<bool> textFieldShouldReturn(UITextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarSearchButtonClicked(*m_bar);
        return true;
    }

private:
    // A plain pointer back: the bar owns this object through m_fieldDelegate, so a shared pointer
    // here would form a cycle.
    UISearchBar* m_bar;
};

UISearchBar::UISearchBar() : UISearchBar(CGRect::make(0, 0, 320, kSearchBarHeight)) {}

UISearchBar::UISearchBar(const CGRect& frame) : UIView(frame)
{
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(14));
    m_field->setBackgroundColor(UIColor::colorWithWhite(0.94));
    m_field->setPlaceholder(m_placeholder);
    m_field->setReturnKeyType(UIReturnKeyType::Search);
    m_cancel = std::make_shared<UIButton>();
    m_cancel->setTitle("Cancel", UIControlStateNormal);
    m_cancel->setTitleColor(UIColor::colorWithRed(0, 0.48, 1), UIControlStateNormal);
    m_cancel->setHidden(true);
    addSubview(m_field);
    addSubview(m_cancel);
    m_fieldDelegate = std::make_shared<FieldDelegate>(this);
    m_field->setDelegate(m_fieldDelegate);
}

UISearchBar::~UISearchBar() = default;

void UISearchBar::build()
{
    // Targets hold the bar weakly: wired once the bar is shared.
    if (m_built)
        return;
    // Set before partsDidLoad(), because an override may call searchField() or cancelButton(),
    // which enter build() again and must return at once.
    m_built = true;
    // Needs a bar already owned by a shared_ptr, so methods that call build() can't be used from a
    // constructor, a subclass's included.
    auto self = sharedFromThis<UISearchBar>();
    m_field->addTarget(self, [](UISearchBar& bar, UIControl&) { bar.textChanged(); }, UIControlEventEditingChanged);
    m_cancel->addTarget(self, [](UISearchBar& bar, UIControl&) {
        if (auto d = bar.delegate())
            d->searchBarCancelButtonClicked(bar);
    }, UIControlEventTouchUpInside);
    partsDidLoad();
}

std::shared_ptr<UITextField> UISearchBar::searchField()
{
    build();
    return m_field;
}

std::shared_ptr<UIButton> UISearchBar::cancelButton()
{
    build();
    return m_cancel;
}

std::string UISearchBar::text() const
{
    return m_field->text();
}

void UISearchBar::setText(std::optional<std::string> text)
{
    m_field->setText(text.value_or(""));
    // Called directly so the delegate hears of text set in code even before build() has wired the
    // field. Should the field report the same edit too, textChanged() drops the repeat.
    textChanged();
}

void UISearchBar::textChanged()
{
    const std::string now = m_field->text();
    if (now == m_lastText)
        return;
    // Stored before the delegate is called, so a callback that sets the same text again stops at
    // the comparison instead of looping.
    m_lastText = now;
    if (auto d = delegate())
        d->searchBar_textDidChange(*this, now);
}

void UISearchBar::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    m_field->setPlaceholder(m_placeholder);
}

void UISearchBar::setShowsCancelButton_animated(bool shows, bool animated)
{
    build();
    m_showsCancel = shows;
    m_cancel->setHidden(!shows);
    setNeedsLayout();
    if (animated)
        animateWithDuration_animations(0.25, [self = sharedFromThis<UIView>()] { self->layoutIfNeeded(); });
}

bool UISearchBar::isFirstResponder() const
{
    return UIView::isFirstResponder() || m_field->isFirstResponder();
}

bool UISearchBar::becomeFirstResponder()
{
    build();
    return m_field->becomeFirstResponder();
}

bool UISearchBar::resignFirstResponder()
{
    return m_field->resignFirstResponder();
}

void UISearchBar::layoutSubviews()
{
    build();
    UIView::layoutSubviews();
    const CGRect b = bounds();
    double right = b.size.width - kMargin;
    if (m_showsCancel) {
        const CGSize fit = m_cancel->sizeThatFits(CGSizeMake(b.size.width, kFieldHeight));
        m_cancel->setFrame(CGRect::make(right - fit.width, (b.size.height - kFieldHeight) / 2, fit.width, kFieldHeight));
        // Leaves a margin between field and button. At width 320 with a 60-point button, the
        // button spans 252 to 312, right becomes 244 and the field spans 8 to 244.
        right -= fit.width + kMargin;
    }
    m_field->setFrame(CGRect::make(kMargin, (b.size.height - kFieldHeight) / 2, right - kMargin, kFieldHeight));
}

CGSize UISearchBar::sizeThatFits(CGSize size) const
{
    return CGSizeMake(size.width > 0 ? size.width : bounds().size.width, kSearchBarHeight);
}
