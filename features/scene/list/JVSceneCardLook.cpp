/*
 * Builds a card's background as two stacked subviews: an image view that carries the colour
 * gradient as a sublayer, then a translucent black view over both. The colour text is resolved in
 * one place, so repainting a card falls back to the same default as building it. Changing the
 * picture later leaves the gradient as it was, so a card that gains or loses its picture needs
 * paintGradient too.
 */
#include "features/scene/list/JVSceneCardLook.h"

#include "foundation/localization/JVLocalizedCount.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace JVSceneCardLook {

std::string colorText(const std::string& displayColor) { return displayColor.empty() ? kDefaultColour : displayColor; }

std::vector<UIColorPtr> gradientColours(const std::string& colour, bool overPicture)
{
    // Empty text is replaced before parsing; text the parser rejects comes back null and gets the
    // default on the second try.
    auto tint = jv_colorWithHexString(Value(colour.empty() ? std::string(kDefaultColour) : colour));
    if (!tint)
        tint = jv_colorWithHexString(Value(kDefaultColour));
    return { tint->colorWithAlphaComponent(overPicture ? 0.9 : 1.0), tint->colorWithAlphaComponent(1.0) };
}

void paintGradient(CAGradientLayer& layer, const std::string& colour, bool overPicture)
{
    layer.setColors(gradientColours(colour, overPicture));
    layer.setLocations({ 0, 1 });
    layer.setStartPoint({ 1, 0.5 });
    layer.setEndPoint({ 0, 0.5 });
}

std::shared_ptr<CAGradientLayer> gradient(const std::string& colour, bool overPicture, CGSize size)
{
    auto layer = CAGradientLayer::layer();
    paintGradient(*layer, colour, overPicture);
    layer->setCornerRadius(8);
    layer->setFrame(CGRect::make(0, 0, size.width, size.height));
    return layer;
}

std::shared_ptr<UIImageView> addBackground(UIView& card, const std::string& colour, const std::string& pictureUrl,
    const CGRect& bounds)
{
    auto picture = std::make_shared<UIImageView>();
    picture->setFrame(bounds);
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    picture->setUserInteractionEnabled(false);
    if (!pictureUrl.empty())
        jv_setImageWithURL(picture, pictureUrl);
    // Only the size is passed on, because the layer's origin is relative to the picture view and
    // not to the card.
    picture->layer()->addSublayer(gradient(colour, !pictureUrl.empty(), bounds.size));
    card.addSubview(picture);
    auto dim = std::make_shared<UIView>();
    dim->setFrame(bounds);
    dim->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    dim->setUserInteractionEnabled(false);
    // Added last so that it darkens picture and gradient alike: at alpha 0.2 a channel of 200
    // shows as 160.
    card.addSubview(dim);
    return picture;
}

void showBackground(const std::shared_ptr<UIImageView>& view, const std::string& url)
{
    if (url.empty()) {
        // Cancelled first, or a load begun for an earlier url could still finish and fill the view
        // just emptied.
        jv_cancelCurrentImageLoad(view);
        view->setImage(nullptr);
        return;
    }
    jv_setImageWithURL(view, url);
}

std::string deviceCountText(std::int64_t count) { return jv_localizedCount("_device", count); }

} // namespace JVSceneCardLook
