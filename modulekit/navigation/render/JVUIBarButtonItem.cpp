/*
 * Builds fixed spaces as bar items around a blank, touch-free view.
 */
#include "modulekit/navigation/render/JVUIBarButtonItem.h"

#include <algorithm>

#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(JVUIBarButtonItem);

std::shared_ptr<JVUIBarButtonItem> JVUIBarButtonItem::fixedSpace(CGFloat width)
{
    // A negative width becomes 0, so -5 gives an empty space, and view and item share the result.
    width = std::max<CGFloat>(0, width);
    auto space = std::make_shared<UIView>(CGRect::make(0, 0, width, 44));
    space->setUserInteractionEnabled(false);
    auto item = std::make_shared<JVUIBarButtonItem>(space);
    item->setWidth(width);
    item->m_fixedSpace = true;
    return item;
}
