/*
 * Registers the default view classes with the skeleton and binds them to the home screen's
 * components. Construction does both, in that order, with the skin acting as its own source of
 * class names. Registration and bindDefaultSkin() each have their own once-flag, so registration
 * happens once however many skins are made.
 */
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
#include "features/home/skin/JVSHUIBinder.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceShareTipCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellContainerView.h"

JV_REGISTER_CLASS(JVSmartHouseDefaultUISkinImpl);

namespace {

template <class View>
void registerSkinClass(const std::string& className, const char* protocol)
{
    // Records which protocol the class name stands for, then how to make and measure its view.
    // Both tables use the same name, so the two entries have to stay together.
    JVTSProtocolTable::shared().registerClass(className, { protocol });
    JVTSComponentClasses::registerComponent(className, { &View::getComponentView, &View::getViewSizeWithEntity });
}

} // namespace

JVSmartHouseDefaultUISkinImpl::JVSmartHouseDefaultUISkinImpl()
{
    // Registration comes first because binding checks that a class declares its protocol.
    registerDefaultClasses();
    // During construction virtual calls stop at this class, so overrides in a subclass would not
    // be seen here.
    JVSHUIBinder::bindUISkin(*this);
}

void JVSmartHouseDefaultUISkinImpl::registerDefaultClasses()
{
    static std::once_flag once;
    // Callers arriving meanwhile wait for the first to finish. Should it throw, the flag stays
    // unset and the next call tries again.
    std::call_once(once, [] {
        // Protocols are declared before classes are registered against them.
        JVHomeListProtocols::declare();
        JVHomeHeaderConfig::declareProtocols();
        // These strings must equal the ones the viewClassFor... methods return, since binding
        // finds a class by name; renaming one means changing both.
        registerSkinClass<JVSHDefaultTopNaviBarView>("JVSHDefaultTopNaviBarView", kJVSHTopBarIViewComponent);
        registerSkinClass<JVSHDefaultNetworkTipsView>("JVSHDefaultNetworkTipsView", kJVSHHeader1stIViewComponent);
        registerSkinClass<JVSHDefaultWeatherView>("JVSHDefaultWeatherView", kJVSHHeader2ndIViewComponent);
        registerSkinClass<JVSHDefaultScenesView>("JVSHDefaultScenesView", kJVSHHeader3rdIViewComponent);
        registerSkinClass<JVSHDefaultTabHoverView>("JVSHDefaultTabHoverView", kJVSHTabHoverIViewComponent);
        registerSkinClass<JVHomeIndexDeviceNormalCellView>("JVHomeIndexDeviceNormalCellView",
            kJVSHDeviceNormalCellIViewComponent);
        registerSkinClass<JVHomeIndexDeviceSimpleCellContainerView>("JVHomeIndexDeviceSimpleCellContainerView",
            kJVSHDeviceSimpleCellIViewComponent);
        registerSkinClass<JVHomeIndexDeviceShareTipCellView>("JVHomeIndexDeviceShareTipCellView",
            kJVSHDeviceShareTipCellIViewComponent);
        registerSkinClass<JVSHDefaultDeviceListEmptyTipView>("JVSHDefaultDeviceListEmptyTipView",
            kJVSHDeviceListEmptyTipViewComponent);
    });
}

void JVSmartHouseDefaultUISkinImpl::bindDefaultSkin()
{
    static std::once_flag once;
    // The flag covers this path only: constructing the skin directly binds again. The first call
    // should precede a brand skin's binding, as a later binding replaces an earlier one. The
    // object itself is dropped at once; the bindings are what remains.
    std::call_once(once, [] {
        // Its making binds it.
        std::make_shared<JVSmartHouseDefaultUISkinImpl>();
    });
}
