#pragma once
// The look of a rule's card wherever rules are listed as cards (the tab's
// cards, the run-scene and automation pickers, the voice shortcuts): the
// rule's picture, when it has one, under a gradient of its colour from the
// right edge to the left, then a light dim for white texts over it; the
// skin bundle's pictures and the "_device" count text.
//
//   auto picture = JVSceneCardLook::addBackground(*card, scene->displayColor, scene->background, { 0, 0, w, 76 });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class CAGradientLayer;
class UIImageView;
class UIView;

namespace JVSceneCardLook {

// The colour of a rule that names none.
inline constexpr const char* kDefaultColour = "63A993";

// The recommendation sheet's corner pictures (a recommended rule is added,
// any other opens its menu) and its strip's arrow.
inline constexpr const char* kRecommendAdd = "JVSmartSceneModule.bundle/images/jv_recommend_scene_add";
inline constexpr const char* kRecommendMore = "JVSmartSceneModule.bundle/images/jv_recommend_scene_three_point";
inline constexpr const char* kRecommendArrow = "JVSmartSceneModule.bundle/images/jv_recommend_scene_arrow";

// The rule's colour, or the default one.
std::string colorText(const std::string& displayColor);

// The gradient's two ends of the rule's colour, right then left: at alpha
// 0.9 on the right over a picture, flat without one. A missing or
// unreadable colour is the default one.
std::vector<UIColorPtr> gradientColours(const std::string& colour, bool overPicture);
// Gives `layer` that gradient from the right edge to the left.
void paintGradient(CAGradientLayer& layer, const std::string& colour, bool overPicture);
// A layer of that gradient, sized `size`.
std::shared_ptr<CAGradientLayer> gradient(const std::string& colour, bool overPicture, CGSize size);

// Adds the picture view (with the gradient in its layer) and the dim to
// `card`, both filling `bounds`; the picture view is returned. Over a
// picture the colour starts at alpha 0.9 on the right; without one the card
// is the flat colour.
// Colours a card's gradient for a rule of `colour` (kDefaultColour when
// empty or unreadable), with a picture under it or not.
void paintGradient(CAGradientLayer& gradient, const std::string& colour, bool overPicture);

std::shared_ptr<UIImageView> addBackground(UIView& card, const std::string& colour, const std::string& pictureUrl,
    const CGRect& bounds);
// The rule's picture in `view`, or none.
void showBackground(const std::shared_ptr<UIImageView>& view, const std::string& url);
std::string deviceCountText(std::int64_t count);

} // namespace JVSceneCardLook
