/*
 * Makes unticked picker entries, from a cloud record or for the stranger, with a localized name
 * where none is given.
 */
#include "features/scene/condition/JarvoFaceModel.h"

#include "foundation/localization/NSStringJVLocalized.h"

JarvoFaceModel JarvoFaceModel::fromJSON(const Value& json)
{
    JarvoFaceModel face;
    face.iconUrl = json["path"].stringValue();
    // A numeric id becomes decimal text, so 42 and "42" give the same faceId.
    face.faceId = json["id"].isNumber() ? std::to_string(json["id"].intValue()) : json["id"].stringValue();
    face.name = json["name"].stringValue().empty() ? jv_localized("scene_unnamed") : json["name"].stringValue();
    // Any text other than "PERSON" counts as a group.
    face.type = json["type"].stringValue() == "PERSON" ? Person : Group;
    return face;
}

JarvoFaceModel JarvoFaceModel::stranger()
{
    JarvoFaceModel face;
    face.faceId = "unknown";
    face.name = jv_localized("scene_stranger");
    face.type = Stranger;
    return face;
}
