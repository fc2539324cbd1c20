#pragma once
// JVSceneRunner: runs a tap-to-run scene with its run card. A scene that
// cannot run opens in the editor instead (no id, only notices, every
// device removed), or is refused with a text when its devices are all
// offline (JVSceneRunGate). Otherwise each run gets a new sheet
// (JVSceneRunSheet) that the registered presenter shows before the command
// goes out, and the road is chosen: a new local scene goes to its gateway
// and a gateway-kept one over the LAN (the scene object's roads), a scene
// whose devices are reached locally goes action by action
// (JVSmartSceneLocalLanExecutor), a recommended template is triggered for
// the current home, and the rest runs in the cloud. Device, group and mesh
// reports reach the latest sheet while it ticks; the cloud's answer
// settles the rows that no device confirms (mesh nodes and infrared codes
// count as set once the cloud ran them). An action the LAN road could not
// send fails its row and is not run again in the cloud; a gateway's failed
// start fails the run. The caller hears exactly one answer. A cloud run
// that switched a cached automation posts kNotificationAutoChangedWhenExe,
// so the automation list reloads.
//
//   JVSceneRunner::shared()->setPresenter([](auto sheet) { JVSceneActionView::show(sheet); });
//   JVSceneRunner::shared()->run(model, done, failed);
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "features/scene/run/JVSceneRunSheet.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "features/scene/run/JVSmartSceneLocalLanExecutor.h"
#include "sdk/scene/Objects/JVSceneRunRoad.h"

inline constexpr const char* kNotificationAutoChangedWhenExe = "kNotificationAutoChangedWhenExe";

class JVSceneRunner : public std::enable_shared_from_this<JVSceneRunner> {
public:
    using Presenter = std::function<void(const std::shared_ptr<JVSceneRunSheet>&)>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    static std::shared_ptr<JVSceneRunner> shared();

    // Who shows a sheet; without one the run goes on unseen.
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    // The device facts of the sheets and road facts of the runs (tests).
    void setDeviceLookup(JVSceneRunSheet::DeviceLookup lookup) { m_devices = std::move(lookup); }
    void setRoadFacts(std::optional<JVSceneRunRoad::Facts> facts) { m_roadFacts = std::move(facts); }
    void setLanFacts(std::optional<JVSmartSceneLocalLanExecutor::Facts> facts) { m_lanFacts = std::move(facts); }
    // Who opens a scene that cannot run in the editor (the module sets it).
    void setEditorOpener(std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)> opener)
    {
        m_editor = std::move(opener);
    }
    // The cached record of an id, run in place of the one handed in.
    void setSceneLookup(std::function<std::shared_ptr<JarvoSmartSceneModel>(const std::string&)> lookup)
    {
        m_lookup = std::move(lookup);
    }

    // Runs the scene; `done` or `failed` once, on the main queue. A scene
    // opened in the editor is done; an all-offline one fails with its text.
    void run(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done = nullptr, Failure failed = nullptr);

    const std::shared_ptr<JVSceneRunSheet>& latestSheet() const { return m_sheet; }
    enum class Road { None, Editor, Refused, Local, Kit, Recommended };
    // The road of the last run.
    Road lastRoad() const { return m_lastRoad; }
    // Forgets the presenter, the lookups and the sheet (sign-out, tests).
    void reset();

private:
    void observeReports();
    void runWithKit(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::function<void(const std::optional<NSError>&)> finish);
    void cloudRunSucceeded(const JarvoSmartSceneModel& scene);

    Presenter m_presenter;
    JVSceneRunSheet::DeviceLookup m_devices;
    std::optional<JVSceneRunRoad::Facts> m_roadFacts;
    std::optional<JVSmartSceneLocalLanExecutor::Facts> m_lanFacts;
    std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)> m_editor;
    std::function<std::shared_ptr<JarvoSmartSceneModel>(const std::string&)> m_lookup;
    Road m_lastRoad { Road::None };
    std::shared_ptr<JVSceneRunSheet> m_sheet;
    bool m_observing { false };
};
