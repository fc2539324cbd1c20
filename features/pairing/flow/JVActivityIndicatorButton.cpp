#include "features/pairing/flow/JVActivityIndicatorButton.h"

#include <cmath>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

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

void JVActivityIndicatorButton::startActivityIndicating()
{
    setEnabled(false);
    if (m_spinner)
        m_spinner->removeFromSuperview();
    m_spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    m_spinner->setHidesWhenStopped(true);
    auto size = bounds().size;
    double titleWidth = std::ceil(titleLabel()->sizeThatFits(size).width);
    m_spinner->setFrame(CGRect::make(size.width / 2 - titleWidth / 2 - 20 - 5, size.height / 2 - 10, 20, 20));
    addSubview(m_spinner);
    m_spinner->startAnimating();
}

void JVActivityIndicatorButton::endActivityIndicating()
{
    if (m_spinner) {
        m_spinner->stopAnimating();
        m_spinner->removeFromSuperview();
    }
    setEnabled(true);
}
