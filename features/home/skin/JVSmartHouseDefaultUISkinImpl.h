#pragma once
// The default home skin, a module of the module list: creating it binds
// its classes to the home screen's component protocols (top bar, the
// header's network tip, weather and pinned scenes, room tab bar, list and
// grid tiles, share tip, empty-list tip) and registers their class
// operations with the skeleton.
//
//   JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();   // what the module does
//
// Thread-safety: bind at start-up; idempotent.

#include <string>

#include "platform/foundation/NSObject.h"

class JVSmartHouseDefaultUISkinImpl : public NSObject {
    JV_CLASS(JVSmartHouseDefaultUISkinImpl, NSObject)
public:
    JVSmartHouseDefaultUISkinImpl();
    static void bindDefaultSkin();

    static std::string viewClassForTopBarSkeleton() { return "JVSHDefaultTopNaviBarView"; }
    static std::string viewClassForHeader1stSkeleton() { return "JVSHDefaultNetworkTipsView"; }
    static std::string viewClassForHeader2ndSkeleton() { return "JVSHDefaultWeatherView"; }
    static std::string viewClassForHeader3rdSkeleton() { return "JVSHDefaultScenesView"; }
    static std::string viewClassForTabHoverSkeleton() { return "JVSHDefaultTabHoverView"; }
    static std::string viewClassForDeviceNormalSkeleton() { return "JVHomeIndexDeviceNormalCellView"; }
    static std::string viewClassForDeviceSimpleSkeleton() { return "JVHomeIndexDeviceSimpleCellContainerView"; }
    static std::string viewClassForDeviceShareTipSkeleton() { return "JVHomeIndexDeviceShareTipCellView"; }
    static std::string viewClassForDeviceEmptyTipSkeleton() { return "JVSHDefaultDeviceListEmptyTipView"; }
};
