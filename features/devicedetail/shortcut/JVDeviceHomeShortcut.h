#pragma once
// JVDeviceHomeShortcut: "Add to home screen" on a desktop. It writes a
// desktop entry named after the device that starts the app with
// `--open <scheme>://panelEx?devId=<id>` and the same bundle, data root
// and cloud the app runs with, so the launcher opens the device's panel
// (handed to the running app when one runs on that data root). The icon is
// the device's picture, downloaded into the data root, or the app's icon
// when it cannot be fetched.
//
// Entries go to JV_DESKTOP_ENTRIES when set, else $XDG_DATA_HOME/applications
// (default ~/.local/share/applications).
//
//   JVDeviceHomeShortcut::create(device, [](const Result<std::filesystem::path>& written) { ... });
//
// Thread-safety: main queue; the completion runs there exactly once.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class JarvoSmartDeviceModel;

struct JVHomeShortcutLaunch {
    std::string program;
    // The options the app runs with (bundle, data root, cloud).
    std::vector<std::string> options;
};

class JVDeviceHomeShortcut {
public:
    static constexpr const char* kErrorDomain = "JVDeviceHomeShortcut";
    static constexpr const char* kFilePrefix = "kalvorsmart-panel-";

    using Completion = std::function<void(const Result<std::filesystem::path>&)>;

    static void create(const std::shared_ptr<JarvoSmartDeviceModel>& device, Completion completion);

    // The app program and options a launcher starts: this process's own
    // unless set (tests point at the app program).
    static JVHomeShortcutLaunch launch();
    static void setLaunch(std::optional<JVHomeShortcutLaunch> launch);
    static std::filesystem::path entriesDirectory();
    // Writes a launcher file whole, then puts it in place: a launcher never
    // reads half an entry. Makes the folder first.
    static Status writeWhole(const std::filesystem::path& path, const void* data, std::size_t size);
    // The entry file of a device id; empty for an id too long for a file name.
    static std::filesystem::path entryPathFor(const std::string& devId);
    static std::string panelURL(const std::string& scheme, const std::string& devId);
};
