#pragma once
// JVSceneIndexSceneCell: a card of the tab's tap-to-run page: the rule's
// picture under a gradient of its colour (the right edge lighter), its
// cover icon tinted white, its name, how many devices it sets, and the
// corner button: "···" (edit) on an own scene, "+" (add) on a collected
// or recommended template. A tap on the card itself is the owner's.
//
//   auto card = std::make_shared<JVSceneIndexSceneCell>(JVSceneIndexSceneCell::Style::Own);
//   card->setSceneModel(scene);
//   card->setCornerTapped([=] { edit(scene); });
//
// Every setSceneModel sets all it shows, so a card used again keeps
// nothing of its last scene. Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/scene/tab/JVSceneCardFace.h"
#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "platform/uikit/controls/UIControl.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

class JVSceneIndexSceneCell : public UIControl, public JVSceneCardAnimationViewProtocol {
    JV_CLASS(JVSceneIndexSceneCell, UIControl)
public:
    // Template: a card of the tab's collected or recommended section;
    // Recommendation: one of the add guide's recommendation sheet, whose
    // corner adds only a rule the cloud recommends.
    enum class Style { Own, Template, Recommendation };
    static constexpr const char* kDefaultColor = "63A993";

    explicit JVSceneIndexSceneCell(Style style = Style::Own);

    // Its size is JVSceneLists::sceneCardSize.
    void setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_scene; }
    bool isRecommend() const;
    void setCornerTapped(std::function<void()> tapped) { m_cornerTapped = std::move(tapped); }
    void topRightButtonClick();
    // What a screen reader says of the corner button: its action and the scene.
    std::string cornerLabel() const;

    std::shared_ptr<UIImageView> backgroundImageView() const override { return m_face.background(); }
    const std::shared_ptr<UIImageView>& signImageView() const { return m_sign; }
    std::shared_ptr<UILabel> nameLabel() const override { return m_face.name(); }
    const std::shared_ptr<UILabel>& deviceCountLabel() const { return m_face.count(); }
    const std::shared_ptr<UIButton>& topRightButton() const { return m_face.corner(); }
    const std::shared_ptr<CAGradientLayer>& changeColorLayer() const { return m_face.gradient(); }
    // What the card-to-editor transition moves: the corner button and the
    // device count fade, the gradient plate dims the picture.
    std::shared_ptr<UIView> editImageView() const override;
    std::shared_ptr<UIView> actionView() const override;
    std::shared_ptr<UIView> dimView() const override { return m_face.cover(); }

    void layoutSubviews() override;

private:
    Style m_style;
    std::shared_ptr<JarvoSmartSceneModel> m_scene;
    std::function<void()> m_cornerTapped;
    JVSceneCardFace m_face;
    std::shared_ptr<UIImageView> m_sign;
};
