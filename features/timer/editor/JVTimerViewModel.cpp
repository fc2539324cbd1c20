/*
 * Builds the timer a screen edits, works out the rows that screen shows and sends the result to
 * one of two services. A factory stores the ids and properties and then runs setUp, which fills
 * m_timer from an existing timer or from defaults. constructDatasourceWithCompletion asks whether
 * push is supported and then rebuilds m_commonArray; the row lookups take their offsets from that
 * array, so it has to run before them. Setters change only m_timer, and nothing is stored remotely
 * until commitSave. m_forLegacy and m_forUpdate, fixed when the editor is made, choose the service
 * and whether the save adds or updates.
 */
#include "features/timer/editor/JVTimerViewModel.h"

#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

// Null both for an empty id, as with a group timer that names no device, and for an id that finds
// no device, so callers must test the result.
std::shared_ptr<JarvoSmartDeviceModel> recordOf(const std::string& devId)
{
    if (devId.empty())
        return nullptr;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    return device ? device->deviceModel() : nullptr;
}

} // namespace

std::shared_ptr<JVTimerViewModel> JVTimerViewModel::withDevId(const std::string& devId, const std::string& category,
    std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer)
{
    auto editor = std::make_shared<JVTimerViewModel>();
    editor->m_devId = devId;
    editor->m_category = category;
    editor->m_properties = std::move(properties);
    // Has to come last: setUp reads m_properties for the default values and m_devId for the time
    // zone.
    editor->setUp(timer);
    return editor;
}

std::shared_ptr<JVTimerViewModel> JVTimerViewModel::withGroupId(const std::string& groupId, const std::string& gwId,
    const std::string& devId, std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer)
{
    auto editor = std::make_shared<JVTimerViewModel>();
    editor->m_groupId = groupId;
    editor->m_gwId = gwId;
    editor->m_devId = devId;
    editor->m_properties = std::move(properties);
    // Set here only; it sends the save, the push check and the zone hint down the cloud service's
    // branch.
    editor->m_forLegacy = true;
    editor->setUp(timer);
    return editor;
}

// An existing timer is copied as it is, so data points it lacks are not filled with defaults;
// dpValueAtIndex covers those when the row is drawn. A new timer starts enabled, runs once and
// holds a value for each property whose default key is neither missing nor null.
void JVTimerViewModel::setUp(const std::optional<JVTimerModel>& timer)
{
    if (timer) {
        m_timer = *timer;
        m_forUpdate = true;
        return;
    }
    m_timer = JVTimerModel {};
    m_timer.status = true;
    m_timer.dps = Value::dict();
    for (const auto& p : m_properties) {
        auto key = p.defaultKey();
        if (key && !key->isNilOrNull())
            m_timer.dps.set(p.dpId, *key);
    }
    m_timer.loops = JVTimer::kOnce;
    // Without a record the zone stays empty, and commitSave then falls back to the offset
    // JV_TimeDifferenceWithGMT gives without a name.
    if (auto record = recordOf(m_devId))
        m_timer.timezoneId = record->timezoneId();
}

std::shared_ptr<JarvoSmartTimer> JVTimerViewModel::timerService()
{
    if (!m_timerService)
        m_timerService = std::make_shared<JarvoSmartTimer>();
    return m_timerService;
}

std::shared_ptr<JVCloudTimerService> JVTimerViewModel::timerServiceLegacy()
{
    if (!m_timerServiceLegacy)
        m_timerServiceLegacy = std::make_shared<JVCloudTimerService>();
    return m_timerServiceLegacy;
}

// The completion runs exactly once for each answer, and before this method returns when there is
// no device id to ask about. A failed request counts as "push not supported", so the screen still
// gets its rows.
void JVTimerViewModel::constructDatasourceWithCompletion(Done completion)
{
    if (m_devId.empty()) {
        m_showPush = false;
        constructCommonArray();
        if (completion)
            completion();
        return;
    }
    // The request may outlive the editor. The completion is then still called, but no rows are
    // rebuilt, so it must not assume that the editor exists.
    std::weak_ptr<JVTimerViewModel> weak = weak_from_this();
    auto answered = [weak, completion](bool supported) {
        if (auto self = weak.lock()) {
            self->m_showPush = supported;
            self->constructCommonArray();
        }
        if (completion)
            completion();
    };
    timerServiceLegacy()->showPushWithDevId(m_devId, answered, [answered](const NSError&) { answered(false); });
}

// Rebuilds the fixed rows that stand above the data points. There are six without the tip and the
// push row and eight with both, so each row number derived from commonCount() is stale after a
// rebuild. The call also refreshes the tip text and may send a time zone, through showTimezoneTip.
void JVTimerViewModel::constructCommonArray()
{
    m_commonArray.clear();
    if (showTimezoneTip())
        m_commonArray.push_back(TimerTableCellTypeTip);
    m_commonArray.push_back(TimerTableCellTypeBlank);
    m_commonArray.push_back(TimerTableCellTypePicker);
    m_commonArray.push_back(TimerTableCellTypeBlank);
    m_commonArray.push_back(TimerTableCellTypeRepeat);
    m_commonArray.push_back(TimerTableCellTypeAlias);
    if (showAppPush() && m_showPush)
        m_commonArray.push_back(TimerTableCellTypeNotification);
    m_commonArray.push_back(TimerTableCellTypeBlank);
}

// Puts the zone's offset in place of the first "%@" of the localized text. A zone name that yields
// no offset gives false, so no tip row appears and m_tipText keeps its former value.
bool JVTimerViewModel::showHintWith(const std::string& zoneName)
{
    auto offset = JV_TimeDifferenceWithGMT(zoneName);
    if (!offset)
        return false;
    std::string text = jv_localized("jv_jx_timer_zone_remian");
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, *offset);
    m_tipText = text;
    return true;
}

// Decides whether the timer's zone differs from the phone's and, if so, prepares the tip. A phone
// in Europe/Paris with a device in Asia/Shanghai gets a tip with the device's offset; two equal
// names get none. This is more than a query: a device without a zone is given the phone's.
bool JVTimerViewModel::showTimezoneTip()
{
    std::string phone = JV_LocalTimeZoneName();
    auto record = recordOf(m_devId);
    // Used for groups, and for device kit timers without a record, where no device zone can be
    // compared. An empty account zone differs from the phone's name, so the tip then shows the
    // phone's own offset.
    auto byUser = [&] {
        std::string user = JarvoSmartUser::sharedInstance()->timezoneId();
        if (user == phone)
            return false;
        return showHintWith(user.empty() ? phone : user);
    };
    if (m_forLegacy) {
        if (!m_groupId.empty())
            return byUser();
        std::string zone = record ? record->timezoneId() : std::string();
        if (zone.empty()) {
            timerServiceLegacy()->timerUpdateDevId(m_devId, phone, nullptr, nullptr);
            return false;
        }
        return zone != phone && showHintWith(zone);
    }
    if (!record)
        return byUser();
    std::string zone = record->timezoneId();
    if (zone.empty()) {
        // The local record takes the phone's zone at once, without waiting for the service's
        // answer, and no tip is needed because both now agree.
        record->setTimezoneId(phone);
        timerService()->updateTimerWithDeviceId(m_devId, phone, nullptr, nullptr);
        return false;
    }
    return zone != phone && showHintWith(zone);
}

// A missing record matters differently on the two roads: the cloud road still lets m_showPush
// decide, while the device kit road refuses. Groups get no push row on the cloud road, whatever
// the service answered.
bool JVTimerViewModel::showAppPush() const
{
    auto record = recordOf(m_devId);
    if (m_forLegacy) {
        if (!m_groupId.empty())
            return false;
        if (record && record->gwType() == "v")
            return false;
        return m_showPush;
    }
    if (!record || record->gwType() == "v")
        return false;
    return m_showPush;
}

std::string JVTimerViewModel::identifierWithIndex(std::int64_t row) const
{
    if (row >= 0 && row < commonCount())
        return m_commonArray[std::size_t(row)];
    return "nothing matched....";
}

// Data point rows follow the fixed ones: with six fixed rows, row 6 is property 0 and row 8 is
// property 2. Fixed rows and rows past the end give null. The pointer leads into m_properties, so
// it must not be kept longer than the editor.
const JVDeviceProperty* JVTimerViewModel::devicePropertyAtIndex(std::int64_t row) const
{
    std::int64_t at = row - commonCount();
    if (row < commonCount() || at >= dpsCount())
        return nullptr;
    return &m_properties[std::size_t(at)];
}

std::optional<std::string> JVTimerViewModel::dpValueAtIndex(std::int64_t row) const
{
    const JVDeviceProperty* p = devicePropertyAtIndex(row);
    if (!p)
        return std::nullopt;
    // A value stored in the timer wins; otherwise the row shows the property's own selected entry,
    // which is not written into the timer by being shown.
    if (m_timer.dps.contains(p->dpId))
        return p->valueForKey(m_timer.dps[p->dpId]);
    return p->valueAtIndex(p->seledted);
}

std::string JVTimerViewModel::loopsString() const
{
    if (m_timer.loops.empty())
        return "Once";
    return JVTimer::repeatStringOf(m_timer.loops);
}

// Sends the edited timer with one request. Either callback may be null, and the editor itself is
// not captured, so the caller's callbacks must guard whatever they use.
void JVTimerViewModel::commitSave(Done success, Failure failure)
{
    auto done = [success] {
        if (success)
            success();
    };
    auto failed = [failure](const NSError& error) {
        if (failure)
            failure(error);
    };
    if (m_forLegacy) {
        JVTimer timer = JVTimer::constructWithTimerModel(m_timer);
        // A saved timer runs: saving a disabled one turns it on again.
        timer.status = true;
        auto service = timerServiceLegacy();
        std::optional<std::string> alias = m_timer.aliasName;
        if (m_forUpdate && !m_groupId.empty())
            service->timerUpdateGroupId(m_groupId, timer.timerId, timer, m_timer.isAppPush, alias, done, failed);
        else if (m_forUpdate)
            service->timerUpdateGwId(m_gwId, m_devId, timer.timerId, timer, m_timer.isAppPush, alias, done, failed);
        else if (!m_groupId.empty())
            service->timerAddGroupId(m_groupId, timer, m_timer.isAppPush, alias, done, failed);
        else
            service->timerAddGwId(m_gwId, m_devId, timer, m_timer.isAppPush, alias, done, failed);
    } else {
        // The device kit is given an offset rather than a zone name. If none can be worked out, a
        // null value is passed on.
        std::optional<std::string> offset = m_timer.timezoneId.empty() ? JV_TimeDifferenceWithGMT()
                                                                       : JV_TimeDifferenceWithGMT(m_timer.timezoneId);
        Value zone = offset ? Value(*offset) : Value();
        if (m_forUpdate)
            timerService()->updateTimerWithTask(m_category, Value(m_timer.loops), m_devId, m_timer.timerId,
                Value(m_timer.time), m_timer.dps, zone, m_timer.isAppPush, Value(m_timer.aliasName), done, failed);
        else
            timerService()->addTimerWithTask(m_category, Value(m_timer.loops), m_devId, Value(m_timer.time),
                m_timer.dps, zone, m_timer.isAppPush, Value(m_timer.aliasName), done, failed);
    }
    // Recorded as soon as the request has been handed over, so a save that later fails is counted
    // too.
    jv_usageEvent(JV_EVENT_DEVICE_TIMER_NOTIFICATION, Value::dict({ { "isOn", m_timer.isAppPush } }));
}
