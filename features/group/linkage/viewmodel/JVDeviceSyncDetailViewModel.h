#pragma once
// JVDeviceSyncDetailViewModel: the state of one sync link's pair page: it
// loads the offered points and the stored pairs, builds one row per point
// of the linked device, applies the user's choices and saves the whole
// pair map.
//
//   auto model = std::make_shared<JVDeviceSyncDetailViewModel>();
//   model->queryDeviceDp(mainId, linkedId, [=] { table->reloadData(); });
//   model->reloadDataWithIndex(0, "16");       // row 0 pairs with main point 16
//   model->saveDeviceDp([](bool saved) { ... });
//
// Rows are built away from the main queue from copies of the two devices'
// schemas (the home cache's records are never changed), one build at a
// time, and applied on the main queue. One save runs at a time: a save
// while one runs ends at once with false and sends nothing. Every call
// ends in exactly one completion, on the main queue.
//
// Thread-safety: main thread; blocks hold the view model weakly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"
#include "features/group/linkage/service/JVDeviceSyncService.h"
#include "platform/foundation/NSObject.h"

class DispatchQueue;

class JVDeviceSyncDetailViewModel : public NSObject {
    JV_CLASS(JVDeviceSyncDetailViewModel, NSObject)
public:
    JVDeviceSyncDetailViewModel();

    void queryDeviceDp(const std::string& mainDevId, const std::string& entityId, std::function<void()> completion);
    // Pairs row `index` with the main point `dpId`; none removes its pair.
    void reloadDataWithIndex(long index, const std::optional<std::string>& dpId);
    void saveDeviceDp(std::function<void(bool)> completion);

    const std::vector<JVDeviceSyncDetailModel>& detailList() const { return m_detailList; }
    std::vector<JVDeviceSyncDetailModel>& detailList() { return m_detailList; }
    const std::vector<JarvoSmartSchemaModel>& unDpIds() const { return m_unDpIds; }
    JVDeviceSyncDetailRows::Pairs dpIdMapping() const { return m_pairs; }
    bool isSaving() const { return m_saving; }
    const std::string& mainDevId() const { return m_mainDevId; }
    const std::string& entityId() const { return m_entityId; }
    std::shared_ptr<JVDeviceSyncService> syncService();

    // The facts of a device in the home cache, copied (empty when unknown).
    static JVDeviceSyncDeviceFacts factsOf(const std::string& devId);

private:
    std::string m_mainDevId, m_entityId;
    std::vector<JVDeviceSyncDetailModel> m_detailList;
    std::vector<JarvoSmartSchemaModel> m_unDpIds;
    std::map<std::string, JarvoSmartSchemaModel> m_rightSchemas;
    JVDeviceSyncDetailRows::Pairs m_pairs;
    std::vector<std::string> m_mainIds, m_subIds;
    bool m_saving { false };
    std::shared_ptr<JVDeviceSyncService> m_service;
    std::shared_ptr<DispatchQueue> m_buildQueue;
};
