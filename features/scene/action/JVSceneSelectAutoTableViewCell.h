#pragma once
// JVSceneSelectAutoTableViewCell: an automation's card in the automation
// switch picker: the run-scene card, and under the name, once marked, what
// the switch does to it ("switch on" or "switch off"). Its customData's
// "status": 0 not marked, 1 switched on ("ruleEnable"), 2 switched off
// ("ruleDisable").
//
//   m.cell("CELL_ID").height(JVSceneSelectAutoTableViewCell::cellHeight()).rawModel(automation)
//       .customData(Value::dict({ { "status", 2 } }));
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/action/JVSelectSceneTableViewCell.h"

class JVSceneSelectAutoTableViewCell : public JVSelectSceneTableViewCell {
    JV_CLASS(JVSceneSelectAutoTableViewCell, JVSelectSceneTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    // Another value changes nothing.
    void setSelectStatus(unsigned status);
    unsigned selectStatus() const { return m_status; }
    void setChecked(bool checked) override;
    // The text under the name for a status ("" when not marked).
    static std::string subTitleOfStatus(unsigned status);

    const std::shared_ptr<UILabel>& subLabel() const { return m_subLabel; }

private:
    std::shared_ptr<UILabel> m_subLabel;
    unsigned m_status { 0 };
};
