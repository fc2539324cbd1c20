#pragma once
// JVSceneSelectWeekdayTableViewCell: one week day of the repeat picker:
// its name and a tick, from its item's customData "title" and "isSelected"
// ("1" ticked, "0" not).
//
//   item->setCustomData(Value::dict({ { "title", "Monday" }, { "isSelected", "1" } }));
//
// Thread-safety: main thread only.

#include "features/scene/edit/JVSceneSubTitleTableViewCell.h"

class JVSceneSelectWeekdayTableViewCell : public JVSceneSubTitleTableViewCell {
    JV_CLASS(JVSceneSelectWeekdayTableViewCell, JVSceneSubTitleTableViewCell)
public:
    void cellWillAppear() override;
};
