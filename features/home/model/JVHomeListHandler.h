#pragma once
// The model behind the home screen's device pages: the live object of the
// current home (whose delegate it is), one page model per page (the whole
// home, then one per room in the home's order), the page titles, the
// pending device warnings, the list or grid choice and the component
// configuration every page draws its rows by.
//
//   auto handler = JVHomeListHandler::initWithHomeBiz(homeBiz);
//   handler->setLocalDataUpdate([weak](unsigned type) { ... redraw ... });
//   handler->fetchLocalData();                              // from the cache
//   handler->fetchHomeDetail([]{ ... }, [](const NSError&) { ... });   // from the cloud
//
// Layout: "jv_home_sort_type" 1 is the grid, 2 the list; otherwise the list
// up to 10 devices and groups (shared ones counted) when the skin has both
// tile classes. Shared devices and groups that the home also lists as its
// own are shown once, among the own tiles; the rest form a section at the
// end of the whole-home page. A member of role -1 sees on the whole-home
// page only what sits in rooms.
//
// Relevance: a data-point report rebuilds the pages only when it holds the
// device's switch point, one of its quick-operation points, or, for a
// device without a switch point, one of its display points. Events of a
// home other than the current one rebuild nothing. Every rebuild is
// synchronous and the owner is told before the event's call returns.
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/JVSmartHouseRequestBiz.h"
#include "features/home/JarvoDeviceNoticeModel.h"
#include "features/home/model/JVHITabHoverDataProvider.h"
#include "features/home/model/JVHomeIndexModel.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

class JVHomeListHandler : public JVSmartHouseRequestInput,
                          public JVSmartHouseRequestCallback,
                          public JarvoSmartHomeDelegate,
                          public JVTSViewRequestProtocol,
                          public JVTSViewConfigProtocol,
                          public std::enable_shared_from_this<JVHomeListHandler> {
public:
    static constexpr const char* kSortTypeKey = "jv_home_sort_type";
    static constexpr const char* kCustomUserKey = "jv_home_is_custom_user";
    static constexpr const char* kNeedRefresh = "kJVJXNotificationSmartHomeNeedRefresh";
    static constexpr const char* kRefreshForWatch = "RefreshSmartHouseListForWatch";
    // Refresh types handed to localDataUpdate.
    // kTileReported: a report changed what tiles show, in place; the
    // pages need only reload the rows of the tiles that changed.
    static constexpr unsigned kTilesChanged = 0, kRoomsChanged = 2, kTileReported = 3;

    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    using Groups = std::vector<std::shared_ptr<JarvoSmartGroupModel>>;
    using Tiles = JVHomeIndexModel::Tiles;

    static std::shared_ptr<JVHomeListHandler> initWithHomeBiz(std::shared_ptr<JVSmartHouseHomeBiz> homeBiz);
    ~JVHomeListHandler() override;

    void setLocalDataUpdate(std::function<void(unsigned)> block) { m_localDataUpdate = std::move(block); }

    // Loads the current home's detail; one of the blocks, on the main queue.
    // A later call replaces the blocks of an earlier one still pending.
    void fetchHomeDetail(std::function<void()> success, std::function<void(const NSError&)> failure);
    // The pages' request: the same load.
    void fetchDataByType(std::int64_t type, std::function<void()> success, std::function<void()> failure) override;
    // Rebuilds from the cache without telling the owner.
    void fetchLocalData();

    // Request input.
    std::int64_t getHomeId() override;
    double getLongitude() override;
    double getLatitude() override;
    // Request callbacks.
    void receivedHomeDetailDataSuccess(const std::shared_ptr<JarvoSmartHome>& home, const std::optional<NSError>& error) override;
    void receivedWarningInfoDataSuccess(const std::optional<std::vector<JarvoDeviceNoticeModel>>& warnings,
        const std::optional<NSError>& error) override;

    std::int64_t totalCount() const;
    bool isEmpty() const { return totalCount() == 0; }
    bool isSimple() const;
    bool hasShare() const;
    static bool hasSimpleCls();
    static bool hasMultiCls();

    std::shared_ptr<JVHomeIndexModel> getViewModelDelegateWithIndex(std::int64_t index) const;
    std::size_t pageCount() const { return m_indexModels.size(); }
    const std::vector<std::string>& roomNames() const { return m_roomNames; }
    std::shared_ptr<JVTSViewConfig> getViewConfig() override;
    std::shared_ptr<JVHITabHoverDataProvider> tabHoverDataProvider() const { return m_tabHoverDataProvider; }
    std::shared_ptr<JarvoSmartHome> home() const { return m_home; }
    std::shared_ptr<JVSmartHouseRequestBiz> requestBiz() const { return m_requestBiz; }
    const std::map<std::string, JarvoDeviceNoticeModel>& waringInfo() const { return m_waringInfo; }

    void readWaringInfoIfNeed(const std::string& devId);
    std::shared_ptr<JVHomeEmptyEntity> emptyEntity() const;

    // Page building.
    void initListViewModel();
    void reloadRoomInfoWithType(unsigned type);
    std::shared_ptr<JVHomeIndexModel> getAllIndexModel();
    std::shared_ptr<JVHomeIndexModel> indexModelWithDeviceList(const Devices& devices, const Groups& groups,
        std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room);
    Tiles dataMappingWithDeviceList(const Devices& devices, const Groups& groups, std::int64_t homeId,
        const std::shared_ptr<JarvoSmartRoomModel>& room, bool isShare);
    JVHomeIndexModel::Rows multiDataMappingWithDeviceList(const Devices& devices, const Groups& groups,
        std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room, bool isShare);
    static Devices filterDeviceWithSharedDevice(const Devices& shared, const Devices& all);
    static Groups filterGroupWithSharedGroup(const Groups& shared, const Groups& all);

    // Refreshes.
    void localRefreshWithHome(JarvoSmartHome& home, unsigned type);
    void refreshCurrentHomeWithType(unsigned type);
    void refreshCurrentHome() { refreshCurrentHomeWithType(kRoomsChanged); }
    void postRefreshDataNoti();
    bool checkIfNeedRefreshWithHome(JarvoSmartHome& home, const JarvoSmartDeviceModel& device, const Value& dps);
    // Maps the device's tiles again where they stand; false, changing
    // nothing, when only a rebuild gives the right pages.
    bool remapDeviceTiles(const Device& device);
    // The rows the last kTileReported replaced: each the old data and the
    // new, on whichever page they sit.
    using Replacement = std::pair<JVTSViewDataPtr, JVTSViewDataPtr>;
    const std::vector<Replacement>& reportedRows() const { return m_reportedRows; }

    // Home delegate.
    void homeDidUpdateInfo(JarvoSmartHome& home) override;
    void homeDidUpdateSharedInfo(JarvoSmartHome& home) override;
    void home_roomInfoUpdate(JarvoSmartHome& home, const Room& room) override;
    void home_roomRelationUpdate(JarvoSmartHome& home, const Room& room) override;
    void home_didAddDeivice(JarvoSmartHome& home, const Device& device) override;
    void home_didRemoveDeivice(JarvoSmartHome& home, const std::string& devId) override;
    void home_deviceInfoUpdate(JarvoSmartHome& home, const Device& device) override;
    void home_device_dpsUpdate(JarvoSmartHome& home, const Device& device, const Value& dps) override;
    void home_device_warningInfoUpdate(JarvoSmartHome& home, const Device& device, const Value& warning) override;
    void home_device_upgradeStatus(JarvoSmartHome& home, const Device& device, std::int64_t status) override;
    void home_didAddGroup(JarvoSmartHome& home, const Group& group) override;
    void home_didRemoveGroup(JarvoSmartHome& home, const std::string& groupId) override;
    void home_groupInfoUpdate(JarvoSmartHome& home, const Group& group) override;
    void home_group_dpsUpdate(JarvoSmartHome& home, const Group& group, const Value& dps) override;

private:
    explicit JVHomeListHandler(std::shared_ptr<JVSmartHouseHomeBiz> homeBiz);
    void configItem();
    bool isCurrent(const JarvoSmartHome& home) const;
    void setLayoutFlag();
    void useHome(std::shared_ptr<JarvoSmartHome> home);
    std::vector<std::string> titles() const;

    std::shared_ptr<JarvoSmartHome> m_home;
    std::shared_ptr<JVTSViewConfig> m_config { JVTSViewConfig::configInstance() };
    JVTSViewConfigItem::Self m_shareItem, m_simpleItem, m_multipleItem, m_shareSimpleItem, m_shareMultiItem;
    std::map<std::string, JarvoDeviceNoticeModel> m_waringInfo;
    bool m_warningsAnswered { false };
    std::vector<Replacement> m_reportedRows;
    std::vector<std::string> m_roomNames;
    std::shared_ptr<JVHITabHoverDataProvider> m_tabHoverDataProvider;
    std::vector<std::shared_ptr<JVHomeIndexModel>> m_indexModels;
    // The room each page was built for (none for the whole-home page).
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> m_pageRooms;
    std::shared_ptr<JVSmartHouseHomeBiz> m_homeBiz;
    std::shared_ptr<JVSmartHouseRequestBiz> m_requestBiz;
    // Every load asked for and not yet answered: the next answer ends each
    // of them once (a later load never takes an earlier one's place).
    struct PendingLoad {
        std::function<void()> success;
        std::function<void(const NSError&)> failure;
    };
    std::vector<PendingLoad> m_pendingLoads;
    std::function<void(unsigned)> m_localDataUpdate;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
    // Set while initListViewModel runs.
    std::optional<bool> m_rebuildSimple, m_rebuildHasShare;
};
