#pragma once
// The record deletion both face presenters share: {"gid", "recordIds"}
// through the face service, nothing at all without a home or ids.

#include <string>
#include <vector>

#include "features/camera/face/JVAIFaceService.h"

void jvDeleteFaceRecords(JVAIFaceService& service, const std::string& homeId, const std::vector<std::string>& recordIds,
    JVAIFaceService::Result success, JVAIFaceService::Failure failure);
