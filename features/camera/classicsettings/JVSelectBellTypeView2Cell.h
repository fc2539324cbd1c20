#pragma once
// JVSelectBellTypeView2Cell: a chime row of the chime settings page, the
// pop-up's row (JVSelectBellTypeViewCell) at the settings list's measures:
// 50 high, 100 while the digital row is open, a grey hairline.
//
// Thread-safety: main thread only.

#include "features/camera/classic/JVSelectBellTypeViewCell.h"

using JVSelectBellTypeView2CellDelegate = JVSelectBellTypeViewCellDelegate;
using JVSelectBellTypeView2CellDataSource = JVSelectBellTypeViewCellDataSource;

class JVSelectBellTypeView2Cell : public JVSelectBellTypeCellBase {
    JV_CLASS(JVSelectBellTypeView2Cell, JVSelectBellTypeCellBase)
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kOpenRowHeight = 100;
    JVSelectBellTypeView2Cell();
};
