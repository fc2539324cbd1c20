#pragma once
// The record deletion both face presenters share: {"gid", "recordIds"}
// through the face service; without a home or ids nothing is sent and the
// failure block gets a 1501 error.

#include <string>
#include <vector>

#include "features/camera/face/JVAIFaceService.h"

void jvDeleteFaceRecords(JVAIFaceService& service, const std::string& homeId, const std::vector<std::string>& recordIds,
    JVAIFaceService::Result success, JVAIFaceService::Failure failure);
