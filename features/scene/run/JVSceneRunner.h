#pragma once
// JVSceneRunner: runs a tap-to-run scene with its run card. Each run gets a
// new sheet (JVSceneRunSheet) that the registered presenter shows before
// the command goes out; device and group reports from the device kit reach
// the latest sheet while it ticks, and the cloud's answer settles the rows
// that no device confirms. A failed local send is shown, and the scene
// then runs in the cloud (the scene object's rule), so the caller still
// hears exactly one answer.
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
#include "sdk/scene/Objects/JVSceneRunRoad.h"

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

    // Runs the scene; `done` or `failed` once, on the main queue. A scene
    // without an id fails at once with the kit's error.
    void run(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done = nullptr, Failure failed = nullptr);

    const std::shared_ptr<JVSceneRunSheet>& latestSheet() const { return m_sheet; }
    // Forgets the presenter, the lookups and the sheet (sign-out, tests).
    void reset();

private:
    void observeReports();

    Presenter m_presenter;
    JVSceneRunSheet::DeviceLookup m_devices;
    std::optional<JVSceneRunRoad::Facts> m_roadFacts;
    std::shared_ptr<JVSceneRunSheet> m_sheet;
    bool m_observing { false };
};
