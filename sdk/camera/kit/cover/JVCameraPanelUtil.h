#pragma once
// JVCameraPanelUtil: the cover store, the last first frame of each camera,
// so lists and tiles show a picture without connecting. One file per
// camera, "<devId>_pic" in Documents, replaced whole (atomically) by each
// new cover and never deleted.
//
// A cover is sealed (JV-SEAL-1) under a random key of this installation
// kept in the keychain stand-in (service "jv.cam.cover", key "seal-key"),
// with the device id bound in, so a cover copied to another installation
// or to another camera's name does not open. Device ids are checked before
// they become file names: 1 to 128 letters, digits, '-', '_' or '.', and
// not "." or "..".
//
//   JVCameraPanelUtil::saveSnapShoot_forDevice(frame, devId);
//   UIImagePtr cover = JVCameraPanelUtil::snapShootForDeivice(devId);   // nullptr: none that opens
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

inline constexpr const char* JVCameraCoverErrorDomain = "JVCameraCoverErrorDomain";
enum JVCameraCoverError {
    JVCameraCoverErrorBadDevice = 1,
    JVCameraCoverErrorNoImage = 2,
    JVCameraCoverErrorNoKey = 3,
    JVCameraCoverErrorWrite = 4,
};

class JVCameraPanelUtil {
public:
    static Status saveSnapShoot_forDevice(const UIImagePtr& image, const std::string& devId);
    static UIImagePtr snapShootForDeivice(const std::string& devId);
    // nullopt for an id that cannot be a file name.
    static std::optional<std::string> imageFilePathForDevice(const std::string& devId);
    static bool isValidDeviceId(const std::string& devId);

    // Tests point the store at their own folder and keychain; empty and
    // nullptr put back Documents and the program's keychain.
    static void setStores(std::string directory, std::shared_ptr<JVLoginKeychain> keychain);
};
