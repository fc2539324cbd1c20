#include "modulekit/navigation/render/JVNavigationBarCustomButton.h"

#include <cfloat>
#include <cmath>

#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVNavigationBarCustomButton);

namespace {

bool fitsContent(double v) { return v == 0 || v == DBL_MAX || v == DBL_MIN; }

UIImagePtr imageForTint(const UIImagePtr& image, const UIColorPtr& tint, UIImageRenderingMode asked)
{
    auto wanted = tint && asked != UIImageRenderingMode::AlwaysOriginal ? UIImageRenderingMode::AlwaysTemplate
                                                                       : UIImageRenderingMode::AlwaysOriginal;
    return image->renderingMode() == wanted ? image : image->imageWithRenderingMode(wanted);
}

UIImagePtr backgroundFor(const UIImagePtr& image, const UIColorPtr& color)
{
    if (image)
        return image;
    if (!color)
        return nullptr;
    auto dot = jv_imageWithColor(color);
    return dot ? dot->resizableImageWithCapInsets({ 0.1, 0.1, 0.1, 0.1 }) : nullptr;
}

} // namespace

std::shared_ptr<JVNavigationBarCustomButton> JVNavigationBarCustomButton::buttonWithBarItem(const JVNavigationBarItemPtr& item)
{
    if (!item)
        return nullptr;
    const auto& i = *item;
    bool anyTitle = i.normalTitle() || i.selectTitle() || i.disableTitle();
    bool anyImage = i.normalImage() || i.selectImage() || i.disableImage();
    if (!i.customView() && !anyTitle && !anyImage)
        return nullptr;

    auto button = std::make_shared<JVNavigationBarCustomButton>();
    button->setUserInteractionEnabled(i.userInteractionEnabled());
    button->setAdjustsImageWhenHighlighted(false);
    button->titleLabel()->setLineBreakMode(i.titleBreakMode());
    button->titleLabel()->setNumberOfLines(1);
    button->imageView()->setContentMode(i.imageContentMode());
    button->setClipsToBounds(i.clipToBounds());
    button->m_barItem = item;
    button->m_accessibilityElement = i.isAccessibilityElement();

    if (i.accessibilityTraits())
        button->m_traits = i.accessibilityTraits();
    else if (i.userInteractionEnabled() || (i.target() && i.action()))
        button->m_traits = JVAccessibilityTraitButton;
    else if (i.normalImage())
        button->m_traits = JVAccessibilityTraitImage;
    else if (i.normalTitle())
        button->m_traits = JVAccessibilityTraitStaticText;

    if (i.titleFont())
        button->titleLabel()->setFont(i.titleFont());

    struct Look {
        unsigned state;
        UIColorPtr tint;
        const std::optional<std::string>& title;
        const std::optional<NSTextAttributes>& attributes;
        UIImagePtr image;
    };
    const Look looks[] = {
        { UIControlStateNormal, i.normalTintColor(), i.normalTitle(), i.normalTitleAttribute(), i.normalImage() },
        { UIControlStateHighlighted, i.selectTintColor(), i.selectTitle(), i.selectTitleAttribute(), i.selectImage() },
        { UIControlStateDisabled, i.disableTintColor(), i.disableTitle(), i.disableTitleAttribute(), i.disableImage() },
    };
    for (const auto& look : looks) {
        if (look.tint)
            button->setTitleColor(look.tint, look.state);
        if (look.title) {
            if (look.attributes)
                button->setAttributedTitle(NSAttributedString(*look.title, *look.attributes), look.state);
            else
                button->setTitle(*look.title, look.state);
        }
        if (look.image)
            button->setImage(imageForTint(look.image, look.tint, i.renderingMode()), look.state);
    }

    if (auto bg = backgroundFor(i.normalBackgroundImage(), i.normalBackgroundColor()))
        button->setBackgroundImage(bg, UIControlStateNormal);
    if (auto bg = backgroundFor(i.selectBackgroundImage(), i.selectBackgroundColor()))
        button->setBackgroundImage(bg, UIControlStateSelected);
    if (auto bg = backgroundFor(i.disableBackgroundImage(), i.disableBackgroundColor()))
        button->setBackgroundImage(bg, UIControlStateDisabled);

    button->UIView::setAlpha(i.alpha());
    button->UIView::setHidden(i.alpha() <= 0);
    button->setTitleEdgeInsets(i.titleInsets());
    button->setImageEdgeInsets(i.imageInsets());
    button->setContentEdgeInsets(i.contentInsets().value_or(UIEdgeInsets {}));

    UIView::performWithoutAnimation([&] {
        CGSize size = i.size();
        if (fitsContent(size.width) || fitsContent(size.height))
            button->sizeToFit();
        else
            button->setFrame(CGRect::make(0, 0, size.width, size.height));
        if (auto decoration = i.decorateView()) {
            CGRect b = button->bounds();
            CGPoint at = i.decorateLocation();
            decoration->setCenter({ std::round(b.width() * at.x), std::round(b.height() * at.y) });
            button->addSubview(decoration);
        }
    });

    switch (i.status()) {
    case UIControlStateDisabled:
        button->setEnabled(false);
        break;
    case UIControlStateSelected:
    case UIControlStateHighlighted:
        button->setHighlighted(true);
        break;
    default:
        button->setTintColor(i.normalTintColor());
        break;
    }
    return button;
}

std::shared_ptr<UIView> JVNavigationBarCustomButton::hitTest(CGPoint point, const UIEvent* event)
{
    if (isUserInteractionEnabled())
        return UIButton::hitTest(point, event);
    if (isHidden() || alpha() < 0.01)
        return nullptr;
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->convertPoint_fromView(point, this), event))
            return hit;
    return nullptr;
}

void JVNavigationBarCustomButton::setHighlighted(bool highlighted)
{
    if (highlighted == isHighlighted())
        return;
    UIButton::setHighlighted(highlighted);
    refreshTintColor();
}

void JVNavigationBarCustomButton::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    UIButton::setSelected(selected);
    refreshTintColor();
}

void JVNavigationBarCustomButton::setEnabled(bool enabled)
{
    UIButton::setEnabled(enabled);
    refreshTintColor();
}

void JVNavigationBarCustomButton::refreshTintColor()
{
    if (!m_barItem)
        return;
    UIColorPtr tint;
    unsigned s = state();
    if (s == UIControlStateDisabled)
        tint = m_barItem->disableTintColor();
    else if (s == UIControlStateSelected || s == UIControlStateHighlighted)
        tint = m_barItem->selectTintColor();
    setTintColor(tint ? tint : m_barItem->normalTintColor());
}
