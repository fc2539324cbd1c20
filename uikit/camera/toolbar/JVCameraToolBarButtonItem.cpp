/*
 * Stores a tool bar button's values per control state and sends its action. A setter given null
 * erases the state's entry, and a getter answers null for a state without one, which leaves the
 * fallback to the button that reads it. The target is held weakly, so an item does not keep its
 * owner alive.
 */
#include "uikit/camera/toolbar/JVCameraToolBarButtonItem.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"

JVCameraToolBarButtonItem::JVCameraToolBarButtonItem(UIImagePtr image, std::weak_ptr<NSObject> target, Action action)
    : m_target(std::move(target))
    , m_action(std::move(action))
{
    // Without a picture the item still has its target and action; pictures can be set later.
    if (!image)
        return;
    setImage_forState(image, UIControlStateNormal);
    // Made once from this picture, so replacing the normal picture later leaves the disabled one
    // as it is. If drawing fails a null is stored, which imageForState returns just as it does for
    // a missing entry.
    m_images[UIControlStateDisabled] = jv_defaultDisabledImageWithNormalImage(image);
}

UIImagePtr JVCameraToolBarButtonItem::jv_defaultDisabledImageWithNormalImage(const UIImagePtr& image)
{
    if (!image)
        return nullptr;
    auto context = CGContext::bitmap(image->size(), UIScreen::mainScreen()->scale());
    if (!context)
        return nullptr;
    // The alpha applies to what is drawn after it, so it has to precede drawImage.
    context->setAlpha(0.1);
    context->drawImage(CGRect::make(0, 0, image->size().width, image->size().height), *image);
    return CGContext::imageByFinishing(std::move(context));
}

void JVCameraToolBarButtonItem::setImage_forState(UIImagePtr image, unsigned state)
{
    if (image)
        m_images[state] = image->imageWithRenderingMode(UIImageRenderingMode::Automatic);
    else
        m_images.erase(state);
}

UIImagePtr JVCameraToolBarButtonItem::imageForState(unsigned state) const
{
    auto it = m_images.find(state);
    return it == m_images.end() ? nullptr : it->second;
}

void JVCameraToolBarButtonItem::setTitle_forState(std::optional<std::string> title, unsigned state)
{
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
}

std::optional<std::string> JVCameraToolBarButtonItem::titleForState(unsigned state) const
{
    auto it = m_titles.find(state);
    // No title and an empty title differ: an empty string is a stored value and is returned as
    // one.
    return it == m_titles.end() ? std::nullopt : std::optional(it->second);
}

void JVCameraToolBarButtonItem::setTextColor_forState(UIColorPtr color, unsigned state)
{
    if (color)
        m_textColors[state] = std::move(color);
    else
        m_textColors.erase(state);
}

UIColorPtr JVCameraToolBarButtonItem::textColorForState(unsigned state) const
{
    auto it = m_textColors.find(state);
    return it == m_textColors.end() ? nullptr : it->second;
}

void JVCameraToolBarButtonItem::performAction()
{
    // The lock holds the target until the action returns, so it cannot be destroyed halfway
    // through even if the action drops the last other reference.
    auto target = m_target.lock();
    if (target && m_action)
        m_action(*target);
}
