/*
 * Gives the base row the same two heights the chime page returns for its table rows.
 */
#include "features/camera/classicsettings/JVSelectBellTypeView2Cell.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectBellTypeView2Cell);

JVSelectBellTypeView2Cell::JVSelectBellTypeView2Cell()
    : JVSelectBellTypeCellBase({ kRowHeight, kOpenRowHeight, 52, 54, 188, 0x303030, JV_HexColor(0xDDDFE8), false })
{
}
