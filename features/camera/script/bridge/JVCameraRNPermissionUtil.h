#pragma once
// JVCameraRNPermissionUtil: the photo-library and microphone checks the
// camera bridge makes before snapshots, recordings, saving to the album
// and talk. They are the camera pages' own checks (JVPermissionUtil), so a
// script panel asks and answers as a native one does: every request ends
// in one call of its block on the main queue, false when access was not
// given.
//
//   if (JVCameraRNPermissionUtil::microNotDetermined())
//       JVCameraRNPermissionUtil::requestAccessForMicro([](bool granted) { ... });
//
// Thread-safety: main thread.

#include "uikit/camera/overlay/JVPermissionUtil.h"

using JVCameraRNPermissionUtil = JVPermissionUtil;
