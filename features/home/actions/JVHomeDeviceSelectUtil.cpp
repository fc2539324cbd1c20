/*
 * Sorts a tile tap by kind and by whether the group has devices, and ends it in openPanel or in
 * the empty-group dialog. The dialog leads to manageGroup or, after a second confirmation, to
 * doDismissGroup, which chooses the cloud call by the group's type. The dialog callbacks carry the
 * group itself and hold this object weakly. doDismissGroup raises a loading HUD that each way out
 * has to take down, including the mesh branch it hands over to.
 */
#include "features/home/actions/JVHomeDeviceSelectUtil.h"

#include "features/home/JVHomeEvents.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModule.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr std::uint64_t kProprietaryMeshNode = 6;
constexpr std::uint64_t kMeshGroup = 1, kSigMeshGroup = 3;

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> members(const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    return JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupIdValue());
}

} // namespace

std::shared_ptr<JVHomeDeviceSelectUtil> JVHomeDeviceSelectUtil::sharedInstance()
{
    // Has to be owned by a shared_ptr: the dialogs use weak_from_this, which would give an empty
    // pointer otherwise and leave their buttons without effect.
    static auto& instance = *new auto(std::make_shared<JVHomeDeviceSelectUtil>());
    return instance;
}

bool JVHomeDeviceSelectUtil::isMeshGroup(const GroupPtr& group)
{
    return group && (group->type() == kMeshGroup || group->type() == kSigMeshGroup);
}

JVHomeDeviceSelectUtil::DevicePtr JVHomeDeviceSelectUtil::getOnlineModel(const GroupPtr& group)
{
    if (!group)
        return nullptr;
    auto list = members(group);
    for (const auto& device : list)
        if (device->isOnline())
            return device;
    return list.empty() ? nullptr : list.front();
}

JVHomeDeviceSelectUtil::DevicePtr JVHomeDeviceSelectUtil::deviceModelForGroup(const GroupPtr& group)
{
    // The product JSON gives the base model, then the group's own names and data point values are
    // laid over it. The group must not be null here, unlike in getOnlineModel.
    auto model = JarvoSmartDeviceModel::fromJSON(group->productInfo());
    model->setDpName(group->dpName());
    model->setDps(group->dps());
    return model;
}

void JVHomeDeviceSelectUtil::didSelectRowWithModel(const DevicePtr& device, const GroupPtr& group)
{
    if (!group) {
        // Set before the panel opens, so code that asks isMesh while it opens gets the answer for
        // this tap.
        m_isMesh = device && device->deviceType() == kProprietaryMeshNode;
        openPanel(device, nullptr);
    } else if (isMeshGroup(group)) {
        m_isMesh = true;
        // Only the cached members count here, because the panel of a mesh group needs a real
        // member device to open with.
        if (!members(group).empty())
            openPanel(getOnlineModel(group), group);
        else
            emptyGroup(group);
    } else {
        m_isMesh = false;
        // Either sign of a device is enough: a deviceNum of 3 with no cached members still opens
        // the panel, since its model is built from the group and needs no member.
        if (group->deviceNum() != 0 || !members(group).empty())
            openPanel(deviceModelForGroup(group), group);
        else
            emptyGroup(group);
    }
    // Reached on every branch, so a tap that opened nothing is recorded as well.
    JVHomeEvents::record(JVHomeEvents::kPanelTap);
}

void JVHomeDeviceSelectUtil::openPanel(const DevicePtr& device, const GroupPtr& group)
{
    if (!device)
        return;
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        panels->gotoPanelViewControllerWithDevice(device, group, Value(), Value(), true, 0.2, 0.5);
}

void JVHomeDeviceSelectUtil::emptyGroup(const GroupPtr& group)
{
    // A home whose model is not there is treated like one the user does not administer: the alert
    // informs and offers no action.
    auto home = JarvoSmartHomeUtil::currentHome()->homeModel();
    if (!home || !home->admin()) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("group_no_device"), "", JVAlertViewStyle::Alert,
            jv_localized("cancel"));
        return;
    }
    std::weak_ptr<JVHomeDeviceSelectUtil> weak = weak_from_this();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("group_no_device"), "",
        jv_localized("cancel"), { jv_localized("group_no_device_manage"), jv_localized("group_no_device_dismiss") },
        [weak, group](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // Indices follow the order of the other titles, starting at 1: 1 manages, 2 dismisses,
            // and any other index does nothing.
            if (index == 1)
                self->manageGroup(group);
            else if (index == 2)
                self->dismissGroup(group);
        });
}

void JVHomeDeviceSelectUtil::manageGroup(const GroupPtr& group)
{
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        panels->gotoAddGroupViewController(group);
}

void JVHomeDeviceSelectUtil::dismissGroup(const GroupPtr& group)
{
    std::weak_ptr<JVHomeDeviceSelectUtil> weak = weak_from_this();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("group_dismiss_dialog_title"),
        "", jv_localized("cancel"), { jv_localized("Confirm") }, [weak, group](const JVAlertView::Ptr&, long index) {
            if (auto self = weak.lock(); self && index == 1)
                self->doDismissGroup(group);
        });
}

void JVHomeDeviceSelectUtil::doDismissGroup(const GroupPtr& group)
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    if (isMeshGroup(group)) {
        dismissMeshGroup(group);
        return;
    }
    // Kept in a member so that the group object outlives this call while the cloud answers; the
    // callbacks below do not hold it. The next dismissal of an ordinary group replaces it.
    m_smartGroup = JarvoSmartGroup::groupWithGroupId(group->groupId());
    if (!m_smartGroup) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "The group is gone"));
        return;
    }
    m_smartGroup->dismissGroup([] { JXProgressUtils::hideHUDForView(nullptr, true); },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

void JVHomeDeviceSelectUtil::dismissMeshGroup(const GroupPtr& group)
{
    auto meshGroup = JarvoSmartBleMeshGroup::meshGroupWithGroupId(group->groupIdValue());
    // Fetched before the removal starts, because the command to the nodes below still needs the
    // type, local id and pcc.
    auto model = meshGroup->meshGroupModel();
    meshGroup->removeMeshGroup([] { JXProgressUtils::hideHUDForView(nullptr, true); },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
    // A proprietary mesh's nodes forget the address too: over the link when
    // logged in, else through the mesh's gateway.
    if (!model || model->type() == kSigMeshGroup)
        return;
    // Reads the local id as a decimal number: "32769" grows 3, 32, 327, 3276, 32769. A character
    // that is no digit ends the method with no command to the nodes; the cloud removal is already
    // under way by then.
    std::uint32_t address = 0;
    for (char c : model->localId()) {
        if (c < '0' || c > '9' || address > 0xFFFF)
            return;
        // The bound tested before each step keeps this from overflowing: the largest result is
        // 65535 * 10 + 9 = 655359.
        address = address * 10 + std::uint32_t(c - '0');
    }
    // Catches what the loop lets through: an empty id leaves 0, and "70000" passes the bound only
    // with its last digit.
    if (address == 0 || address > 0xFFFF)
        return;
    auto manager = JVBLEMeshManager::sharedInstance();
    if (manager->isLogin()) {
        manager->deleteGroupAddress(address, model->pcc());
        return;
    }
    // The empty callbacks mean the gateway's result is not shown; the HUD and any error follow the
    // cloud removal alone. Without a road no command is sent.
    if (auto road = JVCurrentMesh::rawRoad())
        road->publishRawDataWithRaw(JVBLEMeshManager::deleteGroupAddressCommand(address, model->pcc()).raw(),
            model->pcc(), [] {}, [](const NSError&) {});
}
