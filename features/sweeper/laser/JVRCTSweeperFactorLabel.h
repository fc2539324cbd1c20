#pragma once
// The size read-out under a zone or beside a wall: the panel's colour and
// type for it, in a box of the view's own size.
//
// Thread-safety: main thread only.

#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"

inline void JVRCTStyleFactorLabel(UILabel& label, const JVRCTSweeperAreaFactor& factor, CGSize box)
{
    JVRCTSweeperAreaInfo colours;
    colours.factor = factor;
    if (auto colour = colours.factorColor())
        label.setTextColor(colour);
    if (factor.fontSize > 0)
        label.setFont(UIFont::systemFontOfSize(factor.fontSize));
    label.setBounds({ 0, 0, box.width, box.height });
}
