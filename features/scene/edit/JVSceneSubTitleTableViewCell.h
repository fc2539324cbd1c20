#pragma once
// JVSceneSubTitleTableViewCell: a choice of the condition pickers: a title
// over a subtitle and, at the right edge, the yellow tick when chosen or
// the empty ring when not. Filled from its item's customData: "title",
// "subTitle", "isSelect" (absent: not chosen).
//
//   item->setCustomData(Value::dict({ { "title", "All day" }, { "subTitle", "24 hours" }, { "isSelect", true } }));
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneSubTitleTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneSubTitleTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSelected = "DURezadIviverirArovudeVir.bundle/jv_device_selection_2";
    static constexpr const char* kUnselected = "JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected";

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    // Made on first use.
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& subTitleLabel();
    const std::shared_ptr<UIImageView>& checkImageView();

protected:
    // The row's texts and its tick, for cells that read other keys.
    void show(const std::string& title, const std::string& subTitle, bool selected);

private:
    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_checkImageView;
};
