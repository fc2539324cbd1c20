/*
 * Shows one family member and lets a viewer with enough rights change it. Each appearance starts a
 * load that fills the page's fields, and loadData then rebuilds the whole table from those fields.
 * Edits of the name, role, rooms and scenes go to JVSmartFamilyBiz first; the fields change and
 * the table is redrawn only in the success callback, so a failed edit shows an error and leaves
 * the page as it was. Callbacks that touch the page hold it weakly, as a request may finish after
 * the page has closed.
 */
#include "features/family/ui/JVFamilyMemberInfoViewController.h"

#include "features/family/ui/JVFamilyAvailableRightsViewControllers.h"
#include "features/family/ui/JVFamilyJurisdictionViewController.h"
#include "features/family/ui/JVFamilyMemberTexts.h"
#include "features/family/ui/JVFamilyNameAlert.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVFamilyMemberInfoViewController);
JV_INSTANCE_VARIABLES(JVFamilyMemberInfoViewController, m_tableView)

std::shared_ptr<JVTableView> JVFamilyMemberInfoViewController::tableView()
{
    // Made on first use, so layout, loading and redrawing can each ask for the table in whatever
    // order they run.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("member_details_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("info", "JVFamilySettingCustomTableViewCell")
                .cls("head", "JVFamilyMemberHeadTableViewCell")
                .cls("bottom", "JVFamilySettingBottomTableViewCell")
                .cls("device", "JVFamilyMemberDeviceListTableViewCell")
                .cls("customRole", "JVFamilyJurisdictionTypeTableCell");
        },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

void JVFamilyMemberInfoViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_member")));
    view()->addSubview(tableView());
    m_loader = std::make_shared<JVFamilyMemberLoader>(JVSmartFamilyBiz::sharedInstance());
    // Shown once, here, and taken down when the load started by viewWillAppear completes. Later
    // appearances refresh without it.
    JVProgressHUD::showLightLoadingMessage("", view());
}

void JVFamilyMemberInfoViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The height is held at zero or more: a view 40 high under a bar of 64 would otherwise get 40
    // - 64 = -24.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Loads again on each appearance, not just the first, so a change made on a page opened from here
// is picked up on return.
void JVFamilyMemberInfoViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    requestViewDataWithCompletion([weak] {
        if (auto self = weak.lock()) {
            JVProgressHUD::hideAllHUDFor(self->view());
            self->loadData();
        }
    });
}

// Runs one load and stores whatever parts of it arrived. A part that is absent keeps its last
// value, so after a partial failure the page can hold new and old data side by side. completion
// runs even when there is an error, which is how the loading message gets hidden, but not once the
// page is gone.
void JVFamilyMemberInfoViewController::requestViewDataWithCompletion(std::function<void()> completion)
{
    // Covers a call made before viewDidLoad has created the loader.
    if (!m_loader)
        m_loader = std::make_shared<JVFamilyMemberLoader>(JVSmartFamilyBiz::sharedInstance());
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    m_loader->load(m_homeId, m_member.memberId, [weak, completion](const JVFamilyMemberLoader::Outcome& outcome) {
        auto self = weak.lock();
        if (!self)
            return;
        if (outcome.member)
            self->m_member = *outcome.member;
        // The viewer's role is the cloud's; without its own record it has none.
        self->m_viewerRole = outcome.viewer ? outcome.viewer->role : kNoRole;
        if (outcome.devices)
            self->m_memberLinkDeviceList = *outcome.devices;
        if (outcome.rooms)
            self->m_authRooms = *outcome.rooms;
        if (outcome.rules)
            self->m_authRules = *outcome.rules;
        // Counts loads that ended, including those with errors or absent parts.
        ++self->m_loadsFinished;
        if (outcome.viewerError)
            JXProgressUtils::showError(*outcome.viewerError);
        if (completion)
            completion();
    });
}

// Tells whether the signed-in user is the member shown. The test for an empty uid matters: without
// it, a user with no uid would match a member whose uid is empty too.
bool JVFamilyMemberInfoViewController::isSelf() const
{
    auto user = JarvoSmartUser::sharedInstance();
    return user && !user->uid().empty() && user->uid() == m_member.uid;
}

// Decides by rank. An owner manages everyone except an owner; an administrator manages ordinary
// and custom members, so an administrator looking at another administrator gets false. Any other
// viewer role gives false as well.
bool JVFamilyMemberInfoViewController::managesMember() const
{
    if (m_viewerRole == JVSmartFamilyBiz::kOwner)
        return m_member.role != JVSmartFamilyBiz::kOwner;
    return m_viewerRole == JVSmartFamilyBiz::kAdmin
        && (m_member.role == JVSmartFamilyBiz::kMember || m_member.role == JVSmartFamilyBiz::kCustom);
}

// Rebuilds all sections from the page's fields. Call it after changing any of them, since the rows
// hold values taken at the time of the call and don't follow later changes.
void JVFamilyMemberInfoViewController::loadData()
{
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    // Turns one of the page's methods into a tap handler that ignores the row passed to it and
    // does nothing once the page is gone.
    auto on = [weak](void (JVFamilyMemberInfoViewController::*action)()) {
        return [weak, action](const auto&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("header").headerHeight(16);
        auto& name = m.cell("info").height(60).accessibilityIdentifier("member_details_name").customData(
            Value::dict({ { "title", jv_localized("family_menber_name") }, { "subTitle", m_member.name },
                { "hideArrow", cannotEditMemberName() } }));
        // The same check sets hideArrow above, so the arrow shows exactly when the row has an
        // action. The account and role rows follow this pattern.
        if (!cannotEditMemberName())
            name.selectBlock(on(&JVFamilyMemberInfoViewController::changeMemberName));
        m.cell("head").height(56).accessibilityIdentifier("member_details_portrait").customData(
            Value::dict({ { "title", jv_localized("head_icon") }, { "url", m_member.headPic } }))
            .selectBlock([](const auto&) {});

        m.section("midden").headerHeight(16);
        auto& account = m.cell("info").height(60).accessibilityIdentifier("member_details_relevance").customData(
            Value::dict({ { "title", jv_localized("family_relation_account") },
                { "subTitle", isAssociated() ? m_member.userName : jv_localized("family_relation_unbind") },
                { "hideArrow", cannotEditAssociateMember() } }));
        if (!cannotEditAssociateMember())
            account.selectBlock(on(&JVFamilyMemberInfoViewController::showAssociatedMember));
        // A member without a linked account gets no role row at all, whatever m_member.role holds.
        if (isAssociated()) {
            auto& role = m.cell("info").height(60).accessibilityIdentifier("member_details_role").customData(
                Value::dict({ { "title", jv_localized("family_member_role") }, { "subTitle", jvfamily::roleText(m_member.role) },
                    { "hideArrow", cannotEditMemberRole() } }));
            if (!cannotEditMemberRole()) {
                // Copied for the handler, so the sheet marks the role this row was drawn with.
                std::int64_t current = m_member.role;
                role.selectBlock([weak, current](const auto&) {
                    if (auto self = weak.lock())
                        self->showJurisdictionViewWithRole(current);
                });
            }
        }
        // These rows use the cell that swaps its detail and arrow for an add sign when the
        // subtitle is empty, so the text from grantedCount also picks the look.
        if (showAuthEditCell()) {
            m.cell("customRole").height(60).accessibilityIdentifier("member_details_rooms").customData(
                Value::dict({ { "title", jv_localized("family_available_rooms") }, { "subTitle", jvfamily::grantedCount(m_authRooms) } }))
                .selectBlock(on(&JVFamilyMemberInfoViewController::showAvailableRoomsVC));
            m.cell("customRole").height(60).accessibilityIdentifier("member_details_scenes").customData(
                Value::dict({ { "title", jv_localized("family_available_scenes") }, { "subTitle", jvfamily::grantedCount(m_authRules) } }))
                .selectBlock(on(&JVFamilyMemberInfoViewController::showAvailableRulesVC));
        }

        for (std::size_t i = 0; i < m_memberLinkDeviceList.size(); ++i) {
            // The index in the section name, as in "deviceLisrSection_0" and
            // "deviceLisrSection_1", keeps groups apart even if they have the same product type or
            // none.
            const auto& group = m_memberLinkDeviceList[i];
            m.section("deviceLisrSection_" + std::to_string(i)).headerHeight(50).headerTitle(group.productType.value_or(""));
            // A group with no devices still leaves its 50-point header.
            for (const auto& device : group.deviceList) {
                auto& row = m.cell("device").height(72).accessibilityIdentifier("member_details_product").customData(
                    Value::dict({ { "url", device.icon }, { "title", device.deviceName }, { "subTitle", device.room },
                        { "hideArrow", isAdmin() ? 0 : 1 }, { "relation", device.relation } }));
                if (isAdmin()) {
                    // Copied because device refers into m_memberLinkDeviceList, which a later load
                    // may replace while this handler still exists.
                    std::string devId = device.devId;
                    row.selectBlock([weak, devId](const auto&) {
                        if (auto self = weak.lock())
                            self->memberClick(devId);
                    });
                }
            }
        }

        if (showRemoveMember()) {
            m.section("bottom").headerHeight(24);
            m.cell("bottom").height(56).accessibilityIdentifier("member_details_remove")
                .customData(Value::dict({ { "title", jv_localized("remove_member") } }))
                .selectBlock(on(&JVFamilyMemberInfoViewController::removeMember));
        }
    });
}

// Asks for a new name and saves it. The id and role are taken when the alert opens, so a load that
// finishes while the user types doesn't change what is sent.
void JVFamilyMemberInfoViewController::changeMemberName()
{
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    std::int64_t memberId = m_member.memberId;
    std::int64_t role = m_member.role;
    JVFamilyNameAlert::show(jv_localized("rename"), m_member.name, "member_details_name_field", "member_details_name_confirm",
        [weak, memberId, role](const std::string& typed) {
            // A name of blanks only, such as two spaces, is dropped without a message. Other names
            // go on as typed: " Ann " keeps its spaces, as nothing is trimmed here.
            if (typed.find_first_not_of(" \t\r\n") == std::string::npos)
                return;
            JVSmartFamilyBiz::sharedInstance()->updateMemberNickNameWithChangeName(typed, memberId, role,
                [weak](const std::string& name) {
                    if (auto self = weak.lock()) {
                        // Takes the name given to the callback, not the typed one, so that is what
                        // the row shows if the two differ.
                        self->m_member.name = name;
                        self->loadData();
                    }
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        });
}

// Leaves the change of account to another page, and does nothing without a route service. No
// callback is needed, as the load in viewWillAppear refreshes this page on return.
void JVFamilyMemberInfoViewController::showAssociatedMember()
{
    if (auto routes = JVModule::routeService())
        routes->openRoute("jvsh_family_associate_member", Value::dict({ { "memberId", m_member.memberId },
                                                              { "homeId", m_homeId }, { "associatedRole", m_member.role } }));
}

void JVFamilyMemberInfoViewController::showJurisdictionViewWithRole(std::int64_t role)
{
    auto sheet = std::make_shared<JVFamilyJurisdictionViewController>();
    sheet->setSelectedRole(role);
    // An administrator isn't offered its own rank to give away; for an owner the row stays.
    sheet->setHideAdmin(m_viewerRole == JVSmartFamilyBiz::kAdmin);
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    sheet->setSelectBlock([weak](std::int64_t chosen) {
        if (auto self = weak.lock())
            self->updateHomeMemberRoleWithRole(chosen);
    });
    // Has to follow the role and hide flags, because the rows are worked out from them at this
    // moment.
    sheet->reloadJurisdictionData();
    // Held weakly, so the page doesn't keep a dismissed sheet alive; updateHomeMemberRoleWithRole
    // uses it to close the sheet.
    m_sheet = sheet;
    sheet->showAboveViewController(sharedFromThis<UIViewController>(), nullptr);
}

// Saves the role while the sheet is still up. If the save fails the sheet stays open under the
// error, and the user can choose again.
void JVFamilyMemberInfoViewController::updateHomeMemberRoleWithRole(std::int64_t role)
{
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    JVSmartFamilyBiz::sharedInstance()->updateHomeMemberRoleWithMemberId(m_member.memberId, role,
        [weak, role] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_member.role = role;
            // Room and scene grants matter for a custom member, so they are loaded before the
            // table is redrawn. For the other roles the fields already held are enough.
            if (role == JVSmartFamilyBiz::kCustom)
                self->requestViewDataWithCompletion([weak] {
                    if (auto again = weak.lock())
                        again->loadData();
                });
            else
                self->loadData();
            // Doesn't wait for the load above, so the sheet can close before the new grants
            // appear.
            if (auto sheet = self->m_sheet.lock())
                sheet->dismissPopupViewControllerAnimated(true, nullptr);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Opens the room page with the present grants and handles its done callback: read the page's list,
// save the granted ids, and on success keep that list and close the page. Until then m_authRooms
// is untouched, so leaving the page without saving changes nothing here.
void JVFamilyMemberInfoViewController::showAvailableRoomsVC()
{
    auto page = std::make_shared<JVFamilyAvailableRoomViewController>();
    page->setHomeID(m_homeId);
    page->setMemberID(m_member.memberId);
    page->setJurisdictionRooms(m_authRooms);
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    // The page keeps the callback set below, so capturing the page strongly in it would make the
    // page own itself.
    std::weak_ptr<JVFamilyAvailableRoomViewController> weakPage = page;
    page->setDoneCallback([weak, weakPage] {
        auto self = weak.lock();
        auto shown = weakPage.lock();
        if (!self || !shown)
            return;
        auto rooms = shown->jurisdictionRooms();
        JVSmartFamilyBiz::sharedInstance()->saveRoomsJurisdictionResultWithHomeID(self->m_homeId, self->m_member.memberId,
            JVSmartMemberRights::grantedRoomIds(rooms),
            [weak, weakPage, rooms] {
                // This page and the room page are checked separately, because either may be gone
                // by the time the save ends.
                if (auto self = weak.lock()) {
                    self->m_authRooms = rooms;
                    self->loadData();
                }
                if (auto shown = weakPage.lock())
                    JVFamilyScreens::close(*shown, false);
            },
            [](const NSError& error) { JXProgressUtils::showError(error); });
    });
    JVFamilyScreens::present(page);
}

// Follows the same path as the rooms, with scene rules and their ids. The rule page closes only
// after a successful save; an error leaves it open, so the choices aren't lost.
void JVFamilyMemberInfoViewController::showAvailableRulesVC()
{
    auto page = std::make_shared<JVFamilyAvailableSceneViewController>();
    page->setHomeID(m_homeId);
    page->setMemberID(m_member.memberId);
    page->setAuthRuleList(m_authRules);
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    std::weak_ptr<JVFamilyAvailableSceneViewController> weakPage = page;
    page->setDoneCallback([weak, weakPage] {
        auto self = weak.lock();
        auto shown = weakPage.lock();
        if (!self || !shown)
            return;
        // The list read here is both the source of the ids sent and the value stored afterwards,
        // which keeps the count in the table in step with what was saved.
        auto rules = shown->authRuleList();
        JVSmartFamilyBiz::sharedInstance()->saveRulesJurisdictionResultWithHomeID(self->m_homeId, self->m_member.memberId,
            JVSmartMemberRights::grantedRuleIds(rules),
            [weak, weakPage, rules] {
                if (auto self = weak.lock()) {
                    self->m_authRules = rules;
                    self->loadData();
                }
                if (auto shown = weakPage.lock())
                    JVFamilyScreens::close(*shown, false);
            },
            [](const NSError& error) { JXProgressUtils::showError(error); });
    });
    JVFamilyScreens::present(page);
}

// Asks for confirmation before anything is sent. The member's id is taken when the sheet opens, so
// a load that ends meanwhile can't change who is removed.
void JVFamilyMemberInfoViewController::removeMember()
{
    std::int64_t memberId = m_member.memberId;
    auto sheet = JVAlertView::initSimpleAlertWithTitle(jv_localized("sure_delete_member"), jv_localized("delete_member_msg"),
        JVAlertViewStyle::ActionSheet);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    // Cancel has no handler, so choosing it sends no request.
    cancel->setIsCancel(true);
    std::weak_ptr<JVFamilyMemberInfoViewController> weak = weakFromThis<JVFamilyMemberInfoViewController>();
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_alert_confirm"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), [weak, memberId] {
            // The request uses the captured id and goes out even if the page has closed; only the
            // step back afterwards needs the page.
            JVSmartFamilyBiz::sharedInstance()->removeHomeMemberWithMemberId(memberId,
                [weak] {
                    auto self = weak.lock();
                    // A page that is gone, or no longer in a navigation controller, gives null
                    // here and nothing is popped.
                    if (auto nav = self ? self->navigationController() : nullptr)
                        nav->popViewControllerAnimated(true);
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        });
    confirm->setAccessibilityIdentifier("member_details_remove_confirm");
    sheet->addAlertActions({ cancel, confirm });
    sheet->show();
}

// Opens a device's control panel. The row carries just the id, so the device is looked up at the
// time of the tap; if it isn't found, has no model, or there is no panel service, the tap does
// nothing.
void JVFamilyMemberInfoViewController::memberClick(const std::string& devId)
{
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (panels && device && device->deviceModel())
        panels->gotoPanelViewControllerWithDevice(device->deviceModel(), nullptr, Value(), Value());
}
