/*
 * Builds the navigation bar items that a record page swaps in as it enters and leaves edit mode;
 * the back item carries only an image, the other three a title looked up anew on each call.
 */
#include "features/camera/face/screens/JVFaceRecordEditItems.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"

JVNavigationBarItemPtr jvFaceLeftBackItemWhenNormal()
{
    return JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalImage(UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back"));
    });
}

JVNavigationBarItemPtr jvFaceLeftBackItemWhileEditting() { return JVNavigationBarItem::itemWithTitle(jv_localized("cancel")); }

JVNavigationBarItemPtr jvFaceRightTitleItemWhileEditting()
{
    return JVNavigationBarItem::itemWithTitle(jv_localized("jv_ez_select_all"));
}

JVNavigationBarItemPtr jvFaceRightTitleItemWhileEdittingClicked()
{
    return JVNavigationBarItem::itemWithTitle(jv_localized("jv_ez_deselect"));
}
