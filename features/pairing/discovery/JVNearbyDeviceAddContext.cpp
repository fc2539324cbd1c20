/*
 * Runs the adding of nearby devices, between the activator engine and the delegate. addDevices()
 * remembers the kind and starts the engine, whose callbacks come back to this object. A result
 * then goes by its kind through the progress HUD, the mask or the mesh batch, and what comes of it
 * reaches the delegate in report(). m_deviceArray holds the groups still to add, m_allSuccess the
 * reported entries by kind. The object must be owned by a shared_ptr, because it hands out
 * weak_from_this() as the engine's and the mask's delegate.
 */
#include "features/pairing/discovery/JVNearbyDeviceAddContext.h"

#include <algorithm>

#include "platform/uikit/view/UIWindow.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Kinds whose wait is shown by the HUD: addDevices() puts it up and the result callback takes it
// down, so both must ask this same test.
bool contextHudKind(std::uint64_t kind)
{
    return kind == JVActivatorKindWifi || kind == JVActivatorKindHomeKit || kind == JVActivatorKindSubDevice;
}

// Kinds whose result is told through m_mask. The two mesh kinds are in neither test and have their
// own branch in the result callback.
bool contextMaskKind(std::uint64_t kind)
{
    return kind == JVActivatorKindWiredGateway || kind == JVActivatorKindBleMeshWifi || kind == JVActivatorKindBle
        || kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6;
}

// Whether a found entry is the same device as an added one (by kind).
bool contextSameDevice(std::uint64_t kind, const JVActivatorDeviceModelPtr& found, const JVActivatorDeviceModelPtr& added)
{
    // The order of the arguments matters: the BleWifi cases read prokey_mac from the added entry
    // and uuid() from the found one.
    if (!found || !added)
        return false;
    if (found == added)
        return true;
    switch (kind) {
    case JVActivatorKindWiredGateway:
        return found->zigbeeGatewayDeviceModel && added->zigbeeGatewayDeviceModel
            && found->zigbeeGatewayDeviceModel->gwId == added->zigbeeGatewayDeviceModel->gwId;
    case JVActivatorKindBle:
        return found->bleAdvModel && added->bleAdvModel && found->bleAdvModel->uuid == added->bleAdvModel->uuid;
    case JVActivatorKindBleWifi4:
    case JVActivatorKindBleWifi6:
        // An empty prokey_mac matches nothing, so an entry without one cannot drop a found device
        // that has no uuid either.
        return !added->prokey_mac.empty() && added->prokey_mac == found->uuid();
    case JVActivatorKindHomeKit:
        return found->homekitDevice && found->homekitDevice == added->homekitDevice;
    case JVActivatorKindBleMesh:
    case JVActivatorKindSigMesh: {
        // A batch's head stands for its node: that node's result drops it.
        std::string a = found->meshPeripheralId(), b = added->meshPeripheralId();
        // Two entries without a peripheral id count as the same node; an empty id against "x" does
        // not.
        return a.empty() && b.empty() ? true : a == b;
    }
    case JVActivatorKindBleMeshWifi:
        // The gateway that came online is reported as a new entry of the same node.
        return (found->bleMeshDeviceModel && found->bleMeshDeviceModel == added->bleMeshDeviceModel)
            || (!found->meshPeripheralId().empty() && found->meshPeripheralId() == added->meshPeripheralId());
    // Wifi and SubDevice end here and match only as the same object; callers drop those by whole
    // group or by parent instead.
    default:
        return false;
    }
}

// Gives an empty string for an entry without a deviceModel, so two such entries compare as having
// the same parent.
std::string contextParentOf(const JVActivatorDeviceModelPtr& entry)
{
    return entry && entry->deviceModel ? entry->deviceModel->parentId() : std::string();
}

} // namespace

std::shared_ptr<JVSearchActivatorService> JVNearbyDeviceAddContext::activatorService()
{
    // The engine is made on first use. A new one starts with both mesh flags set, so the first
    // update of either mesh kind is passed on as the first of its batch.
    if (!m_engine) {
        m_engine = JVSearchActivatorService::create();
        m_engine->setDelegate(weak_from_this());
        m_firstBleMesh = true;
        m_firstSigMesh = true;
    }
    return m_engine;
}

void JVNearbyDeviceAddContext::setActivatorService(std::shared_ptr<JVSearchActivatorService> engine)
{
    // Null is allowed: the next activatorService() call then makes a fresh engine.
    m_engine = std::move(engine);
    if (m_engine)
        m_engine->setDelegate(weak_from_this());
}

void JVNearbyDeviceAddContext::addDevices(const JVActivatorDeviceModels& entries, std::uint64_t kind)
{
    // The last entry speaks for the batch: its activatorType picks the technology, so it must not
    // be null.
    if (entries.empty() || !entries.back())
        return;
    // Kept for the result callback, since mesh and HUD results are reported under this kind rather
    // than one read from the entries.
    m_currentDeviceType = kind;
    auto last = entries.back();
    std::int64_t technology = last->activatorType;
    if (contextHudKind(kind))
        JXProgressUtils::showMessag({}, nullptr);
    // The Wi-Fi name and password are written into the entry before startConfig() is given it.
    if (kind == JVActivatorKindBleMeshWifi) {
        last->ssid = m_config.ssid;
        last->password = m_config.password;
    }
    if (kind > JVActivatorKindSubDevice)
        return;
    bool lastOnly = kind == JVActivatorKindBleMeshWifi || kind == JVActivatorKindHomeKit;
    activatorService()->startConfig(lastOnly ? JVActivatorDeviceModels { last } : entries, technology);
    // A new batch begins, so the next deviceUpdate() of this kind hands true to the mesh manager
    // and later ones false.
    if (kind == JVActivatorKindBleMesh)
        m_firstBleMesh = true;
    if (kind == JVActivatorKindSigMesh)
        m_firstSigMesh = true;
}

bool JVNearbyDeviceAddContext::respondsTo(JVSearchActivatorOp op) const
{
    return op == JVSearchActivatorOp::DeviceUpdate || op == JVSearchActivatorOp::ActionDeviceModel
        || op == JVSearchActivatorOp::ActionDeviceModels || op == JVSearchActivatorOp::DidReceiveDevices;
}

void JVNearbyDeviceAddContext::deviceUpdate(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    JVActivatorDeviceModelPtr shown = entry;
    if (entry->deviceModelType == JVActivatorKindBleMesh) {
        shown = m_meshManager.handleMeshSubDevice(entry, m_firstBleMesh);
        m_firstBleMesh = false;
    } else if (entry->deviceModelType == JVActivatorKindSigMesh) {
        shown = m_sigMeshManager.handleMeshSubDevice(entry, m_firstSigMesh);
        m_firstSigMesh = false;
    }
    // The mesh managers may give back null, and then the delegate hears nothing of this update.
    if (auto delegate = m_delegate.lock(); delegate && shown)
        delegate->contextDeviceUpdate(shown);
}

void JVNearbyDeviceAddContext::activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries)
{
    if (!entries.empty())
        activatorAction_deviceModel(action, entries.back());
}

void JVNearbyDeviceAddContext::activatorAction_deviceModel(std::uint64_t action, const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    std::uint64_t kind = entry->deviceModelType;
    if (action == JVSearchActionNeedWifi) {
        if (kind == JVActivatorKindBleMeshWifi)
            showMask(entry, JVNearbyMaskView::kWifiMesh);
        else if (kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6)
            showMask(entry, JVNearbyMaskView::kWifi);
    } else if (action == JVSearchActionShowProgress) {
        // Both kinds get the progress mask, but only Ble is activated from here, after its mask is
        // up.
        if (kind == JVActivatorKindBle || kind == JVActivatorKindWiredGateway)
            showMask(entry, JVNearbyMaskView::kProgress);
        if (kind == JVActivatorKindBle)
            activatorService()->activeDevice(entry);
    }
}

void JVNearbyDeviceAddContext::showMask(const JVActivatorDeviceModelPtr& entry, unsigned type)
{
    // One mask at a time: a new one replaces the old.
    if (m_mask)
        m_mask->hide();
    // The mask is kept even when there is no main window to show it in, so the result callback
    // still finds it.
    m_mask = JVNearbyMaskView::make(entry, type, weak_from_this());
    if (auto window = JV_MainWindow())
        window->addSubview(m_mask);
}

void JVNearbyDeviceAddContext::activeAction(const JVActivatorDeviceModelPtr& entry)
{
    activatorService()->activeDevice(entry);
}

void JVNearbyDeviceAddContext::wifipasswordCancle(const JVActivatorDeviceModelPtr&) {}

void JVNearbyDeviceAddContext::searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
    const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    auto* technology = dynamic_cast<JVASActivatorAutoService*>(service);
    // Saved only after an error-free result of the EZ technology with a network name set; a
    // service of another type, or null, fails the cast and is skipped.
    if (!error && technology && technology->activatorType() == JVASActivatorEZ && !m_config.ssid.empty())
        JVSavedWifiPasswords::saveIfChanged(m_config.ssid, m_config.password);
    auto last = entries.empty() ? nullptr : entries.back();
    // The engine is stopped for this technology before the result is passed on, on failure as well
    // as success.
    if (last)
        activatorService()->stopConfig(last->activatorType, m_config, false);
    // A result without entries, such as a bare error, is treated as Wifi, so it takes the HUD
    // branch and the HUD is hidden.
    std::uint64_t kind = last ? last->deviceModelType : JVActivatorKindWifi;
    if (contextHudKind(kind)) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JVActivatorDeviceModels added;
        // With an error, an entry marked Added is turned to Retry first and so fails the test
        // below unless it is refused. For example, one Added and one refused entry with an error
        // pass on just the refused one, and no error message is shown because the list is not
        // empty.
        for (const auto& entry : entries) {
            if (error && entry->deviceStatus == JVActivatorStatusAdded)
                entry->deviceStatus = JVActivatorStatusRetry;
            // Refusals travel on to the add page, which shows them as such.
            if (entry->deviceStatus == JVActivatorStatusAdded || entry->isRefused())
                added.push_back(entry);
        }
        if (added.empty() && error)
            JXProgressUtils::showError(*error);
        getResultDeviceModels(added);
        return;
    }
    if (contextMaskKind(kind)) {
        // A refusal is not a failure here: it goes on below like a success, so that the entry
        // reaches the delegate.
        if (error && !JVActivatorIsRefusal(error)) {
            if (m_mask)
                m_mask->activeDeivceFailure();
            return;
        }
        // The mask may run the callback later, so it holds the context weakly and does nothing
        // once that is gone; the entry is held strongly.
        std::weak_ptr<JVNearbyDeviceAddContext> weak = weak_from_this();
        auto done = [weak, last] {
            if (auto self = weak.lock())
                self->getResultDeviceModels({ last });
        };
        if (m_mask)
            m_mask->activeDeivceSuccess(done);
        else
            done();
        return;
    }
    if (kind == JVActivatorKindBleMesh || kind == JVActivatorKindSigMesh) {
        JVActivatorDeviceModels added;
        for (const auto& entry : entries)
            if (entry->deviceStatus == JVActivatorStatusAdded)
                added.push_back(entry);
        if (added.empty()) {
            if (error)
                JXProgressUtils::showError(*error);
            return;
        }
        // The head of the running batch is done, so it leaves the group and the next entry is
        // selected; without a selected entry report() would leave the group out of what remains.
        for (auto& group : m_deviceArray) {
            if (group.type != m_currentDeviceType || group.deviceModels.empty())
                continue;
            group.deviceModels.erase(group.deviceModels.begin());
            if (!group.deviceModels.empty())
                group.deviceModels.front()->selected = true;
        }
        report(added, m_deviceArray, m_currentDeviceType);
    }
}

void JVNearbyDeviceAddContext::getResultDeviceModels(const JVActivatorDeviceModels& added)
{
    // Nothing to add to the successes, but the delegate is still told, with the groups as they
    // stand.
    if (added.empty()) {
        report({}, m_deviceArray, m_currentDeviceType);
        return;
    }
    auto last = added.back();
    std::uint64_t kind = last->deviceModelType;
    // Mesh results are reported straight from the result callback, which has already moved the
    // batch on.
    if (kind == JVActivatorKindBleMesh || kind == JVActivatorKindSigMesh)
        return;
    if (kind == JVActivatorKindSubDevice || kind == JVActivatorKindWifi) {
        std::vector<JVSearchActivatorDeviceListModel> passed;
        bool dropped = false;
        // These kinds finish as a whole group: the first Wifi group, or the first SubDevice group
        // whose head has the same parent. With groups Wifi, parent A and parent B, an added
        // sub-device of B passes on Wifi and A. The group is left out of the copy only;
        // m_deviceArray is not changed.
        for (const auto& group : m_deviceArray) {
            bool same = kind == JVActivatorKindWifi
                ? group.type == JVActivatorKindWifi
                : group.type == JVActivatorKindSubDevice && !group.deviceModels.empty()
                    && contextParentOf(group.deviceModels.front()) == contextParentOf(last);
            if (same && !dropped) {
                dropped = true;
                continue;
            }
            passed.push_back(group);
        }
        report(added, passed, m_currentDeviceType);
        return;
    }
    handleData(last);
    report({ last }, m_deviceArray, kind);
}

// Takes the added device out of m_deviceArray itself, at most one entry per group of its kind, and
// selects the new head. A group left empty stays in the array and is filtered out by report().
void JVNearbyDeviceAddContext::handleData(const JVActivatorDeviceModelPtr& added)
{
    for (auto& group : m_deviceArray) {
        if (group.type != added->deviceModelType)
            continue;
        auto it = std::find_if(group.deviceModels.begin(), group.deviceModels.end(),
            [&](const JVActivatorDeviceModelPtr& m) { return contextSameDevice(group.type, m, added); });
        if (it == group.deviceModels.end())
            continue;
        group.deviceModels.erase(it);
        if (!group.deviceModels.empty())
            group.deviceModels.front()->selected = true;
    }
}

void JVNearbyDeviceAddContext::report(const JVActivatorDeviceModels& added,
    const std::vector<JVSearchActivatorDeviceListModel>& groups, std::uint64_t kind)
{
    // Compared by pointer, so the same object is listed once, while two objects for one device are
    // both kept.
    for (const auto& entry : added)
        if (std::find(m_successDevices.begin(), m_successDevices.end(), entry) == m_successDevices.end())
            m_successDevices.push_back(entry);
    std::vector<JVSearchActivatorDeviceListModel> remaining;
    for (const auto& group : groups)
        if (std::any_of(group.deviceModels.begin(), group.deviceModels.end(),
                [](const JVActivatorDeviceModelPtr& m) { return m && m->selected; }))
            remaining.push_back(group);
    // The first report copies type, title and canAdd of the groups, without their devices. This
    // happens once, so a kind that is not in m_deviceArray by then gets no record, though its
    // successes still reach the delegate.
    if (!m_recordMade) {
        m_recordMade = true;
        for (const auto& group : m_deviceArray) {
            JVSearchActivatorDeviceListModel record;
            record.type = group.type;
            record.title = group.title;
            record.canAdd = group.canAdd;
            m_allSuccess.push_back(record);
        }
    }
    for (auto& record : m_allSuccess)
        if (record.type == kind)
            record.deviceModels.insert(record.deviceModels.end(), m_successDevices.begin(), m_successDevices.end());
    // Copied and cleared before the delegate is called, so a report made from inside that call
    // starts with an empty list.
    auto successes = m_successDevices;
    m_successDevices.clear();
    if (auto delegate = m_delegate.lock())
        delegate->updateDevices_successArr_currentType_hasAdd(remaining, successes, kind, !remaining.empty());
}

// Removes from `found` what `record` already holds and returns the groups that still have entries.
// `found` is changed in place, so the caller's groups shrink too.
std::vector<JVSearchActivatorDeviceListModel> JVNearbyDeviceAddContext::getResetArr(
    const std::vector<JVSearchActivatorDeviceListModel>& record, std::vector<JVSearchActivatorDeviceListModel>& found)
{
    for (auto& o : found) {
        for (const auto& a : record) {
            if (a.type != o.type || a.deviceModels.empty() || o.deviceModels.empty())
                continue;
            // Walks a copy, because erasing from o.deviceModels would invalidate the iterators of
            // a loop over it.
            auto snapshot = o.deviceModels;
            for (const auto& m : snapshot) {
                for (const auto& e : a.deviceModels) {
                    // One recorded Wifi entry empties the whole Wifi group: 1 recorded against 3
                    // found leaves 0, and the group is not returned. A recorded sub-device
                    // likewise drops each found one with the same parent.
                    bool drop = o.type == JVActivatorKindWifi
                        || (o.type == JVActivatorKindSubDevice && contextParentOf(m) == contextParentOf(e))
                        || contextSameDevice(o.type, m, e);
                    if (drop) {
                        o.deviceModels.erase(std::remove(o.deviceModels.begin(), o.deviceModels.end(), m),
                            o.deviceModels.end());
                        break;
                    }
                }
            }
        }
    }
    std::vector<JVSearchActivatorDeviceListModel> left;
    for (const auto& o : found)
        if (!o.deviceModels.empty())
            left.push_back(o);
    return left;
}
