#pragma once
// JVCameraFocusPointModel: one memory point (a stored camera position with
// a snapshot). The device names it by `mpId`, the cloud by `pointId`; the
// cloud list gives "id", "devId", "mpId", "name", "pic", "pos" and
// "encryption": {"key"} (the snapshot's key; empty: a plain picture).
//
//   auto points = JVCameraFocusPointModel::modelsWithDictArray(result);

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraFocusPointModel {
    std::string devId;
    std::string pointId;
    std::string mpId;
    std::string name;
    std::string pic;
    std::string pos;
    std::string encryption;

    // One record per dictionary; anything that is not a dictionary is skipped.
    static std::vector<JVCameraFocusPointModel> modelsWithDictArray(const Value& array);
    static JVCameraFocusPointModel fromDictionary(const Value& dictionary);
    // The records ordered by mpId as text ("10" before "2").
    static void sortByMpId(std::vector<JVCameraFocusPointModel>& points);
};
