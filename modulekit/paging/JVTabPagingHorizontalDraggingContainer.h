#pragma once
// JVTabPagingHorizontalDraggingContainer: a scroll view that wraps a view
// riding on a page of a JVTabPagingContainer (the shared header and hover
// views, or a page's own strip that scrolls sideways). Its inner scroll
// view is a hair wider than itself, so a horizontal drag that starts on it
// is its own and does not page the container. While the container pages,
// the wrapped content can be lifted out (moveContentToView) so it stays
// still on screen, and put back afterwards (resetContentView).
//
// A page lists the wrappers that should be lifted with it
// (addHorizontalDragInterceptContainer); the container asks each one's
// delegate whether it is visible on the page.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/scroll/UIScrollView.h"

class NSObject;

// Every method optional.
class JVTabPagingDraggingDelegate {
public:
    virtual ~JVTabPagingDraggingDelegate() = default;
    virtual void didTap() { }
    // nullopt: not answered (the content is not lifted).
    virtual std::optional<bool> isVisibleOnItem() { return std::nullopt; }
    virtual void contentMoveToContainer() { }
    virtual void contentRemoveFromContainer() { }
};

class JVTabPagingHorizontalDraggingContainer : public UIScrollView {
    JV_CLASS(JVTabPagingHorizontalDraggingContainer, UIScrollView)
public:
    explicit JVTabPagingHorizontalDraggingContainer(const CGRect& frame = CGRect::zero());

    std::shared_ptr<UIScrollView> container() const { return m_container; }
    std::shared_ptr<UIButton> contentView() const { return m_contentView; }
    bool contentViewOnContainer() const { return m_contentViewOnContainer; }

    std::shared_ptr<JVTabPagingDraggingDelegate> draggingDelegate() const { return m_draggingDelegate.lock(); }
    void setDraggingDelegate(std::weak_ptr<JVTabPagingDraggingDelegate> delegate) { m_draggingDelegate = std::move(delegate); }

    // Set once: the page this wrapper rides on; it joins the page's list.
    std::shared_ptr<NSObject> ownerItem() const { return m_ownerItem.lock(); }
    void setOwnerItem(const std::shared_ptr<NSObject>& item);

    void moveContentToView(UIView& view);
    void resetContentView();

    void layoutSubviews() override;

    static std::vector<std::shared_ptr<JVTabPagingHorizontalDraggingContainer>> horizontalDragInterceptContainersAtItem(
        const NSObject& item);
    static void addHorizontalDragInterceptContainer(const std::shared_ptr<JVTabPagingHorizontalDraggingContainer>& container,
        NSObject& item);

private:
    std::shared_ptr<UIScrollView> m_container;
    std::shared_ptr<UIButton> m_contentView;
    bool m_contentViewOnContainer { true };
    bool m_tapWired { false };
    std::weak_ptr<NSObject> m_ownerItem;
    std::weak_ptr<JVTabPagingDraggingDelegate> m_draggingDelegate;
};
