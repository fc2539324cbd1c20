#pragma once
// JVSceneRunGate: whether a tapped scene can run at all. A scene without
// an id, one of only notices and delays, or one whose devices were all
// removed opens in the editor instead; one whose cached devices are all
// offline is refused with a text and nothing is sent.
//
//   switch (JVSceneRunGate::judge(*scene, lookup)) { case Verdict::Run: ... }
//
// Pure over the device lookup (the run sheet's), so the cases are a table.
//
// Thread-safety: main thread.

#include <string>

#include "features/scene/run/JVSceneRunSheet.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSceneRunGate {
public:
    enum class Verdict { Run, Edit, AllOffline };

    // Push, voice call and delay: no device, no row on the run card.
    static bool isNoticeAction(const std::string& executor);
    // Names the scene's notice actions as the user knows them, then judges.
    static Verdict judge(JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices);
    static bool devicesRemoved(const JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices);
    static bool allOffline(const JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices);
};
