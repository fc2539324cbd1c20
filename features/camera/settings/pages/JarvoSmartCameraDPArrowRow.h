#pragma once
// An arrow row bound to one data point by its id: the pages' enumerated
// settings (sensitivity, anti-flicker, record mode, chime type...).

#include <memory>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"

inline std::shared_ptr<JarvoSmartCameraDPRowModel> JarvoSmartCameraDPArrowRow(const std::string& left,
    std::optional<std::string> right, const std::string& dp)
{
    auto row = makeSettingRow<JarvoSmartCameraDPRowModel>();
    row->setLeftText(left);
    row->setRightText(std::move(right));
    row->setAccessoryType(JarvoSmartCameraAccessoryType::Arrow);
    row->dpName = dp;
    return row;
}
