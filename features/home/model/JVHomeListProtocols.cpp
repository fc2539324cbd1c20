#include "features/home/model/JVHomeListProtocols.h"

#include <mutex>

#include "features/home/skeleton/JVTSProtocolTable.h"

void JVHomeListProtocols::declare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& table = JVTSProtocolTable::shared();
        for (const char* component : { kJVSHDeviceNormalCellIViewComponent, kJVSHDeviceSimpleCellIViewComponent,
                 kJVSHDeviceShareTipCellIViewComponent, kJVSHDeviceListEmptyTipViewComponent,
                 kJVSHTabHoverIViewComponent, kJVSHTopBarIViewComponent })
            table.registerProtocol(component, { JVTSProtocolTable::kIViewComponent });
        for (const char* data : { kJVSHDeviceNormalCellData, kJVSHDeviceSimpleCellContainerData,
                 kJVSHDeviceShareTipCellData, kJVSHDeviceListEmptyTipData, kJVSHTabRoomsIViewData })
            table.registerProtocol(data, {});
        table.registerClass("JVJXHomeDataEntity", { kJVSHDeviceNormalCellData });
        table.registerClass("JVHomeDeviceContainerEntity", { kJVSHDeviceSimpleCellContainerData });
        table.registerClass("JVHomeShareHeaderEntity", { kJVSHDeviceShareTipCellData });
        table.registerClass("JVHomeEmptyEntity", { kJVSHDeviceListEmptyTipData });
        table.registerClass("JVHITabHoverDataProvider", { kJVSHTabRoomsIViewData });
    });
}
