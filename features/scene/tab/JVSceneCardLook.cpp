/*
 * Supplies what a rule's card needs to draw itself: bundle pictures, a colour with a fallback, a
 * two-stop gradient, the picture from a URL and a localized count. The functions keep no state
 * between calls and change only the layer or view they are handed.
 */
#include "features/scene/tab/JVSceneCardLook.h"

#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/UIColorJVHex.h"

namespace JVSceneCardLook {

UIImagePtr skinImage(const std::string& name) { return UIImage::imageNamed("JVSmartSceneDefaultUISkin.bundle/" + name); }

std::string colorText(const std::string& displayColor) { return displayColor.empty() ? "63A993" : displayColor; }

void paintGradient(CAGradientLayer& layer, const std::string& hex)
{
    auto light = jv_colorWithHexString_alpha(Value(hex), 0.9);
    auto full = jv_colorWithHexString_alpha(Value(hex), 1.0);
    // The empty list also takes away colours the layer still has from an earlier rule.
    if (light && full)
        layer.setColors({ light, full });
    else
        layer.setColors({});
    layer.setLocations({ 0, 1 });
    layer.setStartPoint({ 1, 0.5 });
    layer.setEndPoint({ 0, 0.5 });
}

void showBackground(const std::shared_ptr<UIImageView>& view, const std::string& url)
{
    if (url.empty()) {
        // A load still running for an earlier rule is cancelled first, or its picture could arrive
        // after the view was cleared.
        jv_cancelCurrentImageLoad(view);
        view->setImage(nullptr);
        return;
    }
    jv_setImageWithURL(view, url);
}

std::string deviceCountText(std::int64_t count)
{
    return jv_localizedCount("_device", count);
}

} // namespace JVSceneCardLook
