/*
 * Carries a scene's deletion from the user's confirmation through the gateways to the cloud. The
 * first call stores the scene and both blocks in members and shows the sheet; its confirm row runs
 * deleteSmartScene, which collects the local entries and has the gateways drop them.
 * handleDeleteScene comes last on either path, with or without local entries, and takes the blocks
 * out of the members. The entries are shared with the gateway service, so its results are read
 * from the same objects afterwards.
 */
#include "features/scene/local/JVDelLocalSceneService.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/local/JVLocalSceneHandleSevice.h"
#include "features/scene/local/JVVerificationView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

JVLocalSceneEntries JVDelLocalSceneService::localEntries(const JarvoSmartSceneModel& scene)
{
    JVLocalSceneEntries out;
    for (const auto& action : scene.actions) {
        if (!action || action->actionExecutor != "dpIssue" || !action->extraProperty.isDictionary()
            || action->extraProperty.isEmpty())
            continue;
        // Both the device and its record must be known here, because the parent gateway and the
        // node id come from the record.
        auto device = JarvoSmartDevice::deviceWithDeviceId(action->entityId);
        auto record = device ? device->deviceModel() : nullptr;
        if (!record || record->deviceType() != 5)
            continue;
        auto entry = std::make_shared<JVLocalSceneModel>();
        entry->devId = action->entityId;
        entry->gwId = record->parentId();
        // The removal command carries node ids only, so an action without a dictionary of points
        // still makes a usable entry.
        entry->dps = action->executorProperty.isDictionary() ? action->executorProperty : Value::dict();
        entry->nodeId = record->nodeId();
        // isDel makes the gateway service send a remove command for this node. exeDpSuccess is set
        // at once because a removal has no values to wait for, and the service skips entries
        // without it.
        entry->isDel = true;
        entry->exeDpSuccess = true;
        entry->sId = JVLocalSceneModel::idText(action->extraProperty["sid"]);
        entry->gId = JVLocalSceneModel::idText(action->extraProperty["gid"]);
        out.push_back(entry);
    }
    return out;
}

std::shared_ptr<JVLocalSceneHandleSevice> JVDelLocalSceneService::sceneHandel()
{
    if (!m_sceneHandel)
        m_sceneHandel = std::make_shared<JVLocalSceneHandleSevice>();
    return m_sceneHandel;
}

void JVDelLocalSceneService::deleteSceneWithSceneModel_success_failure(std::shared_ptr<JarvoSmartSceneModel> scene,
    Done success, Failure failure)
{
    m_sceneModel = std::move(scene);
    m_success = std::move(success);
    m_failure = std::move(failure);
    // Without a scene no question is asked. The failure is queued rather than called here, so the
    // caller hears it only after this call has returned.
    if (!m_sceneModel) {
        auto failed = std::move(m_failure);
        m_success = nullptr;
        m_failure = nullptr;
        if (failed)
            DispatchQueue::main()->async([failed] { failed(JVSceneError::make("Error scene")); });
        return;
    }
    // The first %@ of the translated text becomes the quoted name, so a scene named Night gives
    // 'Night'. A translation without %@ is shown as it stands.
    std::string title = jv_localized("jv_sure_delete_scene");
    if (auto at = title.find("%@"); at != std::string::npos)
        title.replace(at, 2, "'" + m_sceneModel->name + "'");
    // The service lives while the question is open.
    auto self = shared_from_this();
    // A bottom sheet; cancelling ends the operation with neither block.
    auto sheet = JVAlertView::initWithTitle(title, jv_localized("jv_delete_scene_tips"), JVAlertViewStyle::ActionSheet,
        {}, jv_localized("cancel"), [](const JVAlertView::Ptr&, long) {});
    auto confirm = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_alert_confirm"), [self] { self->deleteSmartScene(); });
    confirm->setAccessibilityIdentifier("dialog_delete");
    sheet->addAlertAction(confirm);
    sheet->show();
}

void JVDelLocalSceneService::deleteSmartScene()
{
    if (!m_sceneModel)
        return;
    // Both results of an earlier delete are replaced here. Without the clear, a scene with no
    // local entries would go straight to the cloud step and name the gateways of the previous
    // delete.
    m_localSceneModelArray = localEntries(*m_sceneModel);
    m_keptGateways.clear();
    if (m_localSceneModelArray.empty()) {
        handleDeleteScene();
        return;
    }
    if (!m_verificationView)
        m_verificationView = std::make_shared<JVVerificationView>();
    m_verificationView->showWithTitle_subTitle(m_sceneModel->name, jv_localized("scene_is_deleting"));
    auto self = shared_from_this();
    // The block holds this service while the gateways are asked, and the gateway service lets go
    // of the block when it finishes. For a removal entry addSceneSuccess means the gateway
    // confirmed the removal; two unconfirmed entries on one gateway list that gateway once.
    sceneHandel()->deleteZigbeeLocalSceneWithLocalSceneModelList_handleBlock(m_localSceneModelArray, [self] {
        self->m_verificationView->closeView();
        for (const auto& entry : self->m_localSceneModelArray)
            if (!entry->addSceneSuccess
                && std::find(self->m_keptGateways.begin(), self->m_keptGateways.end(), entry->gwId) == self->m_keptGateways.end())
                self->m_keptGateways.push_back(entry->gwId);
        self->handleDeleteScene();
    });
}

void JVDelLocalSceneService::handleDeleteScene()
{
    auto scene = JarvoSmartScene::sceneWithSceneModel(m_sceneModel);
    // The blocks leave the members before the request starts, so a later delete on this service
    // cannot replace those this request will answer.
    auto success = std::move(m_success);
    auto failure = std::move(m_failure);
    m_success = nullptr;
    m_failure = nullptr;
    if (!scene) {
        if (failure)
            DispatchQueue::main()->async([failure] { failure(JVSceneError::make("Error scene")); });
        return;
    }
    std::vector<std::string> kept = m_keptGateways;
    // Capturing the scene object keeps it alive until the cloud answers. The notice about kept
    // gateways is shown only after the cloud delete succeeded, and before the success block runs.
    auto done = [scene, success, kept] {
        if (!kept.empty()) {
            std::string names;
            for (const auto& gwId : kept) {
                auto device = JarvoSmartDevice::deviceWithDeviceId(gwId);
                auto record = device ? device->deviceModel() : nullptr;
                // A gateway that is unknown or has no name is listed by its id.
                names += (names.empty() ? "" : ", ") + (record && !record->name().empty() ? record->name() : gwId);
            }
            std::string text = jv_localized("scene_gateway_kept");
            if (auto at = text.find("%@"); at != std::string::npos)
                text.replace(at, 2, names);
            JVAlertView::simpleAlertWithTitle(text, "", jv_localized("jv_alert_confirm"));
        }
        if (success)
            success();
    };
    auto failed = [scene, failure](const NSError& error) {
        if (failure)
            failure(error);
    };
    // Either field being 1 or 2 marks a template, which is removed from the current home's
    // recommendations; other values delete the rule itself.
    auto kind = [](std::uint64_t t) { return t == 1 || t == 2; };
    if (kind(m_sceneModel->recommendType) || kind(m_sceneModel->collectionType))
        scene->removeRecommendSceneWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), done, failed);
    else
        scene->deleteSceneWithSuccess(done, failed);
}
