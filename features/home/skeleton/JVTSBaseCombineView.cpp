/*
 * Stacks the views of configured components from top to bottom and keeps them in a map by key, so
 * that a reload can reuse them. Reloading, layout and measuring all go through forEachEntry, which
 * keeps their order and keys in step. A reload decides which views exist, and layoutSubviews then
 * gives them their frames. A fetch through the request delegate ends in the same reload, with the
 * refresh flag set.
 */
#include "features/home/skeleton/JVTSBaseCombineView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVTSBaseCombineView);

namespace {

constexpr CGFloat kLargest = std::numeric_limits<CGFloat>::max();

} // namespace

std::shared_ptr<JVTSBaseCombineView> JVTSBaseCombineView::create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
    std::shared_ptr<JVTSViewConfig> config, std::weak_ptr<JVTSViewRequestProtocol> requestDelegate,
    std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width)
{
    auto view = std::make_shared<JVTSBaseCombineView>();
    view->setUp(std::move(dataProvider), std::move(config), std::move(requestDelegate), std::move(callbackDelegate), width);
    return view;
}

void JVTSBaseCombineView::setUp(std::shared_ptr<JVTSIViewDataProvider> dataProvider, std::shared_ptr<JVTSViewConfig> config,
    std::weak_ptr<JVTSViewRequestProtocol> requestDelegate, std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate,
    CGFloat width)
{
    setBackgroundColor(UIColor::clearColor());
    // The width has to be in place before reloadData, because components are measured against it.
    setFrame(CGRectMake(0, 0, width, 0));
    m_dataProvider = std::move(dataProvider);
    // Never null from here on: forEachEntry uses the configuration without a check of its own.
    m_viewConfig = config ? std::move(config) : JVTSViewConfig::configInstance();
    m_requestDelegate = std::move(requestDelegate);
    m_callbackDelegate = std::move(callbackDelegate);
    reloadData();
}

// Scales the reported size to the given width, keeping its proportions: 750 by 200 at width 375
// becomes 100 high. A height of zero gives 1. Where the width is zero or either side is not finite
// there is no usable ratio, so a finite height is taken as it is and any other becomes 0.
CGFloat JVTSBaseCombineView::layoutHeight(CGFloat width, CGSize reported)
{
    if (reported.height == 0)
        return 1;
    if (reported.width == 0 || !std::isfinite(reported.width) || !std::isfinite(reported.height))
        return std::isfinite(reported.height) ? reported.height : 0;
    return width * reported.height / reported.width;
}

void JVTSBaseCombineView::reloadData()
{
    m_isRefresh = false;
    innerReloadData();
}

void JVTSBaseCombineView::fetchAndReloadData()
{
    m_isRefresh = true;
    auto request = m_requestDelegate.lock();
    if (!request)
        return;
    request->onRequestbefore();
    auto weak = weakFromThis<JVTSBaseCombineView>();
    // One closure serves as both callbacks, so whichever is called ends in requestFinish. It holds
    // the view weakly, as the view may be gone before the answer comes.
    auto finish = [weak] {
        if (auto self = weak.lock())
            self->requestFinish();
    };
    request->fetchDataByType(0, finish, finish);
}

void JVTSBaseCombineView::requestFinish()
{
    // The delegate is locked anew, and the reload below goes ahead even if it has gone since the
    // request began.
    if (auto request = m_requestDelegate.lock())
        request->onRequestAfter();
    innerReloadData();
}

void JVTSBaseCombineView::forEachEntry(
    const std::function<void(const JVTSViewConfigItem&, const std::string&, const JVTSViewDataPtr&)>& each) const
{
    if (!m_dataProvider)
        return;
    for (const auto& item : m_viewConfig->cfgs()) {
        if (!item->isMultipleInstance) {
            each(*item, item->viewIndentify, m_dataProvider->getViewData(item->dataProtocol, item->viewIndentify));
            continue;
        }
        auto list = m_dataProvider->getGroupViewData(item->dataProtocol, item->viewIndentify);
        // List elements are keyed by position, as "list_0", "list_1" and so on. If the first of
        // three elements goes, the view of "list_0" is refreshed with what was the second, and
        // "list_2" is the key left over.
        for (std::size_t j = 0; j < list.size(); ++j)
            each(*item, item->viewIndentify + "_" + std::to_string(j), list[j]);
    }
}

void JVTSBaseCombineView::innerReloadData()
{
    // Starts with every present view. Each one used again is taken out below, and whatever is left
    // at the end is removed.
    auto stale = m_indentify2View;
    CGFloat width = frame().size.width;
    forEachEntry([&](const JVTSViewConfigItem& item, const std::string& key, const JVTSViewDataPtr& data) {
        if (data && !item.isMultipleInstance)
            data->setIsRefresh(m_isRefresh);
        auto component = JVTSComponentClasses::find(item.viewClass);
        if (!component)
            return;
        CGSize size = component->getViewSizeWithEntity(data, { width, kLargest });
        // Returning here leaves the key in stale, so a view whose component now reports no height
        // is removed. The return for an unknown class works the same way.
        if (size.height == 0)
            return;
        if (auto it = m_indentify2View.find(key); it != m_indentify2View.end()) {
            if (auto view = std::dynamic_pointer_cast<JVTSIViewComponent>(it->second))
                view->refreshWithData(data);
            stale.erase(key);
            return;
        }
        // Only data that answers the item's protocol gets a view.
        if (data && !JVTSComponentClasses::dataAdopts(data, item.dataProtocol))
            return;
        auto view = component->getComponentView ? component->getComponentView() : nullptr;
        if (!view)
            return;
        addSubview(view);
        m_indentify2View[key] = view;
        // A view that is not a JVTSIViewComponent is still added, but gets no data. The delegate
        // is set first so that an event raised while the data is taken in can already reach it.
        if (auto c = std::dynamic_pointer_cast<JVTSIViewComponent>(view)) {
            c->setEventDelegate(m_callbackDelegate);
            c->setData(data);
            c->refreshWithData(data);
        }
    });
    // Erasing from m_indentify2View is possible inside this loop because stale is a separate copy.
    for (const auto& [key, view] : stale) {
        m_indentify2View.erase(key);
        if (view->superview())
            view->removeFromSuperview();
    }
    if (m_autoResizeAfterDataReload) {
        CGSize size = getExpectSize();
        CGRect f = frame();
        setFrame(CGRectMake(f.origin.x, f.origin.y, size.width, size.height));
        // Asked for explicitly, since views may have come or gone while the total size stayed the
        // same.
        setNeedsLayout();
    }
}

void JVTSBaseCombineView::layoutSubviews()
{
    CGFloat y = 0;
    CGFloat width = frame().size.width;
    forEachEntry([&](const JVTSViewConfigItem& item, const std::string& key, const JVTSViewDataPtr& data) {
        auto it = m_indentify2View.find(key);
        auto component = JVTSComponentClasses::find(item.viewClass);
        // An entry without a view takes no room, so the next one moves up: heights of 100 and 50
        // with such an entry between them start at 0 and 100.
        if (it == m_indentify2View.end())
            return;
        if (!component) {
            // A view whose class is no longer found shrinks to nothing, and y does not advance.
            it->second->setFrame(CGRectMake(0, y, 0, 0));
            return;
        }
        CGFloat height = layoutHeight(width, component->getViewSizeWithEntity(data, { width, kLargest }));
        it->second->setFrame(CGRectMake(0, y, width, height));
        y += height;
    });
}

CGSize JVTSBaseCombineView::getExpectSize() const
{
    CGFloat width = frame().size.width, maxWidth = 0, height = 0;
    forEachEntry([&](const JVTSViewConfigItem& item, const std::string&, const JVTSViewDataPtr& data) {
        auto component = JVTSComponentClasses::find(item.viewClass);
        if (!component)
            return;
        CGSize size = component->getViewSizeWithEntity(data, { width, kLargest });
        maxWidth = std::max(maxWidth, size.width);
        height += size.height;
    });
    CGFloat screen = UIScreen::mainScreen()->bounds().size.width;
    // Only the width is capped: sizes of 320 by 100 and 400 by 50 on a screen 375 wide give 375 by
    // 150.
    return { std::min(maxWidth, screen), height };
}

std::shared_ptr<UIView> JVTSBaseCombineView::getViewByViewIndentify(const std::string& identifier) const
{
    auto it = m_indentify2View.find(identifier);
    return it == m_indentify2View.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> JVTSBaseCombineView::getGroupViewByViewIndentify(const std::string& identifier, std::int64_t index) const
{
    // Builds the same key as forEachEntry, so the two formats must change together. An index past
    // the end matches no key and gives null.
    return getViewByViewIndentify(identifier + "_" + std::to_string(index));
}
