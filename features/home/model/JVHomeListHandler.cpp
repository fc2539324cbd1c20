/*
 * Turns the current home into the rows of the device pages and keeps them in step with its
 * updates. A load ends in receivedHomeDetailDataSuccess, which takes the home, rebuilds the page
 * models, answers the waiting callers and then asks for the warnings. Home delegate calls and the
 * refresh notification rebuild through the same initListViewModel and then tell m_localDataUpdate,
 * but a device report first tries to replace just that device's tiles. Page 0 is the whole home
 * and the rooms follow, so m_indexModels, m_pageRooms and the titles must keep one order.
 */
#include "features/home/model/JVHomeListHandler.h"

#include <utility>

#include <algorithm>
#include <set>

#include "features/home/JVJXHomeDataMappingService.h"
#include "features/home/model/JVHomeDeviceUtil.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/iconfont/JVIconfontService.h"

namespace {

// The identifier does double duty: it names the view and is what JVHomeIndexModel compares with
// kJVHomeShareIdentify to pick the shared lists.
JVTSViewConfigItem::Self listConfigItem(const char* component, const char* dataProtocol, const char* identifier, bool multiple)
{
    return JVTSViewConfigItem::configInstance()
        ->setViewIndentify()(identifier)
        ->setViewClass()(JVTSUISkinManager::getViewClassWithIViewComponent(component))
        ->setDataProtocol()(dataProtocol)
        ->setIsMultipleInstance()(multiple);
}

std::string roomNameOf(std::int64_t roomId, std::int64_t homeId)
{
    auto room = JVHomeCacheService::sharedInstance()->getRoomInfoWithHomeId_roomId(homeId, roomId);
    return room ? room->name() : "";
}

} // namespace

// The delegates and the observer are wired here and not in the constructor, because they need the
// shared_ptr that owns the handler, which does not exist until construction is over. The observer
// captures a weak pointer, so the notification center does not keep the handler alive.
std::shared_ptr<JVHomeListHandler> JVHomeListHandler::initWithHomeBiz(std::shared_ptr<JVSmartHouseHomeBiz> homeBiz)
{
    JVHomeListProtocols::declare();
    std::shared_ptr<JVHomeListHandler> handler(new JVHomeListHandler(std::move(homeBiz)));
    handler->m_requestBiz->setInputDelegate(handler);
    handler->m_requestBiz->setCallbackDelegate(handler);
    std::weak_ptr<JVHomeListHandler> weak = handler;
    NSNotificationCenter::defaultCenter().addObserver(handler->m_observerOwner, kNeedRefresh,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshCurrentHomeWithType(kRoomsChanged);
        });
    return handler;
}

JVHomeListHandler::JVHomeListHandler(std::shared_ptr<JVSmartHouseHomeBiz> homeBiz)
    : m_tabHoverDataProvider(std::make_shared<JVHITabHoverDataProvider>())
    , m_homeBiz(std::move(homeBiz))
    , m_requestBiz(std::make_shared<JVSmartHouseRequestBiz>())
{
    configItem();
}

JVHomeListHandler::~JVHomeListHandler()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

// Mind the names: the "NormalCell" component is the list layout that isSimple() stands for, while
// "SimpleCell" is the grid row with two tiles. Own and shared items of one layout differ only in
// their identifier.
void JVHomeListHandler::configItem()
{
    m_simpleItem = listConfigItem(kJVSHDeviceNormalCellIViewComponent, kJVSHDeviceNormalCellData,
        kJVSHDeviceNormalCellIViewComponent, true);
    m_shareSimpleItem = listConfigItem(kJVSHDeviceNormalCellIViewComponent, kJVSHDeviceNormalCellData, kJVHomeShareIdentify, true);
    m_shareMultiItem = listConfigItem(kJVSHDeviceSimpleCellIViewComponent, kJVSHDeviceSimpleCellContainerData,
        kJVHomeShareIdentify, true);
    m_multipleItem = listConfigItem(kJVSHDeviceSimpleCellIViewComponent, kJVSHDeviceSimpleCellContainerData,
        kJVSHDeviceSimpleCellIViewComponent, true);
    m_shareItem = listConfigItem(kJVSHDeviceShareTipCellIViewComponent, kJVSHDeviceShareTipCellData,
        kJVSHDeviceShareTipCellIViewComponent, false);
}

// Loading.

void JVHomeListHandler::fetchHomeDetail(std::function<void()> success, std::function<void(const NSError&)> failure)
{
    // Callers queue up, and the next answer settles all that wait, in the order they asked.
    m_pendingLoads.push_back({ std::move(success), std::move(failure) });
    m_requestBiz->fetchHomeDetailData();
}

// The type is ignored: every kind of fetch loads the whole home detail, and the error is dropped
// because this failure callback takes none.
void JVHomeListHandler::fetchDataByType(std::int64_t, std::function<void()> success, std::function<void()> failure)
{
    fetchHomeDetail(std::move(success), [failure = std::move(failure)](const NSError&) {
        if (failure)
            failure();
    });
}

void JVHomeListHandler::useHome(std::shared_ptr<JarvoSmartHome> home)
{
    m_home = std::move(home);
    // Becoming the delegate is what brings in the home_... calls further down. It uses
    // shared_from_this, so it cannot run from the constructor.
    if (m_home)
        m_home->setDelegate(shared_from_this());
}

void JVHomeListHandler::fetchLocalData()
{
    // Shows the home looked up by the current home's id, with no request through m_requestBiz. A
    // null home is fine: the rebuild then makes one page with the empty tip.
    useHome(JarvoSmartHome::homeWithHomeId(getHomeId()));
    initListViewModel();
}

// The id comes from the current home of m_homeBiz, not from m_home, and is 0 when there is none.
std::int64_t JVHomeListHandler::getHomeId()
{
    auto current = m_homeBiz ? m_homeBiz->currentHome() : nullptr;
    return current ? current->homeId() : 0;
}

double JVHomeListHandler::getLongitude()
{
    auto current = m_homeBiz ? m_homeBiz->currentHome() : nullptr;
    return current ? current->longitude() : 0;
}

double JVHomeListHandler::getLatitude()
{
    auto current = m_homeBiz ? m_homeBiz->currentHome() : nullptr;
    return current ? current->latitude() : 0;
}

void JVHomeListHandler::receivedHomeDetailDataSuccess(const std::shared_ptr<JarvoSmartHome>& home,
    const std::optional<NSError>& error)
{
    // The queue is emptied before any callback runs, so a callback that starts another load joins
    // a fresh queue and is not settled by this answer. On an error the present home and pages stay
    // as they are.
    auto pending = std::exchange(m_pendingLoads, {});
    if (error) {
        for (auto& load : pending)
            if (load.failure)
                load.failure(*error);
        return;
    }
    // The home is set first because the rebuild reads it, and the success callbacks come after the
    // rebuild so that callers already find the new pages. The warnings are asked for last; their
    // answer rebuilds the pages again if it brings something new.
    useHome(home);
    initListViewModel();
    postRefreshDataNoti();
    setLayoutFlag();
    for (auto& load : pending)
        if (load.success)
            load.success();
    m_requestBiz->fetchWaringInfoData();
}

void JVHomeListHandler::receivedWarningInfoDataSuccess(const std::optional<std::vector<JarvoDeviceNoticeModel>>& warnings,
    const std::optional<NSError>& error)
{
    if (error || !warnings)
        return;
    // Warnings are keyed by device id. Those without an id are skipped, and of two for the same
    // device the later one stays.
    std::map<std::string, JarvoDeviceNoticeModel> next;
    for (const auto& notice : *warnings)
        if (!notice.devId.empty())
            next[notice.devId] = notice;
    // A home loaded again answers with the warnings it already shows:
    // rebuilding for them would drop every row's view for nothing.
    if (m_warningsAnswered && next == m_waringInfo)
        return;
    m_warningsAnswered = true;
    m_waringInfo = std::move(next);
    refreshCurrentHomeWithType(kRoomsChanged);
}

// Counting and layout.

std::int64_t JVHomeListHandler::totalCount() const
{
    // The lists are counted as the home gives them, before the filters that the pages apply.
    if (!m_home)
        return 0;
    return std::int64_t(m_home->deviceList().size() + m_home->groupList().size() + m_home->sharedDeviceList().size()
        + m_home->sharedGroupList().size());
}

bool JVHomeListHandler::hasSimpleCls()
{
    // An empty class name means that the current skin has no view for this component.
    return !JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHDeviceNormalCellIViewComponent).empty();
}

bool JVHomeListHandler::hasMultiCls()
{
    return !JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHDeviceSimpleCellIViewComponent).empty();
}

// Decides between list (true) and grid (false). During a rebuild the remembered answer wins. After
// that comes the stored choice, 1 for grid and 2 for list, then whichever layout the skin has a
// view for, and at last the size of the home: 10 entries in total give a list, 11 give a grid.
bool JVHomeListHandler::isSimple() const
{
    if (m_rebuildSimple)
        return *m_rebuildSimple;
    std::int64_t stored = JVSLKVOperator::integerValueForKey(kSortTypeKey).intValue();
    if (stored == 1)
        return false;
    if (stored == 2)
        return true;
    if (!hasMultiCls())
        return true;
    if (!hasSimpleCls())
        return false;
    return totalCount() < 11;
}

// Keeps the shared devices that the home does not already own, compared by id and in their given
// order. With a and b shared and b and c owned, only a is left. Null entries are dropped on both
// sides.
JVHomeListHandler::Devices JVHomeListHandler::filterDeviceWithSharedDevice(const Devices& shared, const Devices& all)
{
    std::set<std::string> own;
    for (const auto& device : all)
        if (device)
            own.insert(device->devId());
    Devices kept;
    for (const auto& device : shared)
        if (device && !own.contains(device->devId()))
            kept.push_back(device);
    return kept;
}

JVHomeListHandler::Groups JVHomeListHandler::filterGroupWithSharedGroup(const Groups& shared, const Groups& all)
{
    std::set<std::string> own;
    for (const auto& group : all)
        if (group)
            own.insert(group->groupId());
    Groups kept;
    for (const auto& group : shared)
        if (group && !own.contains(group->groupId()))
            kept.push_back(group);
    return kept;
}

// True when something shared is left after the home's own entries are taken out. It applies the
// same filters as getAllIndexModel, so a share that merely repeats own devices brings up no shared
// section. Groups are tried first, and one that is left spares the walk over the devices.
bool JVHomeListHandler::hasShare() const
{
    if (m_rebuildHasShare)
        return *m_rebuildHasShare;
    if (!m_home)
        return false;
    auto sharedGroups = m_home->sharedGroupList();
    if (!sharedGroups.empty() && !filterGroupWithSharedGroup(sharedGroups, m_home->groupList()).empty())
        return true;
    auto sharedDevices = m_home->sharedDeviceList();
    return !sharedDevices.empty() && !filterDeviceWithSharedDevice(sharedDevices, m_home->deviceList()).empty();
}

std::shared_ptr<JVHomeIndexModel> JVHomeListHandler::getViewModelDelegateWithIndex(std::int64_t index) const
{
    // Index 0 is the whole home and rooms start at 1. A caller may still hold an index from before
    // a rebuild that left fewer pages, so anything out of range gives null.
    if (index < 0 || std::size_t(index) >= m_indexModels.size())
        return nullptr;
    return m_indexModels[std::size_t(index)];
}

std::shared_ptr<JVTSViewConfig> JVHomeListHandler::getViewConfig()
{
    bool simple = isSimple();
    // The same config object is emptied and filled again on each call, so whoever kept it from an
    // earlier call sees the new items too. The order of adding is own tiles, shared header, shared
    // tiles, empty tip.
    m_config->removeAllConfig();
    m_config->addNextConfigItem(simple ? m_simpleItem : m_multipleItem);
    if (hasShare()) {
        m_config->addNextConfigItem(m_shareItem);
        m_config->addNextConfigItem(simple ? m_shareSimpleItem : m_shareMultiItem);
    }
    // The tip item is present in every configuration; a page with tiles has a null emptyEntity and
    // so offers no data for it.
    m_config->addNextConfigItem(listConfigItem(kJVSHDeviceListEmptyTipViewComponent, kJVSHDeviceListEmptyTipData,
        kJVSHDeviceListEmptyTipViewComponent, false));
    return m_config;
}

std::shared_ptr<JVHomeEmptyEntity> JVHomeListHandler::emptyEntity() const
{
    auto model = m_home ? m_home->homeModel() : nullptr;
    // Without a home model the tip is made for role 0.
    return JVHomeEmptyEntity::forRole(model ? model->role() : 0);
}

// Warnings.

void JVHomeListHandler::readWaringInfoIfNeed(const std::string& devId)
{
    auto it = m_waringInfo.find(devId);
    if (it == m_waringInfo.end() || !m_homeBiz)
        return;
    std::weak_ptr<JVHomeListHandler> weak = weak_from_this();
    m_homeBiz->readWaringMessageWithDevId(devId, it->second.lastProdWarnId,
        [weak, devId] {
            if (auto self = weak.lock()) {
                self->m_waringInfo.erase(devId);
                self->refreshCurrentHomeWithType(kRoomsChanged);
            }
        },
        [](const NSError&) { });
}

// Pages.

std::vector<std::string> JVHomeListHandler::titles() const
{
    std::vector<std::string> names;
    // The first title belongs to the whole-home page and is blank when the user has one home. Null
    // rooms are skipped here just as in initListViewModel, so title i always names page i.
    names.push_back(m_homeBiz && m_homeBiz->hasOneHome() ? "" : jv_localized("all_dev"));
    if (m_home)
        for (const auto& room : m_home->roomList())
            if (room)
                names.push_back(room->name());
    return names;
}

void JVHomeListHandler::initListViewModel()
{
    // Every page asks the same two questions, and each answer walks the
    // home's whole lists: answer them once for the rebuild.
    m_rebuildSimple.reset();
    m_rebuildHasShare.reset();
    bool simple = isSimple(), share = hasShare();
    m_rebuildSimple = simple;
    m_rebuildHasShare = share;
    // Clears the two remembered answers on every way out, exceptions included. If they outlived
    // the rebuild, isSimple() and hasShare() would go on giving old answers after the stored
    // layout or the home's lists had changed.
    struct Forget {
        JVHomeListHandler& handler;
        ~Forget()
        {
            handler.m_rebuildSimple.reset();
            handler.m_rebuildHasShare.reset();
        }
    } forget { *this };
    m_indexModels.clear();
    m_pageRooms.clear();
    auto model = m_home ? m_home->homeModel() : nullptr;
    // The stored flag is 1 for a member whose role is -1 and 0 for everyone else, also when there
    // is no home.
    JVSLKVOperator::setNumberValue(Value(model && model->role() == -1 ? 1 : 0), kCustomUserKey);
    m_indexModels.push_back(getAllIndexModel());
    // The null room marks the whole-home page. remapDeviceTiles passes this entry on as the tile's
    // room, so each page model needs exactly one entry here.
    m_pageRooms.push_back(nullptr);
    std::int64_t homeId = getHomeId();
    if (m_home) {
        for (const auto& roomModel : m_home->roomList()) {
            if (!roomModel)
                continue;
            auto room = JarvoSmartRoom::roomWithRoomId(roomModel->roomId(), homeId);
            // A room that the lookup does not find still gets a page, with the empty tip, so that
            // the pages stay level with the titles.
            m_indexModels.push_back(indexModelWithDeviceList(room ? room->deviceList() : Devices {},
                room ? room->groupList() : Groups {}, homeId, roomModel));
            m_pageRooms.push_back(roomModel);
        }
    }
    m_roomNames = titles();
    m_tabHoverDataProvider->roomList = m_roomNames;
}

void JVHomeListHandler::reloadRoomInfoWithType(unsigned type)
{
    m_roomNames = titles();
    if (m_localDataUpdate)
        m_localDataUpdate(type);
}

std::shared_ptr<JVHomeIndexModel> JVHomeListHandler::getAllIndexModel()
{
    auto page = std::make_shared<JVHomeIndexModel>();
    // An empty home gets a page with the tip alone; its tile lists and shared header stay unset.
    if (!m_home || isEmpty()) {
        page->emptyEntity = emptyEntity();
        return page;
    }
    auto sharedGroups = m_home->sharedGroupList();
    if (!sharedGroups.empty())
        sharedGroups = filterGroupWithSharedGroup(sharedGroups, m_home->groupList());
    auto sharedDevices = m_home->sharedDeviceList();
    if (!sharedDevices.empty())
        sharedDevices = filterDeviceWithSharedDevice(sharedDevices, m_home->deviceList());

    Devices devices;
    Groups groups;
    auto model = m_home->homeModel();
    std::int64_t homeId = getHomeId();
    // For role -1 the page is gathered room by room in place of the home's own lists, so a device
    // that is in no room does not appear on it.
    if (model && model->role() == -1) {
        for (const auto& roomModel : m_home->roomList()) {
            auto room = roomModel ? JarvoSmartRoom::roomWithRoomId(roomModel->roomId(), homeId) : nullptr;
            if (!room)
                continue;
            auto roomDevices = room->deviceList();
            auto roomGroups = room->groupList();
            devices.insert(devices.end(), roomDevices.begin(), roomDevices.end());
            groups.insert(groups.end(), roomGroups.begin(), roomGroups.end());
        }
    } else {
        devices = m_home->deviceList();
        groups = m_home->groupList();
    }

    // Only the lists of the chosen layout are filled. getViewConfig picks its items by the same
    // isSimple(), so the two must agree or the table would ask for lists that are empty.
    if (isSimple()) {
        page->simpleData = dataMappingWithDeviceList(devices, groups, homeId, nullptr, false);
        page->simpleShareData = dataMappingWithDeviceList(sharedDevices, sharedGroups, homeId, nullptr, true);
    } else {
        page->multipleData = multiDataMappingWithDeviceList(devices, groups, homeId, nullptr, false);
        page->multipleShareData = multiDataMappingWithDeviceList(sharedDevices, sharedGroups, homeId, nullptr, true);
    }
    if (hasShare()) {
        page->shareEntity = std::make_shared<JVHomeShareHeaderEntity>();
        page->shareEntity->showTip = true;
        page->shareEntity->hideSetButton = false;
        page->shareEntity->title = jv_localized("all_dev_shared");
    }
    return page;
}

// Builds one room's page. Shared lists and the shared header are never set here; they belong to
// the whole-home page.
std::shared_ptr<JVHomeIndexModel> JVHomeListHandler::indexModelWithDeviceList(const Devices& devices,
    const Groups& groups, std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    auto page = std::make_shared<JVHomeIndexModel>();
    if (devices.empty() && groups.empty()) {
        page->emptyEntity = emptyEntity();
        return page;
    }
    if (isSimple())
        page->simpleData = dataMappingWithDeviceList(devices, groups, homeId, room, false);
    else
        page->multipleData = multiDataMappingWithDeviceList(devices, groups, homeId, room, false);
    return page;
}

// Maps groups first and then devices to tiles, and sorts them by the kind of page. Only device
// tiles get a warning notice. The result is in display order, and the grid relies on that when it
// pairs the tiles.
JVHomeListHandler::Tiles JVHomeListHandler::dataMappingWithDeviceList(const Devices& devices, const Groups& groups,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room, bool isShare)
{
    Tiles tiles;
    bool multiple = !isSimple();
    // Read once: the service reads and parses the whole map on every ask.
    const Value iconMap = JVIconfontService::getIconfontMap();
    for (const auto& group : groups) {
        if (!group)
            continue;
        // The source only points at the icon map, so the map has to stay alive while mapping()
        // runs.
        JVHomeTileSource source { .group = group, .groupProductInfo = group->productInfo(), .homeId = homeId, .room = room,
            .roomName = roomNameOf, .iconMap = &iconMap };
        tiles.push_back(std::make_shared<JVJXHomeDataEntity>(JVJXHomeDataMappingService::mapping(source)));
    }
    // The filter has already dropped null devices, so the loop can use each one without a check.
    for (const auto& device : JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList(devices)) {
        JVHomeTileSource source { .device = device, .homeId = homeId, .room = room, .roomName = roomNameOf,
            .iconMap = &iconMap };
        if (auto it = m_waringInfo.find(device->devId()); it != m_waringInfo.end())
            source.notice = it->second;
        tiles.push_back(std::make_shared<JVJXHomeDataEntity>(JVJXHomeDataMappingService::mapping(source)));
    }
    for (auto& tile : tiles)
        tile->isMultipleRow = multiple;
    // A room page runs from the lowest displayOrder up, the home's own section from the highest
    // homeDisplayOrder down, and the shared section from the latest activeTime back, with 0 for a
    // tile without a device model. The sorts are stable, so on a tie groups stay before devices.
    // remapDeviceTiles compares these same three values; a new sort key must be added there as
    // well.
    if (room) {
        std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a->displayOrder < b->displayOrder; });
    } else if (isShare) {
        auto active = [](const auto& tile) { return tile->deviceModel ? tile->deviceModel->activeTime() : 0.0; };
        std::stable_sort(tiles.begin(), tiles.end(), [&](const auto& a, const auto& b) { return active(a) > active(b); });
    } else {
        std::stable_sort(tiles.begin(), tiles.end(),
            [](const auto& a, const auto& b) { return a->homeDisplayOrder > b->homeDisplayOrder; });
    }
    return tiles;
}

JVHomeIndexModel::Rows JVHomeListHandler::multiDataMappingWithDeviceList(const Devices& devices, const Groups& groups,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room, bool isShare)
{
    auto tiles = dataMappingWithDeviceList(devices, groups, homeId, room, isShare);
    JVHomeIndexModel::Rows rows;
    // Pairs the sorted tiles left to right: 5 tiles give 3 rows, the last of them with no right
    // tile.
    for (std::size_t i = 0; i < tiles.size(); i += 2) {
        auto row = std::make_shared<JVHomeDeviceContainerEntity>();
        row->leftCellData = tiles[i];
        if (i + 1 < tiles.size())
            row->rightCellData = tiles[i + 1];
        rows.push_back(row);
    }
    return rows;
}

// Refreshes.

bool JVHomeListHandler::isCurrent(const JarvoSmartHome& home) const
{
    auto current = m_homeBiz ? m_homeBiz->currentHome() : nullptr;
    return current && current->homeId() == home.homeId();
}

void JVHomeListHandler::localRefreshWithHome(JarvoSmartHome& home, unsigned type)
{
    if (!isCurrent(home))
        return;
    initListViewModel();
    if (m_localDataUpdate)
        m_localDataUpdate(type);
}

void JVHomeListHandler::refreshCurrentHomeWithType(unsigned type)
{
    initListViewModel();
    if (m_localDataUpdate)
        m_localDataUpdate(type);
}

void JVHomeListHandler::postRefreshDataNoti()
{
    NSNotificationCenter::defaultCenter().post(kRefreshForWatch);
}

void JVHomeListHandler::setLayoutFlag()
{
    // Outside a rebuild isSimple() works the layout out anew, so this picks up a count that has
    // just crossed the limit.
    m_tabHoverDataProvider->isSimpleCell = isSimple();
}

// Tells whether a report touches anything the tile shows. Display points count only when the
// device has no switch: with switch 1, quick point 2 and display point 5, a report of 5 alone is
// ignored, but without the switch it asks for a refresh. Ids are compared as integers, because a
// report's keys are strings while the lists may hold numbers.
bool JVHomeListHandler::checkIfNeedRefreshWithHome(JarvoSmartHome& home, const JarvoSmartDeviceModel& device,
    const Value& dps)
{
    if (!isCurrent(home))
        return false;
    std::set<std::int64_t> shown;
    std::string sw = JVJXHomeDataMappingService::switchDpText(device);
    if (!sw.empty())
        shown.insert(jvsdk_toInt(Value(sw)));
    Value quick = JVJXHomeDataMappingService::quickOpDps(device);
    for (const auto& id : quick.arrayValue())
        shown.insert(jvsdk_toInt(id));
    Value display = JVJXHomeDataMappingService::displayDps(device);
    if (sw.empty())
        for (const auto& id : display.arrayValue())
            shown.insert(jvsdk_toInt(id));
    for (const auto& [key, value] : dps.dictionaryValue())
        if (shown.contains(jvsdk_toInt(Value(key))))
            return true;
    return false;
}

void JVHomeListHandler::homeDidUpdateInfo(JarvoSmartHome& home)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::homeDidUpdateSharedInfo(JarvoSmartHome& home)
{
    localRefreshWithHome(home, kTilesChanged);
}

void JVHomeListHandler::home_roomInfoUpdate(JarvoSmartHome& home, const Room&)
{
    // New room info renews the titles and tells the listener; the page models are not rebuilt for
    // it.
    if (isCurrent(home))
        reloadRoomInfoWithType(kRoomsChanged);
}

void JVHomeListHandler::home_roomRelationUpdate(JarvoSmartHome& home, const Room&)
{
    localRefreshWithHome(home, kRoomsChanged);
}

void JVHomeListHandler::home_didAddDeivice(JarvoSmartHome& home, const Device&)
{
    localRefreshWithHome(home, kTilesChanged);
    // One more device can take the total from 10 to 11 and turn the list into a grid, so the
    // strip's flag is worked out again. Removal can do the reverse.
    setLayoutFlag();
}

void JVHomeListHandler::home_didRemoveDeivice(JarvoSmartHome& home, const std::string&)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::home_deviceInfoUpdate(JarvoSmartHome& home, const Device&)
{
    localRefreshWithHome(home, kTilesChanged);
}

void JVHomeListHandler::home_device_dpsUpdate(JarvoSmartHome& home, const Device& device, const Value& dps)
{
    if (!device || !checkIfNeedRefreshWithHome(home, *device, dps))
        return;
    // A report changes one device's tiles: mapping only those again, not
    // the whole home's, is most of what a tap waits for in a big home.
    if (remapDeviceTiles(device)) {
        if (m_localDataUpdate)
            m_localDataUpdate(kTileReported);
        return;
    }
    localRefreshWithHome(home, kTilesChanged);
}

// Replaces the tiles of one device on every page in two passes: the first maps the new tiles and
// only collects the changes, the second applies them. Returning false from the first pass
// therefore leaves all pages untouched, and the caller falls back to a full rebuild.
bool JVHomeListHandler::remapDeviceTiles(const Device& device)
{
    // A page list that no longer matches its rooms needs a rebuild anyway.
    if (m_indexModels.size() != m_pageRooms.size())
        return false;
    const std::string& devId = device->devId();
    // Only a device still shown where it was: the filter and the order
    // decide which tiles a page has and where, so neither may move.
    if (JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList({ device }).empty())
        return false;
    std::int64_t homeId = getHomeId();
    // The icon map is fetched when the first matching tile turns up and then reused for the other
    // pages.
    std::optional<Value> iconMap;
    // The tile mapped again for `slot`; null when it would move.
    auto remap = [&](const std::shared_ptr<JVJXHomeDataEntity>& slot, std::size_t page) {
        if (!iconMap)
            iconMap = JVIconfontService::getIconfontMap();
        JVHomeTileSource source { .device = device, .homeId = homeId, .room = m_pageRooms[page],
            .roomName = roomNameOf, .iconMap = &*iconMap };
        if (auto it = m_waringInfo.find(devId); it != m_waringInfo.end())
            source.notice = it->second;
        auto tile = std::make_shared<JVJXHomeDataEntity>(JVJXHomeDataMappingService::mapping(source));
        tile->isMultipleRow = slot->isMultipleRow;
        bool samePlace = tile->displayOrder == slot->displayOrder && tile->homeDisplayOrder == slot->homeDisplayOrder
            && (tile->deviceModel ? tile->deviceModel->activeTime() : 0.0)
                == (slot->deviceModel ? slot->deviceModel->activeTime() : 0.0);
        return samePlace ? tile : nullptr;
    };
    // Groups are left out, so a group whose tile carries an equal id is not replaced by a device
    // tile.
    auto isTheDevice = [&](const std::shared_ptr<JVJXHomeDataEntity>& tile) {
        return tile && !tile->isGroup && tile->devId == devId;
    };
    std::vector<std::function<void()>> apply;
    for (std::size_t page = 0; page < m_indexModels.size(); ++page) {
        auto& model = m_indexModels[page];
        if (!model)
            continue;
        for (auto* tiles : { &model->simpleData, &model->simpleShareData }) {
            for (auto& slot : *tiles) {
                if (!isTheDevice(slot))
                    continue;
                auto tile = remap(slot, page);
                if (!tile)
                    return false;
                // The step keeps a reference to the slot inside the page's list. That holds
                // because no list grows or shrinks before the steps have run.
                apply.push_back([&slot, tile, this] {
                    m_reportedRows.emplace_back(slot, tile);
                    slot = tile;
                });
            }
        }
        // A grid row is replaced by a copy holding the new tile, so the
        // table sees that row alone change.
        for (auto* rows : { &model->multipleData, &model->multipleShareData }) {
            for (auto& row : *rows) {
                if (!row || (!isTheDevice(row->leftCellData) && !isTheDevice(row->rightCellData)))
                    continue;
                auto copy = std::make_shared<JVHomeDeviceContainerEntity>(*row);
                // The new tile goes into the copy, so the row on the page is unchanged if a later
                // tile turns out to have moved. Both sides are checked, and the neighbour's tile
                // is carried over as it is.
                for (auto* side : { &copy->leftCellData, &copy->rightCellData }) {
                    if (!isTheDevice(*side))
                        continue;
                    auto tile = remap(*side, page);
                    if (!tile)
                        return false;
                    *side = tile;
                }
                apply.push_back([&row, copy, this] {
                    m_reportedRows.emplace_back(row, copy);
                    row = copy;
                });
            }
        }
    }
    // A device found on no page is left to the full rebuild.
    if (apply.empty())
        return false;
    // The old and new pairs are dropped only now that the changes are certain, so m_reportedRows
    // describes the last report that was applied in place.
    m_reportedRows.clear();
    for (auto& step : apply)
        step();
    return true;
}

void JVHomeListHandler::home_device_warningInfoUpdate(JarvoSmartHome& home, const Device&, const Value& warning)
{
    if (!isCurrent(home))
        return;
    auto notice = JarvoDeviceNoticeModel::fromJSON(warning);
    // A newer warning replaces the stored one for the same device. One without a device id is not
    // stored, yet the pages are still rebuilt.
    if (!notice.devId.empty())
        m_waringInfo[notice.devId] = notice;
    refreshCurrentHomeWithType(kRoomsChanged);
}

void JVHomeListHandler::home_device_upgradeStatus(JarvoSmartHome& home, const Device&, std::int64_t)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::home_didAddGroup(JarvoSmartHome& home, const Group&)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::home_didRemoveGroup(JarvoSmartHome& home, const std::string&)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::home_groupInfoUpdate(JarvoSmartHome& home, const Group&)
{
    localRefreshWithHome(home, kTilesChanged);
    setLayoutFlag();
}

void JVHomeListHandler::home_group_dpsUpdate(JarvoSmartHome& home, const Group& group, const Value& dps)
{
    if (!group)
        return;
    Value product = group->productInfo();
    // A group has no device model of its own to ask, so its product info is read as one to find
    // the points its tile shows. Anything but a dictionary becomes an empty model. Groups have no
    // replacement in place: a report that matters rebuilds all pages.
    auto model = JarvoSmartDeviceModel::fromJSON(product.isDictionary() ? product : Value::dict());
    if (checkIfNeedRefreshWithHome(home, *model, dps))
        localRefreshWithHome(home, kTilesChanged);
}
