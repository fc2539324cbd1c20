/*
 * Lets the user tick home members for one lock and turns the ticks into a scene condition.
 * viewDidLoad() asks for the members first; the answer goes through handleResult(), which restores
 * earlier ticks and then builds the rows. A tap changes m_selected and builds the rows again, so
 * the ticks shown are derived from that list. The right bar item ends in jv_naviRightItemAction(),
 * which hands the condition to the guide or to the scene editor. The device id, sub ids and
 * selected ids must be set before the view loads.
 */
#include "features/scene/condition/JVSelectLockMemberViewController.h"

#include "features/scene/condition/JVConditionDeviceName.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVSelectLockMemberTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVConditionIdList.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelectLockMemberViewController);

namespace {

constexpr std::int64_t kLockMember = 11;

} // namespace

// Members with ids 5 and 9 give the id text "5,9", and their names are joined the same way in the
// same order. An empty list gives nullptr, which the callers read as "no condition".
JVSelectLockMemberViewController::ConditionPtr JVSelectLockMemberViewController::conditionFor(const std::string& devId,
    const std::string& entitySubIds, const std::vector<JarvoSmartHomeMemberModel>& members)
{
    if (members.empty())
        return nullptr;
    std::string ids, names;
    for (const auto& member : members) {
        ids += (ids.empty() ? "" : ",") + std::to_string(member.memberId);
        names += (names.empty() ? "" : ",") + member.name;
    }
    auto condition = std::make_shared<JarvoSmartSceneConditionModel>();
    condition->entityId = devId;
    condition->entityType = kLockMember;
    condition->entitySubIds = entitySubIds;
    // The id text must stay the last element of the last term, because selectedIdsOf() looks for
    // it there when the condition is opened again.
    condition->expr = Value::array({ Value::array({ Value::array({ "$devId", "lockRecognition", "$allData" }), "inRange", ids }) });
    condition->entityName = names;
    condition->extraInfo = Value::dict({ { "members", names } });
    condition->exprDisplay = jv_localized("jv_scene_member_back_home") + ":" + getDevNameWithId(devId);
    return condition;
}

// Reverses conditionFor(): for an expression ending in [[...], "inRange", "5,9"] it passes "5,9"
// to jv_conditionIdList. An empty expression, or a last term that is no array or an empty one,
// gives an empty list.
std::vector<std::string> JVSelectLockMemberViewController::selectedIdsOf(const JarvoSmartSceneConditionModel& condition)
{
    const auto& terms = condition.expr.arrayValue();
    if (terms.empty() || !terms.back().isArray() || terms.back().arrayValue().empty())
        return {};
    return jv_conditionIdList(terms.back().arrayValue().back().stringValue());
}

void JVSelectLockMemberViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    initView();
}

void JVSelectLockMemberViewController::initView()
{
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    // The request goes out before the table is on the view. That works because tableView() creates
    // the table on first use, so handleResult() can fill it whenever the answer comes.
    loadMemberList();
    initTopBar();
    initTableView();
}

void JVSelectLockMemberViewController::initTopBar()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_select_member")));
    auto next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    next->setAccessibilityIdentifier("scene_lock_member_next");
    auto theme = JVTheme::theme();
    next->setNormalTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    next->setTargetAction(sharedFromThis<JVSelectLockMemberViewController>(), &JVSelectLockMemberViewController::rightItemTapped);
    setJv_topBarRightItem(*this, next);
}

void JVSelectLockMemberViewController::initTableView() { view()->addSubview(tableView()); }

std::string JVSelectLockMemberViewController::getDevNameWithId(const std::string& devId) { return jv_conditionDeviceName(devId); }

void JVSelectLockMemberViewController::loadMemberList()
{
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    if (!home) {
        JXProgressUtils::showError(jv_localized("jv_linkage_no_current_home"));
        return;
    }
    // The success callback holds the screen weakly, so an answer that comes after the screen is
    // gone is dropped. A failure leaves m_loaded false, which jv_naviRightItemAction() relies on.
    std::weak_ptr<JVSelectLockMemberViewController> weak = weakFromThis<JVSelectLockMemberViewController>();
    home->getHomeMemberListWithSuccess(
        [weak, home](const std::vector<JarvoSmartHomeMemberModel>& members) {
            if (auto self = weak.lock())
                self->handleResult(members);
        },
        [home](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSelectLockMemberViewController::handleResult(const std::vector<JarvoSmartHomeMemberModel>& members)
{
    m_members = members;
    // The ticks are restored before rebuild(), which reads m_selected to mark each row.
    initSelectStatus();
    m_loaded = true;
    rebuild();
}

void JVSelectLockMemberViewController::initSelectStatus()
{
    m_selected.clear();
    // An edited condition's members first, in their stored order; members
    // who left the home are dropped.
    for (const auto& id : m_selectedIds) {
        // Text that is no number becomes 0 here, so it is dropped unless a member has the id 0.
        std::int64_t memberId = std::strtoll(id.c_str(), nullptr, 10);
        auto found = std::find_if(m_members.begin(), m_members.end(), [memberId](const auto& m) { return m.memberId == memberId; });
        if (found != m_members.end())
            m_selected.push_back(*found);
    }
}

const std::shared_ptr<JVTableView>& JVSelectLockMemberViewController::tableView()
{
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->setBackgroundColor(JV_HexColor(0xF7F7F7));
        m_tableView->setSeparatorColor(UIColor::clearColor());
        m_tableView->setEstimatedRowHeight(JVSelectLockMemberTableViewCell::cellHeight());
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("CELL_ID", "JVSelectLockMemberTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

void JVSelectLockMemberViewController::rebuild()
{
    // The rows hold the screen weakly because the screen owns the table that keeps them. The setup
    // block borrows locals by reference, so it has to run before rebuild() returns.
    std::weak_ptr<JVSelectLockMemberViewController> weak = weakFromThis<JVSelectLockMemberViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16).footerHeight(0.01).backgroundColor(UIColor::clearColor());
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            std::int64_t id = m_members[i].memberId;
            // Ticks are matched by member id, not by position, since m_selected is in tick order
            // and m_members in list order.
            bool ticked = std::any_of(m_selected.begin(), m_selected.end(), [id](const auto& m) { return m.memberId == id; });
            m.cell("CELL_ID").height(JVSelectLockMemberTableViewCell::cellHeight())
                .accessibilityIdentifier("scene_lock_member_" + std::to_string(id)).rawModel(m_members[i])
                .customData(Value::dict({ { "checked", ticked } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->tapMember(i);
                });
        }
    });
}

// Toggles one member: a ticked one is taken out, another goes to the end. With 5 and 9 ticked,
// tapping 5 twice leaves the order 9, 5, and the condition lists them that way.
void JVSelectLockMemberViewController::tapMember(std::size_t index)
{
    if (index >= m_members.size())
        return;
    std::int64_t id = m_members[index].memberId;
    auto found = std::find_if(m_selected.begin(), m_selected.end(), [id](const auto& m) { return m.memberId == id; });
    if (found != m_selected.end())
        m_selected.erase(found);
    else
        m_selected.push_back(m_members[index]);
    rebuild();
}

void JVSelectLockMemberViewController::jv_naviRightItemAction()
{
    // In the guide, also when the list failed to load: back to it, with the
    // condition when there is one and its conditions as they were without.
    if (JVAddSceneGuideManager::isInGuide()) {
        // After a failed load m_selected is still empty, so conditionFor() gives nullptr and the
        // guide is reached without a condition.
        if (auto condition = conditionFor(m_devId, m_entitySubIds, m_selected))
            JVAddSceneGuideManager::sharedInstance()->takeConditions({ condition });
        else
            JVAddSceneGuideManager::backToGuideVC();
        return;
    }
    auto session = JVSceneEditManager::sharedInstance();
    auto scene = session->currentSceneModel();
    if (!scene)
        return;
    // Without this check a failed load would look like an empty choice, and the existing condition
    // would be removed further down.
    if (!m_loaded) {
        JVConditionHandBack::backToEditor(*this);
        return;
    }
    // The lock's first member condition is the one this screen edits.
    std::int64_t position = -1;
    // Held as a shared pointer of its own, so the condition outlives its removal from the scene's
    // list. If the second entry is the first match, position is 1; without a match it stays -1 and
    // existing stays null.
    ConditionPtr existing;
    for (std::size_t i = 0; i < scene->conditions.size(); ++i) {
        const auto& c = scene->conditions[i];
        if (c && c->entityType == kLockMember && c->entityId == m_devId) {
            position = std::int64_t(i);
            existing = c;
            break;
        }
    }
    if (auto condition = conditionFor(m_devId, m_entitySubIds, m_selected)) {
        JVConditionHandBack::condition(*this, condition, position);
        return;
    }
    // Reached with a loaded list and nothing ticked, so an existing condition is taken out of the
    // scene before the editor returns.
    if (existing)
        session->removeCondition(existing);
    JVConditionHandBack::backToEditor(*this);
}
