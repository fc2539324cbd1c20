#pragma once
// XDGUserDirectory: the desktop's well-known folders of the user (Pictures,
// Downloads, ...) as xdg-user-dirs records them in
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs):
//
//   XDG_PICTURES_DIR="$HOME/Pictures"
//
// A folder the file does not name (or a missing file) falls back to
// $HOME/<fallback>, as xdg-user-dir does.
//
//   auto pictures = XDGUserDirectory::path("PICTURES", "Pictures");
//
// Thread-safety: any thread; reads the file on every call.

#include <filesystem>
#include <string_view>

class XDGUserDirectory {
public:
    static std::filesystem::path path(std::string_view name, std::string_view fallback);
    static std::filesystem::path pictures() { return path("PICTURES", "Pictures"); }
    static std::filesystem::path downloads() { return path("DOWNLOAD", "Downloads"); }
};
