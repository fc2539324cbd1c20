#include "features/group/mesh/JVMeshAddGroupPage.h"

#include "features/group/mesh/JVBleMeshEditProcessView.h"
#include "features/group/mesh/JVBleMeshGroupFailureView.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupPageParts.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_ABSTRACT_CLASS(JVMeshAddGroupPage);

std::vector<JVMeshGroupNode> JVMeshAddGroupPage::nodesOf(const std::vector<std::string>& ids) const
{
    std::vector<JVMeshGroupNode> nodes;
    for (const auto& id : ids) {
        auto d = jv_groupDevice(id);
        nodes.push_back({ id, nodeAddress(d ? d->nodeId() : std::string()) });
    }
    return nodes;
}

void JVMeshAddGroupPage::takeQuery(const Value& query)
{
    m_groupId = jv_groupQueryText(query, "groupId");
    m_productId = jv_groupQueryText(query, "productId");
    m_groupName = jv_groupQueryText(query, "groupName");
    m_pcc = jv_groupQueryText(query, "pcc");
    m_cloud = std::make_shared<JVMeshGroupCloud>();
}

JVMeshAddGroupPage::~JVMeshAddGroupPage()
{
    if (m_road)
        m_road->close();
}

void JVMeshAddGroupPage::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    m_tipsLabel = jv_layOutMeshGroupPage(*this, tableView(), 0);
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("mesh_group_confirm");
    m_confirmItem->setTargetAction(sharedFromThis<JVMeshAddGroupPage>(),
        &JVMeshAddGroupPage::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);
    loadData();
}

void JVMeshAddGroupPage::viewWillDisappear(bool animated)
{
    JXBaseTableViewController::viewWillDisappear(animated);
    // A page that is only covered keeps its run; one that is gone stops hearing.
    if (m_road && !presentedViewController() && !m_busy)
        m_road->close();
}

std::optional<std::string> JVMeshAddGroupPage::titleForEmptyView()
{
    return jv_localized("group_group_list_empty");
}

std::string JVMeshAddGroupPage::meshId() const
{
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, sigMesh());
    return mesh ? mesh->meshId() : std::string();
}

void JVMeshAddGroupPage::loadData()
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto devices = cache->getDeviceListWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    if (m_groupId.empty()) {
        m_chooser.load({}, candidateIds(devices, m_pcc, true));
        showLists({});
        return;
    }
    auto group = cache->getGroupInfoWithGroupId(jv_int(Value(m_groupId)));
    if (group)
        m_pcc = group->pcc();
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    m_cloud->members(jv_int(Value(m_groupId)),
        [weak](const std::vector<std::string>& members) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->showLists(members);
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

void JVMeshAddGroupPage::showLists(const std::vector<std::string>& members)
{
    auto all = candidateIds(JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(
                              JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId()),
        m_pcc, m_groupId.empty());
    if (!m_groupId.empty())
        m_chooser.load(members, all);
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), nullptr, all.empty());
    refreshConfirm();
    tableView()->reloadData();
}

void JVMeshAddGroupPage::refreshConfirm()
{
    jv_setMeshConfirmEnabled(*this, m_confirmItem, !m_chooser.members().empty());
}

long JVMeshAddGroupPage::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return m_chooser.rows(section);
}

std::shared_ptr<UIView> JVMeshAddGroupPage::tableView_viewForHeaderInSection(UITableView&, long section)
{
    return jv_meshGroupSectionHeader(section);
}

std::shared_ptr<UITableViewCell> JVMeshAddGroupPage::tableView_cellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& path)
{
    return m_chooser.cell(table, path, "mesh_device_");
}

void JVMeshAddGroupPage::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    if (m_busy)
        return;
    if (!m_chooser.tap(JVMeshNodeChooser::tagOf(path)))
        return;
    refreshConfirm();
    tableView()->reloadData();
}

void JVMeshAddGroupPage::confirmAction(JVNavigationBarItem&)
{
    if (m_busy || m_chooser.members().empty())
        return;
    if (m_groupId.empty())
        createGroup();
    else
        startRun();
}

void JVMeshAddGroupPage::createGroup()
{
    std::string mesh = meshId();
    if (mesh.empty()) {
        JXProgressUtils::showError(jv_localized("state_abnormal"));
        return;
    }
    m_busy = true;
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    bool sig = sigMesh();
    m_cloud->allocateAddress(mesh, sig,
        [weak, sig](std::int64_t slot) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_busy = false;
            // The cloud counts slots from 0x8001; a SIG group's address lies 0x4000 above its slot.
            std::int64_t address = sig ? slot + JVMeshGroupAnswers::kSigMeshOffset : slot;
            std::string proposed = JVMeshGroupAnswers::defaultGroupName(address,
                sig ? JVMeshGroupAnswers::kSigMeshBenchmark : JVMeshGroupAnswers::kMeshBenchmark, sig,
                jv_localized("group_item_flag"));
            // Nothing is held for the address until the group is made, so cancelling frees nothing.
            jv_askGroupName(proposed, [weak, address](const std::string& name) {
                if (auto page = weak.lock())
                    page->saveNewGroup(name, address);
            });
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->m_busy = false;
            JXProgressUtils::showError(error);
        });
}

void JVMeshAddGroupPage::saveNewGroup(const std::string& name, std::int64_t address)
{
    if (m_busy)
        return;
    m_busy = true;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    m_cloud->createGroup(name, meshId(), JVMeshGroupAnswers::addressText(address), m_pcc, sigMesh(), homeId,
        [weak](std::int64_t groupId) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_busy = false;
            self->m_groupId = std::to_string(groupId);
            self->m_created = true;
            self->startRun();
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->m_busy = false;
            JXProgressUtils::showError(error);
        });
}

void JVMeshAddGroupPage::startRun()
{
    m_busy = true;
    if (m_road)
        m_road->close();
    m_road = makeRoad(jv_int(Value(m_groupId)));
    m_road->open();
    m_run = std::make_shared<JVMeshGroupRun>(m_road, stepSeconds(), true);
    m_road->setRun(m_run);

    m_progressView = std::make_shared<JVBleMeshEditProcessView>();
    m_progressView->showIn(*view());
    m_progressLabel = m_progressView->progressLabel();

    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    m_run->start(nodesOf(m_chooser.leaving()), nodesOf(m_chooser.joining()),
        [weak](std::size_t step, std::size_t of) {
            if (auto self = weak.lock(); self && self->m_progressLabel)
                self->m_progressLabel->setText(std::to_string(step) + " / " + std::to_string(of));
        },
        [weak](const JVMeshGroupRun::Outcome& outcome) {
            // Ends after the call that started it, so the page is whole again first.
            DispatchQueue::main()->async([weak, outcome] {
                if (auto self = weak.lock())
                    self->runEnded(outcome);
            });
        });
}

void JVMeshAddGroupPage::runEnded(const JVMeshGroupRun::Outcome& outcome)
{
    m_busy = false;
    if (m_progressView)
        m_progressView->removeFromSuperview();
    m_progressView = nullptr;
    m_progressLabel = nullptr;
    if (m_road)
        m_road->close();
    if (outcome.failures.empty()) {
        close(m_created);
        return;
    }
    bool openNew = m_created && !outcome.allFailed();
    m_failureView = std::make_shared<JVBleMeshGroupFailureView>(view()->bounds());
    m_failureView->showWithTitle_actList(jv_localized("jv_mesh_ble_group_list_failure"), m_chooser.failuresOf(outcome.failures));
    view()->addSubview(m_failureView);
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    m_failureView->closeBtn()->addTarget([weak, openNew](UIControl&) {
        if (auto self = weak.lock()) {
            self->m_failureView->removeFromSuperview();
            self->close(openNew);
        }
    }, UIControlEventTouchUpInside);
}

void JVMeshAddGroupPage::close(bool announceNewGroup)
{
    std::string groupId = m_groupId;
    auto announce = [groupId, announceNewGroup] {
        if (announceNewGroup)
            jv_announceNewGroup(groupId);
    };
    if (auto top = JV_TopViewController())
        top->dismissViewControllerAnimated(!announceNewGroup, announce);
    else
        announce();
}

void JVMeshAddGroupPage::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_busy)
        return;
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    if (m_chooser.members().empty() && !m_groupId.empty()) {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_mesh_ble_group_nodevice"),
            "", jv_localized("cancel"), { jv_localized("operation_delete") }, [weak](const JVAlertView::Ptr&, long index) {
                if (auto self = weak.lock(); self && index == 1)
                    self->deleteGroup();
            });
        return;
    }
    if (m_chooser.members().empty() || !m_chooser.changed()) {
        jv_naviDefaultBackItemAction(*this);
        return;
    }
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_mesh_ble_group_list_save"), "",
        jv_localized("cancel"), { jv_localized("save"), jv_localized("jv_mesh_ble_discard") },
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            if (index == 1 && self->m_confirmItem)
                self->confirmAction(*self->m_confirmItem);
            else if (index == 2)
                jv_naviDefaultBackItemAction(*self);
        });
}

void JVMeshAddGroupPage::deleteGroup()
{
    if (m_busy)
        return;
    m_busy = true;
    std::int64_t groupId = jv_int(Value(m_groupId));
    // The nodes are told before the cloud forgets the group's address.
    forgetGroupInNodes(groupId);
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    std::weak_ptr<JVMeshAddGroupPage> weak = sharedFromThis<JVMeshAddGroupPage>();
    m_cloud->dismiss(groupId,
        [weak] {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->m_busy = false;
            // The group's panel under the editor has nothing left to show.
            auto leave = [] {
                if (auto top = JV_TopViewController())
                    if (auto nav = top->navigationController())
                        nav->popToRootViewControllerAnimated(true);
            };
            if (auto top = JV_TopViewController())
                top->dismissViewControllerAnimated(false, leave);
            else
                leave();
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->m_busy = false;
            JXProgressUtils::showError(error);
        });
}
