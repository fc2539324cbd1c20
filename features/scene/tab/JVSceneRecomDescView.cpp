/*
 * Measures and builds the head of a template's page. The height is worked out first from the
 * wrapped texts, then make lays the texts down from the top and hangs the stars and the button
 * from the bottom. Both steps must use the same fonts, text width and gaps, or the two groups
 * would meet. The star view turns one score into a number and a row of star pictures.
 */
#include "features/scene/tab/JVSceneRecomDescView.h"

#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneRecomStarView);
JV_REGISTER_CLASS(JVSceneRecomDescView);

namespace {

constexpr double kStarSide = 17;
// Wide enough for "5.0" in this bold 22-point face without cutting it.
constexpr double kPointWidth = 44;

std::shared_ptr<UILabel> whiteLabel(UIFontPtr font)
{
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setFont(std::move(font));
    label->setTextColor(UIColor::whiteColor());
    return label;
}

// Measures with an unlimited number of lines in a height too large to matter, so only the width
// wraps the text. Empty text counts as 0, not as one blank line.
double textHeight(const std::string& text, UIFontPtr font, double width)
{
    if (text.empty())
        return 0;
    auto label = whiteLabel(std::move(font));
    label->setText(text);
    return label->sizeThatFits(CGSize { width, 100000 }).height;
}

std::string colourOf(const JarvoSmartSceneModel& scene)
{
    return scene.displayColor.empty() ? JVSceneRecomDescView::kDefaultColor : scene.displayColor;
}

} // namespace

// Whole steps of 20 give the number: 45 / 20 is 2, shown as "3.0". Exactly 100 gives 5 and gets no
// extra 1, so it reads "5.0" like 80 to 99. From 0 to 100 this matches litStars.
std::string JVSceneRecomStarView::pointText(long long score)
{
    long long q = score / 20;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", double(q == 5 ? 5 : q + 1));
    return text;
}

// The bounds are the last whole scores of each band, so 39 lights two stars and 40 three. Scores
// below 0 still light one, and scores above 100 light five.
int JVSceneRecomStarView::litStars(long long score)
{
    if (score <= 19)
        return 1;
    if (score <= 39)
        return 2;
    if (score <= 59)
        return 3;
    if (score <= 79)
        return 4;
    return 5;
}

JVSceneRecomStarView::JVSceneRecomStarView()
{
    m_point = whiteLabel(UIFont::boldSystemFontOfSize(22));
    m_point->setNumberOfLines(1);
    m_point->setFrame(CGRect::make(0, 0, kPointWidth, 22));
    addSubview(m_point);
}

void JVSceneRecomStarView::setPoint(long long score)
{
    m_point->setText(pointText(score));
    // The stars are made anew on each call, so the earlier ones must leave the view before the
    // list that names them is cleared.
    for (const auto& star : m_stars)
        star->removeFromSuperview();
    m_stars.clear();
    m_lit.clear();
    int lit = litStars(score);
    for (int i = 0; i < kStars; ++i) {
        bool on = i < lit;
        auto star = std::make_shared<UIImageView>(UIImage::imageNamed(
            on ? "JVSmartSceneModule.bundle/images/jv_scene_light_star" : "JVSmartSceneModule.bundle/images/jv_scene_dark_star"));
        // Evenly spread from 8 points past the label to the view's end.
        double first = kPointWidth + 8;
        // The first star is at 52, so the step is (164 - 52 - 17) / 4 = 23.75 and the fifth runs
        // from 147 to 164. The 164 is the width make gives this view; change both together.
        double step = (164 - first - kStarSide) / (kStars - 1);
        star->setFrame(CGRect::make(first + i * step, (22 - kStarSide) / 2, kStarSide, kStarSide));
        addSubview(star);
        m_stars.push_back(star);
        m_lit.push_back(on);
    }
}

double JVSceneRecomDescView::buttonWidthFor(const std::string& title)
{
    auto probe = std::make_shared<UILabel>();
    probe->setFont(UIFont::systemFontOfSize(16));
    probe->setText(title);
    return probe->sizeThatFits(CGSize { JV_ScreenWidth(), 30 }).width + 32;
}

double JVSceneRecomDescView::heightFor(const JarvoSmartSceneModel& scene)
{
    double width = JV_ScreenWidth() - 48;
    double name = textHeight(scene.name, UIFont::boldSystemFontOfSize(24), width);
    double desc = textHeight(scene.recomDescription, UIFont::systemFontOfSize(13), width);
    // The last four numbers are the room under the description. Make puts the stars 52 points
    // above the bottom, which leaves 45 + 22 + 30 + 2 - 52 = 47 points between the description and
    // the stars when the minimum height does not apply.
    double height = JV_NaviBarHeight() + 4 + name + 20 + desc + 45 + 22 + 30 + 2;
    return std::max(height, kMinHeight);
}

std::shared_ptr<JVSceneRecomDescView> JVSceneRecomDescView::make(const JarvoSmartSceneModel& scene, std::function<void()> onAdd)
{
    auto view = std::make_shared<JVSceneRecomDescView>();
    double width = JV_ScreenWidth(), height = heightFor(scene), inner = width - 48;
    view->setFrame(CGRect::make(0, 0, width, height));
    view->m_picture = std::make_shared<UIImageView>();
    view->m_picture->setFrame(view->bounds());
    // The template's picture keeps its proportions, cut to the head.
    view->m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->m_picture->setClipsToBounds(true);
    // Without an address the image view stays empty and the colour above it fills the head.
    if (!scene.background.empty())
        jv_setImageWithURL(view->m_picture, scene.background);
    view->addSubview(view->m_picture);
    std::string colour = colourOf(scene);
    auto tint = std::make_shared<UIView>();
    tint->setFrame(view->bounds());
    auto gradient = std::make_shared<CAGradientLayer>();
    gradient->setFrame(view->bounds());
    // The gradient runs from right to left: the picture shows faintly at the right, where the
    // colour is 0.9 opaque, and is fully covered at the left edge.
    gradient->setStartPoint({ 1, 0.5 });
    gradient->setEndPoint({ 0, 0.5 });
    gradient->setLocations({ 0, 1 });
    gradient->setColors({ jv_colorWithHexString_alpha(Value(colour), 0.9), jv_colorWithHexString_alpha(Value(colour), 1.0) });
    tint->layer()->addSublayer(gradient);
    view->addSubview(tint);

    // The head reaches up behind the navigation bar, so the texts begin 4 points below it.
    double y = JV_NaviBarHeight() + 4;
    view->m_name = whiteLabel(UIFont::boldSystemFontOfSize(24));
    view->m_name->setText(scene.name);
    double nameHeight = textHeight(scene.name, UIFont::boldSystemFontOfSize(24), inner);
    view->m_name->setFrame(CGRect::make(24, y, inner, nameHeight));
    y += nameHeight + 20;
    view->m_desc = whiteLabel(UIFont::systemFontOfSize(13));
    view->m_desc->setText(scene.recomDescription);
    double descHeight = textHeight(scene.recomDescription, UIFont::systemFontOfSize(13), inner);
    view->m_desc->setFrame(CGRect::make(24, y, inner, descHeight));
    view->m_stars = std::make_shared<JVSceneRecomStarView>();
    // Placed from the bottom, so when the minimum height wins, the spare room falls between the
    // description and the stars.
    view->m_stars->setFrame(CGRect::make(24, height - 30 - 22, 164, 22));
    // The cast drops the fraction: 39.9 becomes 39 and lights two stars.
    view->m_stars->setPoint(static_cast<long long>(scene.recomCoefficient));
    view->m_add = std::make_shared<UIButton>();
    std::string title = jv_localized("add");
    view->m_add->setTitle(title, UIControlStateNormal);
    view->m_add->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    view->m_add->setTitleColor(jv_colorWithHexString(Value(colour)), UIControlStateNormal);
    view->m_add->setBackgroundColor(jv_colorWithHexString(Value(colour)));
    view->m_add->layer()->setCornerRadius(15);
    view->m_add->layer()->setMasksToBounds(true);
    view->m_add->setAccessibilityIdentifier("recom_add");
    double buttonWidth = buttonWidthFor(title);
    // Its middle is 26 + 15 = 41 points above the bottom, the same as the stars' 30 + 11, so the
    // two stand level.
    view->m_add->setFrame(CGRect::make(width - 23 - buttonWidth, height - 26 - 30, buttonWidth, 30));
    // White over the scene's colour, fading toward the bottom: a light pill
    // tinted there, under a title in the scene's colour.
    auto sheen = std::make_shared<CAGradientLayer>();
    // A sublayer does not follow the button's size by itself, so this frame must repeat the
    // button's width and height.
    sheen->setFrame(CGRect::make(0, 0, buttonWidth, 30));
    sheen->setStartPoint({ 0.5, 0 });
    sheen->setEndPoint({ 0.5, 1 });
    sheen->setColors({ UIColor::colorWithRed(1, 1, 1, 1.0), UIColor::colorWithRed(1, 1, 1, 0.7) });
    sheen->setLocations({ 0, 1 });
    sheen->setCornerRadius(15);
    // Below the title's layer but above the button's background; on top it would wash out the
    // title.
    view->m_add->layer()->insertSublayerBelow(sheen, view->m_add->titleLabel()->layer().get());
    // The block holds a copy of onAdd and not the view. Capturing the view's shared pointer here
    // would make a cycle, since the view owns the button and the button owns the block.
    view->m_add->addTarget(
        [onAdd](UIControl&) {
            if (onAdd)
                onAdd();
        },
        UIControlEventTouchUpInside);
    // The parts go in after the gradient's layer, so they are drawn over it.
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>> { view->m_name, view->m_desc,
             view->m_stars, view->m_add })
        tint->addSubview(part);
    return view;
}
