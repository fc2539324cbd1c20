#pragma once
// The one entry point through which the home tab hands a tile event to the
// tile actions: a tap on the body (the panel), the quick switch, a quick
// item tapped or held down (its compact control), or the fold control.
//
//   auto target = JVHomeTileActions::targetForTile(tile);      // the device or group object
//   if (target)
//       JVHomeTileActions::handle(*target, tile, JVHomeTileEvent::quickSwitch(), self);
//
// The models come from the object (fresh from the cache), not from the
// tile, so a tile drawn before the last report still switches from the true
// state. The presenting controller's view carries the toasts.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <variant>

#include "features/home/JVJXHomeDataEntity.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

class UIViewController;

using JVHomeTileTarget = std::variant<std::shared_ptr<JarvoSmartDevice>, std::shared_ptr<JarvoSmartGroup>>;

struct JVHomeTileEvent {
    enum class Kind { Tap, QuickSwitch, QuickItem, QuickFold, QuickOp };
    Kind kind { Kind::Tap };
    std::optional<JVJXHomeQuickDataEntity> item;
    bool folded { false };

    static JVHomeTileEvent tap() { return { Kind::Tap, std::nullopt, false }; }
    static JVHomeTileEvent quickSwitch() { return { Kind::QuickSwitch, std::nullopt, false }; }
    static JVHomeTileEvent quickItem(JVJXHomeQuickDataEntity item) { return { Kind::QuickItem, std::move(item), false }; }
    static JVHomeTileEvent quickFold(bool folded) { return { Kind::QuickFold, std::nullopt, folded }; }
    static JVHomeTileEvent quickOp(JVJXHomeQuickDataEntity item) { return { Kind::QuickOp, std::move(item), false }; }
};

class JVHomeTileActions {
public:
    // The group object for a group tile, else the device object; none when
    // the cache no longer holds it.
    static std::optional<JVHomeTileTarget> targetForTile(const JVJXHomeDataEntity& tile);
    static void handle(const JVHomeTileTarget& target, const JVJXHomeDataEntity& tile, const JVHomeTileEvent& event,
        const std::shared_ptr<UIViewController>& presenter);
};
