/*
 * Fixes the menu's height before its side, so one comparison decides whether it flips.
 */
#include "features/scene/tab/JVScenePopMenuLayout.h"

#include <algorithm>

JVScenePopMenuFrame JVScenePopMenuLayout::layout(Point anchor, double width, std::size_t items, double cellHeight,
    Size screen)
{
    JVScenePopMenuFrame f;
    f.width = width;
    double needed = cellHeight * double(items) + 14;
    // Capped by the roomier side, a flipped menu still fits above its anchor.
    double available = std::max(screen.height - anchor.y, anchor.y);
    f.height = std::min(needed, available);
    f.x = std::clamp(anchor.x - width / 2, 10.0, std::max(10.0, screen.width - 10 - width));
    f.y = anchor.y;
    if (anchor.x <= 19.9)
        f.arrowX = 15;
    else if (anchor.x >= screen.width - 10 - 5 - 4.9)
        f.arrowX = width - 15;
    else
        f.arrowX = anchor.x - f.x;
    // A 112-point menu at 600 on a 667-point screen would end at 712, so it starts at 488.
    if (f.y + f.height > screen.height) {
        f.opensUpwards = true;
        f.y = anchor.y - f.height;
    }
    return f;
}
