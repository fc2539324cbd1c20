/*
 * Shows one scene as a card and reports touches on its edit button or switch. setSceneModel is the
 * centre: it wires the controls on its first run, stores the shared model and sets picture,
 * gradient, dim, name and visible control from it. A flip of the switch goes through switchAction,
 * which writes the model, runs setSceneModel again and then tells the page. layoutSubviews places
 * everything by frame. A small section heading view stands apart from the card and shares nothing
 * with it.
 */
#include "features/scene/tab/JVSceneRelatedSceneCollectionCell.h"

#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVSceneRelatedSceneCollectionCell);
JV_REGISTER_CLASS(JVSceneRelatedCollectionViewHeaderView);

namespace {

constexpr double kCorner = 8;
constexpr double kSide = 12;
constexpr CGSize kEditSize { 24, 24 };

} // namespace

JVSceneRelatedSceneCollectionCell::JVSceneRelatedSceneCollectionCell()
    : m_background(std::make_shared<UIImageView>())
    , m_gradient(CAGradientLayer::layer())
    , m_dim(std::make_shared<UIView>())
    , m_title(std::make_shared<UILabel>())
    , m_edit(std::make_shared<UIButton>())
    , m_switch(std::make_shared<UISwitch>())
{
    // The order in which views and layers are added below is their order from back to front:
    // picture, gradient, dim, then the name and the controls. Adding the dim later would darken
    // the name and the controls too.
    layer()->setCornerRadius(kCorner);
    setClipsToBounds(true);
    auto content = contentView();
    m_background->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_background->setClipsToBounds(true);
    m_background->setUserInteractionEnabled(false);
    content->addSubview(m_background);
    m_gradient->setCornerRadius(kCorner);
    content->layer()->addSublayer(m_gradient);
    m_dim->setUserInteractionEnabled(false);
    content->addSubview(m_dim);
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::systemFontOfSize(16));
    // A long name takes a second line rather than losing its end.
    m_title->setNumberOfLines(2);
    content->addSubview(m_title);
    auto dots = jv_scene_default_skin_imageNamed("jv_scene_three_point");
    m_edit->setImage(dots, UIControlStateNormal);
    // The size set here lasts: layoutSubviews reads it back from the frame and changes just the
    // position. Without the image the button falls back to 24 by 24.
    m_edit->setFrame(CGRect::make(0, 0, dots ? dots->size().width : kEditSize.width, dots ? dots->size().height : kEditSize.height));
    setJv_hitExtend(*m_edit, { 10, 10, 10, 10 });
    content->addSubview(m_edit);
    m_switch->setOnTintColor(JV_HexColor(0x00CC99));
    content->addSubview(m_switch);
}

void JVSceneRelatedSceneCollectionCell::setIndex(std::size_t index)
{
    std::string row = std::to_string(index);
    setAccessibilityIdentifier("related_rule_" + row);
    m_edit->setAccessibilityIdentifier("related_edit_" + row);
    m_switch->setAccessibilityIdentifier("related_switch_" + row);
}

void JVSceneRelatedSceneCollectionCell::listen()
{
    // Once the cell is owned, so the controls can hold it weakly.
    if (m_listening)
        return;
    // setSceneModel calls this at every fill, so without the flag a reused card would gain more
    // targets and answer one tap several times.
    m_listening = true;
    std::weak_ptr<JVSceneRelatedSceneCollectionCell> weak = weakFromThis<JVSceneRelatedSceneCollectionCell>();
    m_edit->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->m_onEdit)
                self->m_onEdit();
        },
        UIControlEventTouchUpInside);
    m_switch->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->switchAction();
        },
        UIControlEventValueChanged);
}

void JVSceneRelatedSceneCollectionCell::setSceneModel(std::shared_ptr<JarvoSmartSceneModel> scene)
{
    listen();
    m_scene = std::move(scene);
    const std::string background = m_scene ? m_scene->background : std::string();
    JVSceneCardLook::showBackground(m_background, background);
    bool manual = !m_scene || m_scene->isManualScene();
    bool enabled = m_scene && m_scene->enabled;
    m_dim->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(manual || enabled ? kDimOn : kDimOff));
    m_title->setText(m_scene ? m_scene->name : std::string());
    m_switch->setHidden(manual);
    m_edit->setHidden(!manual);
    m_switch->setOn(enabled);
    // A picture shows a little through the colour on its right.
    JVSceneCardLook::paintGradient(*m_gradient, m_scene ? m_scene->displayColor : std::string(), !background.empty());
    setNeedsLayout();
}

void JVSceneRelatedSceneCollectionCell::switchAction()
{
    // Read before setSceneModel, which sets the switch again from the model. The model is shared,
    // so its other holders see the new flag even before m_onSwitch runs.
    bool on = m_switch->isOn();
    if (m_scene)
        m_scene->enabled = on;
    // The plate follows the new state at once.
    setSceneModel(m_scene);
    if (m_onSwitch)
        m_onSwitch(on);
}

void JVSceneRelatedSceneCollectionCell::prepareForReuse()
{
    UICollectionViewCell::prepareForReuse();
    // The old row's blocks must not fire for the next one, so the page sets both again after each
    // reuse. The control targets stay, as they look the blocks up when touched.
    m_onEdit = nullptr;
    m_onSwitch = nullptr;
}

void JVSceneRelatedSceneCollectionCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_background->setFrame(b);
    m_gradient->setFrame(b);
    m_dim->setFrame(b);
    // The name keeps 12 free on both sides: a 170 wide card gives it 146. The clamp to 0 covers a
    // card narrower than 24, such as one not sized yet.
    CGFloat titleHeight = m_title->sizeThatFits(CGSize { std::max<CGFloat>(0, b.size.width - 2 * kSide), b.size.height }).height;
    m_title->setFrame(CGRect::make(kSide, JV_ScreenAdaptionLength(13), std::max<CGFloat>(0, b.size.width - 2 * kSide), titleHeight));
    CGSize edit = m_edit->frame().size;
    // Right and bottom edges are anchored: in a 170 by 100 card a 24 by 24 button lands at x 134,
    // y 66.
    m_edit->setFrame(CGRect::make(b.size.width - kSide - edit.width, b.size.height - 10 - edit.height, edit.width, edit.height));
    CGSize toggle = m_switch->sizeThatFits({});
    m_switch->setFrame(CGRect::make(b.size.width - kSide - toggle.width, b.size.height - kSide - toggle.height, toggle.width,
        toggle.height));
}

JVSceneRelatedCollectionViewHeaderView::JVSceneRelatedCollectionViewHeaderView()
    : m_title(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    m_title->setFont(UIFont::boldSystemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x22242C));
    addSubview(m_title);
}

void JVSceneRelatedCollectionViewHeaderView::setTitle(const std::string& title) { m_title->setText(title); }

void JVSceneRelatedCollectionViewHeaderView::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    CGRect b = bounds();
    // Insets are 16 at the left, right and top and 8 at the bottom, so a 320 by 44 heading leaves
    // the label 288 by 20.
    m_title->setFrame(CGRect::make(16, 16, std::max<CGFloat>(0, b.size.width - 32), std::max<CGFloat>(0, b.size.height - 24)));
}
