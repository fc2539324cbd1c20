#pragma once
// One card of the device-related page: the rule's picture under its colour
// and a dimming plate (darker for an automation that is off), its name,
// and either the "···" edit button (tap-to-run) or the on/off switch
// (automation). The page hears the two controls through its blocks.
//
//   cell->setSceneModel(rule);
//   cell->setOnEdit([weak, rule] { ... });
//   cell->setOnSwitch([weak, rule](bool on) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/UICollectionViewCell.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
class UISwitch;

class JVSceneRelatedSceneCollectionCell : public UICollectionViewCell {
    JV_CLASS(JVSceneRelatedSceneCollectionCell, UICollectionViewCell)
public:
    static constexpr const char* kIdentifier = "JVSceneRelatedSceneCollectionCell";
    static constexpr double kDimOn = 0.2;
    static constexpr double kDimOff = 0.6;

    JVSceneRelatedSceneCollectionCell();

    void setSceneModel(std::shared_ptr<JarvoSmartSceneModel> scene);
    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_scene; }
    void setOnEdit(std::function<void()> onEdit) { m_onEdit = std::move(onEdit); }
    void setOnSwitch(std::function<void(bool on)> onSwitch) { m_onSwitch = std::move(onSwitch); }
    // The card's row among all it shows, for its controls' identifiers.
    void setIndex(std::size_t index);

    const std::shared_ptr<UIImageView>& backgroundImageview() const { return m_background; }
    const std::shared_ptr<CAGradientLayer>& changeColorLayer() const { return m_gradient; }
    const std::shared_ptr<UIView>& dimView() const { return m_dim; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIButton>& editButton() const { return m_edit; }
    const std::shared_ptr<UISwitch>& autoSwitch() const { return m_switch; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void listen();
    void switchAction();

    std::shared_ptr<JarvoSmartSceneModel> m_scene;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<CAGradientLayer> m_gradient;
    std::shared_ptr<UIView> m_dim;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_edit;
    std::shared_ptr<UISwitch> m_switch;
    std::function<void()> m_onEdit;
    std::function<void(bool)> m_onSwitch;
    bool m_listening { false };
};

// A section's heading: "Tap-to-run scene" or "Automation".
class JVSceneRelatedCollectionViewHeaderView : public UICollectionReusableView {
    JV_CLASS(JVSceneRelatedCollectionViewHeaderView, UICollectionReusableView)
public:
    static constexpr const char* kIdentifier = "JVSceneRelatedCollectionViewHeaderView";
    JVSceneRelatedCollectionViewHeaderView();
    void setTitle(const std::string& title);
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
};
