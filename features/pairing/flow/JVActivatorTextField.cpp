/*
 * Narrows the field's text area by a fixed inset on both sides and sets its left icon and styled
 * hint.
 */
#include "features/pairing/flow/JVActivatorTextField.h"

#include <algorithm>

#include "platform/uikit/controls/UIImageView.h"

JV_REGISTER_CLASS(JVActivatorTextField);

CGRect JVActivatorTextField::textRectForBounds(const CGRect& bounds) const
{
    // A width of 300 leaves 300 - 82 = 218; below 82 the max gives 0 instead of a negative width.
    return CGRect::make(bounds.minX() + kInset, bounds.minY(), std::max(0.0, bounds.size.width - 2 * kInset), bounds.size.height);
}

void JVActivatorTextField::setLeftIcon(const std::string& imageName)
{
    // Testing leftView too means the icon is built again if the view is gone.
    if (imageName == m_leftIcon && leftView())
        return;
    m_leftIcon = imageName;
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(imageName));
    setLeftView(icon);
    setNeedsLayout();
}

void JVActivatorTextField::setLabelAttributedPlaceholder(const std::string& text)
{
    setAttributedPlaceholder(NSAttributedString(text,
        { .font = UIFont::systemFontOfSize(17), .foregroundColor = UIColor::colorWithHex(kPlaceholderColor) }));
}
