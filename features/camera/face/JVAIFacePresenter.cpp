#include "features/camera/face/JVAIFacePresenter.h"

#include <cmath>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/JVAIFaceRecordDeletion.h"
#include "features/camera/face/JVFunctional.h"
#include "features/camera/face/views/JVFaceCardCell.h"
#include "features/camera/face/views/JVFaceCollectionViewCell.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSDate.h"

namespace {

void finish(const JVAIFacePresenter::Complete& complete, const std::optional<NSError>& error)
{
    if (complete)
        complete(error);
}

} // namespace

std::shared_ptr<JVAIFacePresenter> JVAIFacePresenter::create(std::int64_t homeId)
{
    return std::shared_ptr<JVAIFacePresenter>(new JVAIFacePresenter(homeId));
}

std::shared_ptr<JVAIFaceService> JVAIFacePresenter::service()
{
    if (!m_service)
        m_service = std::make_shared<JVAIFaceService>();
    return m_service;
}

void JVAIFacePresenter::setAquaintanceModels(std::vector<std::shared_ptr<JVFaceAquaintanceModel>> models)
{
    m_aquaintances = std::move(models);
    setFaceCount(std::int64_t(m_aquaintances.size()));
}

void JVAIFacePresenter::setUnaquaintanceModels(std::vector<std::shared_ptr<JVFaceAquaintanceModel>> models)
{
    m_unaquaintances = std::move(models);
    setUnfaceCount(std::int64_t(m_unaquaintances.size()));
}

void JVAIFacePresenter::setFaceCount(std::int64_t count)
{
    m_faceCount = count;
    if (m_faceCountBlock)
        m_faceCountBlock(m_faceCount);
}

void JVAIFacePresenter::setUnfaceCount(std::int64_t count)
{
    m_unfaceCount = count;
    if (m_unfaceCountBlock)
        m_unfaceCountBlock(m_unfaceCount);
}

void JVAIFacePresenter::setUnconfirmCount(std::int64_t count)
{
    m_unconfirmCount = count;
    if (m_unconfirmBlock)
        m_unconfirmBlock(m_unconfirmCount);
}

void JVAIFacePresenter::setControlType(std::uint64_t type)
{
    if (type == m_controlType)
        return;
    m_controlType = type;
    removeAllSelectedFaces();
    if (m_controlTypeDidChanged)
        m_controlTypeDidChanged(m_controlType);
}

void JVAIFacePresenter::observeSelectedCount(CountBlock block)
{
    m_selectedBlock = std::move(block);
    reportSelected();
}

void JVAIFacePresenter::reportSelected()
{
    if (m_selectedBlock)
        m_selectedBlock(std::int64_t(m_selected.size()));
}

void JVAIFacePresenter::fetchNewFaceCount(CountBlock block)
{
    service()->requestUnconfirmCountWithHomeId(homeIdStr(), [block](std::int64_t count) {
        if (block)
            block(count);
    }, nullptr);
}

void JVAIFacePresenter::fetchNewFaceInfo(Complete complete)
{
    std::weak_ptr<JVAIFacePresenter> weak = weak_from_this();
    service()->requestUnconfirmPhotoWithHomeId(homeIdStr(),
        [weak, complete](const Value& result) {
            if (auto self = weak.lock()) {
                self->m_strangers = JVFunctionalType(result).map<std::shared_ptr<JVFaceStrangerModel>>(
                    [](const Value& entry) -> std::optional<std::shared_ptr<JVFaceStrangerModel>> {
                        if (!entry.isDictionary())
                            return std::nullopt;
                        return JVFaceStrangerModel::fromJSON(entry);
                    });
                self->setUnconfirmCount(std::int64_t(self->m_strangers.size()));
            }
            finish(complete, std::nullopt);
        },
        [complete](const NSError& error) { finish(complete, error); });
}

namespace {

std::vector<std::shared_ptr<JVFaceAquaintanceModel>> peopleOf(const Value& result)
{
    return JVFunctionalType(result).map<std::shared_ptr<JVFaceAquaintanceModel>>(
        [](const Value& entry) -> std::optional<std::shared_ptr<JVFaceAquaintanceModel>> {
            if (!entry.isDictionary())
                return std::nullopt;
            return JVFaceAquaintanceModel::fromJSON(entry);
        });
}

} // namespace

void JVAIFacePresenter::fetchAllAquaintanceFaces(Complete complete)
{
    std::weak_ptr<JVAIFacePresenter> weak = weak_from_this();
    service()->requestAquaintanceWithHomeId(homeIdStr(),
        [weak, complete](const Value& result) {
            if (auto self = weak.lock())
                self->setAquaintanceModels(peopleOf(result));
            finish(complete, std::nullopt);
        },
        [complete](const NSError& error) { finish(complete, error); });
}

void JVAIFacePresenter::fetchAllUnaquaintanceFaces(Complete complete)
{
    std::weak_ptr<JVAIFacePresenter> weak = weak_from_this();
    service()->requestUnaquaintanceWithHomeId(homeIdStr(),
        [weak, complete](const Value& result) {
            if (auto self = weak.lock())
                self->setUnaquaintanceModels(peopleOf(result));
            finish(complete, std::nullopt);
        },
        [complete](const NSError& error) { finish(complete, error); });
}

void JVAIFacePresenter::confirmFace(bool accept, std::size_t index, Complete complete)
{
    // An empty or shorter list has no such face: the caller still hears back, once.
    if (index >= m_strangers.size()) {
        finish(complete, jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no unconfirmed face at that place"));
        return;
    }
    std::weak_ptr<JVAIFacePresenter> weak = weak_from_this();
    service()->requestConfirmWithParams(Value::dict({ { "gid", homeIdStr() },
                                            { "faceId", std::to_string(m_strangers[index]->faceId) },
                                            { "confirmType", accept ? "1" : "2" } }),
        [weak, accept, complete] {
            if (auto self = weak.lock(); self && accept)
                self->m_confirmedCount++;
            finish(complete, std::nullopt);
        },
        [complete](const NSError& error) { finish(complete, error); });
}

bool JVAIFacePresenter::selectFaceAtIndex(std::size_t index)
{
    if (m_controlType == Browse || index >= m_aquaintances.size())
        return false;
    std::int64_t faceId = m_aquaintances[index]->faceId;
    if (!m_selected.erase(faceId))
        m_selected.insert(faceId);
    reportSelected();
    return true;
}

void JVAIFacePresenter::selectAll()
{
    for (const auto& person : m_aquaintances)
        m_selected.insert(person->faceId);
    reportSelected();
}

void JVAIFacePresenter::removeAllSelectedFaces()
{
    m_selected.clear();
    reportSelected();
}

void JVAIFacePresenter::deleteSelectedAquaintancesWithComplete(Complete complete)
{
    deleteAquaintanceWithFaceIds(m_selected, std::move(complete));
}

void JVAIFacePresenter::mergeSelectedAquaintancesWithComplete(Complete complete)
{
    mergeAquaintanceWithFaceIds(m_selected, std::move(complete));
}

void JVAIFacePresenter::deleteAquaintanceWithFaceIds(const std::set<std::int64_t>& faceIds, Complete complete)
{
    sendPeopleChange(false, faceIds, std::move(complete));
}

void JVAIFacePresenter::mergeAquaintanceWithFaceIds(const std::set<std::int64_t>& faceIds, Complete complete)
{
    sendPeopleChange(true, faceIds, std::move(complete));
}

void JVAIFacePresenter::sendPeopleChange(bool merge, const std::set<std::int64_t>& faceIds, Complete complete)
{
    if (faceIds.empty()) {
        finish(complete, std::nullopt);
        return;
    }
    Value ids = Value::array();
    for (std::int64_t id : faceIds)
        ids.append(std::to_string(id));
    Value params = Value::dict({ { "gid", homeIdStr() }, { "faceIds", ids } });
    auto done = [complete] { finish(complete, std::nullopt); };
    auto failed = [complete](const NSError& error) { finish(complete, error); };
    if (merge)
        service()->requestMergeAquaintanceWithParams(params, done, failed);
    else
        service()->requestDeleteAquaintanceWithParams(params, done, failed);
}

std::shared_ptr<JVAIFaceMarkPresenter> JVAIFacePresenter::markPresenterForIndexPath(std::size_t row)
{
    if (row >= m_aquaintances.size())
        return nullptr;
    return JVAIFaceMarkPresenter::create(homeIdStr(), m_aquaintances[row]);
}

std::shared_ptr<JVAIFaceMarkPresenter> JVAIFacePresenter::unacquaintanceMarkPresenterForIndexPath(std::size_t row)
{
    if (row >= m_unaquaintances.size())
        return nullptr;
    return JVAIFaceMarkPresenter::create(homeIdStr(), m_unaquaintances[row]);
}

void JVAIFacePresenter::requestRecordWithOffset(std::uint64_t offset, std::uint64_t count, JVAIFaceService::Result success,
    JVAIFaceService::Failure failure)
{
    auto now = std::int64_t(std::floor(NSDate::now().timeIntervalSince1970()));
    service()->requestRecognitionRecordBaseTimestampWithParams(Value::dict({ { "gid", homeIdStr() }, { "timeGT", -1 },
                                                                   { "timeLT", now }, { "offset", std::int64_t(offset) },
                                                                   { "limit", std::int64_t(count) } }),
        std::move(success), std::move(failure));
}

void JVAIFacePresenter::deleteRecordWithFaceIDArr(const std::vector<std::string>& recordIds, JVAIFaceService::Result success,
    JVAIFaceService::Failure failure)
{
    jvDeleteFaceRecords(*service(), homeIdStr(), recordIds, std::move(success), std::move(failure));
}

void JVAIFacePresenter::presentFaceCell(JVFaceCollectionViewCell& cell, std::size_t row) const
{
    if (row < m_aquaintances.size())
        presentPerson(cell, m_aquaintances[row]);
}

void JVAIFacePresenter::presentunFaceCell(JVFaceCollectionViewCell& cell, std::size_t row) const
{
    if (row < m_unaquaintances.size())
        presentPerson(cell, m_unaquaintances[row]);
}

void JVAIFacePresenter::presentPerson(JVFaceCollectionViewCell& cell, const std::shared_ptr<JVFaceAquaintanceModel>& person) const
{
    cell.setBackgroundImage(UIImage::imageNamed("jv_aiface_face_bg"));
    cell.setModel(person);
    if (m_controlType == Browse) {
        cell.setEditing(false);
        return;
    }
    cell.setEditing(true);
    cell.setSelectedTagImage_unselectTagImage(m_controlType == Select ? UIImage::imageNamed("jv_aiface_selected") : nullptr,
        UIImage::imageNamed("jv_aiface_unselected"));
    cell.setFaceSelected(person && m_selected.contains(person->faceId));
}

void JVAIFacePresenter::presentStrangerCell(JVFaceCardCell& cell, std::size_t row) const
{
    if (row < m_strangers.size())
        cell.setModel(m_strangers[row]);
}
