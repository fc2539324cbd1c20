#include "platform/uikit/controls/UIButton.h"

#include <algorithm>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UIButton);

UIButton::UIButton()
    : m_titleLabel(std::make_shared<UILabel>()), m_imageView(std::make_shared<UIImageView>())
{
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
    m_titleLabel->setHidden(true);
    m_imageView->setHidden(true);
    m_imageView->setContentMode(UIViewContentMode::Center);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    setOpaque(false);
    refresh();
}

UIButton::UIButton(const CGRect& frame) : UIButton() { setFrame(frame); }

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    auto b = std::make_shared<UIButton>();
    b->m_type = type;
    b->refresh();
    return b;
}

template<class T> std::optional<T> UIButton::lookup(const std::map<unsigned, T>& table, unsigned state)
{
    if (auto it = table.find(state); it != table.end())
        return it->second;
    // Combined states fall back to their strongest part, then to normal.
    for (unsigned part : { unsigned(UIControlStateDisabled), unsigned(UIControlStateSelected), unsigned(UIControlStateHighlighted) })
        if (state & part)
            if (auto it = table.find(part); it != table.end())
                return it->second;
    if (auto it = table.find(UIControlStateNormal); it != table.end())
        return it->second;
    return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, unsigned state)
{
    m_titles[state] = std::move(title);
    refresh();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const
{
    auto t = lookup(m_titles, state);
    return t ? *t : std::nullopt;
}

void UIButton::setTitleColor(UIColorPtr color, unsigned state)
{
    m_titleColors[state] = std::move(color);
    refresh();
}

UIColorPtr UIButton::titleColorForState(unsigned state) const
{
    if (auto c = lookup(m_titleColors, state); c && *c)
        return *c;
    if (m_type == UIButtonType::System) {
        if (state & UIControlStateDisabled)
            return UIColor::colorWithWhite(0.6);
        auto tint = tintColor();
        return (state & UIControlStateHighlighted) ? tint->colorWithAlphaComponent(0.2) : tint;
    }
    return UIColor::whiteColor();
}

void UIButton::setTitleShadowColor(UIColorPtr color, unsigned state)
{
    m_titleShadowColors[state] = std::move(color);
    refresh();
}

UIColorPtr UIButton::titleShadowColorForState(unsigned state) const
{
    return lookup(m_titleShadowColors, state).value_or(nullptr);
}

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, unsigned state)
{
    m_attributedTitles[state] = std::move(title);
    refresh();
}

std::optional<NSAttributedString> UIButton::attributedTitleForState(unsigned state) const
{
    auto t = lookup(m_attributedTitles, state);
    return t ? *t : std::nullopt;
}

void UIButton::setImage(UIImagePtr image, unsigned state)
{
    m_images[state] = std::move(image);
    refresh();
}

void UIButton::removeImageForState(unsigned state)
{
    m_images.erase(state);
    refresh();
}

UIImagePtr UIButton::imageForState(unsigned state) const { return lookup(m_images, state).value_or(nullptr); }

void UIButton::setBackgroundImage(UIImagePtr image, unsigned state)
{
    m_backgroundImages[state] = std::move(image);
    setNeedsDisplay();
}

UIImagePtr UIButton::backgroundImageForState(unsigned state) const { return lookup(m_backgroundImages, state).value_or(nullptr); }

void UIButton::stateDidChange()
{
    UIControl::stateDidChange();
    refresh();
}

void UIButton::refresh()
{
    if (!m_titleLabel)
        return;
    auto attributed = currentAttributedTitle();
    auto title = currentTitle();
    if (attributed) {
        m_titleLabel->setAttributedText(*attributed);
    } else {
        m_titleLabel->setText(title.value_or(""));
        m_titleLabel->setTextColor(currentTitleColor());
    }
    // Attributed titles carry their own look.
    UIColorPtr shadow = attributed ? nullptr : currentTitleShadowColor();
    if (shadow != m_titleLabel->shadowColor())
        m_titleLabel->setShadowColor(shadow);
    m_titleLabel->setHidden(!attributed && !title);
    auto image = currentImage();
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    // Dimmed only when pressed without a pressed picture of its own (the
    // normal one it falls back to is no such picture).
    auto own = m_images.find(UIControlStateHighlighted);
    bool ownPressedImage = own != m_images.end() && own->second;
    m_imageView->setAlpha(isHighlighted() && m_dimsWhenHighlighted && !ownPressedImage ? 0.6 : 1.0);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

CGSize UIButton::titleSize() const
{
    if (m_titleLabel->isHidden())
        return {};
    return m_titleLabel->sizeThatFits({ 0, 0 });
}

CGSize UIButton::sizeThatFits(CGSize) const
{
    CGSize t = titleSize();
    auto image = currentImage();
    CGSize i = image ? image->size() : CGSize {};
    return { i.width + t.width + m_contentInsets.left + m_contentInsets.right,
        std::max(i.height, t.height) + m_contentInsets.top + m_contentInsets.bottom };
}

CGSize UIButton::intrinsicContentSize() const { return sizeThatFits({}); }

void UIButton::layoutSubviews()
{
    CGRect content = bounds().inset(m_contentInsets);
    CGSize t = titleSize();
    auto image = currentImage();
    CGSize i = image ? image->size() : CGSize {};
    // Titles never spill out of the content area; one that may take more
    // lines wraps at its edge, as the platform's does.
    double room = std::max(0.0, content.size.width - i.width);
    if (t.width > room && m_titleLabel->numberOfLines() != 1)
        t = m_titleLabel->sizeThatFits({ room, 1e6 });
    t.width = std::min(t.width, room);
    double total = i.width + t.width;
    double x0 = content.minX() + (content.size.width - total) / 2;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Left
        || contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Fill)
        x0 = content.minX();
    else if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Right)
        x0 = content.maxX() - total;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Fill)
        t.width = std::max(0.0, content.size.width - i.width);
    auto y = [&](double h) {
        switch (contentVerticalAlignment()) {
        case UIControlContentVerticalAlignment::Top: return content.minY();
        case UIControlContentVerticalAlignment::Bottom: return content.maxY() - h;
        default: return content.minY() + (content.size.height - h) / 2;
        }
    };
    m_imageView->setFrame(CGRect::make(x0 + m_imageInsets.left - m_imageInsets.right, y(i.height) + m_imageInsets.top - m_imageInsets.bottom,
        i.width, i.height));
    m_titleLabel->setFrame(CGRect::make(x0 + i.width + m_titleInsets.left - m_titleInsets.right,
        y(t.height) + m_titleInsets.top - m_titleInsets.bottom, t.width, t.height));
}

void UIButton::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (auto bg = currentBackgroundImage(); bg && ctx)
        ctx->drawImage(bounds(), *bg);
}
