#include "features/scene/tab/JVSceneIndexSceneCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneLists.h"
#include "features/scene/tab/JVSceneCardLook.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVSceneIndexSceneCell);

JVSceneIndexSceneCell::JVSceneIndexSceneCell(Style style)
    : m_style(style)
    , m_background(std::make_shared<UIImageView>())
    , m_sign(std::make_shared<UIImageView>())
    , m_cover(std::make_shared<UIView>())
    , m_gradient(CAGradientLayer::layer())
    , m_name(std::make_shared<UILabel>())
    , m_count(std::make_shared<UILabel>())
    , m_corner(std::make_shared<UIButton>())
{
    setBackgroundColor(UIColor::clearColor());
    // The card takes the tap; only the corner button is a control of its own.
    m_background->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_background->layer()->setCornerRadius(12);
    m_background->setClipsToBounds(true);
    m_background->setUserInteractionEnabled(false);
    addSubview(m_background);
    m_cover->setUserInteractionEnabled(false);
    m_cover->layer()->setCornerRadius(12);
    m_cover->setClipsToBounds(true);
    m_cover->layer()->addSublayer(m_gradient);
    addSubview(m_cover);
    m_sign->layer()->setCornerRadius(12);
    m_sign->setClipsToBounds(true);
    m_sign->setTintColor(UIColor::whiteColor());
    addSubview(m_sign);
    m_count->setTextColor(UIColor::whiteColor());
    m_count->setFont(UIFont::systemFontOfSize(12));
    m_count->setAlpha(0.6);
    addSubview(m_count);
    m_name->setTextColor(UIColor::whiteColor());
    m_name->setFont(UIFont::boldSystemFontOfSize(15));
    m_name->setNumberOfLines(2);
    addSubview(m_name);
    // The button lives and dies with its card.
    m_corner->addTarget([this](UIControl&) { topRightButtonClick(); }, UIControlEventTouchUpInside);
    addSubview(m_corner);
}

void JVSceneIndexSceneCell::topRightButtonClick()
{
    if (m_scene && m_cornerTapped)
        m_cornerTapped();
}

void JVSceneIndexSceneCell::changeLayerColorWithColorStr(const std::string& hex)
{
    JVSceneCardLook::paintGradient(*m_gradient, hex);
}

void JVSceneIndexSceneCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    m_scene = scene;
    m_name->setText(scene ? scene->name : std::string());
    std::string color = JVSceneCardLook::colorText(scene ? scene->displayColor : std::string());
    JVSceneCardLook::showBackground(m_background, scene ? scene->background : std::string());
    changeLayerColorWithColorStr(color);
    std::string cover = scene ? scene->coverIcon : std::string();
    if (cover.empty()) {
        jv_cancelCurrentImageLoad(m_sign);
        m_sign->setImage(nullptr);
    } else {
        std::weak_ptr<UIImageView> sign = m_sign;
        // Drawn in the view's white, whatever colours the picture has.
        jv_setImageWithURL(m_sign, cover, nullptr, 0, [sign](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
            if (auto view = sign.lock(); view && image)
                view->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
        });
    }
    m_count->setText(JVSceneCardLook::deviceCountText(scene ? JVSceneLists::sceneDeviceCount(*scene) : 0));
    auto corner = JVSceneCardLook::skinImage(isRecommend() ? "jv_scene_add" : "jv_scene_three_point_transparent");
    m_corner->setImage(corner, UIControlStateNormal);
    m_corner->setImage(corner, UIControlStateSelected);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneIndexSceneCell::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    m_background->setFrame(b);
    m_cover->setFrame(b);
    m_gradient->setFrame(b);
    m_corner->setFrame(CGRect::make(b.size.width - 10 - 26, 10, 26, 26));
    m_sign->setFrame(CGRect::make(10, 4, 36, 36));
    double countY = b.size.height - 10 - 17;
    m_count->setFrame(CGRect::make(10, countY, b.size.width - 20, 17));
    CGSize fits = m_name->sizeThatFits({ b.size.width - 20, 36 });
    double nameHeight = std::clamp(fits.height, 21.0, 36.0);
    m_name->setFrame(CGRect::make(10, countY - nameHeight, b.size.width - 20, nameHeight));
}
