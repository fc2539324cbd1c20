#pragma once
// JVFenceTableViewCell: a row that starts a new geofence: its title (the
// raw model's "title"), an arrow; a tap runs the way to the arrive/leave
// choice: the explanation once (kept in the key-value store), then the
// choice when the app may use the location at all times, else the
// guidance to that permission first.
//
//   m.cls("item_fence", "JVFenceTableViewCell");
//   m.cell("item_fence").rawModel(Value::dict({ { "title", jv_localized("jv_geofence_title") } }));
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"

class JVFenceTableViewCell : public JVSceneLeftRightLabelTableViewCell {
    JV_CLASS(JVFenceTableViewCell, JVSceneLeftRightLabelTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;

    // As JVSmartSceneUtil::checkLocationAuthorization.
    static bool checkLocationAuthorization();
    // Location services are on; when they are off the user is told so and
    // the answer is NO.
    static bool locationServicesAvailable();

    const std::shared_ptr<UIView>& selectBackView();

private:
    std::shared_ptr<UIView> m_selectBackView;
};
