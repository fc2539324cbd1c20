/*
 * Edits who holds one mesh group address: it asks the mesh for the present members, lets rows be
 * moved between two lists, then sends the differences to the nodes. viewDidLoad calls initData,
 * which opens one road and asks; answers pass through memberHeard into m_chooser until the timer
 * fires syncFinish, which settles the lists. confirmAction then builds a run over that same road,
 * and runEnded closes the page or shows the failures. m_syncTimer doubles as the "still querying"
 * flag and m_run as the "busy" flag, and both gate taps and Confirm. The file-local helpers match
 * product codes and turn device ids into node addresses.
 */
#include "features/group/mesh/JVBleMeshGroupHandleViewController.h"

#include <algorithm>

#include "features/group/mesh/JVBleMeshGroupRoad.h"
#include "features/group/mesh/JVBleMeshEditProcessView.h"
#include "features/group/mesh/JVBleMeshGroupFailureView.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupPageParts.h"
#include "features/group/mesh/JVSIGMeshLocalGroupRoad.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVBleMeshGroupHandleViewController);
JV_INSTANCE_VARIABLES(JVBleMeshGroupHandleViewController, m_progressView, m_failureView, m_tipsLabel, m_progressLabel)

namespace {

// Gives an empty string alike for a query that is no dictionary, a missing key and a value that
// does not convert to text, so callers need one test.
std::string local_queryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

std::shared_ptr<JarvoSmartDeviceModel> local_deviceModel(const std::string& devId)
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> local_homeDevices()
{
    return JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(
        JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
}

bool local_contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// -1 stands for a character that is no hex digit; callers must test for it before using the value
// as bits.
int local_hexDigit(char c)
{
    auto v = JVMeshGroupAnswers::hexValue(std::string_view(&c, 1));
    return v ? int(*v) : -1;
}

// Compares a node's product code with one vendor id v, by rules that depend on the panel's mesh
// type. The comparisons of characters are case-sensitive, apart from the "ff" test.
bool local_qualifies(const JarvoSmartDeviceModel& d, const std::string& v, std::uint64_t currentType)
{
    const std::string& pcc = d.pcc();
    if (currentType == JVBleMeshGroupHandleViewController::kSigMeshNode) {
        // The length checks come before any indexing, as substr(2, 2) throws on a string shorter
        // than two characters.
        if (d.deviceType() != JVBleMeshGroupHandleViewController::kSigMeshNode || pcc.size() < 4 || v.size() < 4)
            return false;
        // Characters 2-3 and 0 must be equal, while the digit at 1 is a bit mask. With v "0108",
        // code "0308" gives "080" on both sides and 3 & 1 = 1, so it qualifies; "0208" gives 2 & 1
        // = 0 and does not.
        if (pcc.substr(2, 2) + pcc[0] != v.substr(2, 2) + v[0])
            return false;
        int a = local_hexDigit(pcc[1]), b = local_hexDigit(v[1]);
        return a >= 0 && b >= 0 && (a & b) != 0;
    }
    // "FF08" accepts any code that ends in "08", such as "0108". An id of just "ff" has no ending
    // to compare and matches nothing.
    bool wildcard = v.size() >= 2 && (v[0] == 'f' || v[0] == 'F') && (v[1] == 'f' || v[1] == 'F');
    if (!wildcard)
        return pcc == v;
    return v.size() >= 4 && pcc.size() >= 2 && pcc.substr(pcc.size() - 2) == v.substr(2, 2);
}

// Keeps the order of the ids and adds an entry even for a device the cache no longer knows, so the
// run still has a step for it. The two meshes read the record's node id differently, hence the sig
// switch.
std::vector<JVMeshGroupNode> local_nodesOf(const std::vector<std::string>& ids, bool sig)
{
    std::vector<JVMeshGroupNode> nodes;
    for (const auto& id : ids) {
        auto d = local_deviceModel(id);
        std::string nodeId = d ? d->nodeId() : std::string();
        nodes.push_back({ id, sig ? JVMeshGroupAnswers::hexValue(nodeId).value_or(0) : JVBleMeshGroupRoad::nodeAddress(nodeId) });
    }
    return nodes;
}

} // namespace

std::shared_ptr<JVBleMeshGroupHandleViewController> JVBleMeshGroupHandleViewController::initWithQuery(const Value& query)
{
    auto editor = std::make_shared<JVBleMeshGroupHandleViewController>();
    editor->m_localId = local_queryText(query, "localId");
    // The local id is hex text: "8001" becomes 0x8001. Text that does not parse leaves group 0.
    editor->m_group = JVMeshGroupAnswers::hexValue(editor->m_localId).value_or(0);
    std::string vendors = local_queryText(query, "vendorIds");
    // Splits at commas and drops empty parts. "0108,FF08" takes "0108" with at = 0, then "FF08"
    // with at = 5 and stops. Allowing at == size covers a trailing comma: substr there yields an
    // empty part rather than throwing.
    for (std::size_t at = 0; !vendors.empty() && at <= vendors.size();) {
        std::size_t comma = vendors.find(',', at);
        std::string part = vendors.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!part.empty())
            editor->m_vendorIds.push_back(part);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    // When the panel's device is not in the cache the type stays 0, and the page then works on the
    // proprietary mesh.
    if (auto current = local_deviceModel(local_queryText(query, "devId")))
        editor->m_currentType = current->deviceType();
    return editor;
}

// Repeats the clean-up of viewWillDisappear for a page that is destroyed without having passed
// through it.
JVBleMeshGroupHandleViewController::~JVBleMeshGroupHandleViewController()
{
    if (m_syncTimer)
        m_syncTimer->invalidate();
    closeRoads();
}

// Keeps the order of the device list. With no vendor ids nothing qualifies, so the result is
// empty.
std::vector<std::string> JVBleMeshGroupHandleViewController::candidates(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, const std::vector<std::string>& vendorIds,
    std::uint64_t currentType)
{
    std::vector<std::string> ids;
    for (const auto& d : devices) {
        if (!d || (d->deviceType() != kMeshNode && d->deviceType() != kSigMeshNode) || d->gwType() == "v")
            continue;
        bool any = std::any_of(vendorIds.begin(), vendorIds.end(),
            [&](const std::string& v) { return local_qualifies(*d, v, currentType); });
        if (any && !local_contains(ids, d->devId()))
            ids.push_back(d->devId());
    }
    return ids;
}

void JVBleMeshGroupHandleViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    m_tipsLabel = jv_layOutMeshGroupPage(*this, tableView(), JV_TabBarHeight());
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("mesh_local_group_confirm");
    // The item is complete before initData runs, because an answer heard while no timer is set
    // goes straight to refreshConfirm.
    m_confirmItem->setStatus(2);
    m_confirmItem->setTargetAction(sharedFromThis<JVBleMeshGroupHandleViewController>(),
        &JVBleMeshGroupHandleViewController::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);
    initData();
}

// Creates just one of the two roads, by mesh type. In both branches the listener is set before the
// road opens and the question goes out, so that no early answer is lost.
void JVBleMeshGroupHandleViewController::initData()
{
    m_chooser.clear();
    m_candidates = candidates(local_homeDevices(), m_vendorIds, m_currentType);
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    std::weak_ptr<JVBleMeshGroupHandleViewController> weak = sharedFromThis<JVBleMeshGroupHandleViewController>();
    if (sigMesh()) {
        m_sigRoad = std::make_shared<JVSIGMeshLocalGroupRoad>(m_group);
        m_sigRoad->setOnMember([weak](const std::string& devId) {
            if (auto self = weak.lock())
                self->memberHeard(devId);
        });
        m_sigRoad->open();
        m_sigRoad->askMembers();
    } else {
        // The options leave groupId at 0, so the road's record step completes at once and no cloud
        // group is touched.
        m_bleRoad = std::make_shared<JVBleMeshGroupRoad>(m_group, JVBleMeshGroupRoad::kAnyCategory,
            JVBleMeshGroupRoad::Options { .joinNeedsBleOnline = true });
        m_bleRoad->setOnMember([weak](std::uint32_t group, std::uint32_t nodeAddress) {
            auto self = weak.lock();
            if (!self || group != self->m_group)
                return;
            // The answer names a mesh address, not a device id, so each cached record is converted
            // to the same form before comparing: node number 5 answers as 5 × 256 = 1280.
            for (const auto& d : local_homeDevices())
                if (d && d->deviceType() == kMeshNode
                    && JVBLEMeshNodeId::address(JVBLEMeshNodeId::fromRecord(d->nodeId())) == nodeAddress)
                    self->memberHeard(d->devId());
        });
        m_bleRoad->open();
        m_bleRoad->askMembers();
    }
    // While this timer exists querying() is true, and row taps and Confirm are ignored. It fires
    // once, and syncFinish clears it.
    m_syncTimer = NSTimer::scheduledTimer(kQuerySeconds, false, [weak] {
        if (auto self = weak.lock())
            self->syncFinish();
    });
}

void JVBleMeshGroupHandleViewController::memberHeard(const std::string& devId)
{
    // Answers during a run are dropped, so the lists the run was built from do not shift under it.
    if (isBusy())
        return;
    m_chooser.hear(devId);
    // An answer later than the query window still counts, and Confirm must then be updated here;
    // within the window syncFinish does it.
    if (!querying())
        refreshConfirm();
    tableView()->reloadData();
}

void JVBleMeshGroupHandleViewController::syncFinish()
{
    if (m_syncTimer)
        m_syncTimer->invalidate();
    // Clearing the pointer is what ends the querying state; invalidating the timer alone would
    // leave taps and Confirm blocked.
    m_syncTimer = nullptr;
    JXProgressUtils::hideHUDForView(nullptr, true);
    m_chooser.settle(m_candidates);
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), nullptr, m_candidates.empty());
    refreshConfirm();
    tableView()->reloadData();
}

void JVBleMeshGroupHandleViewController::viewWillDisappear(bool animated)
{
    JXBaseTableViewController::viewWillDisappear(animated);
    // Something presented over the page also makes it disappear, but the page is still in use
    // below, so the query, the run and the roads go on.
    if (presentedViewController())
        return;
    if (m_syncTimer)
        m_syncTimer->invalidate();
    m_syncTimer = nullptr;
    // A run that is cut short ends with its timer; nothing hears for it any more.
    m_run.reset();
    closeRoads();
}

// Runs after a run, on leaving and on destruction, so it may be called repeatedly. The road
// objects are kept, which lets confirmAction open one again.
void JVBleMeshGroupHandleViewController::closeRoads()
{
    if (m_bleRoad)
        m_bleRoad->close();
    if (m_sigRoad)
        m_sigRoad->close();
}

std::optional<std::string> JVBleMeshGroupHandleViewController::titleForEmptyView()
{
    return jv_localized("group_group_list_empty");
}

void JVBleMeshGroupHandleViewController::refreshConfirm()
{
    // Depends on the members list having an entry, not on whether the user changed anything.
    jv_setMeshConfirmEnabled(*this, m_confirmItem, !m_chooser.members().empty());
}

long JVBleMeshGroupHandleViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return m_chooser.rows(section);
}

std::shared_ptr<UIView> JVBleMeshGroupHandleViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    return jv_meshGroupSectionHeader(section);
}

std::shared_ptr<UITableViewCell> JVBleMeshGroupHandleViewController::tableView_cellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& path)
{
    return m_chooser.cell(table, path, "mesh_local_");
}

void JVBleMeshGroupHandleViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    // Done before the checks, so the highlight goes away even when the tap is then ignored.
    table.deselectRowAtIndexPath_animated(path, true);
    if (isBusy() || querying())
        return;
    if (!m_chooser.tap(JVMeshNodeChooser::tagOf(path)))
        return;
    refreshConfirm();
    tableView()->reloadData();
}

void JVBleMeshGroupHandleViewController::confirmAction(JVNavigationBarItem&)
{
    if (isBusy() || querying())
        return;
    std::shared_ptr<JVMeshGroupEditorRoad> road = m_bleRoad;
    if (sigMesh())
        road = m_sigRoad;
    if (!road)
        return;
    // Takes the delegate roles back if an earlier run closed the road; on a proprietary road that
    // is still open it does nothing.
    road->open();
    m_run = std::make_shared<JVMeshGroupRun>(road, kStepSeconds, false);
    // The road must know the run before start, or the first node's answer would find no run to go
    // to. The road holds it weakly, so m_run is what keeps it alive here.
    road->setRun(m_run);

    m_progressView = std::make_shared<JVBleMeshEditProcessView>();
    m_progressView->showIn(*view());
    m_progressLabel = m_progressView->progressLabel();

    std::weak_ptr<JVBleMeshGroupHandleViewController> weak = sharedFromThis<JVBleMeshGroupHandleViewController>();
    // Leaving nodes go first, joining ones second. The progress label already exists, so even the
    // first step can show, for instance, "1 / 4".
    m_run->start(local_nodesOf(m_chooser.leaving(), sigMesh()), local_nodesOf(m_chooser.joining(), sigMesh()),
        [weak](std::size_t step, std::size_t of) {
            if (auto self = weak.lock(); self && self->m_progressLabel)
                self->m_progressLabel->setText(std::to_string(step) + " / " + std::to_string(of));
        },
        [weak](const JVMeshGroupRun::Outcome& outcome) {
            // Moves the ending to a later turn of the main queue, so runEnded does not close the
            // road and rebuild the page inside the run's own callback. The outcome is copied for
            // that.
            DispatchQueue::main()->async([weak, outcome] {
                if (auto self = weak.lock())
                    self->runEnded(outcome);
            });
        });
}

// Gives the delegate roles back in both cases, before it either leaves or puts the failure card
// over the page.
void JVBleMeshGroupHandleViewController::runEnded(const JVMeshGroupRun::Outcome& outcome)
{
    if (m_progressView)
        m_progressView->removeFromSuperview();
    m_progressView = nullptr;
    m_progressLabel = nullptr;
    closeRoads();
    if (outcome.failures.empty()) {
        dismiss();
        return;
    }
    m_failureView = std::make_shared<JVBleMeshGroupFailureView>(view()->bounds());
    m_failureView->showWithTitle_actList(jv_localized("jv_mesh_ble_group_list_failure"), m_chooser.failuresOf(outcome.failures));
    view()->addSubview(m_failureView);
    std::weak_ptr<JVBleMeshGroupHandleViewController> weak = sharedFromThis<JVBleMeshGroupHandleViewController>();
    // The page owns the card, which owns the button and this block; a strong capture would be a
    // cycle that keeps the page alive.
    m_failureView->closeBtn()->addTarget([weak](UIControl&) {
        if (auto self = weak.lock()) {
            self->m_failureView->removeFromSuperview();
            self->dismiss();
        }
    }, UIControlEventTouchUpInside);
}

void JVBleMeshGroupHandleViewController::dismiss()
{
    if (auto top = JV_TopViewController())
        top->dismissViewControllerAnimated(true, nullptr);
}
