#pragma once
// JVSceneSelectActionTableViewCell: a row of the action type menu and of
// the run-a-scene-or-switch chooser: a title, a grey count on the right
// and an arrow; a choice refused here shows faded with the warning picture
// (identifier + "_warn") in the arrow's place, and still takes taps. Its
// raw model is a JVSceneSelectActionEntity (setData: running a scene and
// sending a notice are refused on a tap-to-run scene), or its customData
// gives "title" and "available".
//
//   m.cell("HEADER_CELL_ID").rawModel(entity);
//   m.cell("HEADER_CELL_ID").customData(Value::dict({ { "title", t }, { "available", false } }));
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/action/JVSceneSelectActionEntity.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneSelectActionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneSelectActionTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
    static constexpr const char* kWarning = "JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon";

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    void setData(const JVSceneSelectActionEntity& entity);
    void setTitle(const std::string& title);
    // No: the content faded, the warning picture for the arrow.
    void setAvailable(bool available);
    void setArrowHidden(bool hidden);

    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& subTitleLabel();
    const std::shared_ptr<UIImageView>& arrowImageView();
    const std::shared_ptr<UIImageView>& warningImageView();

private:
    void showRefused(bool refused);

    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView, m_warningImageView;
};
