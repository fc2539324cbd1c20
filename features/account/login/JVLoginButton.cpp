/*
 * Draws its title and spinner in two subviews of its own, which layoutSubviews places by hand.
 * Title and loading changes only store state and ask for a layout; setEnabled picks the background
 * at once. Loading and enabled are independent, so starting the spinner does not disable the
 * button.
 */
#include "features/account/login/JVLoginButton.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginButton);

namespace {

constexpr double kSpinnerGap = 10;
constexpr double kSpinnerSize = 20;

} // namespace

JVLoginButton::JVLoginButton()
{
    setClipsToBounds(true);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::boldSystemFontOfSize(16));
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setTextAlignment(NSTextAlignment::Center);
    // Label and spinner take no touches, so a tap on either reaches the button itself.
    m_label->setUserInteractionEnabled(false);
    addSubview(m_label);
    m_loadingView = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    m_loadingView->setUserInteractionEnabled(false);
    m_loadingView->setHidden(true);
    addSubview(m_loadingView);
    if (auto theme = JVTheme::theme())
        setTitleColor(theme->primary_button_font_color(), UIControlStateNormal);
    // Comes through setEnabled so that the grey background is painted from the start, not only the
    // state set.
    setEnabled(false);
}

std::string JVLoginButton::title() const { return m_label->text(); }

void JVLoginButton::setTitle(const std::string& title)
{
    m_label->setText(title);
    setNeedsLayout();
}

std::string JVLoginButton::visibleText() const { return title(); }

void JVLoginButton::setEnabled(bool enabled)
{
    UIButton::setEnabled(enabled);
    // The theme is read on each call, so a new theme colour shows at the next setEnabled. Without
    // a theme or a colour in it, 0xFF4800 stands in.
    auto theme = JVTheme::theme();
    UIColorPtr on = theme ? theme->primary_button_bg_color() : nullptr;
    setBackgroundColor(enabled ? (on ? on : JV_HexColor(0xFF4800)) : JV_HexColor(0xDEDEE0));
}

void JVLoginButton::startLoading()
{
    m_loading = true;
    m_loadingView->setHidden(false);
    m_loadingView->startAnimating();
    setNeedsLayout();
}

void JVLoginButton::stopLoading()
{
    m_loading = false;
    m_loadingView->stopAnimating();
    m_loadingView->setHidden(true);
    setNeedsLayout();
}

// The spinner and the title are centred as one group.
void JVLoginButton::layoutSubviews()
{
    UIButton::layoutSubviews();
    CGRect b = bounds();
    CGSize text = m_label->sizeThatFits(CGSize { b.width(), b.height() });
    double textWidth = std::min(text.width, b.width());
    // With width 300, a title 80 wide and loading on, the group is 110 and x is 95: the spinner
    // sits at 95 and the title at 125. When not loading, the title sits at 110.
    double group = textWidth + (m_loading ? kSpinnerSize + kSpinnerGap : 0);
    double x = (b.width() - group) / 2;
    if (m_loading) {
        m_loadingView->setFrame(CGRect::make(x, (b.height() - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize));
        x += kSpinnerSize + kSpinnerGap;
    }
    m_label->setFrame(CGRect::make(x, 0, textWidth, b.height()));
}
