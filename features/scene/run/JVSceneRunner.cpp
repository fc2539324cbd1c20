/*
 * Takes a tapped scene from model to sent commands and ties the run to its sheet. run() prefers
 * the cached record, lets the gate turn the scene away, then replaces m_sheet and picks a road:
 * the LAN executor sends action by action, while runWithKit() hands the whole scene to the kit's
 * scene object. Results come back on two paths: notifications feed device reports into the current
 * m_sheet, and the answer callbacks settle the sheet they captured. Those callbacks hold the sheet
 * weakly, so they do not keep a replaced one alive.
 */
#include "features/scene/run/JVSceneRunner.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/run/JVSceneRunGate.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<JVSceneRunner> JVSceneRunner::shared()
{
    // The pointer is allocated and never deleted, so no destructor runs at exit while a queued
    // block or notification might still arrive. A shared_ptr has to own the object, because
    // observeReports() and runWithKit() call shared_from_this() and weak_from_this().
    static auto& instance = *new auto(std::make_shared<JVSceneRunner>());
    return instance;
}

// m_observing stays set on purpose, since the observers remain registered. Clearing it here would
// make the next run register them again and deliver each report twice.
void JVSceneRunner::reset()
{
    // Others, such as the presenter's card, may share the sheet, so dropping this pointer need not
    // end its clock; it is stopped explicitly.
    if (m_sheet)
        m_sheet->stop();
    m_sheet.reset();
    m_presenter = nullptr;
    m_devices = nullptr;
    m_roadFacts.reset();
    m_lanFacts.reset();
    m_editor = nullptr;
    m_lookup = nullptr;
    m_lastRoad = Road::None;
}

void JVSceneRunner::observeReports()
{
    if (m_observing)
        return;
    m_observing = true;
    std::weak_ptr<JVSceneRunner> weak = weak_from_this();
    // The three notifications differ only in the key that holds the id. The handler reads m_sheet
    // when a report arrives, not when it is registered, so one registration serves the sheets of
    // later runs too.
    auto forward = [weak](const char* idKey) {
        return [weak, idKey](const NSNotification& n) {
            auto self = weak.lock();
            if (!self || !self->m_sheet || !self->m_sheet->ticking())
                return;
            Value payload = JVNotificationPayload::valueOf(n);
            self->m_sheet->report(payload[idKey].stringValue(), payload["dps"]);
        };
    };
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(shared_from_this(), kNotificationDeviceDpsUpdate, forward("devId"), nullptr, DispatchQueue::main());
    center.addObserver(shared_from_this(), kNotificationGroupDpsUpdate, forward("groupId"), nullptr, DispatchQueue::main());
    center.addObserver(shared_from_this(), kNotificationMeshDeviceDpsChange, forward("devId"), nullptr, DispatchQueue::main());
}

void JVSceneRunner::run(const std::shared_ptr<JarvoSmartSceneModel>& handed, Done done, Failure failed)
{
    // Maps the optional error to one of the two callbacks: an error goes to `failed`, nullopt to
    // `done`. Either may be null, and then that outcome is dropped silently.
    auto finish = [done, failed](const std::optional<NSError>& error) {
        if (error) {
            if (failed)
                failed(*error);
        } else if (done) {
            done();
        }
    };
    // Answers decided inside run() are queued, so the caller's callback does not fire before run()
    // has returned.
    auto later = [finish](std::optional<NSError> error) { DispatchQueue::main()->async([finish, error] { finish(error); }); };
    if (!handed) {
        later(JVSceneError::make("Error scene"));
        return;
    }
    // The cached record is the one the lists show; its rows change in place.
    std::shared_ptr<JarvoSmartSceneModel> scene = handed;
    // A scene without an id cannot be looked up, and an id the cache does not know finds nothing;
    // in both cases the handed model is used.
    if (!handed->sceneId.empty()) {
        auto cached = m_lookup ? m_lookup(handed->sceneId) : JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(handed->sceneId);
        if (cached)
            scene = cached;
    }
    // The gate and the sheet get the same lookup, so the verdict and the rows rest on one source
    // of device facts.
    auto devices = m_devices ? m_devices : JVSceneRunSheet::kitDevices();
    switch (JVSceneRunGate::judge(*scene, devices)) {
    case JVSceneRunGate::Verdict::Edit:
        m_lastRoad = Road::Editor;
        if (m_editor)
            m_editor(scene);
        later(std::nullopt);
        return;
    case JVSceneRunGate::Verdict::AllOffline: {
        m_lastRoad = Road::Refused;
        std::string text = jv_localized("jv_smart_scene_all_device_offline");
        JXProgressUtils::showError(text);
        later(JVSceneError::make(text));
        return;
    }
    case JVSceneRunGate::Verdict::Run:
        break;
    }
    // Observers go in before anything is sent, so a device that reports at once is already heard.
    observeReports();
    if (m_sheet)
        m_sheet->stop();
    m_sheet = std::make_shared<JVSceneRunSheet>(devices);
    m_sheet->start(scene->name, scene->actions);
    if (m_presenter)
        m_presenter(m_sheet);
    auto lanFacts = m_lanFacts ? *m_lanFacts : JVSmartSceneLocalLanExecutor::kitFacts();
    // A scene its gateway keeps is started there in one message (the kit's road).
    auto kitRoad = JVSceneRunRoad::plan(*scene, nullptr, m_roadFacts ? *m_roadFacts : JVSceneRunRoad::kitFacts()).road;
    // Either condition keeps the scene off the action-by-action road below, even when each device
    // is local; otherwise the phone would send the actions one by one instead of leaving the start
    // to the gateway.
    bool gatewayRuns = kitRoad == JVSceneRunPlan::Road::GatewayLan || scene->newLocalScene;
    if (!gatewayRuns && scene->recommendType != 1
        && JVSmartSceneLocalLanExecutor::shouldExecuteSceneInLocalLan(*scene, lanFacts)) {
        m_lastRoad = Road::Local;
        std::weak_ptr<JVSceneRunSheet> sheet = m_sheet;
        // The executor queues its failures on the main queue. They therefore reach the sheet only
        // after run() has returned, and so after cloudAnswered() below.
        JVSmartSceneLocalLanExecutor::executeSceneInLocalLan(*scene, [sheet](const std::string& entityId, const NSError&) {
            if (auto s = sheet.lock())
                s->sendFailed(entityId);
        });
        // Sent: the devices' and members' reports settle their rows; the rest count as started.
        m_sheet->cloudAnswered(std::nullopt);
        // The caller hears success as soon as the sends are made. A later failure of a single
        // action shows only in its row.
        later(std::nullopt);
        return;
    }
    runWithKit(scene, finish);
}

void JVSceneRunner::runWithKit(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    std::function<void(const std::optional<NSError>&)> finish)
{
    auto object = JarvoSmartScene::sceneWithSceneModel(scene);
    if (!object) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([finish, error] { finish(error); });
        return;
    }
    // run() planned the road with these facts; the object needs the same ones, or it could choose
    // differently from what gatewayRuns assumed.
    if (m_roadFacts)
        object->setRoadFacts(*m_roadFacts);
    std::weak_ptr<JVSceneRunSheet> sheet = m_sheet;
    std::weak_ptr<JVSceneRunner> weak = weak_from_this();
    // The object lives until its one answer.
    auto succeeded = [object, sheet, weak, scene, finish] {
        // The rows settle before the caller is told, so a `done` that reads the sheet sees the
        // cloud's answer already applied.
        if (auto s = sheet.lock())
            s->cloudAnswered(std::nullopt);
        if (auto self = weak.lock())
            self->cloudRunSucceeded(*scene);
        finish(std::nullopt);
    };
    auto refused = [object, sheet, finish](const NSError& error) {
        // The error reaches the sheet first, then the user as a message, then the caller.
        if (auto s = sheet.lock())
            s->cloudAnswered(error);
        JXProgressUtils::showError(error);
        finish(error);
    };
    if (scene->recommendType == 1) {
        m_lastRoad = Road::Recommended;
        object->triggerRecommendSceneWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
            succeeded, refused);
        return;
    }
    m_lastRoad = Road::Kit;
    object->executeSceneWithSuccess(succeeded, refused);
}

// Settles the rows that would otherwise wait for a report that does not come, then announces
// switched automations. It runs only from the success callback of runWithKit().
void JVSceneRunner::cloudRunSucceeded(const JarvoSmartSceneModel& scene)
{
    if (m_sheet) {
        auto devices = m_sheet->devices();
        // Mesh nodes never report a run the cloud made; they count as set.
        for (const auto& devId : scene.devList) {
            auto state = devices ? devices(devId) : std::nullopt;
            if (state && state->deviceType == 6)
                m_sheet->assumeSet(devId);
        }
        // The action's own values are fed back as if the device had reported them, so every point
        // matches. An action of {"1": true} is reported as {"1": true}.
        for (const auto& action : scene.actions)
            if (action && action->actionExecutor == "irIssue")
                m_sheet->report(action->entityId, action->executorProperty);
    }
    if (JVSmartSceneDataSource::sharedInstance()->isAutoChangedWhenExecuteScene(scene))
        NSNotificationCenter::defaultCenter().post(kNotificationAutoChangedWhenExe);
}
