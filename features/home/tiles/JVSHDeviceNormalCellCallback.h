#pragma once
// What the device tiles report upward: a tap, the quick switch (with the
// wanted state), a quick item tapped or held down, a fold (with the new
// folded state). The
// tiles hold no device logic; the home screen answers these. Every
// operation is optional.

#include <memory>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/skeleton/JVTSComponent.h"

class JVSHDeviceNormalCellCallback : public virtual JVTSViewCallbackProtocol {
public:
    using Tile = std::shared_ptr<JVJXHomeDataEntity>;
    virtual void deviceCellTapAction(const Tile&) { }
    virtual void deviceCell_quickSwitchAction(const Tile&, bool /*on*/) { }
    virtual void deviceCell_quickItemAction(const Tile&, const JVJXHomeQuickDataEntity&) { }
    virtual void deviceCell_quickFoldAction(const Tile&, bool /*folded*/) { }
    virtual void deviceCell_quickItemLongPressAction(const Tile&, const JVJXHomeQuickDataEntity&) { }
};
