#pragma once
// JVSceneIndexAutoCell: a full-width card of the tab's automation page:
// the rule's picture under a gradient of its colour, its name, how many
// devices it watches and sets, the strip of its conditions' and actions'
// icons (JVSceneAutoLogicView), its on/off switch and the corner button
// ("···" edit on an own automation, "+" add on a template, which has no
// switch). A tap on the card itself is the owner's.
//
//   auto card = std::make_shared<JVSceneIndexAutoCell>(JVSceneIndexAutoCell::Style::Own);
//   card->setSceneModel(rule);
//   card->setSwitchTapped([=] { flip(rule); });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/scene/tab/JVSceneCardFace.h"
#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "platform/uikit/controls/UIControl.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class CAGradientLayer;
class JVSceneAutoLogicView;
class UIButton;
class UIImageView;
class UILabel;

class JVSceneIndexAutoCell : public UIControl, public JVSceneCardAnimationViewProtocol {
    JV_CLASS(JVSceneIndexAutoCell, UIControl)
public:
    // Template: a card of the tab's collected or recommended section;
    // Recommendation: one of the add guide's recommendation sheet, whose
    // corner adds only a rule the cloud recommends.
    enum class Style { Own, Template, Recommendation };

    explicit JVSceneIndexAutoCell(Style style = Style::Own);

    // Gap under the icon strip of a recommendation card.
    static constexpr double kRecommendationStripBottom = 17;

    // Sets everything the card shows from the record, the switch from its
    // `enabled`.
    void setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_scene; }
    bool isRecommend() const;
    void setCornerTapped(std::function<void()> tapped) { m_cornerTapped = std::move(tapped); }
    void setSwitchTapped(std::function<void()> tapped) { m_switchTapped = std::move(tapped); }
    void topRightButtonClick();
    void autoSwitchButtonClick();

    const std::shared_ptr<UILabel>& autoContentLabel() const { return m_face.name(); }
    const std::shared_ptr<UILabel>& deviceCountLabel() const { return m_face.count(); }
    const std::shared_ptr<UIButton>& autoSwithButton() const { return m_switch; }
    const std::shared_ptr<UIButton>& topRightButton() const { return m_face.corner(); }
    const std::shared_ptr<JVSceneAutoLogicView>& logicView() const { return m_logic; }
    const std::shared_ptr<CAGradientLayer>& changeColorLayer() const { return m_face.gradient(); }
    // What the card-to-editor transition moves: the name, the picture, the
    // corner button and the switch fading, the gradient plate dimming.
    std::shared_ptr<UILabel> nameLabel() const override { return m_face.name(); }
    std::shared_ptr<UIImageView> backgroundImageView() const override { return m_face.background(); }
    std::shared_ptr<UIView> editImageView() const override;
    std::shared_ptr<UIView> actionView() const override;
    std::shared_ptr<UIView> dimView() const override { return m_face.cover(); }

    void layoutSubviews() override;

private:
    Style m_style;
    std::shared_ptr<JarvoSmartSceneModel> m_scene;
    std::function<void()> m_cornerTapped, m_switchTapped;
    JVSceneCardFace m_face;
    std::shared_ptr<JVSceneAutoLogicView> m_logic;
    std::shared_ptr<UIButton> m_switch;
};
