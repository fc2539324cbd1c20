#include "features/scene/tab/JVSceneIndexAutoCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneLists.h"
#include "features/scene/tab/JVSceneAutoLogicView.h"
#include "features/scene/tab/JVSceneCardLook.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"

JV_REGISTER_CLASS(JVSceneIndexAutoCell);

JVSceneIndexAutoCell::JVSceneIndexAutoCell(Style style)
    : m_style(style)
    , m_background(std::make_shared<UIImageView>())
    , m_cover(std::make_shared<UIView>())
    , m_gradient(CAGradientLayer::layer())
    , m_name(std::make_shared<UILabel>())
    , m_count(std::make_shared<UILabel>())
    , m_logic(std::make_shared<JVSceneAutoLogicView>())
    , m_switch(std::make_shared<UIButton>())
    , m_corner(std::make_shared<UIButton>())
{
    setBackgroundColor(UIColor::clearColor());
    m_background->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_background->layer()->setCornerRadius(12);
    m_background->setClipsToBounds(true);
    m_background->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.2));
    m_background->setUserInteractionEnabled(false);
    addSubview(m_background);
    m_cover->setUserInteractionEnabled(false);
    m_cover->layer()->setCornerRadius(12);
    m_cover->setClipsToBounds(true);
    m_cover->layer()->addSublayer(m_gradient);
    addSubview(m_cover);
    m_name->setTextColor(UIColor::whiteColor());
    m_name->setFont(UIFont::boldSystemFontOfSize(16));
    m_name->setNumberOfLines(2);
    addSubview(m_name);
    m_count->setTextColor(UIColor::whiteColor());
    m_count->setFont(UIFont::systemFontOfSize(12));
    m_count->setAlpha(0.6);
    addSubview(m_count);
    addSubview(m_logic);
    // Both buttons live and die with their card.
    m_switch->setImage(JVSceneCardLook::skinImage("jv_scene_switch_off"), UIControlStateNormal);
    m_switch->setImage(JVSceneCardLook::skinImage("jv_scene_switch_on"), UIControlStateSelected);
    m_switch->addTarget([this](UIControl&) { autoSwitchButtonClick(); }, UIControlEventTouchUpInside);
    addSubview(m_switch);
    m_corner->addTarget([this](UIControl&) { topRightButtonClick(); }, UIControlEventTouchUpInside);
    addSubview(m_corner);
}

void JVSceneIndexAutoCell::topRightButtonClick()
{
    if (m_scene && m_cornerTapped)
        m_cornerTapped();
}

void JVSceneIndexAutoCell::autoSwitchButtonClick()
{
    if (m_scene && m_switchTapped)
        m_switchTapped();
}

void JVSceneIndexAutoCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    m_scene = scene;
    m_switch->setSelected(scene && scene->enabled);
    m_switch->setHidden(isRecommend());
    auto corner = JVSceneCardLook::skinImage(isRecommend() ? "jv_scene_add" : "jv_scene_three_point_transparent");
    m_corner->setImage(corner, UIControlStateNormal);
    m_corner->setImage(corner, UIControlStateSelected);
    m_name->setText(scene ? scene->name : std::string());
    std::string color = JVSceneCardLook::colorText(scene ? scene->displayColor : std::string());
    JVSceneCardLook::showBackground(m_background, scene ? scene->background : std::string());
    JVSceneCardLook::paintGradient(*m_gradient, color);
    m_count->setText(JVSceneCardLook::deviceCountText(scene ? JVSceneLists::autoDeviceCount(*scene) : 0));
    if (scene)
        m_logic->setConditions(scene->conditions, scene->actions);
    else
        m_logic->setConditions({}, {});
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneIndexAutoCell::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    m_background->setFrame(b);
    m_cover->setFrame(b);
    m_gradient->setFrame(b);
    m_corner->setFrame(CGRect::make(b.size.width - 10 - 26, 10, 26, 26));
    double nameWidth = b.size.width - 10 - 65;
    CGSize fits = m_name->sizeThatFits({ nameWidth, 41 });
    double nameHeight = std::clamp(fits.height, 19.0, 41.0);
    m_name->setFrame(CGRect::make(10, 13, nameWidth, nameHeight));
    m_count->setFrame(CGRect::make(10, 13 + nameHeight, nameWidth, 14));
    CGRect toggle = CGRect::make(b.size.width - 10 - 48, b.size.height - 17 - 29, 48, 29);
    m_switch->setFrame(toggle);
    m_logic->setFrame(CGRect::make(10, toggle.midY() - 18, JVSceneAutoLogicView::dynamicViewWidth(), 36));
}
