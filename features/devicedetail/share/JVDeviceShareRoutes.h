#pragma once
// The sharing module's route names that other pages open by name. Hosts
// compare exactly, so these are the only spellings that open a page.
//
//   openRoute(JV_URL_SMARTHOUSE_JUMPSHAREHOUS);   // why this device cannot be shared

// Why a device cannot be shared on its own, and how to share it instead.
inline constexpr const char* JV_URL_SMARTHOUSE_JUMPSHAREHOUS = "JumpShareHous";
