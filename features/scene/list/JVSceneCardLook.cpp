#include "features/scene/list/JVSceneCardLook.h"

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace JVSceneCardLook {

void paintGradient(CAGradientLayer& gradient, const std::string& colour, bool overPicture)
{
    auto tint = jv_colorWithHexString(Value(colour.empty() ? std::string(kDefaultColour) : colour));
    if (!tint)
        tint = jv_colorWithHexString(Value(kDefaultColour));
    gradient.setColors({ tint->colorWithAlphaComponent(overPicture ? 0.9 : 1.0), tint->colorWithAlphaComponent(1.0) });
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
    auto gradient = CAGradientLayer::layer();
    paintGradient(*gradient, colour, !pictureUrl.empty());
    gradient->setLocations({ 0, 1 });
    gradient->setStartPoint({ 1, 0.5 });
    gradient->setEndPoint({ 0, 0.5 });
    gradient->setCornerRadius(8);
    gradient->setFrame(CGRect::make(0, 0, bounds.size.width, bounds.size.height));
    picture->layer()->addSublayer(gradient);
    card.addSubview(picture);
    auto dim = std::make_shared<UIView>();
    dim->setFrame(bounds);
    dim->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    dim->setUserInteractionEnabled(false);
    card.addSubview(dim);
    return picture;
}

} // namespace JVSceneCardLook
