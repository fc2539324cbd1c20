#pragma once
// The resource bundle the permission cards take their pictures from.
inline constexpr const char* kPermissionBundle = "DURezadIviverirArovudeVir.bundle/";
