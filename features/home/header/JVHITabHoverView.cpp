/*
 * Builds the one-item configuration of the room strip and passes the home screen's calls on to the
 * skin's tab view. Each call looks the view up again and casts it to the interface it needs, so no
 * pointer to the skin's view is kept here, and a missing or unfit view turns the call into
 * nothing.
 */
#include "features/home/header/JVHITabHoverView.h"

#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHScrollFitting.h"
#include "features/home/skin/JVSHTabHoverOperations.h"

JV_REGISTER_CLASS(JVHITabHoverView);

std::shared_ptr<JVTSViewConfig> JVHITabHoverView::tabHoverConfig()
{
    auto config = JVTSViewConfig::configInstance();
    // The item must carry kIdentifier, since tabView() finds the view by that name and all the
    // forwarded calls depend on it.
    config->addNextConfigItem(JVTSViewConfigItem::configInstance()
                                  ->setViewIndentify()(kIdentifier)
                                  ->setViewClass()(JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHTabHoverIViewComponent))
                                  ->setDataProtocol()(kJVSHTabRoomsIViewData)
                                  ->setIsMultipleInstance()(false));
    return config;
}

std::shared_ptr<JVHITabHoverView> JVHITabHoverView::create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
    std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width)
{
    auto view = std::make_shared<JVHITabHoverView>();
    // The empty third argument means that this strip has no request delegate.
    view->setUp(std::move(dataProvider), tabHoverConfig(), {}, std::move(callbackDelegate), width);
    return view;
}

std::shared_ptr<JVSHTabHoverOperations> JVHITabHoverView::operations() const
{
    return std::dynamic_pointer_cast<JVSHTabHoverOperations>(tabView());
}

// The callback is stored in the skin's view alone. If that view is absent now, the callback is
// lost and has to be set again later.
void JVHITabHoverView::setTabDidChangeCallback(std::function<void(std::size_t)> callback)
{
    if (auto tabs = operations())
        tabs->setTabDidChangeCallback(std::move(callback));
}

std::function<void(std::size_t)> JVHITabHoverView::tabDidChangeCallback() const
{
    auto tabs = operations();
    // Null stands both for no tab view and for a view that holds no callback.
    return tabs ? tabs->tabDidChangeCallback() : nullptr;
}

void JVHITabHoverView::updateCurrentTabIndex(std::size_t index)
{
    if (auto tabs = operations())
        tabs->updateCurrentTabIndex(index);
}

void JVHITabHoverView::setTopLineHidden(bool hidden)
{
    if (auto tabs = operations())
        tabs->setTopLineHidden(hidden);
}

void JVHITabHoverView::fitWithOffsetPercent(double percent)
{
    // Fitting is an interface of its own, so a tab view may take part in scrolling without
    // answering the tab operations, or the reverse.
    if (auto fitting = std::dynamic_pointer_cast<JVSHScrollFitting>(tabView()))
        fitting->fitWithOffsetPercent(percent);
}

void JVHITabHoverView::setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView)
{
    if (auto tabs = operations())
        tabs->setContentScrollView(scrollView);
}

void JVHITabHoverView::contentViewBeginRefreshing()
{
    if (auto tabs = operations())
        tabs->contentViewBeginRefreshing();
}

void JVHITabHoverView::contentViewEndRefreshing()
{
    if (auto tabs = operations())
        tabs->contentViewEndRefreshing();
}
