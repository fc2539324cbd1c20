/*
 * Passes the row's face entry to the inherited picture, name and tick display.
 */
#include "features/scene/condition/JVSelectFaceTableViewCell.h"

#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSelectFaceTableViewCell);

void JVSelectFaceTableViewCell::cellWillAppear()
{
    if (auto row = item())
        setFaceModel(row->rawModelAs<JarvoFaceModel>());
}

void JVSelectFaceTableViewCell::setFaceModel(const JarvoFaceModel& face)
{
    // A stranger is shown with an empty address, so its iconUrl is ignored.
    if (face.type == JarvoFaceModel::Stranger)
        show(face.name, "", kStranger);
    else
        show(face.name, face.iconUrl, kDefaultFace);
    setChecked(face.selected);
}
