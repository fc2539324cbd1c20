#pragma once
// JVTimerViewModel: the timer being created or edited on the timer detail
// screen: its time, repeat mask, data points, note and push switch; which
// rows the screen shows; the time-zone hint; and the save, by one of two
// roads: the cloud timer service (forLegacy, the group/gateway editor the
// timer list opens) or the device kit's category timers (the device
// editor the category list opens).
//
//   auto editor = JVTimerViewModel::withGroupId("", gwId, devId, properties, std::nullopt);
//   editor->constructDatasourceWithCompletion([&] { table->reloadData(); });
//   editor->setTime("07:30");
//   editor->commitSave(onSaved, onError);
//
// A save keeps the timer's state: a disabled timer saved from here stays
// disabled (a new timer starts enabled).
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/model/JVDeviceProperty.h"
#include "features/timer/model/JVTimer.h"
#include "features/timer/service/JVCloudTimerService.h"
#include "sdk/device/Timer/JarvoSmartTimer.h"

inline constexpr const char* TimerTableCellTypeTip = "TimerTableCellTypeTip";
inline constexpr const char* TimerTableCellTypePicker = "TimerTableCellTypePicker";
inline constexpr const char* TimerTableCellTypeRepeat = "TimerTableCellTypeRepeat";
inline constexpr const char* TimerTableCellTypeAlias = "TimerTableCellTypeAlias";
inline constexpr const char* TimerTableCellTypeNotification = "TimerTableCellTypeNotification";
inline constexpr const char* TimerTableCellTypeBlank = "TimerTableCellTypeBlank";

// Recorded at each save with {"isOn": the push switch}.
inline constexpr const char* JV_EVENT_DEVICE_TIMER_NOTIFICATION = "7eb0eec9c6683e4937b5c9e010c2c0f0";

class JVTimerViewModel : public std::enable_shared_from_this<JVTimerViewModel> {
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    // initWithDevId:category:propertyDic:timerModel:
    static std::shared_ptr<JVTimerViewModel> withDevId(const std::string& devId, const std::string& category,
        std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer);
    // initWithGroupId:gwId:devId:propertyDic:timerModel:
    static std::shared_ptr<JVTimerViewModel> withGroupId(const std::string& groupId, const std::string& gwId,
        const std::string& devId, std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer);

    void constructDatasourceWithCompletion(Done completion);
    void constructCommonArray();
    bool showTimezoneTip();
    bool showAppPush() const;

    std::string identifierWithIndex(std::int64_t row) const;
    const JVDeviceProperty* devicePropertyAtIndex(std::int64_t row) const;
    std::optional<std::string> dpValueAtIndex(std::int64_t row) const;
    std::string loopsString() const;
    bool forEdit() const { return m_forUpdate; }
    bool forLegacy() const { return m_forLegacy; }
    bool showPush() const { return m_showPush; }
    std::int64_t commonCount() const { return std::int64_t(m_commonArray.size()); }
    std::int64_t dpsCount() const { return std::int64_t(m_properties.size()); }
    const std::vector<std::string>& commonArray() const { return m_commonArray; }
    const std::string& timezonText() const { return m_tipText; }

    const JVTimerModel& timer() const { return m_timer; }
    const std::string& time() const { return m_timer.time; }
    void setTime(const std::string& time) { m_timer.time = time; }
    const std::string& loops() const { return m_timer.loops; }
    void setLoops(const std::string& loops) { m_timer.loops = loops; }
    const Value& dps() const { return m_timer.dps; }
    void setDps(const Value& dps) { m_timer.dps = dps.isDictionary() ? dps : Value::dict(); }
    const std::string& aliasName() const { return m_timer.aliasName; }
    void setAliasName(const std::string& alias) { m_timer.aliasName = alias; }
    bool isAppPush() const { return m_timer.isAppPush; }
    void setIsAppPush(bool on) { m_timer.isAppPush = on; }
    const std::string& timezoneId() const { return m_timer.timezoneId; }

    std::shared_ptr<JarvoSmartTimer> timerService();
    std::shared_ptr<JVCloudTimerService> timerServiceLegacy();

    void commitSave(Done success, Failure failure);

private:
    void setUp(const std::optional<JVTimerModel>& timer);
    bool showHintWith(const std::string& zoneName);

    std::string m_devId;
    std::string m_category;
    std::vector<JVDeviceProperty> m_properties;
    JVTimerModel m_timer;
    std::vector<std::string> m_commonArray;
    std::shared_ptr<JarvoSmartTimer> m_timerService;
    bool m_forUpdate { false };
    std::string m_tipText;
    std::shared_ptr<JVCloudTimerService> m_timerServiceLegacy;
    std::string m_groupId;
    std::string m_gwId;
    bool m_forLegacy { false };
    bool m_showPush { false };
};
