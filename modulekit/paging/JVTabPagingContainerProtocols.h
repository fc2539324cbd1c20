#pragma once
// What a JVTabPagingContainer asks of its data source, tells its delegate
// and reads of its pages. Every method is optional: the defaults answer
// "not answered" (nullopt or null) and the container then falls back as
// its header describes.

#include <cstddef>
#include <memory>
#include <optional>

class JVTabPagingContainer;
class NSObject;
class UIScrollView;
class UIView;

class JVTabPagingContainerDataSource {
public:
    virtual ~JVTabPagingContainerDataSource() = default;
    virtual std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container)
    {
        (void)container;
        return std::nullopt;
    }
    virtual std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index)
    {
        (void)container, (void)index;
        return nullptr;
    }
};

// The selectors keep their design spelling ("Paing").
class JVTabPagingContainerDelegate {
public:
    virtual ~JVTabPagingContainerDelegate() = default;
    virtual void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index)
    {
        (void)container, (void)item, (void)index;
    }
    virtual void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index)
    {
        (void)container, (void)item, (void)index;
    }
};

// A page that says which of its views play which part; plain views, scroll
// views and view controllers work as pages without it.
class JVTabPagingContainerItemProtocol {
public:
    virtual ~JVTabPagingContainerItemProtocol() = default;
    virtual std::shared_ptr<UIView> itemMainView() { return nullptr; }
    virtual std::shared_ptr<UIScrollView> itemScrollView() { return nullptr; }
    virtual std::shared_ptr<UIView> itemHeaderContainer() { return nullptr; }
    virtual std::shared_ptr<UIView> itemHoverContainer() { return nullptr; }
    // False: the page does not take the shared views.
    virtual bool updateItemHeaderView(const std::shared_ptr<UIView>& view) { (void)view; return false; }
    virtual bool updateItemHoverView(const std::shared_ptr<UIView>& view) { (void)view; return false; }
};
