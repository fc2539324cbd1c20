#pragma once
// A camera page's tool item drawn from the panel bundle: the picture
// "jv_camera_<name>_normal", "jv_camera_<name>_highlighted" while pressed,
// and the identifier its button carries.
//
//   auto item = jv_camera_toolBarButtonItemWithName("tool_snapshoot", self, [](Page& p) { p.snapAction(); }, "snap");

#include <memory>
#include <string>
#include <string_view>

#include "platform/uikit/controls/UIControl.h"
#include "uikit/camera/toolbar/JVCameraToolBarButtonItem.h"

UIImagePtr jv_camera_toolNormalImage(std::string_view name);
UIImagePtr jv_camera_toolHighlightedImage(std::string_view name);

template<class Target, class Fn>
std::shared_ptr<JVCameraToolBarButtonItem> jv_camera_toolBarButtonItemWithName(std::string_view name,
    const std::shared_ptr<Target>& target, Fn fn, std::string identifier)
{
    auto item = JVCameraToolBarButtonItem::itemWithImage(jv_camera_toolNormalImage(name), target, fn);
    item->setImage_forState(jv_camera_toolHighlightedImage(name), UIControlStateHighlighted);
    item->setIdentifier(std::move(identifier));
    return item;
}
