/*
 * Configures a combined view with the skin's top bar as its one item, fixes its frame to the
 * navigation bar, and hands scroll progress to the bar. The component name also serves as the
 * item's identifier, which is how barView() finds the bar again.
 */
#include "features/home/header/JVHITopBarView.h"

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHScrollFitting.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHITopBarView);

std::shared_ptr<JVTSViewConfig> JVHITopBarView::topBarViewConfig()
{
    auto config = JVTSViewConfig::configInstance();
    config->addNextConfigItem(JVTSViewConfigItem::configInstance()
                                  ->setViewIndentify()(kJVSHTopBarIViewComponent)
                                  ->setViewClass()(JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHTopBarIViewComponent))
                                  ->setDataProtocol()(kJVSHCommonHeaderIViewData)
                                  ->setIsMultipleInstance()(false));
    return config;
}

std::shared_ptr<JVHITopBarView> JVHITopBarView::create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
    std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate)
{
    auto view = std::make_shared<JVHITopBarView>();
    view->setUp(std::move(dataProvider), topBarViewConfig(), {}, std::move(callbackDelegate), JV_ScreenWidth());
    // Resizing is switched off so that a data reload leaves the frame set on the next line alone.
    view->setAutoResizeAfterDataReload(false);
    view->setFrame(CGRectMake(0, 0, JV_ScreenWidth(), JV_NaviBarHeight()));
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

std::shared_ptr<UIView> JVHITopBarView::barView() const { return getViewByViewIndentify(kJVSHTopBarIViewComponent); }

void JVHITopBarView::fitWithOffsetPercent(double percent)
{
    // The bar is looked up and cast on each call; a skin whose bar does not implement the fitting
    // interface simply stays as it is.
    if (auto fitting = std::dynamic_pointer_cast<JVSHScrollFitting>(barView()))
        fitting->fitWithOffsetPercent(percent);
}
