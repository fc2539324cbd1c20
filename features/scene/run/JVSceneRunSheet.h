#pragma once
// JVSceneRunSheet: what the run card of a tap-to-run scene shows, row by
// row, while the scene runs: waiting for a delay, running, done, device
// offline, or no response. The card (JVSceneActionView) draws it; this
// object keeps the rows and their one-second clock on the platform clock,
// so a test moves a ManualClock and reads the rows.
//
//   auto sheet = std::make_shared<JVSceneRunSheet>(JVSceneRunSheet::kitDevices());
//   sheet->start(scene->name, scene->actions);
//   sheet->cloudAnswered(std::nullopt);                  // the run started
//   sheet->report("lamp-1", Value::dict({{"1", true}}));  // a device reported
//
// A device row is judged at its start second and ten seconds later; it is
// done when the device already holds the action's values, or when reports
// have carried every data point of the action with the action's value. A
// group's row is judged the same way over its members: done once every
// member holds or reported the values, offline when none is reachable. A
// row without a device to report (another rule, a notice) follows the
// cloud's answer to the run: done once the run started, failed when it was
// refused, never "no response" after a success. A refused run turns every
// row not yet settled into a failure; so does a send the phone itself could
// not make (sendFailed).
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class NSTimer;

struct JVSceneRunRow {
    enum Status : std::int64_t { Running = 0, Done = 1, Offline = 2, NoResponse = 3, Waiting = 4 };

    std::shared_ptr<JarvoSmartSceneActionModel> action;
    // The sum of the delays before this action.
    std::int64_t delaySeconds { 0 };
    std::int64_t passedSeconds { 0 };
    Status status { Running };
    // The action's points that reports have confirmed so far.
    Value confirmed { Value::dict() };
    // A group's members, and the points each has confirmed.
    std::vector<std::string> members;
    std::map<std::string, Value> memberConfirmed;

    std::int64_t remainDelaySeconds() const { return std::max<std::int64_t>(0, delaySeconds - passedSeconds); }
    // Whether a device reports for this row (a device or IR action).
    bool watchesDevice() const;
    bool watchesGroup() const;
};

class JVSceneRunSheet : public std::enable_shared_from_this<JVSceneRunSheet> {
public:
    // What the device kit knows of one device; nullopt when not cached.
    struct DeviceState {
        bool online { true };
        // 6: a mesh device behind a gateway; its offline text differs.
        std::uint64_t deviceType { 0 };
        bool cloudOnline { true };
        std::uint64_t capability { 0 };
        // The data point ids whose mode is "wr" (written, never reported).
        std::vector<std::string> writeOnlyPoints;
        Value dps;
    };
    using DeviceLookup = std::function<std::optional<DeviceState>(const std::string& devId)>;
    static DeviceLookup kitDevices();
    // The device ids of a group's members.
    using GroupLookup = std::function<std::vector<std::string>(const std::string& groupId)>;
    static GroupLookup kitGroups();

    static constexpr std::int64_t kJudgeAfterSeconds = 10;
    static constexpr std::uint64_t kNoReportCapability = 8192;

    explicit JVSceneRunSheet(DeviceLookup devices, GroupLookup groups = kitGroups());
    ~JVSceneRunSheet();

    // Builds the rows and starts the clock (its first tick at once).
    void start(const std::string& title, const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions);
    // The cloud's answer to the run: nullopt when it started.
    void cloudAnswered(const std::optional<NSError>& error);
    // A device report; empty reports and unknown ids change nothing.
    void report(const std::string& devId, const Value& dps);
    // The phone could not send an action to this device or group: its
    // rows still running fail.
    void sendFailed(const std::string& entityId);
    // The run reached a device that never reports it (a mesh node behind
    // the cloud): its rows count as done once their delays have passed.
    void assumeSet(const std::string& devId);
    // Stops the clock; the rows stay as they are.
    void stop();

    const std::string& title() const { return m_title; }
    const std::vector<JVSceneRunRow>& rows() const { return m_rows; }
    // The ids of the device, IR and group actions, in order, repeats kept.
    const std::vector<std::string>& devIds() const { return m_devIds; }
    const std::optional<NSError>& cloudError() const { return m_cloudError; }
    // What the sheet knows of the devices (the card's rows read it too).
    const DeviceLookup& devices() const { return m_devices; }
    bool ticking() const { return m_timer != nullptr; }
    // Told after every change of the rows.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The rows of a list of actions: pushes and voice messages get none; a
    // delay adds its seconds to the rows after it.
    static std::vector<JVSceneRunRow> rowsOf(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions);
    // "minutes" × 60 + "seconds" of a delay action, else 0.
    static std::int64_t delaySecondsOf(const JarvoSmartSceneActionModel& action);
    static bool isSupportedExecutor(const std::string& executor);
    // The card's size for a screen width and a number of rows.
    struct Size {
        double width { 0 }, height { 0 };
    };
    static Size cardSize(double screenWidth, std::size_t rowCount);

private:
    void tick();
    // Whether the device already holds the action's values (or never reports).
    bool alreadyDone(const JVSceneRunRow& row) const;
    bool holds(const std::string& devId, const Value& target, const Value& confirmed) const;
    bool offline(const JVSceneRunRow& row) const;
    bool deviceOffline(const std::string& devId) const;
    bool watches(const JVSceneRunRow& row) const { return row.watchesDevice() || row.watchesGroup(); }
    void settleWithoutDevice(JVSceneRunRow& row);
    void changed();

    DeviceLookup m_devices;
    GroupLookup m_groups;
    std::string m_title;
    std::vector<JVSceneRunRow> m_rows;
    std::vector<std::string> m_devIds;
    std::shared_ptr<NSTimer> m_timer;
    std::optional<double> m_begin;
    std::int64_t m_elapsed { 0 };
    // nullopt until the cloud answered; then whether the run started.
    std::optional<bool> m_cloudStarted;
    std::optional<NSError> m_cloudError;
    std::vector<std::string> m_assumedSet;
    std::function<void()> m_onChange;
};
