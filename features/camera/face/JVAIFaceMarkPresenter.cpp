#include "features/camera/face/JVAIFaceMarkPresenter.h"

#include "features/camera/face/JVAIFaceRecordDeletion.h"

std::shared_ptr<JVAIFaceMarkPresenter> JVAIFaceMarkPresenter::create(std::string homeId, std::shared_ptr<JVFaceAquaintanceModel> person)
{
    return std::shared_ptr<JVAIFaceMarkPresenter>(new JVAIFaceMarkPresenter(std::move(homeId), std::move(person)));
}

JVAIFaceMarkPresenter::JVAIFaceMarkPresenter(std::string homeId, std::shared_ptr<JVFaceAquaintanceModel> person)
    : m_homeId(std::move(homeId))
    , m_service(std::make_shared<JVAIFaceService>())
    , m_person(person ? std::move(person) : std::make_shared<JVFaceAquaintanceModel>())
{
}

void JVAIFaceMarkPresenter::renameAquaintanceWithName(const std::string& name, Complete complete)
{
    std::weak_ptr<JVAIFaceMarkPresenter> weak = weak_from_this();
    m_service->requestRenameAquaintanceWithParams(
        Value::dict({ { "gid", m_homeId }, { "name", name }, { "faceId", std::to_string(m_person->faceId) } }),
        [weak, name, complete] {
            if (auto self = weak.lock())
                self->m_person->name = name;
            if (complete)
                complete(std::nullopt);
        },
        [complete](const NSError& error) {
            if (complete)
                complete(error);
        });
}

void JVAIFaceMarkPresenter::deleteAquaintanceWithComplete(Complete complete)
{
    m_service->requestDeleteAquaintanceWithParams(
        Value::dict({ { "gid", m_homeId }, { "faceIds", Value::array({ std::to_string(m_person->faceId) }) } }),
        [complete] {
            if (complete)
                complete(std::nullopt);
        },
        [complete](const NSError& error) {
            if (complete)
                complete(error);
        });
}

void JVAIFaceMarkPresenter::requestRecordWithOffset(std::uint64_t offset, std::uint64_t count, JVAIFaceService::Result success,
    JVAIFaceService::Failure failure)
{
    // The record query wants the face id as a number, unlike rename and delete.
    m_service->requestRecognitionRecordWithParams(Value::dict({ { "gid", m_homeId }, { "faceId", m_person->faceId },
                                                      { "offset", std::int64_t(offset) }, { "limit", std::int64_t(count) } }),
        std::move(success), std::move(failure));
}

void JVAIFaceMarkPresenter::deleteRecordWithFaceIDArr(const std::vector<std::string>& recordIds, JVAIFaceService::Result success,
    JVAIFaceService::Failure failure)
{
    jvDeleteFaceRecords(*m_service, m_homeId, recordIds, std::move(success), std::move(failure));
}
