#pragma once
// AVCaptureDevice: camera access as this platform has it: no camera is
// attached, and the user's permission is a settable state; asked while
// "not determined", the user answers with the prompt answer (allow
// unless set otherwise).
//
// Thread-safety: every call is safe from any thread; answers come on the
// main queue.

#include <functional>
#include <string_view>

enum class AVAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

inline constexpr std::string_view AVMediaTypeVideo = "vide";

class AVCaptureDevice {
public:
    static AVAuthorizationStatus authorizationStatusForMediaType(std::string_view mediaType);
    static void setAuthorizationStatus(AVAuthorizationStatus status);
    static void setPromptAnswer(bool granted);
    static void requestAccessForMediaType(std::string_view mediaType, std::function<void(bool granted)> handler);
};
