/*
 * Copies an item's pictures, titles and identifier onto a button and forwards taps to the item.
 * The copy is made by update, so a later change in the item shows once update runs again. Loading
 * clears the button's pictures without saving them, because stopLoading reads them from the item
 * again. The tap handler is registered by attach, which setItem and didMoveToSuperview both call.
 */
#include "uikit/camera/toolbar/JVCameraToolBarButton.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JVCameraToolBarButton::JVCameraToolBarButton(const CGRect& frame, std::shared_ptr<JVCameraToolBarButtonItem> item) : UIButton(frame)
{
    if (item)
        setItem(std::move(item));
}

void JVCameraToolBarButton::attach()
{
    // sharedFromThis needs an owning shared_ptr, which does not exist yet when the constructor
    // calls setItem. That call leaves here without effect and a later one registers the handler.
    // The flag prevents a second registration, which would add another handler to each tap.
    if (m_attached || weak_from_this().expired())
        return;
    m_attached = true;
    addTarget(sharedFromThis<JVCameraToolBarButton>(), [](JVCameraToolBarButton& b, UIControl&) { b.jv_defaultAction(); },
        UIControlEventTouchUpInside);
}

void JVCameraToolBarButton::didMoveToSuperview()
{
    UIButton::didMoveToSuperview();
    attach();
}

void JVCameraToolBarButton::jv_defaultAction()
{
    // The button itself stays enabled while loading; the tap is dropped here.
    if (m_item && !m_loading)
        m_item->performAction();
}

void JVCameraToolBarButton::setItem(std::shared_ptr<JVCameraToolBarButtonItem> item)
{
    m_item = std::move(item);
    attach();
    update();
}

void JVCameraToolBarButton::update()
{
    // Without an item the button keeps what it shows, and taps do nothing.
    if (!m_item)
        return;
    for (unsigned state : { unsigned(UIControlStateNormal), unsigned(UIControlStateHighlighted), unsigned(UIControlStateSelected),
             unsigned(UIControlStateDisabled) }) {
        // A state the item has no picture for falls back to normal's, so a
        // press darkens the picture rather than hiding it.
        if (auto image = m_item->imageForState(state))
            setImage(image, state);
        else
            removeImageForState(state);
        if (auto title = m_item->titleForState(state)) {
            setTitle(*title, state);
            setTitleColor(m_item->textColorForState(state), state);
        }
    }
    setAccessibilityIdentifier(m_item->identifier());
}

std::shared_ptr<UIActivityIndicatorView> JVCameraToolBarButton::loadingView()
{
    if (!m_loadingView)
        m_loadingView = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    return m_loadingView;
}

void JVCameraToolBarButton::startLoading()
{
    // A repeated start changes nothing, so one stop ends the loading however many starts came
    // before.
    if (m_loading)
        return;
    for (unsigned state : { unsigned(UIControlStateNormal), unsigned(UIControlStateHighlighted), unsigned(UIControlStateSelected),
             unsigned(UIControlStateDisabled) })
        setImage(nullptr, state);
    auto spinner = loadingView();
    addSubview(spinner);
    spinner->setCenter({ bounds().midX(), bounds().midY() });
    spinner->startAnimating();
    m_loading = true;
}

void JVCameraToolBarButton::stopLoading()
{
    if (!m_loading)
        return;
    // The spinner exists here, because m_loading becomes true only after startLoading has made it.
    m_loadingView->stopAnimating();
    m_loadingView->removeFromSuperview();
    m_loading = false;
    update();
}

void JVCameraToolBarButton::layoutSubviews()
{
    UIButton::layoutSubviews();
    // The spinner is kept for reuse after a stop, so it is centred only while it is on the button.
    if (m_loadingView && m_loadingView->superview())
        m_loadingView->setCenter({ bounds().midX(), bounds().midY() });
    auto title = currentTitle();
    // Without a title the base class's layout stands.
    if (!title || title->empty())
        return;
    const double w = bounds().size.width, h = bounds().size.height;
    CGSize label = titleLabel()->sizeThatFits({ w, h });
    // The picture's bottom and the title's top meet at half the height. In a button 69 high the
    // line is at 34.5, and a picture 24 high spans 10.5 to 34.5.
    titleLabel()->setFrame(CGRect::make((w - label.width) / 2, h / 2, label.width, label.height));
    CGSize image = imageView()->image() ? imageView()->image()->size() : CGSize {};
    imageView()->setFrame(CGRect::make((w - image.width) / 2, h / 2 - image.height, image.width, image.height));
}
