#pragma once
// JVAIFacePresenter: the face state of one home that the face screens
// share: the unconfirmed faces and their count, the acquaintances and
// non-acquaintances with their counts, browse or select mode with the
// selected people, confirming, merging, deleting, and the home's records by
// time. Observers are blocks, one per kind of change.
//
//   auto presenter = JVAIFacePresenter::create(homeId);
//   presenter->observeFaceCount([](std::int64_t n) { ... });
//   presenter->fetchAllAquaintanceFaces([](const std::optional<NSError>& e) { ... });
//
// Result handlers hold the presenter weakly: a presenter gone before the
// answer stores nothing, but the caller's block still runs. Lists are
// replaced whole by each successful load; confirming, merging and deleting
// change no list (the screens reload). Out-of-range selection indexes do
// nothing; confirming past the list answers a 1501 error.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/camera/face/JVAIFaceService.h"
#include "features/camera/face/JVFaceAquaintanceModel.h"
#include "features/camera/face/JVFaceStrangerModel.h"

class JVAIFaceMarkPresenter;
class JVFaceCardCell;
class JVFaceCollectionViewCell;

class JVAIFacePresenter : public std::enable_shared_from_this<JVAIFacePresenter> {
public:
    using CountBlock = std::function<void(std::int64_t)>;
    using Complete = std::function<void(const std::optional<NSError>&)>;
    enum ControlType : std::uint64_t { Browse = 0, Select = 1 };

    static std::shared_ptr<JVAIFacePresenter> create(std::int64_t homeId);

    std::int64_t homeId() const { return m_homeId; }
    std::string homeIdStr() const { return std::to_string(m_homeId); }
    std::shared_ptr<JVAIFaceService> service();

    const std::vector<std::shared_ptr<JVFaceStrangerModel>>& strangerModels() const { return m_strangers; }
    const std::vector<std::shared_ptr<JVFaceAquaintanceModel>>& aquaintanceModels() const { return m_aquaintances; }
    const std::vector<std::shared_ptr<JVFaceAquaintanceModel>>& unaquaintanceModels() const { return m_unaquaintances; }
    void setAquaintanceModels(std::vector<std::shared_ptr<JVFaceAquaintanceModel>> models);
    void setUnaquaintanceModels(std::vector<std::shared_ptr<JVFaceAquaintanceModel>> models);
    const std::set<std::int64_t>& selectedModels() const { return m_selected; }

    std::int64_t faceCount() const { return m_faceCount; }
    std::int64_t unfaceCount() const { return m_unfaceCount; }
    std::int64_t unconfirmCount() const { return m_unconfirmCount; }
    std::int64_t confirmedCount() const { return m_confirmedCount; }
    // Each setter calls its block with the stored value, changed or not.
    void setFaceCount(std::int64_t count);
    void setUnfaceCount(std::int64_t count);
    void setUnconfirmCount(std::int64_t count);

    // A switch state a caller may keep here; no face screen reads or writes it.
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    std::uint64_t controlType() const { return m_controlType; }
    // Another value clears the selection and tells the observer.
    void setControlType(std::uint64_t type);

    void observeControlTypeChanged(std::function<void(std::uint64_t)> block) { m_controlTypeDidChanged = std::move(block); }
    void observeUnconfirmCount(CountBlock block) { m_unconfirmBlock = std::move(block); }
    void observeFaceCount(CountBlock block) { m_faceCountBlock = std::move(block); }
    void observeunFaceCount(CountBlock block) { m_unfaceCountBlock = std::move(block); }
    // Reports the current number of selected people at once, then on every change.
    void observeSelectedCount(CountBlock block);

    // A failed count is silent: the block is not called.
    void fetchNewFaceCount(CountBlock block);
    void fetchNewFaceInfo(Complete complete);
    void fetchAllAquaintanceFaces(Complete complete);
    void fetchAllUnaquaintanceFaces(Complete complete);

    void confirmFace(bool accept, std::size_t index, Complete complete);

    // False in browse mode or past the list's end.
    bool selectFaceAtIndex(std::size_t index);
    void selectAll();
    void removeAllSelectedFaces();
    void deleteSelectedAquaintancesWithComplete(Complete complete);
    void mergeSelectedAquaintancesWithComplete(Complete complete);
    void deleteAquaintanceWithFaceIds(const std::set<std::int64_t>& faceIds, Complete complete);
    void mergeAquaintanceWithFaceIds(const std::set<std::int64_t>& faceIds, Complete complete);

    // The person at the row, or nullptr past the end.
    std::shared_ptr<JVAIFaceMarkPresenter> markPresenterForIndexPath(std::size_t row);
    std::shared_ptr<JVAIFaceMarkPresenter> unacquaintanceMarkPresenterForIndexPath(std::size_t row);

    // Fill a grid cell with the person at the row, or a card with the
    // unconfirmed face at the row; a row past the list leaves the cell as it was.
    void presentFaceCell(JVFaceCollectionViewCell& cell, std::size_t row) const;
    void presentunFaceCell(JVFaceCollectionViewCell& cell, std::size_t row) const;
    void presentStrangerCell(JVFaceCardCell& cell, std::size_t row) const;

    // "timeLT" is taken anew for each page.
    void requestRecordWithOffset(std::uint64_t offset, std::uint64_t count, JVAIFaceService::Result success,
        JVAIFaceService::Failure failure);
    // Without ids nothing is sent; the failure block gets a 1501 error.
    void deleteRecordWithFaceIDArr(const std::vector<std::string>& recordIds, JVAIFaceService::Result success,
        JVAIFaceService::Failure failure);

private:
    explicit JVAIFacePresenter(std::int64_t homeId)
        : m_homeId(homeId)
    {
    }
    void sendPeopleChange(bool merge, const std::set<std::int64_t>& faceIds, Complete complete);
    void reportSelected();
    void presentPerson(JVFaceCollectionViewCell& cell, const std::shared_ptr<JVFaceAquaintanceModel>& person) const;

    std::int64_t m_homeId { 0 };
    std::shared_ptr<JVAIFaceService> m_service;
    std::vector<std::shared_ptr<JVFaceStrangerModel>> m_strangers;
    std::vector<std::shared_ptr<JVFaceAquaintanceModel>> m_aquaintances;
    std::vector<std::shared_ptr<JVFaceAquaintanceModel>> m_unaquaintances;
    std::set<std::int64_t> m_selected;
    std::int64_t m_faceCount { 0 };
    std::int64_t m_unfaceCount { 0 };
    std::int64_t m_unconfirmCount { 0 };
    std::int64_t m_confirmedCount { 0 };
    std::uint64_t m_controlType { Browse };
    bool m_on { false };
    std::function<void(std::uint64_t)> m_controlTypeDidChanged;
    CountBlock m_unconfirmBlock;
    CountBlock m_faceCountBlock;
    CountBlock m_unfaceCountBlock;
    CountBlock m_selectedBlock;
};
