#pragma once
// JVSceneSiriShortcutCell: one tap-to-run scene of the voice shortcut
// screen, a 76-high card in a 92-high row: the scene's picture under a
// gradient of its colour and a light dim, its name in white, and either
// the voice-shortcut provider's phrase in quotation marks with an arrow, or
// the provider's add button. Without a provider (as in this app) the card
// shows the name only and a tap does nothing.
//
//   cell->setSceneModel(scene);   // a tap on the card or its button goes to the provider
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
struct JarvoSmartSceneModel;

class JVSceneSiriShortcutCell : public UITableViewCell {
    JV_CLASS(JVSceneSiriShortcutCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 92, kCardHeight = 76, kInset = 16;

    JVSceneSiriShortcutCell();
    JVSceneSiriShortcutCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    // The provider's, for this card's scene, shown from the top screen.
    void addButtonClicked();

    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_sceneModel; }
    const std::shared_ptr<UIView>& shadowView() const { return m_shadowView; }
    const std::shared_ptr<UIImageView>& backImageView() const { return m_backImageView; }
    const std::shared_ptr<CAGradientLayer>& changeColorLayer() const { return m_changeColorLayer; }
    const std::shared_ptr<UIView>& dimView() const { return m_dimView; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UILabel>& subLabel() const { return m_subLabel; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrowImageView; }
    // Made from the provider at first use; none without a provider.
    const std::shared_ptr<UIButton>& addSiriButton();

    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<JarvoSmartSceneModel> m_sceneModel;
    std::shared_ptr<UIView> m_shadowView;
    std::shared_ptr<UIImageView> m_backImageView;
    std::shared_ptr<CAGradientLayer> m_changeColorLayer;
    std::shared_ptr<UIView> m_dimView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_subLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIButton> m_addSiriButton;
};
