/*
 * Compares a scene's actions as loaded with those being saved, and runs the gateway write between
 * the editor's save and the cloud save. load() records the earlier entries and each gateway's ids;
 * start() builds the new entries from them, so load() has to come first for a held scene to be
 * recognised. The writer fills the entries in place, the sheet shows them, and its dismissal
 * copies accepted ids into the edited scene before the stored continuation runs. m_writing spans
 * all of this, retries included.
 */
#include "features/scene/local/JVLocalSceneSave.h"

#include "features/scene/local/JVLocalSceneHandleSevice.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

std::shared_ptr<JarvoSmartDeviceModel> zigbeeSubDevice(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto record = device ? device->deviceModel() : nullptr;
    // Null covers an unknown device, a device without a record and a record of another type, so
    // callers need a single check.
    return record && record->deviceType() == 5 ? record : nullptr;
}

std::shared_ptr<JVLocalSceneModel> entryOf(const JarvoSmartSceneActionModel& action, const JarvoSmartDeviceModel& record)
{
    auto entry = std::make_shared<JVLocalSceneModel>();
    entry->devId = action.entityId;
    entry->gwId = record.parentId();
    entry->nodeId = record.nodeId();
    // Anything but a dictionary becomes an empty one, so readers of the entry can rely on the
    // type.
    entry->dps = action.executorProperty.isDictionary() ? action.executorProperty : Value::dict();
    entry->actionDisplayNew = action.actionDisplayNew.isDictionary() ? action.actionDisplayNew : Value::dict();
    entry->actionDisplay = action.actionDisplay;
    return entry;
}

} // namespace

JVLocalSceneEntries JVLocalSceneSave::processPreLocalDevList(const Actions& actions, GatewayScenes& gwSceneDic)
{
    JVLocalSceneEntries out;
    for (const auto& action : actions) {
        if (!action || action->actionExecutor != "dpIssue")
            continue;
        auto record = zigbeeSubDevice(action->entityId);
        const Value& extra = action->extraProperty;
        if (!record || !extra.isDictionary() || !extra.contains("gwId") || !extra.contains("sid"))
            continue;
        std::string gwId = JVLocalSceneModel::idText(extra["gwId"]), sid = JVLocalSceneModel::idText(extra["sid"]), gid = JVLocalSceneModel::idText(extra["gid"]);
        // Several sub-devices can share a gateway; they share this one key, and the last action's
        // ids stay.
        gwSceneDic[gwId] = gid + "_" + sid;
        auto entry = entryOf(*action, *record);
        // The gateway saved with the action replaces the record's present parent, so the entry
        // names the one that was given these ids.
        entry->gwId = gwId;
        entry->sId = sid;
        entry->gId = gid;
        out.push_back(entry);
    }
    return out;
}

JVLocalSceneEntries JVLocalSceneSave::entriesFor(const JarvoSmartSceneModel& edited, const GatewayScenes& gwSceneDic,
    bool& held)
{
    held = false;
    JVLocalSceneEntries out;
    for (const auto& action : edited.actions) {
        if (!action || action->actionExecutor != "dpIssue")
            continue;
        auto record = zigbeeSubDevice(action->entityId);
        if (!record)
            continue;
        auto entry = entryOf(*action, *record);
        // The lookup uses the device's present parent; under a gateway that load() did not record,
        // the entry keeps empty ids and leaves held as it is.
        if (auto found = gwSceneDic.find(entry->gwId); found != gwSceneDic.end()) {
            const std::string& ids = found->second;
            auto cut = ids.find('_');
            // Exactly two parts, as "<gid>_<sid>".
            if (cut != std::string::npos && ids.find('_', cut + 1) == std::string::npos) {
                // "7_12" gives gId "7" and sId "12"; "7_12_3" or text without an underscore leaves
                // both empty.
                entry->gId = ids.substr(0, cut);
                entry->sId = ids.substr(cut + 1);
                held = true;
            }
        }
        out.push_back(entry);
    }
    return out;
}

bool JVLocalSceneSave::writesGateways(const JarvoSmartSceneModel& edited, std::uint64_t sceneType,
    const JVLocalSceneEntries& entries, bool held)
{
    // A held scene is written whatever its type, so that changes to it also reach the gateway.
    return !entries.empty() && (sceneType == 1 || held) && !edited.localLinkage;
}

void JVLocalSceneSave::rewriteSceneActionsWithSaveLocalSceneResult(JarvoSmartSceneModel& edited,
    const JVLocalSceneEntries& entries)
{
    for (const auto& action : edited.actions) {
        if (!action)
            continue;
        for (const auto& entry : entries) {
            if (action->entityId != entry->devId || !entry->addSceneSuccess)
                continue;
            // Works on a copy of the present properties, so keys other than the three ids survive;
            // an empty id leaves the stored one untouched.
            Value extra = action->extraProperty.isDictionary() ? action->extraProperty : Value::dict();
            if (!entry->gId.empty())
                extra.set("gid", entry->gId);
            if (!entry->sId.empty())
                extra.set("sid", entry->sId);
            if (!entry->gwId.empty())
                extra.set("gwId", entry->gwId);
            action->extraProperty = extra;
        }
    }
}

void JVLocalSceneSave::load(const JarvoSmartSceneModel& loaded)
{
    // processPreLocalDevList only adds or overwrites keys, so without this the gateways of the
    // rule opened before would still count as holding the scene.
    m_gwSceneDic.clear();
    m_preDevList = processPreLocalDevList(loaded.actions, m_gwSceneDic);
}

std::shared_ptr<JVLocalSceneHandleSevice> JVLocalSceneSave::localSceneHandel()
{
    if (!m_localSceneHandel)
        m_localSceneHandel = std::make_shared<JVLocalSceneHandleSevice>();
    return m_localSceneHandel;
}

bool JVLocalSceneSave::start(const std::shared_ptr<JarvoSmartSceneModel>& edited, std::uint64_t sceneType,
    std::function<void()> proceed)
{
    // While a write runs, a second call returns true and changes nothing: the first scene, entries
    // and continuation stay in place.
    if (!edited || m_writing)
        return m_writing;
    bool held = false;
    auto entries = entriesFor(*edited, m_gwSceneDic, held);
    if (!writesGateways(*edited, sceneType, entries, held))
        return false;
    m_edited = edited;
    m_localSceneModelArray = std::move(entries);
    m_proceed = std::move(proceed);
    saveZigbeeLocalScene();
    return true;
}

void JVLocalSceneSave::saveZigbeeLocalScene()
{
    m_writing = true;
    if (!m_verificationView)
        m_verificationView = std::make_shared<JVVerificationView>();
    m_verificationView->showWithTitle_subTitle(m_edited->name, jv_localized("scene_is_validating"));
    // A retry starts from what the gateways were told before.
    for (const auto& entry : m_localSceneModelArray) {
        // The writer reports into these same shared objects, so the last attempt's outcome has to
        // go, for accepted entries too; a code of 6, for example, returns to 0.
        entry->exeDpSuccess = false;
        entry->addSceneSuccess = false;
        entry->code = 0;
    }
    // This object owns the writer and the writer keeps the block, so a strong capture would keep
    // both alive in a cycle.
    std::weak_ptr<JVLocalSceneSave> weak = weak_from_this();
    localSceneHandel()->saveZigbeeLocalSceneWithLocalSceneModelList_preModelList_handleBlock(m_localSceneModelArray,
        m_preDevList, [weak](const std::set<std::string>& unchanged) {
            if (auto self = weak.lock()) {
                self->m_devIdSet = unchanged;
                self->showResultView();
            }
        });
}

void JVLocalSceneSave::showResultView()
{
    JVLocalSceneEntries successes, failures;
    for (const auto& entry : m_localSceneModelArray) {
        // Unchanged devices were not written again, so their cleared flags would otherwise list
        // them as failures.
        if (m_devIdSet.count(entry->devId))
            continue;
        if (entry->addSceneSuccess) {
            successes.push_back(entry);
        } else {
            entry->exeDpSuccess = false;
            failures.push_back(entry);
        }
    }
    // With every device unchanged there is no result to show, so the save goes on without waiting
    // for the user.
    if (successes.empty() && failures.empty()) {
        m_verificationView->closeView();
        JVVerificationViewDidDismiss();
        return;
    }
    m_verificationView->setDelegate(shared_from_this());
    m_verificationView->showWithSuccessList_failureList(successes, failures);
}

void JVLocalSceneSave::JVVerificationViewDidDismiss()
{
    // Lets only the first dismissal of a write through, so the continuation cannot run twice.
    if (!m_writing)
        return;
    m_writing = false;
    // The ids must be in the scene before proceed runs, as the cloud save is what follows.
    if (m_edited)
        rewriteSceneActionsWithSaveLocalSceneResult(*m_edited, m_localSceneModelArray);
    // Moved out and cleared before the call, with m_writing already false, so the continuation may
    // itself call start() without its new one being wiped afterwards.
    auto proceed = std::move(m_proceed);
    m_proceed = nullptr;
    if (proceed)
        proceed();
}

void JVLocalSceneSave::JVVerificationViewDidDismissRetry()
{
    // Writes the same entry list again and keeps m_proceed, which still waits for the final
    // dismissal.
    if (m_writing && m_edited)
        saveZigbeeLocalScene();
}
