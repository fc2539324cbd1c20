#include "features/scene/run/JVSceneRunner.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<JVSceneRunner> JVSceneRunner::shared()
{
    static auto instance = std::make_shared<JVSceneRunner>();
    return instance;
}

void JVSceneRunner::reset()
{
    if (m_sheet)
        m_sheet->stop();
    m_sheet.reset();
    m_presenter = nullptr;
    m_devices = nullptr;
    m_roadFacts.reset();
}

void JVSceneRunner::observeReports()
{
    if (m_observing)
        return;
    m_observing = true;
    std::weak_ptr<JVSceneRunner> weak = weak_from_this();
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
}

void JVSceneRunner::run(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done, Failure failed)
{
    auto finish = [done, failed](const std::optional<NSError>& error) {
        if (error) {
            if (failed)
                failed(*error);
        } else if (done) {
            done();
        }
    };
    auto object = JarvoSmartScene::sceneWithSceneModel(scene);
    if (!object) {
        NSError error = JVSceneError::make("Error scene");
        DispatchQueue::main()->async([finish, error] { finish(error); });
        return;
    }
    observeReports();
    if (m_sheet)
        m_sheet->stop();
    m_sheet = std::make_shared<JVSceneRunSheet>(m_devices ? m_devices : JVSceneRunSheet::kitDevices());
    m_sheet->start(scene->name, scene->actions);
    if (m_presenter)
        m_presenter(m_sheet);
    if (m_roadFacts)
        object->setRoadFacts(*m_roadFacts);
    object->setLocalFailureHandler([](const NSError& error) { JXProgressUtils::showError(error); });
    std::weak_ptr<JVSceneRunSheet> sheet = m_sheet;
    // The object lives until its one answer.
    object->executeSceneWithSuccess(
        [object, sheet, finish] {
            if (auto s = sheet.lock())
                s->cloudAnswered(std::nullopt);
            finish(std::nullopt);
        },
        [object, sheet, finish](const NSError& error) {
            if (auto s = sheet.lock())
                s->cloudAnswered(error);
            JXProgressUtils::showError(error);
            finish(error);
        });
}
