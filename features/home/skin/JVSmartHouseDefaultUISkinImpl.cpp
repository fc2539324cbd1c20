#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"

#include <mutex>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"
#include "features/home/skin/JVSHDefaultNetworkTipsView.h"
#include "features/home/skin/JVSHDefaultScenesView.h"
#include "features/home/skin/JVSHDefaultTabHoverView.h"
#include "features/home/skin/JVSHDefaultTopNaviBarView.h"
#include "features/home/skin/JVSHDefaultWeatherView.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceShareTipCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellContainerView.h"

JV_REGISTER_CLASS(JVSmartHouseDefaultUISkinImpl);

namespace {

template <class View>
void bindSkinClass(const std::string& className, const char* protocol)
{
    JVTSProtocolTable::shared().registerClass(className, { protocol });
    JVTSComponentClasses::registerComponent(className, { &View::getComponentView, &View::getViewSizeWithEntity });
    JVTSBindViewImplClsToIViewComponent(className, protocol);
}

} // namespace

JVSmartHouseDefaultUISkinImpl::JVSmartHouseDefaultUISkinImpl()
{
    bindDefaultSkin();
}

void JVSmartHouseDefaultUISkinImpl::bindDefaultSkin()
{
    static std::once_flag once;
    std::call_once(once, [] {
        JVHomeListProtocols::declare();
        JVHomeHeaderConfig::declareProtocols();
        using Skin = JVSmartHouseDefaultUISkinImpl;
        bindSkinClass<JVSHDefaultTopNaviBarView>(Skin::viewClassForTopBarSkeleton(), kJVSHTopBarIViewComponent);
        bindSkinClass<JVSHDefaultNetworkTipsView>(Skin::viewClassForHeader1stSkeleton(), kJVSHHeader1stIViewComponent);
        bindSkinClass<JVSHDefaultWeatherView>(Skin::viewClassForHeader2ndSkeleton(), kJVSHHeader2ndIViewComponent);
        bindSkinClass<JVSHDefaultScenesView>(Skin::viewClassForHeader3rdSkeleton(), kJVSHHeader3rdIViewComponent);
        bindSkinClass<JVSHDefaultTabHoverView>(Skin::viewClassForTabHoverSkeleton(), kJVSHTabHoverIViewComponent);
        bindSkinClass<JVHomeIndexDeviceNormalCellView>(Skin::viewClassForDeviceNormalSkeleton(),
            kJVSHDeviceNormalCellIViewComponent);
        bindSkinClass<JVHomeIndexDeviceSimpleCellContainerView>(Skin::viewClassForDeviceSimpleSkeleton(),
            kJVSHDeviceSimpleCellIViewComponent);
        bindSkinClass<JVHomeIndexDeviceShareTipCellView>(Skin::viewClassForDeviceShareTipSkeleton(),
            kJVSHDeviceShareTipCellIViewComponent);
        bindSkinClass<JVSHDefaultDeviceListEmptyTipView>(Skin::viewClassForDeviceEmptyTipSkeleton(),
            kJVSHDeviceListEmptyTipViewComponent);
    });
}
