/*
 * Resolves a home tile to its cached device or group object and turns one tile event into work for
 * the shared action util. A tile goes through targetForTile first; handle then takes the models
 * from that object and reads the tile itself only for the fold control. When the object yields no
 * model, the event is dropped.
 */
#include "features/home/actions/JVHomeTileActions.h"

#include "features/home/JVHomeEvents.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"
#include "platform/uikit/controllers/UIViewController.h"

std::optional<JVHomeTileTarget> JVHomeTileActions::targetForTile(const JVJXHomeDataEntity& tile)
{
    if (tile.isGroup && tile.groupId) {
        if (auto group = JarvoSmartGroup::groupWithGroupId(*tile.groupId))
            return JVHomeTileTarget(group);
        // A group tile whose group is gone ends without a target; it does not fall through to the
        // lookup by devId.
        return std::nullopt;
    }
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(tile.devId))
        return JVHomeTileTarget(device);
    return std::nullopt;
}

void JVHomeTileActions::handle(const JVHomeTileTarget& target, const JVJXHomeDataEntity& tile,
    const JVHomeTileEvent& event, const std::shared_ptr<UIViewController>& presenter)
{
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::shared_ptr<JarvoSmartGroupModel> group;
    if (auto d = std::get_if<std::shared_ptr<JarvoSmartDevice>>(&target); d && *d)
        device = (*d)->deviceModel();
    if (auto g = std::get_if<std::shared_ptr<JarvoSmartGroup>>(&target); g && *g)
        group = (*g)->groupModel();
    // The fold store keys a group by the group alone.
    auto folding = device;
    // From here a group event also carries a device model for its product; folding was copied
    // before this and stays null for a group.
    if (!device && group)
        device = JVHomeDeviceSelectUtil::deviceModelForGroup(group);
    if (!device && !group)
        return;

    auto actions = JVJXHomeDeviceActionUtil::sharedInstance();
    actions->setToastView(presenter ? presenter->view() : nullptr);
    switch (event.kind) {
    case JVHomeTileEvent::Kind::Tap:
        actions->deviceClicked(device, group);
        break;
    case JVHomeTileEvent::Kind::QuickSwitch:
        actions->switchDevice(device, group, nullptr);
        JVHomeEvents::record(JV_EVENT_10000090);
        JVHomeEvents::record(JV_EVENT_CLICK_HOME_DEVICE_ITEM_SWITCH);
        break;
    case JVHomeTileEvent::Kind::QuickItem:
        if (event.item)
            actions->showSimpleDialogBy(device, group, *event.item);
        break;
    case JVHomeTileEvent::Kind::QuickOp:
        if (event.item)
            actions->showQuickOpViewBy(device, group, *event.item);
        break;
    // The dialog needs a tile of several rows that has items, and opens for either value of
    // folded; the fold state is stored in both cases.
    case JVHomeTileEvent::Kind::QuickFold:
        if (tile.isMultipleRow && tile.quickDatas)
            actions->showCompleteDialogBy(device, group, *tile.quickDatas);
        JVJXHomeDeviceTempDataUtil::sharedInstance()->updateFoldStatus(event.folded, folding, group);
        JVHomeEvents::record(JV_EVENT_10000091);
        JVHomeEvents::record(JV_EVENT_CLICK_HOME_UNFOLD_DEVICE_ACTION);
        break;
    }
}
