#pragma once
// JarvoSmartCameraSchemaLookup: a camera's schema record or enum range by
// data-point id ("151") or code ("record_mode"), the first record that
// matches exactly; nothing when none does (or without a record).
//
//   auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpName(model, "106");
//
// Thread-safety: main thread only (the device record).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JarvoSmartCameraSchemaLookup {

std::optional<JarvoSmartSchemaModel> schemaModelForDpName(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& dpId);
std::optional<std::vector<std::string>> rangeForEnumDpName(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& dpId);
std::optional<JarvoSmartSchemaModel> schemaModelForDpCode(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& code);
std::optional<std::vector<std::string>> rangeForEnumDpCode(const std::shared_ptr<JarvoSmartDeviceModel>& model,
    const std::string& code);

} // namespace JarvoSmartCameraSchemaLookup
