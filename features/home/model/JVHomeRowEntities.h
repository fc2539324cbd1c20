#pragma once
// The small row records of a device page besides the tiles: the header
// above the devices shared with the user, a grid row of two tiles, and the
// tip of a page without tiles (its button by the home role).
//
// Thread-safety: plain values built and read on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/skeleton/JVTSComponent.h"

struct JVHomeShareHeaderEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVHomeShareHeaderEntity"; }
    bool showTip { false };
    std::string title;
    bool hideSetButton { false };
};

struct JVHomeDeviceContainerEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVHomeDeviceContainerEntity"; }
    std::shared_ptr<JVJXHomeDataEntity> leftCellData;
    // Null in the last row of an odd count.
    std::shared_ptr<JVJXHomeDataEntity> rightCellData;
};

struct JVHomeEmptyEntity : JVTSIViewData {
    // All bits set: the tip view hides its button.
    static constexpr std::uint64_t kNoButton = ~std::uint64_t(0);

    std::string dataClassName() const override { return "JVHomeEmptyEntity"; }
    std::string tipTitle;
    std::string buttonTitle;
    // 0 a filled add button, 1 a text-style button, kNoButton none.
    std::uint64_t type { 0 };

    // An administrator (role above 0) is offered to add a device.
    static std::shared_ptr<JVHomeEmptyEntity> forRole(std::int64_t role);
};
