#pragma once
// What the tab's two kinds of card share: the skin bundle's pictures, the
// gradient of a rule's colour, the picture behind it and the "_device"
// count text.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/graphics/UIImage.h"

class CAGradientLayer;
class UIImageView;

namespace JVSceneCardLook {

// The recommendation sheet's corner pictures (a recommended rule is added,
// any other opens its menu) and its strip's arrow.
inline constexpr const char* kRecommendAdd = "JVSmartSceneModule.bundle/images/jv_recommend_scene_add";
inline constexpr const char* kRecommendMore = "JVSmartSceneModule.bundle/images/jv_recommend_scene_three_point";
inline constexpr const char* kRecommendArrow = "JVSmartSceneModule.bundle/images/jv_recommend_scene_arrow";

// A picture of the scene tab's skin bundle; nullptr when it is missing.
UIImagePtr skinImage(const std::string& name);
// The rule's colour, or the default one.
std::string colorText(const std::string& displayColor);
// [colour at 0.9, colour at 1.0] from right to left; a colour that cannot
// be read leaves the layer without colours.
void paintGradient(CAGradientLayer& layer, const std::string& hex);
// The rule's picture, or none.
void showBackground(const std::shared_ptr<UIImageView>& view, const std::string& url);
std::string deviceCountText(std::int64_t count);

} // namespace JVSceneCardLook
