/*
 * Puts a button as content inside an inner scroll view and moves it out and back on request.
 * layoutSubviews sizes the content only while m_contentViewOnContainer is true; moveContentToView
 * clears that flag and resetContentView sets it again. setOwnerItem ties the wrapper to a page,
 * whose attached list holds the wrapper strongly while the wrapper holds the page weakly, so the
 * two form no cycle.
 */
#include "modulekit/paging/JVTabPagingHorizontalDraggingContainer.h"

#include <algorithm>

#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"

JV_REGISTER_CLASS(JVTabPagingHorizontalDraggingContainer);

namespace {

// The address of this constant is the key for the list attached to a page; its value is not read.
const char kInterceptContainersKey = 0;

using Containers = std::vector<std::shared_ptr<JVTabPagingHorizontalDraggingContainer>>;

// A hair wider than the inner view: horizontal drags on it are its own.
constexpr double kExtraWidth = 0.1;

} // namespace

JVTabPagingHorizontalDraggingContainer::JVTabPagingHorizontalDraggingContainer(const CGRect& frame)
    : UIScrollView(frame)
    , m_container(std::make_shared<UIScrollView>(CGRect::make(0, 0, frame.width(), frame.height())))
    , m_contentView(UIButton::buttonWithType(UIButtonType::Custom))
{
    for (UIScrollView* scroll : { static_cast<UIScrollView*>(this), m_container.get() }) {
        scroll->setBounces(false);
        scroll->setScrollsToTop(false);
        scroll->setShowsHorizontalScrollIndicator(false);
        scroll->setShowsVerticalScrollIndicator(false);
    }
    m_container->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    addSubview(m_container);
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_container->addSubview(m_contentView);
}

void JVTabPagingHorizontalDraggingContainer::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    // Wired here because a weak pointer to this object needs a shared_ptr owner, which a
    // constructor does not have yet. The flag keeps later layout passes from adding a second
    // target.
    if (!m_tapWired) {
        m_tapWired = true;
        m_contentView->addTarget([weak = weakFromThis<JVTabPagingHorizontalDraggingContainer>()](UIControl&) {
            auto self = weak.lock();
            if (auto delegate = self ? self->draggingDelegate() : nullptr)
                delegate->didTap();
        }, UIControlEventTouchUpInside);
    }
    CGRect b = bounds();
    m_container->setFrame(CGRect::make(0, 0, b.width(), b.height()));
    // A wrapper 320 points wide gets 320.1 points of content, enough to scroll sideways; the zero
    // height leaves nothing to scroll vertically.
    m_container->setContentSize({ b.width() + kExtraWidth, 0 });
    if (m_contentViewOnContainer)
        m_contentView->setFrame(CGRect::make(0, 0, b.width(), b.height()));
}

void JVTabPagingHorizontalDraggingContainer::setOwnerItem(const std::shared_ptr<NSObject>& item)
{
    // The first owner stays for as long as it lives. A repeat call returns before the gesture
    // set-up below, so the edge swipe is linked only if the navigation controller can be reached
    // on the first call.
    if (!item || m_ownerItem.lock())
        return;
    m_ownerItem = item;
    addHorizontalDragInterceptContainer(sharedFromThis<JVTabPagingHorizontalDraggingContainer>(), *item);
    // The back swipe at the screen edge wins over this wrapper's drags.
    auto paging = JVTabPagingContainer::tabsPagingContainerForItem(*item);
    auto owner = paging ? paging->superVC() : nullptr;
    auto nav = owner ? owner->navigationController() : nullptr;
    if (!nav)
        return;
    for (const auto& recognizer : nav->view()->gestureRecognizers())
        if (std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(recognizer)) {
            panGestureRecognizer()->requireGestureRecognizerToFail(recognizer);
            m_container->panGestureRecognizer()->requireGestureRecognizerToFail(recognizer);
            break;
        }
}

void JVTabPagingHorizontalDraggingContainer::moveContentToView(UIView& view)
{
    // Cleared first, so layout passes leave the frame alone once the content sits in `view`. The
    // delegate hears before the move here, but after it in resetContentView.
    m_contentViewOnContainer = false;
    if (auto delegate = draggingDelegate())
        delegate->contentRemoveFromContainer();
    view.addSubview(m_contentView);
}

void JVTabPagingHorizontalDraggingContainer::resetContentView()
{
    m_contentViewOnContainer = true;
    m_contentView->removeFromSuperview();
    m_container->addSubview(m_contentView);
    // Takes the size alone: the origin of a scroll view's bounds is its content offset.
    CGRect inner = m_container->bounds();
    m_contentView->setFrame(CGRect::make(0, 0, inner.width(), inner.height()));
    if (auto delegate = draggingDelegate())
        delegate->contentMoveToContainer();
}

std::vector<std::shared_ptr<JVTabPagingHorizontalDraggingContainer>>
JVTabPagingHorizontalDraggingContainer::horizontalDragInterceptContainersAtItem(const NSObject& item)
{
    return item.attached<Containers>(&kInterceptContainersKey).value_or(Containers {});
}

void JVTabPagingHorizontalDraggingContainer::addHorizontalDragInterceptContainer(
    const std::shared_ptr<JVTabPagingHorizontalDraggingContainer>& container, NSObject& item)
{
    if (!container)
        return;
    // A copy, so the extended list must be attached again below.
    auto list = horizontalDragInterceptContainersAtItem(item);
    if (std::ranges::find(list, container) != list.end())
        return;
    list.push_back(container);
    item.setAttached(&kInterceptContainersKey, list);
}
