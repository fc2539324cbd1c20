#pragma once
// The picture a rule's condition or action shows in the tab's icon strip
// and the lists: a remote icon when there is one (a template item's
// product picture while no device is chosen, else the device's or group's
// icon, a weather condition's own), else a picture of the app's scene
// bundle by kind. Also whether a template still has items for products
// the user has not chosen a device for, which keeps it from being added.
//
//   auto icon = JVSceneItemIcons::ofCondition(*condition);
//   if (!icon.url.empty()) jv_setImageWithURL(view, icon.url, placeholder);
//   else view->setImage(UIImage::imageNamed(icon.bundleImage));
//
// Reads the device, group and scene caches; any thread.

#include <string>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneItemIcons {

inline constexpr const char* kImages = "JVSmartSceneModule.bundle/images/";

struct Icon {
    // Empty when the item has no remote icon.
    std::string url;
    // The full bundle path of the kind's own picture.
    std::string bundleImage;
};

// A device's icon; "" for a device the cache does not hold.
std::string deviceIconUrl(const std::string& deviceId);
// A group's own icon, else its first member's; "" for neither.
std::string groupIconUrl(const std::string& groupId);

Icon ofCondition(const JarvoSmartSceneConditionModel& condition);
Icon ofAction(const JarvoSmartSceneActionModel& action);

// A template's item whose product has no device of the user's yet.
bool isRecomCondition(const JarvoSmartSceneConditionModel& condition);
bool isRecomAction(const JarvoSmartSceneActionModel& action);
bool hasNotPurchasedItem(const JarvoSmartSceneModel& scene);

} // namespace JVSceneItemIcons
