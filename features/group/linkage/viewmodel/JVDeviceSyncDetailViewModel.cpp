/*
 * Loads the points that two linked devices offer together with their stored pairs, turns them into
 * rows on a serial queue, and puts the result in place on the main queue. Edits change a row and
 * the pair map together, and a save sends that map, not the rows. A query has to come before a
 * save, because it records the two device ids the save uses. Loading and saving share the progress
 * HUD, which each answer hides before anything else.
 */
#include "features/group/linkage/viewmodel/JVDeviceSyncDetailViewModel.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailViewModel);

JVDeviceSyncDetailViewModel::JVDeviceSyncDetailViewModel()
    : m_buildQueue(DispatchQueue::serial("jv.linkage.sync.rows"))
{
}

// Created on first use and then kept, so loads and saves go through the same service object.
std::shared_ptr<JVDeviceSyncService> JVDeviceSyncDetailViewModel::syncService()
{
    if (!m_service)
        m_service = std::make_shared<JVDeviceSyncService>();
    return m_service;
}

JVDeviceSyncDeviceFacts JVDeviceSyncDetailViewModel::factsOf(const std::string& devId)
{
    JVDeviceSyncDeviceFacts facts;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return facts;
    facts.schema = model->schemaArray();
    // Names are taken only when they form a dictionary; otherwise dpNames keeps its default and
    // the schema is still returned.
    Value names = model->dpName();
    if (names.isDictionary())
        facts.dpNames = names;
    return facts;
}

void JVDeviceSyncDetailViewModel::queryDeviceDp(const std::string& mainDevId, const std::string& entityId,
    std::function<void()> completion)
{
    m_mainDevId = mainDevId;
    m_entityId = entityId;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncDetailViewModel> weak = sharedFromThis<JVDeviceSyncDetailViewModel>();
    // The completion may be empty, so every path below calls this wrapper instead of testing it
    // again.
    auto done = [completion] { if (completion) completion(); };
    syncService()->queryDeviceDp(mainDevId, entityId,
        [weak, done, mainDevId, entityId](const Value& result) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            auto self = weak.lock();
            if (!self)
                return done();
            auto mainIds = JVDeviceSyncDetailRows::splitIds(result["dpIds"].stringValue());
            auto subIds = JVDeviceSyncDetailRows::splitIds(result["subDpIds"].stringValue());
            // An empty list keeps what an earlier load offered.
            if (!mainIds.empty())
                self->m_mainIds = mainIds;
            if (!subIds.empty())
                self->m_subIds = subIds;
            auto pairs = JVDeviceSyncDetailRows::pairsFromText(result["dpIdMap"]);
            // Copies taken here, on the main queue, where the cache lives.
            auto mainFacts = factsOf(mainDevId), subFacts = factsOf(entityId);
            // The member lists go to the build, not the answer's own, so an answer without dpIds
            // still builds with the main points kept from before.
            auto ids = std::pair { self->m_mainIds, self->m_subIds };
            // The block works on captured copies and touches no member, so the build needs no
            // lock.
            self->m_buildQueue->async([weak, done, ids, pairs, mainFacts, subFacts] {
                auto built = JVDeviceSyncDetailRows::build(ids.first, ids.second, mainFacts, subFacts, pairs);
                // Without mutable the captured result would be const, and the std::move calls
                // below would copy the rows instead of moving them.
                DispatchQueue::main()->async([weak, done, pairs, built = std::move(built)]() mutable {
                    if (auto self = weak.lock()) {
                        // Pairs, schemas, rows and unpaired points are replaced in one main-queue
                        // block, so a reader there never sees rows of one load beside pairs of
                        // another.
                        self->m_pairs = pairs;
                        self->m_rightSchemas = std::move(built.rightSchemas);
                        self->m_detailList = std::move(built.rows);
                        self->m_unDpIds = std::move(built.unDpIds);
                    }
                    done();
                });
            });
        },
        [done](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            done();
        });
}

void JVDeviceSyncDetailViewModel::reloadDataWithIndex(long index, const std::optional<std::string>& dpId)
{
    if (index < 0 || std::size_t(index) >= m_detailList.size())
        return;
    auto& row = m_detailList[std::size_t(index)];
    const std::string left = row.leftSwitchModel.dp.value_or("");
    // An empty id counts as none. For a row whose left point is "1", choosing "16" stores 1 -> 16,
    // and passing none later erases the key "1".
    if (dpId && !dpId->empty()) {
        row.rightSwitchModel.hasSync = true;
        row.rightSwitchModel.dp = *dpId;
        auto schema = m_rightSchemas.find(*dpId);
        // A main point without a known schema is still paired; the row just carries no schema for
        // it.
        row.rightSwitchModel.schemaModel = schema == m_rightSchemas.end() ? std::nullopt
                                                                          : std::optional<JarvoSmartSchemaModel>(schema->second);
        m_pairs[left] = *dpId;
    } else {
        row.rightSwitchModel.hasSync = false;
        row.rightSwitchModel.dp.reset();
        row.rightSwitchModel.schemaModel.reset();
        m_pairs.erase(left);
    }
    // Worked out again from the whole map, since moving a row from 16 to 17 frees one main point
    // and takes another.
    m_unDpIds = JVDeviceSyncDetailRows::unpaired(m_rightSchemas, m_pairs);
}

void JVDeviceSyncDetailViewModel::saveDeviceDp(std::function<void(bool)> completion)
{
    auto done = [completion](bool saved) { if (completion) completion(saved); };
    if (m_saving) {
        // Posted rather than called directly, so the caller has returned from saveDeviceDp before
        // its completion runs.
        DispatchQueue::main()->async([done] { done(false); });
        return;
    }
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceSyncDetailViewModel> weak = sharedFromThis<JVDeviceSyncDetailViewModel>();
    // Runs before the completion on success and failure alike, so a completion may start the next
    // save without being refused.
    auto finished = [weak] {
        JXProgressUtils::hideHUDForView(nullptr, false);
        if (auto self = weak.lock())
            self->m_saving = false;
    };
    syncService()->saveDeviceDp(m_mainDevId, m_entityId, JVDeviceSyncDetailRows::dpJSON(m_pairs),
        [finished, done](bool saved) {
            finished();
            done(saved);
        },
        [finished, done](const NSError& error) {
            finished();
            JXProgressUtils::showError(error);
            done(false);
        });
}
