#pragma once
// plugin.user.logout: cancels the signed-in account, but only after the
// user confirmed in a native alert ("second_confirm_terminate_account"):
// cancel answers 2003, a cloud failure 2001 with its message (also shown),
// success answers and signs out ("jv_signout"). Each call ends once.
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>

#include "features/panel/web/JVHybridPlugin.h"
#include "platform/foundation/NSError.h"

class JVHybridUserPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridUserPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "user"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridUserPlugin();

    enum class CancelOutcome { Declined, Cancelled, Failed };
    // Asks the user, then cancels the account; on success signs out. The
    // outcome (with the cloud's error when it failed) is reported once.
    static void confirmAndCancelAccount(std::function<void(CancelOutcome, std::optional<NSError>)> done);
};
