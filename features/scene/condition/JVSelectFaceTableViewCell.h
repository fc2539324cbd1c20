#pragma once
// JVSelectFaceTableViewCell: an entry of the face picker: a known person's
// or a group's picture from its address (the default face meanwhile and
// without one), the stranger's own picture; its name and tick. Its raw
// model is the JarvoFaceModel.
//
//   m.cell("CELL_ID").height(JVSelectFaceTableViewCell::cellHeight()).rawModel(face);
//
// Thread-safety: main thread only.

#include "features/scene/condition/JVScenePersonTableViewCell.h"
#include "features/scene/condition/JarvoFaceModel.h"

class JVSelectFaceTableViewCell : public JVScenePersonTableViewCell {
    JV_CLASS(JVSelectFaceTableViewCell, JVScenePersonTableViewCell)
public:
    static constexpr const char* kStranger = "JVSmartSceneModule.bundle/scene/jv_scene_face_icon_known";
    static constexpr const char* kDefaultFace = "JVSmartSceneModule.bundle/scene/jv_scene_face_icon_default";

    void cellWillAppear() override;
    void setFaceModel(const JarvoFaceModel& face);
};
