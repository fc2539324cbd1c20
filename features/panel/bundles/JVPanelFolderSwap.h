#pragma once
// Replacing an installed panel folder with a freshly unpacked one so that no
// step loses the installed panel: the old folder steps aside under a hidden
// name, the new one takes its name, and only then is the old one deleted.
// A failed step puts the old folder back; a stop between the two renames
// (the app killed) leaves the old folder aside, and recoverSwaps() brings
// it back the next time the store opens its root.
//
//   if (!JVPanelFolderSwap::swap(unpacked, root + "/abc_1.0.2")) ...  // the old panel is still there
//
// Thread rule: callers serialise swaps and recovery of one root (the
// store's queue).
#include <functional>
#include <string>
#include <system_error>

class JVPanelFolderSwap {
public:
    // Moves the folder `fresh` to `target`; true when `target` now holds it.
    static bool swap(const std::string& fresh, const std::string& target);
    // The hidden name a folder steps aside to.
    static std::string asidePath(const std::string& target);
    // Under `root`: each folder left aside goes back where nothing took its
    // place, and is deleted where the new one arrived.
    static void recoverSwaps(const std::string& root);

    // Test seam: how folders are renamed (std::filesystem::rename unless
    // set; nullptr puts that back).
    using Renamer = std::function<void(const std::string& from, const std::string& to, std::error_code& ec)>;
    static void setRenamer(Renamer renamer);
};
