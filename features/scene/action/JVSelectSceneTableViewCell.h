#pragma once
// JVSelectSceneTableViewCell: a rule's card in the run-scene picker: the
// rule's picture under a gradient of its colour (flat without a picture,
// 63A993 for a rule without a colour), a light dim, its name in white and
// a check mark on the right (a yellow tick on a white disc, or a white
// ring). 92 points high, the card 76 of them. Its raw model is the rule
// (a std::shared_ptr<JarvoSmartSceneModel>), its customData's "checked"
// the mark.
//
//   m.cell("CELL_ID").height(JVSelectSceneTableViewCell::cellHeight()).rawModel(scene)
//       .customData(Value::dict({ { "checked", true } }));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/table/JVTableViewCell.h"

class CAGradientLayer;
class UIImageView;
class UILabel;

class JVSelectSceneTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSelectSceneTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kChecked = "DURezadIviverirArovudeVir.bundle/jv_device_selection_2";
    static constexpr const char* kUnchecked = "JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected";
    static double cellHeight() { return 92; }

    void initView() override;
    void cellWillAppear() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    void setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    virtual void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_backgroundImageView; }
    const std::shared_ptr<UIView>& dimView() const { return m_dimView; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UIImageView>& checkImageView() const { return m_checkImageView; }
    const std::shared_ptr<UIView>& checkImageBg() const { return m_checkImageBg; }
    const std::shared_ptr<CAGradientLayer>& changeColorLayer() const { return m_changeColorLayer; }

protected:
    // The card's frame in the content view.
    CGRect cardFrame() const;
    static constexpr double kCheck = 22;

private:
    std::shared_ptr<UIImageView> m_backgroundImageView;
    std::shared_ptr<UIView> m_dimView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_checkImageView;
    std::shared_ptr<UIView> m_checkImageBg;
    std::shared_ptr<CAGradientLayer> m_changeColorLayer;
    bool m_checked { false };
};
