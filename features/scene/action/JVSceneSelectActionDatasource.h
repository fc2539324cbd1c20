#pragma once
// JVSceneSelectActionDatasource: the rows of the action type menu and what
// their taps do. The menu type chooses the rows (0 device only; 2 run
// scene, automation, notice, delay, device; otherwise automation, delay,
// device); each row is made once, with the edited rule's counts of that
// moment. Running a scene and sending a notice are refused on a tap-to-run
// scene with a passing message.
//
//   JVSceneSelectActionDatasource source;
//   source.setType(2);
//   for (const auto& row : source.availableActions()) ...
//   source.clickHeaderIndex(0);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "features/scene/action/JVSceneSelectActionEntity.h"
#include "platform/foundation/Value.h"

class JVSceneSelectActionDatasource {
public:
    std::uint64_t type() const { return m_type; }
    void setType(std::uint64_t type) { m_type = type; }
    std::uint64_t deviceType() const { return m_deviceType; }
    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    const Value& sceneExtraInfo() const { return m_sceneExtraInfo; }
    void setSceneExtraInfo(Value extra) { m_sceneExtraInfo = std::move(extra); }

    std::vector<JVSceneSelectActionEntity> availableActions();
    void clickHeaderIndex(std::size_t index);
    // The refusals shared with the chooser.
    static void handleExcuteSceneClick();
    static void handlePushNotiClisk();

    // The edited rule's actions that run a scene, and that switch automations.
    static std::size_t runSceneCount();
    static std::size_t autoCount();

    const JVSceneSelectActionEntity& sceneEntity();
    const JVSceneSelectActionEntity& autoEntity();
    const JVSceneSelectActionEntity& notifyEntity();
    const JVSceneSelectActionEntity& delayEntity();
    const JVSceneSelectActionEntity& deviceEntity();

private:
    std::uint64_t m_type { 0 };
    std::uint64_t m_deviceType { 0 };
    Value m_sceneExtraInfo = Value::dict();
    std::optional<JVSceneSelectActionEntity> m_scene, m_auto, m_notify, m_delay, m_device;
};
