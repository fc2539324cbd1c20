#pragma once
// JarvoSmartCameraThirdPartySection: the partner services a camera can be
// controlled through (voice assistants, IFTTT), from
// "jarvo.m.app.third.party.info" 1.0: the services whose capability bit
// the camera has, each with the icon name of the current theme, as the one
// row of a section; and the address a tapped service opens.
//
//   auto kept = JarvoSmartCameraThirdPartySection::retainedServices(result, device->attribute(), theme);
//   if (auto section = JarvoSmartCameraThirdPartySection::section(kept)) ...
//
// A service's address is opened only when it is https and the web
// container's domain rules trust it: the list comes from the cloud, and a
// page opened in the app may call the app.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraSettingDelegate;

class JarvoSmartCameraThirdPartySection {
public:
    static constexpr const char* kApi = "jarvo.m.app.third.party.info";
    static constexpr const char* kReuseIdentifier = "thirdParty";
    static constexpr double kRowHeight = 96;

    // The services the camera's bits allow, in order, with "iconMini"
    // renamed for the theme ("ipc_echo_icon_white" in the light theme).
    static Value retainedServices(const Value& result, std::uint64_t attributeBits, std::uint64_t theme);
    // The section of one strip row; nothing when no service is kept.
    static JarvoSmartCameraSettingSectionModel::SectionPtr section(const Value& services);
    // The service page's address with the app key and language appended, encoded.
    static std::string partnerAddress(const std::string& url, const std::string& appKey, const std::string& lang);
    // Opens a tapped service through the delegate; whether it went.
    static bool open(const Value& service, JarvoSmartCameraSettingDelegate* delegate, const std::string& appKey,
        const std::string& lang);

    // Asks the cloud; success with the result as it came.
    static void fetch(const std::string& appVersion, const std::string& appKey, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
};
