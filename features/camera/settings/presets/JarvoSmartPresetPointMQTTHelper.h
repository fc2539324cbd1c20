#pragma once
// JarvoSmartPresetPointMQTTHelper: what the preset list and its
// configuration pages share for one PTZ camera: the preset slots and
// directions the camera's schema lists, the number of the preset the
// next command is about, and the two preset commands ("ipc_preset_action"
// sends the camera to a stored position, "ipc_preset_set" stores where it
// looks now) written through its own DP manager. Each command ends in
// exactly one of its blocks: the camera's report of the point, or an
// error (no such point in the schema, a failed publish, no report in 10 s).
//
//   auto helper = JarvoSmartPresetPointMQTTHelper::initWithDevId(devId);
//   helper->setPointNumString("2");
//   helper->savePositionForPersetPoint("2", done, failed);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraDPManager;
class JarvoSmartDevice;

class JarvoSmartPresetPointMQTTHelper {
public:
    using Success = std::function<void(const Value& reported)>;
    using Failure = std::function<void(const NSError& error)>;

    static std::shared_ptr<JarvoSmartPresetPointMQTTHelper> initWithDevId(const std::string& devId);

    const std::string& devId() const { return m_devId; }
    const std::string& pointNumString() const { return m_pointNumString; }
    void setPointNumString(std::string point) { m_pointNumString = std::move(point); }
    std::shared_ptr<JarvoSmartDevice> device();
    std::shared_ptr<JarvoSmartCameraDPManager> dpManager();

    // The enum ranges of "ipc_preset_set" and of the PTZ direction point;
    // nothing when the schema has no such point (for the directions also
    // when the point lists no values: every direction is then allowed).
    std::optional<std::vector<std::string>> fetchRangeOfPresetPoint();
    std::optional<std::vector<std::string>> fetchRangeOfDevicePTZConfig();

    void actionForPresetPoint(const std::string& point, Success success, Failure failure);
    void savePositionForPersetPoint(const std::string& point, Success success, Failure failure);

    // The direction value a pad tag stands for (1 right, 2 left, 8 down,
    // anything else up).
    static const char* directionForTag(unsigned tag);

private:
    explicit JarvoSmartPresetPointMQTTHelper(std::string devId);
    void send(const char* code, const std::string& point, const char* sent, const char* failed, Success success,
        Failure failure);

    std::string m_devId;
    std::string m_pointNumString;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
};
