#pragma once
// The size read-out under a zone or beside a wall: the panel's colour and
// type for it, in a box of the view's own size.
//
// Thread-safety: main thread only.

#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIColor.h"

#include <algorithm>
#include <cmath>

inline void JVRCTStyleFactorLabel(UILabel& label, const JVRCTSweeperAreaFactor& factor, CGSize box)
{
    JVRCTSweeperAreaInfo colours;
    colours.factor = factor;
    if (auto colour = colours.factorColor())
        label.setTextColor(colour);
    if (factor.fontSize > 0)
        label.setFont(UIFont::systemFontOfSize(factor.fontSize));
    label.setBounds({ 0, 0, box.width, box.height });
    // On a plate of its own: read over walls, the route and other zones.
    label.setBackgroundColor(UIColor::colorWithHex(0xFFFFFF, 0.85));
    label.layer()->setCornerRadius(3);
    label.setClipsToBounds(true);
}

// The read-out's box round its text, never narrower than `box`, so no
// digit is cut off ("10.5m x 2.0m" in a box made for "2.0m x 2.0m").
inline void JVRCTFitFactorLabel(UILabel& label, CGSize box)
{
    CGSize fits = label.sizeThatFits({ 1e6, 1e6 });
    label.setBounds({ 0, 0, std::max(box.width, std::ceil(fits.width) + 8), box.height });
}
