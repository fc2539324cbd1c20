#include "features/pairing/search/JVActivatorSearchTextField.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVActivatorSearchTextField);

namespace {

double designUnit() { return JV_ScreenWidth() / 375; }

} // namespace

JVActivatorSearchTextField::JVActivatorSearchTextField()
    : m_placeholder(std::make_shared<UILabel>())
    , m_icon(UIButton::buttonWithType(UIButtonType::Custom))
    , m_clear(UIButton::buttonWithType(UIButtonType::Custom))
    , m_left(std::make_shared<UIView>())
{
    const double u = designUnit();
    setFont(UIFont::systemFontOfSize(16));
    setTextColor(JV_HexColor(0x22242C));
    setTextAlignment(NSTextAlignment::Left);
    m_left->setFrame(CGRect::make(0, 0, 48 * u, 36 * u));
    setLeftView(m_left);
    m_icon->setImage(UIImage::imageNamed(kSearchIcon), UIControlStateNormal);
    m_icon->setImage(UIImage::imageNamed(kSearchIcon), UIControlStateDisabled);
    m_icon->setAccessibilityIdentifier("activator_search_back");
    m_icon->setAccessibilityLabel(jv_localized("jv_accessibility_back"));
    setJv_hitExtend(*m_icon, UIEdgeInsets { 10 * u, 20 * u, 10 * u, 10 * u });
    addSubview(m_icon);
    m_placeholder->setFont(UIFont::systemFontOfSize(16));
    m_placeholder->setTextColor(JV_HexColor(0xA2A3AA));
    m_placeholder->setText(jv_localized("search_add_device_mode"));
    m_placeholder->setUserInteractionEnabled(false);
    addSubview(m_placeholder);
    m_clear->setImage(UIImage::imageNamed(kClearIcon), UIControlStateNormal);
    m_clear->setImage(UIImage::imageNamed(kClearIcon), UIControlStateHighlighted);
    m_clear->setFrame(CGRect::make(0, 0, 30, 30));
    m_clear->setAccessibilityIdentifier("activator_search_clear");
    m_clear->setAccessibilityLabel(jv_localized("jv_accessibility_clear"));
    m_clear->addTarget(
        [this](UIControl&) {
            setText("");
            sendActionsForControlEvents(UIControlEventEditingChanged);
            textChanged();
        },
        UIControlEventTouchUpInside);
    setRightView(m_clear);
    addTarget([this](UIControl&) { textChanged(); }, UIControlEventEditingChanged);
    textChanged();
}

bool JVActivatorSearchTextField::becomeFirstResponder()
{
    if (!UITextField::becomeFirstResponder())
        return false;
    // From the first edit on, the icon leads back.
    m_icon->setImage(UIImage::imageNamed(kBackIcon), UIControlStateNormal);
    m_icon->setImage(UIImage::imageNamed(kBackIcon), UIControlStateDisabled);
    textChanged();
    return true;
}

void JVActivatorSearchTextField::textChanged()
{
    m_placeholder->setHidden(!text().empty());
    m_clear->setHidden(text().empty() || !isEditing());
    setNeedsLayout();
}

void JVActivatorSearchTextField::layoutSubviews()
{
    UITextField::layoutSubviews();
    const double u = designUnit();
    const CGRect b = bounds();
    m_icon->setFrame(CGRect::make(20 * u, (b.size.height - 24 * u) / 2, 24 * u, 24 * u));
    const CGSize fit = m_placeholder->sizeThatFits({ b.size.width, b.size.height });
    m_placeholder->setFrame(CGRect::make(57 * u, (b.size.height - fit.height) / 2, std::max(0.0, b.size.width - 57 * u), fit.height));
    m_placeholder->setHidden(!text().empty());
}
