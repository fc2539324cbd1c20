/*
 * Makes the views shared by the tab's cards once and fills them again for each rule. A card calls
 * putOn once, show for each new rule, and layoutBackdrop whenever its bounds change. The name and
 * count labels get no frame here, so the card has to place them itself.
 */
#include "features/scene/tab/JVSceneCardFace.h"

#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

JVSceneCardFace::JVSceneCardFace(Look look)
    : m_background(std::make_shared<UIImageView>())
    , m_cover(std::make_shared<UIView>())
    , m_gradient(CAGradientLayer::layer())
    , m_name(std::make_shared<UILabel>())
    , m_count(std::make_shared<UILabel>())
    , m_corner(std::make_shared<UIButton>())
{
    // The card takes the tap; only the corner button is a control of its own.
    m_background->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_background->layer()->setCornerRadius(12);
    m_background->setClipsToBounds(true);
    if (look.dimBackdrop)
        m_background->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.2));
    m_background->setUserInteractionEnabled(false);
    m_cover->setUserInteractionEnabled(false);
    // The gradient lies in this plate, a sibling of the picture, so the picture's rounding does
    // not reach it; the plate needs the same radius and clipping.
    m_cover->layer()->setCornerRadius(12);
    m_cover->setClipsToBounds(true);
    m_cover->layer()->addSublayer(m_gradient);
    m_name->setTextColor(UIColor::whiteColor());
    m_name->setFont(UIFont::boldSystemFontOfSize(look.nameSize));
    m_name->setNumberOfLines(2);
    m_count->setTextColor(UIColor::whiteColor());
    m_count->setFont(UIFont::systemFontOfSize(12));
    m_count->setAlpha(0.6);
}

// The order is the stacking: picture, gradient, labels, then the corner button on top. A view has
// one parent at a time, so a face serves a single card.
void JVSceneCardFace::putOn(UIView& card) const
{
    card.addSubview(m_background);
    card.addSubview(m_cover);
    card.addSubview(m_name);
    card.addSubview(m_count);
    card.addSubview(m_corner);
}

// With a null scene each text falls back to an empty string and the count to 0, whatever `devices`
// says.
void JVSceneCardFace::show(const JarvoSmartSceneModel* scene, std::int64_t devices, bool recommend, Corners corners)
{
    m_name->setText(scene ? scene->name : std::string());
    JVSceneCardLook::showBackground(m_background, scene ? scene->background : std::string());
    // The tab's cards are lighter on the right whether a picture shows or not.
    JVSceneCardLook::paintGradient(*m_gradient, JVSceneCardLook::colorText(scene ? scene->displayColor : std::string()), true);
    m_count->setText(JVSceneCardLook::deviceCountText(scene ? devices : 0));
    auto corner = corners == Corners::RecommendationSheet
        ? UIImage::imageNamed(recommend ? JVSceneCardLook::kRecommendAdd : JVSceneCardLook::kRecommendMore)
        : jv_scene_default_skin_imageNamed(recommend ? "jv_scene_add" : "jv_scene_three_point_transparent");
    // Both states get the same picture, so selecting the button does not change its look.
    m_corner->setImage(corner, UIControlStateNormal);
    m_corner->setImage(corner, UIControlStateSelected);
}

void JVSceneCardFace::layoutBackdrop(CGRect bounds)
{
    m_background->setFrame(bounds);
    m_cover->setFrame(bounds);
    // A sublayer does not follow its view's size, so the gradient is resized along with the plate.
    m_gradient->setFrame(bounds);
    // 26 points square, 10 from the top and the right: in a card 170 wide it spans x = 134 to 160.
    m_corner->setFrame(CGRect::make(bounds.size.width - 10 - 26, 10, 26, 26));
}
