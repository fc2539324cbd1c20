/*
 * Maps points between an upright window and a screen shown a quarter turn round; both directions
 * switch on the same turn, so each undoes the other.
 */
#include "platform/uikit/app/UIWindowTurn.h"

int UIWindowTurn::quarterTurns() const
{
    bool windowTall = window.height > window.width;
    bool screenWide = screen.width > screen.height;
    if (windowTall != screenWide)
        return 0;
    return orientation == UIInterfaceOrientation::LandscapeLeft ? 1 : -1;
}

CGPoint UIWindowTurn::screenPoint(CGPoint p) const
{
    switch (quarterTurns()) {
    // With an 812 by 375 screen, window point (100, 200) becomes (612, 100), which windowPoint
    // takes back.
    case -1: return { screen.width - p.y, p.x };
    case 1: return { p.y, screen.height - p.x };
    default: return p;
    }
}

CGPoint UIWindowTurn::windowPoint(CGPoint p) const
{
    switch (quarterTurns()) {
    case -1: return { p.y, screen.width - p.x };
    case 1: return { screen.height - p.y, p.x };
    default: return p;
    }
}
