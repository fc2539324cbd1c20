#pragma once
// Sets a bar item's status through the bar's own handle to it: the bar
// keeps its own copy of each item it shows and draws that copy again once
// it changes, so a status set on the item first made would never show.
//
//   jv_camera_setBarItemStatus(*this, m_sirenItem, UIControlStateSelected);
//
// Thread-safety: main thread only.

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"

// The item as the bar shows it on the page's right, else `item` itself.
inline JVNavigationBarItemPtr jv_camera_shownRightBarItem(UIViewController& page, const JVNavigationBarItemPtr& item)
{
    for (const auto& shown : jv_topBarRightItems(page))
        if (shown && item && shown.get() == item.get())
            return shown;
    return item;
}

inline void jv_camera_setBarItemStatus(UIViewController& page, const JVNavigationBarItemPtr& item, unsigned status)
{
    if (auto shown = jv_camera_shownRightBarItem(page, item))
        shown->setStatus(status);
}
