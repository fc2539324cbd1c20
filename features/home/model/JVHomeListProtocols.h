#pragma once
// The names of the device pages' component and data protocols, and the one
// place that writes them and the classes that declare them into the
// skeleton's protocol table (the table checks skin bindings and which rows
// a page shows).
//
//   JVHomeListProtocols::declare();   // before the skin binds its tiles
//
// Thread-safety: declare() is idempotent and safe from any thread.

inline constexpr const char* kJVSHDeviceNormalCellIViewComponent = "JVSHDeviceNormalCellIViewComponent";
inline constexpr const char* kJVSHDeviceSimpleCellIViewComponent = "JVSHDeviceSimpleCellIViewComponent";
inline constexpr const char* kJVSHDeviceShareTipCellIViewComponent = "JVSHDeviceShareTipCellIViewComponent";
inline constexpr const char* kJVSHDeviceListEmptyTipViewComponent = "JVSHDeviceListEmptyTipViewComponent";
inline constexpr const char* kJVSHTabHoverIViewComponent = "JVSHTabHoverIViewComponent";
inline constexpr const char* kJVSHTopBarIViewComponent = "JVSHTopBarIViewComponent";

inline constexpr const char* kJVSHDeviceNormalCellData = "JVSHDeviceNormalCellData";
inline constexpr const char* kJVSHDeviceSimpleCellContainerData = "JVSHDeviceSimpleCellContainerData";
inline constexpr const char* kJVSHDeviceShareTipCellData = "JVSHDeviceShareTipCellData";
inline constexpr const char* kJVSHDeviceListEmptyTipData = "JVSHDeviceListEmptyTipData";
inline constexpr const char* kJVSHTabRoomsIViewData = "JVSHTabRoomsIViewData";

// The identifier under which a page answers its shared tiles.
inline constexpr const char* kJVHomeShareIdentify = "JVHomeShareIdentify";

class JVHomeListProtocols {
public:
    static void declare();
};
