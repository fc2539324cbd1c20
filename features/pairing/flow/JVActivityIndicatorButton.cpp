/*
 * Builds the filled button of the pairing steps and moves it between a tappable state and a busy
 * one. The factory sets fixed colours, and either theme method can be called afterwards to replace
 * them. Starting and ending the busy state share the spinner and the enabled flag, so a start with
 * no matching end leaves the button disabled.
 */
#include "features/pairing/flow/JVActivityIndicatorButton.h"

#include <cmath>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVActivityIndicatorButton);

std::shared_ptr<JVActivityIndicatorButton> JVActivityIndicatorButton::make(const std::string& title,
    const std::string& identifier, double corner)
{
    auto button = std::make_shared<JVActivityIndicatorButton>();
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setBackgroundColor(JV_HexColor(0x1E6FFF));
    button->layer()->setCornerRadius(corner);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

void JVActivityIndicatorButton::applyThemeColours()
{
    setBackgroundColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF));
    setTitleColor(JVTheme::themedColor(&JVTheme::primary_button_font_color, 0xFFFFFF), UIControlStateNormal);
}

void JVActivityIndicatorButton::applyThemeBackgroundImages()
{
    // A plain background colour stays the same in every state, so it is cleared and the colour
    // comes from one picture per state.
    setBackgroundColor(UIColor::clearColor());
    setBackgroundImage(jv_imageWithColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF)),
        UIControlStateNormal);
    setBackgroundImage(jv_imageWithColor(JV_HexColor(0xDDDDDD)), UIControlStateDisabled);
    setTitleColor(JVTheme::themedColor(&JVTheme::primary_button_font_color, 0xFFFFFF), UIControlStateNormal);
    // The picture fills the button; the corners stay round.
    setClipsToBounds(true);
}

void JVActivityIndicatorButton::startActivityIndicating()
{
    setEnabled(false);
    // A second start without an end in between removes the earlier spinner, so two never overlap.
    if (m_spinner)
        m_spinner->removeFromSuperview();
    m_spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    m_spinner->setHidesWhenStopped(true);
    auto size = bounds().size;
    double titleWidth = std::ceil(titleLabel()->sizeThatFits(size).width);
    // The place is worked out once from the current bounds, so the button needs its size by now.
    // For a 200 by 44 button with a title 40 wide, x is 100 - 20 - 25 = 55 and y is 12; the
    // spinner ends at 75 and the title begins at 80.
    m_spinner->setFrame(CGRect::make(size.width / 2 - titleWidth / 2 - 20 - 5, size.height / 2 - 10, 20, 20));
    addSubview(m_spinner);
    m_spinner->startAnimating();
}

void JVActivityIndicatorButton::endActivityIndicating()
{
    // Without an earlier start there is no spinner, and the call only enables the button.
    if (m_spinner) {
        m_spinner->stopAnimating();
        m_spinner->removeFromSuperview();
    }
    setEnabled(true);
}
