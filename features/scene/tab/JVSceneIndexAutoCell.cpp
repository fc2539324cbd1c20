/*
 * Draws one automation as a card and reports taps on its corner button and switch to its owner.
 * The style, fixed at construction, decides whether the switch shows, which corner button is asked
 * for and where the icon strip sits. setSceneModel hands the record to the shared card face, the
 * strip and the switch, then lays the card out at once. The buttons change no record themselves;
 * they call the owner's blocks.
 */
#include "features/scene/tab/JVSceneIndexAutoCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneLists.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "features/scene/tab/JVSceneAutoLogicView.h"
#include "features/scene/list/JVSceneCardLook.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVSceneIndexAutoCell);

JVSceneIndexAutoCell::JVSceneIndexAutoCell(Style style)
    : m_style(style)
    , m_face({ .nameSize = 16, .dimBackdrop = true })
    , m_logic(std::make_shared<JVSceneAutoLogicView>())
    , m_switch(std::make_shared<UIButton>())
{
    setBackgroundColor(UIColor::clearColor());
    m_face.putOn(*this);
    addSubview(m_logic);
    if (style == Style::Recommendation)
        m_logic->setArrowImage(UIImage::imageNamed(JVSceneCardLook::kRecommendArrow));
    // Both buttons live and die with their card.
    m_switch->setImage(jv_scene_default_skin_imageNamed("jv_scene_switch_off"), UIControlStateNormal);
    m_switch->setImage(jv_scene_default_skin_imageNamed("jv_scene_switch_on"), UIControlStateSelected);
    m_switch->addTarget([this](UIControl&) { autoSwitchButtonClick(); }, UIControlEventTouchUpInside);
    addSubview(m_switch);
    m_face.corner()->addTarget([this](UIControl&) { topRightButtonClick(); }, UIControlEventTouchUpInside);
}

// A template counts as recommended even before it has a record. On the recommendation sheet the
// record decides: recommendType 0, or no record, gives false.
bool JVSceneIndexAutoCell::isRecommend() const
{
    if (m_style == Style::Recommendation)
        return m_scene && m_scene->recommendType != 0;
    return m_style == Style::Template;
}

// Does nothing until the card has both a record and a block, so a tap on an empty card is dropped.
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

// m_scene is set first because isRecommend reads it below. A null record is allowed: the switch
// goes off, the device count is 0 and the strip is emptied.
void JVSceneIndexAutoCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    m_scene = scene;
    m_switch->setSelected(scene && scene->enabled);
    // Only an own rule can be switched.
    m_switch->setHidden(m_style != Style::Own);
    m_face.show(scene.get(), scene ? JVSceneLists::autoDeviceCount(*scene) : 0, isRecommend(),
        m_style == Style::Recommendation ? JVSceneCardFace::Corners::RecommendationSheet : JVSceneCardFace::Corners::Tab);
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
    m_face.layoutBackdrop(b);
    // Leaves 10 on the left and 65 on the right; a card 343 wide gives the name 268.
    double nameWidth = b.size.width - 10 - 65;
    CGSize fits = m_face.name()->sizeThatFits({ nameWidth, 41 });
    // The name's height stays between 19 and 41, and the count follows directly below: a name 38
    // high puts the count at 51.
    double nameHeight = std::clamp(fits.height, 19.0, 41.0);
    m_face.name()->setFrame(CGRect::make(10, 13, nameWidth, nameHeight));
    m_face.count()->setFrame(CGRect::make(10, 13 + nameHeight, nameWidth, 14));
    CGRect toggle = CGRect::make(b.size.width - 10 - 48, b.size.height - 17 - 29, 48, 29);
    m_switch->setFrame(toggle);
    // The sheet's card has no switch to line up with: its strip sits 17
    // above the bottom edge.
    double stripY = m_style == Style::Recommendation ? b.size.height - kRecommendationStripBottom - 36 : toggle.midY() - 18;
    // Both are 36 high strips placed by their top edge. On a card 100 high the switch spans 54 to
    // 83, so the strip starts at 50.5 and shares its centre, 68.5; on the sheet it starts at 47.
    m_logic->setFrame(CGRect::make(10, stripY, JVSceneAutoLogicView::dynamicViewWidth(), 36));
}

std::shared_ptr<UIView> JVSceneIndexAutoCell::editImageView() const { return m_face.corner(); }

std::shared_ptr<UIView> JVSceneIndexAutoCell::actionView() const { return m_switch; }
