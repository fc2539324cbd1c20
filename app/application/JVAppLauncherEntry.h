#pragma once
// JVAppLauncherEntry: the app's own desktop launcher entry, whose actions
// are the app's shortcut items, the desktop's form of home-screen quick
// actions. Each action runs the app with "--open <scheme>://shortcut?type=
// <item type>", which the application module performs as the item; its
// name is the item's title and its icon the item's bundle picture.
//
// The entry goes beside the device shortcuts (JVDeviceHomeShortcut::
// entriesDirectory) as kFileName, and is written only when its text changed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class UIApplicationShortcutItem;

class JVAppLauncherEntry {
public:
    static constexpr const char* kFileName = "kalvorsmart.desktop";

    using Items = std::vector<std::shared_ptr<UIApplicationShortcutItem>>;

    // The entry's text; empty without a scheme (no link could reach the app).
    static std::string text(const std::string& appName, const std::string& scheme, const Items& items);
    // Writes the entry for the main bundle's name and the brand's scheme;
    // the path written, or where it already stood unchanged.
    static Result<std::filesystem::path> install(const Items& items);
    // The picture file of a bundle picture name (largest scale first); empty when none.
    static std::string iconFile(const std::string& bundlePath, const std::string& name);
};
