/*
 * Fills the controller's two hooks and installs the scene list source. A tile action passes three
 * checks (its tile, the item its kind needs, a target found for the tile), then becomes the event
 * type of the tile actions and is handled over whichever view controller is on top at that moment.
 */
#include "features/home/tab/JVHomeTabWiring.h"

#include "features/home/actions/JVHomeTileActions.h"
#include "features/home/nohome/JVHomeIndexEmptyController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVHomeSceneStrip.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// install() drops an item kind without its item before calling this, so the fallback to a tap only
// keeps an empty optional from being dereferenced.
JVHomeTileEvent eventOf(const JVHomeTileAction& action)
{
    switch (action.kind) {
    case JVHomeTileAction::Kind::QuickItem:
        return action.item ? JVHomeTileEvent::quickItem(*action.item) : JVHomeTileEvent::tap();
    case JVHomeTileAction::Kind::QuickOp:
        return action.item ? JVHomeTileEvent::quickOp(*action.item) : JVHomeTileEvent::tap();
    case JVHomeTileAction::Kind::Fold:
        return JVHomeTileEvent::quickFold(action.folded);
    case JVHomeTileAction::Kind::Tap:
        break;
    }
    return JVHomeTileEvent::tap();
}

} // namespace

void JVHomeTabWiring::install()
{
    JVHomeIndexViewController::setTileActionHandler([](const JVHomeTileAction& action) {
        if (!action.tile)
            return;
        // A quick item without its item, or a tile the cache no longer
        // holds, has nothing to act on.
        bool needsItem = action.kind == JVHomeTileAction::Kind::QuickItem || action.kind == JVHomeTileAction::Kind::QuickOp;
        if (needsItem && !action.item)
            return;
        // The target is looked up from the tile; the device and group models carried by the action
        // are not used here.
        auto target = JVHomeTileActions::targetForTile(*action.tile);
        if (!target)
            return;
        JVHomeTileActions::handle(*target, *action.tile, eventOf(action), JV_TopViewController());
    });
    JVHomeSceneStrip::install();
    JVHomeIndexViewController::setNoHomeControllerFactory(
        [](const UIImagePtr& backImage) {
            auto empty = std::make_shared<JVHomeIndexEmptyController>();
            if (backImage)
                empty->setBackImage(backImage);
            return std::static_pointer_cast<UIViewController>(empty);
        });
}
