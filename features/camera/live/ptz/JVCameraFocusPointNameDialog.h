#pragma once
// The name dialog of a memory point, shared by the live page's strip and
// the edit sheet: "Add" with an empty origin, "Rename" with the point's
// name pre-filled; "save" hands on a name of 1 to 10 characters (UTF-16
// units), an empty or longer one is refused with its own message.
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <string>

namespace JVCameraFocusPointNameDialog {

inline constexpr std::size_t kMaxLength = 10;

// The refusal's localisation key, or nothing for a good name.
std::optional<std::string> refusalOfName(const std::string& name);

// `chosen` runs only with an accepted name.
void showInputNameWithOriginName(const std::string& origin, std::function<void(const std::string& name)> chosen);

} // namespace JVCameraFocusPointNameDialog
