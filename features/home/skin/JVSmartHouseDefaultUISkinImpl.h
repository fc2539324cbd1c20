#pragma once
// The default home skin, a module of the module list: creating it binds
// its classes to the home screen's component protocols (top bar, the
// header's network tip, weather and pinned scenes, room tab bar, list and
// grid tiles, share tip, empty-list tip) through the skin binder, after
// registering their class operations with the skeleton once a process.
//
//   JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();   // what the home module does
//
// Thread-safety: bind at start-up, on the main thread.

#include <optional>
#include <string>

#include "features/home/skin/JVSHUISkeletonBindable.h"
#include "platform/foundation/NSObject.h"

class JVSmartHouseDefaultUISkinImpl : public NSObject, public JVSHUISkeletonBindable {
    JV_CLASS(JVSmartHouseDefaultUISkinImpl, NSObject)
public:
    // Binds this skin's classes (a later skin may replace them pair by pair).
    JVSmartHouseDefaultUISkinImpl();
    // Binds the default classes the first time a process asks; a no-op after.
    static void bindDefaultSkin();
    // Makes the default classes known to the skeleton (idempotent).
    static void registerDefaultClasses();

    std::optional<std::string> viewClassForTopBarSkeleton() const override { return "JVSHDefaultTopNaviBarView"; }
    std::optional<std::string> viewClassForHeader1stSkeleton() const override { return "JVSHDefaultNetworkTipsView"; }
    std::optional<std::string> viewClassForHeader2ndSkeleton() const override { return "JVSHDefaultWeatherView"; }
    std::optional<std::string> viewClassForHeader3rdSkeleton() const override { return "JVSHDefaultScenesView"; }
    std::optional<std::string> viewClassForTabHoverSkeleton() const override { return "JVSHDefaultTabHoverView"; }
    std::optional<std::string> viewClassForDeviceNormalSkeleton() const override { return "JVHomeIndexDeviceNormalCellView"; }
    std::optional<std::string> viewClassForDeviceShareTipSkeleton() const override
    {
        return "JVHomeIndexDeviceShareTipCellView";
    }
    std::optional<std::string> viewClassForDeviceSimpleSkeleton() const override
    {
        return "JVHomeIndexDeviceSimpleCellContainerView";
    }
    std::optional<std::string> viewClassForDeviceEmptyTipSkeleton() const override
    {
        return "JVSHDefaultDeviceListEmptyTipView";
    }
};
