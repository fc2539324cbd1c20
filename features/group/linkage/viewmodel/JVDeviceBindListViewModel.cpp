/*
 * Keeps the rows of one multi-control group, the devices whose data points are bound to that of a
 * main device, and carries its loading, saving and switching to the cloud. Loads and saves both
 * end in rebuildRows, which turns the answer into m_datas and takes the copy m_datasCopy. A device
 * added by getSelectDeviceList changes m_datas alone, so a refused save can go back to the copy. A
 * load has to come first, because it sets the main device and data point that the other methods
 * build on. Completions run on failure too, and just the one for switching the group says how it
 * went.
 */
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVDeviceBindListViewModel);

namespace {

// A missing or null field becomes an empty string, which the rest of this code takes to mean no
// value.
std::string text(const Value& v)
{
    return v.isNilOrNull() ? std::string() : v.stringValue();
}

// A decimal id as the cloud takes it: its number, or "" when it has none.
Value idValue(const std::string& id)
{
    // Anything but plain digits counts as no id: "12" gives the number 12, while "", "-1" and "a1"
    // give "".
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        return "";
    return Value(std::int64_t(std::stoll(id)));
}

} // namespace

// Joins an entry of the group with what the home cache knows of its device. If the device is not
// cached, icon, device name and room stay empty and the data point's name can come from the entry
// alone.
JVDeviceBindListModel JVDeviceBindListModel::modelWithDic(const Value& dic, bool mainDev)
{
    JVDeviceBindListModel row;
    row.isMainDev = mainDev;
    row.devId = text(dic["devId"]);
    row.dpId = text(dic["dpId"]);
    row.detailId = text(dic["id"]);
    row.multiControlId = text(dic["multiControlId"]);
    auto device = JarvoSmartDevice::deviceWithDeviceId(row.devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (model) {
        row.iconURL = model->iconUrl();
        row.deviceName = model->name();
        if (auto room = JarvoSmartRoom::roomWithRoomId(model->roomId(), model->homeId()))
            if (auto roomModel = room->roomModel())
                row.roomName = roomModel->name();
        // The name is sought in three places, and the first that is not empty wins: the device's
        // own names keyed by data point id, then the entry's dpName, then the schema's name for
        // that id.
        row.dpName = model->dpName()[row.dpId].stringValue();
    }
    if (row.dpName.empty())
        row.dpName = dic["dpName"].stringValue();
    if (row.dpName.empty() && model)
        for (const auto& point : model->schemaArray())
            if (point.dpId == row.dpId) {
                row.dpName = point.name;
                break;
            }
    return row;
}

std::shared_ptr<JVDeviceBindService> JVDeviceBindListViewModel::bindService()
{
    if (!m_service)
        m_service = std::make_shared<JVDeviceBindService>();
    return m_service;
}

// Makes a row for a device not yet in the group. The entry has no ids of its own, so detailId
// stays empty and savePayload sends it as "".
JVDeviceBindListModel JVDeviceBindListViewModel::getDeviceModel(const std::string& devId, const std::string& dpId) const
{
    return JVDeviceBindListModel::modelWithDic(Value::dict({ { "devId", devId }, { "dpId", dpId } }), devId == m_mainDevId);
}

// Replaces the rows and puts the main device first. m_isEmpty is an input here: if set, the
// members are ignored, the main device becomes the lone row and the flag is cleared, since there
// is a row again.
void JVDeviceBindListViewModel::rebuildRows(const Value& members)
{
    m_datas.clear();
    if (m_isEmpty) {
        m_datas.push_back(getDeviceModel(m_mainDevId, m_mainDevDpId));
        m_isEmpty = false;
    } else {
        for (const Value& entry : members.arrayValue()) {
            auto row = JVDeviceBindListModel::modelWithDic(entry, false);
            if (row.devId == m_mainDevId) {
                row.isMainDev = true;
                // With M as the main device, members B, M, C become M, B, C; the others keep their
                // order.
                m_datas.insert(m_datas.begin(), row);
            } else {
                m_datas.push_back(row);
            }
        }
    }
    // The rows now match the cloud's answer, and this copy is what a failed or refused save
    // returns to.
    m_datasCopy = m_datas;
}

void JVDeviceBindListViewModel::getCurrentDpBindOtherDeviceList(const std::string& devId, const std::string& dpId,
    const std::shared_ptr<UIView>& view, Completion completion)
{
    // Set before the request, because rebuildRows compares the members with this id when the
    // answer comes.
    m_mainDevId = devId;
    m_mainDevDpId = dpId;
    // A repeated load while one is still out does not put up a second HUD; both callbacks reset
    // m_hud so that a later load can show one.
    if (!m_hud)
        m_hud = JXProgressUtils::showMessag("", view);
    std::weak_ptr<JVDeviceBindListViewModel> weak = sharedFromThis<JVDeviceBindListViewModel>();
    std::weak_ptr<UIView> weakView = view;
    auto done = [completion] { if (completion) completion(); };
    bindService()->getCurrentDpBindDeviceList(devId, dpId,
        [weak, weakView, done](const Value& result) {
            JXProgressUtils::hideHUDForView(weakView.lock(), false);
            if (auto self = weak.lock()) {
                self->m_hud.reset();
                const Value& group = result["multiGroup"];
                self->m_groupName = group["groupName"].stringValue();
                // Has to be set before rebuildRows below, which reads it to choose between the
                // members and the lone main row.
                self->m_isEmpty = group["groupDetail"].arrayValue().empty();
                self->m_enabled = group["enabled"].boolValue();
                self->m_multiControlId = text(group["id"]);
                const auto& rules = result["parentRules"].arrayValue();
                self->m_isBindAuto = !rules.empty();
                if (!rules.empty()) {
                    // Rule names are joined by commas: rules named A and B give "A,B".
                    std::string names;
                    for (const Value& rule : rules)
                        names += (names.empty() ? "" : ",") + rule["name"].stringValue();
                    self->m_autoName = names;
                }
                self->rebuildRows(group["groupDetail"]);
            }
            // Outside the check above, so the caller hears of the end even if the view model is
            // gone.
            done();
        },
        [weak, weakView, done](const NSError& error) {
            JXProgressUtils::hideHUDForView(weakView.lock(), false);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock()) {
                self->m_hud.reset();
                // A failed load keeps rows shown earlier; with none, the main device still appears
                // by itself.
                if (self->m_datas.empty())
                    self->m_datas.push_back(self->getDeviceModel(self->m_mainDevId, self->m_mainDevDpId));
                self->m_isEmpty = self->m_datas.empty();
            }
            done();
        });
}

// Adds the chosen device locally, without a request, and calls the completion before returning.
// m_datasCopy is left alone, so the row is lost again if the save that follows fails.
void JVDeviceBindListViewModel::getSelectDeviceList(const std::string& devId, const std::string& dpId, Completion completion)
{
    if (m_datas.empty())
        m_datas.push_back(getDeviceModel(m_mainDevId, m_mainDevDpId));
    m_datas.push_back(getDeviceModel(devId, dpId));
    m_isEmpty = m_datas.empty();
    if (completion)
        completion();
}

// Builds the request from the rows it is given, not from m_datas. A row with dpId "1" and no
// detailId is sent with dpId 1 and id "", and a missing groupId likewise becomes "".
Value JVDeviceBindListViewModel::savePayload(const std::vector<JVDeviceBindListModel>& rows, const std::string& groupName,
    const std::optional<std::string>& groupId)
{
    Value members = Value::array();
    for (const auto& row : rows)
        members.append(Value::dict({ { "devId", row.devId }, { "dpId", idValue(row.dpId) }, { "id", idValue(row.detailId) } }));
    return Value::dict({ { "groupExpr", Value::dict({ { "groupName", groupName }, { "groupType", 1 },
                                            { "id", idValue(groupId.value_or("")) }, { "groupDetail", members } }) } });
}

void JVDeviceBindListViewModel::saveDeviceBindMultiControl(const std::vector<JVDeviceBindListModel>& rows,
    const std::string& groupName, const std::optional<std::string>& groupId, Completion completion)
{
    auto done = [completion] { if (completion) completion(); };
    if (m_saving) {
        // The running save decides the group; this one's change is undone.
        m_datas = m_datasCopy;
        m_isEmpty = m_datas.empty();
        JXProgressUtils::showError(jv_localized("jv_device_bind_save_running"));
        // Put off to the main queue, so the completion runs after this call has returned and not
        // in the middle of it.
        DispatchQueue::main()->async(done);
        return;
    }
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceBindListViewModel> weak = sharedFromThis<JVDeviceBindListViewModel>();
    bindService()->saveDeviceBindMultiControl(savePayload(rows, groupName, groupId),
        [weak, done](const Value& result) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock()) {
                self->m_saving = false;
                // Name, id and rows are taken from the answer, not from what was sent, so ids
                // given out by the cloud are there for the next save.
                self->m_groupName = result["groupName"].stringValue();
                self->m_multiControlId = text(result["id"]);
                // A dissolved group (the rows emptied) is off.
                self->m_enabled = !self->m_isEmpty;
                // Must stay behind the line that sets m_enabled, because it clears m_isEmpty; the
                // other way round a dissolved group would count as on.
                self->rebuildRows(result["groupDetail"]);
            }
            done();
        },
        [weak, done](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock()) {
                self->m_saving = false;
                // Only the rows are rolled back; the group's name, id and enabled state were not
                // touched by this attempt.
                self->m_datas = self->m_datasCopy;
                self->m_isEmpty = self->m_datas.empty();
            }
            done();
        });
}

// Switches the group last loaded or saved, by its m_multiControlId. m_enabled changes once the
// cloud has agreed, and the completion gets true then; on an error it gets false and the state
// stays as it was.
void JVDeviceBindListViewModel::setControlGroupStatus(bool enable, std::function<void(bool)> completion)
{
    auto done = [completion](bool confirmed) { if (completion) completion(confirmed); };
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceBindListViewModel> weak = sharedFromThis<JVDeviceBindListViewModel>();
    bindService()->setControlGroupStatus(enable, m_multiControlId,
        [weak, enable, done] {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock())
                self->m_enabled = enable;
            done(true);
        },
        [weak, done](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->m_isEmpty = self->m_datas.empty();
            done(false);
        });
}
