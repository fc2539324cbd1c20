#pragma once
// PHPhotoLibrary: the photo library as this platform has it: the picture
// files (PNG, JPEG) in the Pictures folder under the data root, and the
// user's permission to read them as a settable state. Asked while the
// state is "not determined", the user answers with the prompt answer
// (allow, unless set otherwise).
//
//   PHPhotoLibrary::requestAuthorization([](PHAuthorizationStatus s) { ... });   // on the main queue
//   for (auto& file : PHPhotoLibrary::pictureFiles()) ...
//
// Thread-safety: every call is safe from any thread; answers come on the
// main queue.

#include <filesystem>
#include <functional>
#include <vector>

enum class PHAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, Limited = 4 };

class PHPhotoLibrary {
public:
    static PHAuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(PHAuthorizationStatus status);
    // What the user answers when asked (Authorized unless set).
    static void setPromptAnswer(PHAuthorizationStatus answer);
    static void requestAuthorization(std::function<void(PHAuthorizationStatus)> handler);

    // <data root>/Pictures unless set, made on first use.
    static std::filesystem::path picturesDirectory();
    // An empty path goes back to <data root>/Pictures.
    static void setPicturesDirectory(const std::filesystem::path& directory);
    // Its .png, .jpg and .jpeg files (any case), by name.
    static std::vector<std::filesystem::path> pictureFiles();
};
