#include "uikit/search/JVSearchBar.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/search/JVSearchBarAppearance.h"

JV_REGISTER_CLASS(JVSearchBar);
JV_REGISTER_CLASS(JVSearchBarContainer);

namespace {

UIEdgeInsets zeroInsets() { return {}; }

CGRect inset(const CGRect& f, const UIEdgeInsets& i)
{
    return CGRectMake(f.origin.x + i.left, f.origin.y + i.top, f.size.width - (i.left + i.right), f.size.height - (i.top + i.bottom));
}

} // namespace

JVSearchBarAppearance::JVSearchBarAppearance()
    : backgroundColor(UIColor::whiteColor())
    , separatorColor(JV_HexColor(0xC7C7CC))
    , searchFieldBackgroundColor(JV_HexColor(0xF8F8F8))
    , cancelButtonNormalColor(JV_HexColor(0x495054))
    , cancelButtonDisableColor(UIColor::colorWithHex(0x495054, 0.4))
{
}

std::string JVSearchBarAppearance::placeholderText() const
{
    return placeholder ? *placeholder : jv_localized("search_placeholder");
}

std::shared_ptr<JVSearchBarAppearance> JVSearchBarAppearance::appearance()
{
    static const auto& shared = *new auto(std::make_shared<JVSearchBarAppearance>());
    return shared;
}

JVSearchBar::JVSearchBar() : UISearchBar()
{
    initial();
}

JVSearchBar::JVSearchBar(const CGRect& frame) : UISearchBar(frame)
{
    initial();
}

void JVSearchBar::initial()
{
    auto a = JVSearchBarAppearance::appearance();
    setBackgroundImage(UIImage::imageWithColor(UIColor::clearColor(), CGSizeMake(1, 1), 1));
    setBackgroundColor(a->backgroundColor);
    setTintColor(a->tintColor);
    setPlaceholder(a->placeholderText());
    setTranslucent(a->translucent);
    setSearchTextPositionAdjustment(a->searchTextOffset);
    m_textFieldInsets = a->searchFieldInsets;
    m_cancelButtonInsets = a->cancelButtonInsets;
    setAccessibilityIdentifier(a->searchAccessibilityIdentifier);
    m_separatorColor = a->separatorColor;
}

void JVSearchBar::partsDidLoad()
{
    // The separator needs the shared bar for its constraints, so it is made
    // only now, in the colour last asked for: an owner may have set its own
    // before the bar's parts were first reached.
    setJv_separatorColor(m_separatorColor);
}

void JVSearchBar::setJv_separatorColor(UIColorPtr color)
{
    m_separatorColor = color;
    if (!color) {
        if (m_separator)
            m_separator->removeFromSuperview();
        m_separator = nullptr;
        return;
    }
    if (!m_separator) {
        m_separator = std::make_shared<UIImageView>();
        addSubview(m_separator);
        auto self = sharedFromThis<UIView>();
        const double height = JVSearchBarAppearance::appearance()->separatorHeight;
        m_separator->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().right().bottom().equalTo(self);
            make.height().equalTo(height);
        });
    }
    m_separator->setBackgroundColor(color);
}

std::shared_ptr<UITextField> JVSearchBar::jv_textField()
{
    if (auto field = m_textField.lock())
        return field;
    jv_layoutTextField();
    if (auto field = m_textField.lock())
        return field;
    setNeedsLayout();
    layoutIfNeeded();
    return m_textField.lock();
}

void JVSearchBar::setupTextField()
{
    auto field = m_textField.lock();
    if (!field)
        return;
    auto a = JVSearchBarAppearance::appearance();
    field->setTag(1001);
    if (a->searchFieldBackgroundColor)
        field->setBackgroundColor(a->searchFieldBackgroundColor);
    if (a->searchTextColor)
        field->setTextColor(a->searchTextColor);
    if (a->searchTextFont)
        field->setFont(a->searchTextFont);
    if (a->searchFieldCorner >= 0)
        field->layer()->setCornerRadius(a->searchFieldCorner);
    field->layer()->setMasksToBounds(true);
}

void JVSearchBar::jv_layoutTextField()
{
    if (!m_textField.lock()) {
        m_textField = searchField();
        setupTextField();
    }
    auto field = m_textField.lock();
    if (field && m_textFieldInsets != zeroInsets())
        field->setFrame(inset(field->frame(), m_textFieldInsets));
}

void JVSearchBar::jv_layoutCancelButton()
{
    if (!m_cancelButton.lock())
        m_cancelButton = cancelButton();
    auto button = m_cancelButton.lock();
    if (!button)
        return;
    if (!m_cancelStyled) {
        m_cancelStyled = true;
        auto a = JVSearchBarAppearance::appearance();
        button->setTag(1002);
        button->setAccessibilityIdentifier(a->cancelAccessibilityIdentifier);
        if (a->cancelButtonNormalColor)
            button->setTitleColor(a->cancelButtonNormalColor, UIControlStateNormal);
        if (a->cancelButtonHighlightColor)
            button->setTitleColor(a->cancelButtonHighlightColor, UIControlStateHighlighted);
        if (a->cancelButtonDisableColor)
            button->setTitleColor(a->cancelButtonDisableColor, UIControlStateDisabled);
        if (a->cancelButtonFont)
            button->titleLabel()->setFont(a->cancelButtonFont);
        if (auto d = std::dynamic_pointer_cast<JVSearchBarDelegate>(delegate()); d && d->respondsToCancelButtonInitial())
            d->jv_searchBarCancelButtonInitial();
        setNeedsLayout();
        return;
    }
    if (m_cancelButtonInsets != zeroInsets())
        button->setFrame(inset(button->frame(), m_cancelButtonInsets));
}

void JVSearchBar::layoutSubviews()
{
    UISearchBar::layoutSubviews();
    jv_layoutTextField();
    jv_layoutCancelButton();
}

void JVSearchBar::setJVActive(bool active)
{
    if (active)
        becomeFirstResponder();
    else
        resignFirstResponder();
}

std::shared_ptr<JVSearchBarContainer> JVSearchBarContainer::initWithSearchBar(const std::shared_ptr<UISearchBar>& bar)
{
    auto container = std::make_shared<JVSearchBarContainer>();
    container->addSubview(bar);
    if (bar->bounds().size.width <= 0 || bar->bounds().size.height <= 0)
        bar->sizeToFit();
    container->setFrame(bar->bounds());
    container->m_bar = bar;
    return container;
}

bool JVSearchBarContainer::pointInside(CGPoint point, const UIEvent* event) const
{
    if (UIView::pointInside(point, event))
        return true;
    auto bar = m_bar.lock();
    if (!bar)
        return false;
    return bar->pointInside(convertPoint_toView(point, bar.get()), event);
}
