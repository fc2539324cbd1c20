#pragma once
// JVAIFaceMarkPresenter: one person of a home's face list: its picture and
// name, renaming and deleting it, and its records page by page. A rename
// changes the person's model object, which the list presenter holds too.
//
//   auto one = listPresenter->markPresenterForIndexPath(row);
//   one->renameAquaintanceWithName("Ada", [](const std::optional<NSError>& e) { ... });
//
// Result handlers hold the presenter weakly; the caller's block always runs.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/face/JVAIFaceService.h"
#include "features/camera/face/JVFaceAquaintanceModel.h"

class JVAIFaceMarkPresenter : public std::enable_shared_from_this<JVAIFaceMarkPresenter> {
public:
    using Complete = std::function<void(const std::optional<NSError>&)>;

    static std::shared_ptr<JVAIFaceMarkPresenter> create(std::string homeId, std::shared_ptr<JVFaceAquaintanceModel> person);

    const std::string& homeId() const { return m_homeId; }
    std::shared_ptr<JVAIFaceService> service() const { return m_service; }
    std::shared_ptr<JVFaceAquaintanceModel> aquaintanceModel() const { return m_person; }
    std::string facePath() const { return m_person->facePath; }
    std::string facePathEncryption() const { return m_person->encryption; }
    std::string faceName() const { return m_person->name; }

    void renameAquaintanceWithName(const std::string& name, Complete complete);
    void deleteAquaintanceWithComplete(Complete complete);
    void requestRecordWithOffset(std::uint64_t offset, std::uint64_t count, JVAIFaceService::Result success,
        JVAIFaceService::Failure failure);
    // Without a home or ids nothing is sent; the failure block gets a 1501 error.
    void deleteRecordWithFaceIDArr(const std::vector<std::string>& recordIds, JVAIFaceService::Result success,
        JVAIFaceService::Failure failure);

private:
    JVAIFaceMarkPresenter(std::string homeId, std::shared_ptr<JVFaceAquaintanceModel> person);

    std::string m_homeId;
    std::shared_ptr<JVAIFaceService> m_service;
    std::shared_ptr<JVFaceAquaintanceModel> m_person;
};
