#pragma once
// JVGeoSelectCell: a row of the arrive/leave choice: the direction's name
// (the row's raw model, a text), no value, an arrow; a tap is the owner's.
//
//   m.cls("item", "JVGeoSelectCell");
//   m.cell("item").rawModel(jv_localized("jv_geofence_leave"));
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"

class JVGeoSelectCell : public JVSceneLeftRightLabelTableViewCell {
    JV_CLASS(JVGeoSelectCell, JVSceneLeftRightLabelTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;

    const std::shared_ptr<UIView>& selectBackView();

private:
    std::shared_ptr<UIView> m_selectBackView;
};
