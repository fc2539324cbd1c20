/*
 * Shows one home's settings and runs the changes made from them. Each appearance calls
 * requestViewData(), whose outcome updates the room count, the member list and the user's own
 * member record; loadData() then rebuilds the table from these and from the cached home. The own
 * record decides which rows appear and which can be tapped, so it must be settled before the table
 * is drawn. The actions hold the page weakly, since a reply may arrive after it has closed, and
 * those that change the home here reload or redraw it on success.
 */
#include "features/family/ui/JVFamilySettingViewController.h"

#include "modulekit/JVUsageEvent.h"

#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/biz/JVFamilySettingLoader.h"
#include "features/family/ui/JVAddMemberViewController.h"
#include "features/family/ui/JVFamilyMemberInfoViewController.h"
#include "features/family/ui/JVFamilyModuleConfigProtocol.h"
#include "features/family/ui/JVFamilyNameAlert.h"
#include "features/family/ui/JVFamilyOwnershipViewController.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVFamilyRoutes.h"
#include "features/family/ui/JVMapViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVFamilySettingViewController);
JV_INSTANCE_VARIABLES(JVFamilySettingViewController, m_tableView)

namespace {

// The home settings' analytics: the home and the member acted on, as numbers.
void recordMemberEvent(const char* eventId, std::int64_t homeId, std::int64_t memberId)
{
    jv_usageEvent(eventId, Value::dict({ { "homeId", homeId }, { "memberId", memberId } }));
}

// Replaces the first "%@" of the localized text with the value: "%@ rooms" and "3" give "3 rooms".
// A text without the placeholder comes back unchanged.
std::string formatted(const std::string& key, const std::string& value)
{
    std::string text = jv_localized(key);
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// A plain member gets an empty text, which the member cell takes as a sign to let name and account
// run on to the arrow.
std::string roleDescription(std::int64_t role)
{
    if (role == JVSmartFamilyBiz::kOwner)
        return jv_localized("jv_owner");
    if (role == JVSmartFamilyBiz::kAdmin)
        return jv_localized("jv_manager");
    return "";
}

} // namespace

// Created on first use, so viewDidLoad() and the layout pass can both ask for it in either order.
std::shared_ptr<JVTableView> JVFamilySettingViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("familyset_table");
        // The short names are what loadData() passes to cell(); a kind used there must be
        // registered here. The transfer row shares the "add" kind with the add-member row.
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("info", "JVFamilySettingCustomTableViewCell")
                .cls("member", "JVFamilySettingMemberTableViewCell")
                .cls("add", "JVFunctionTableViewCell")
                .cls("bottom", "JVFamilySettingBottomTableViewCell");
        },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

void JVFamilySettingViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_setting")));
    view()->addSubview(tableView());
    // Taken down by the first outcome in requestViewData(), whether it succeeded or failed.
    JVProgressHUD::showLightLoadingMessage("", view());
    // Must exist before viewWillAppear(), which calls requestViewData() and uses the loader
    // without a check.
    m_loader = std::make_shared<JVFamilySettingLoader>(JVSmartFamilyBiz::sharedInstance());
    // Refreshes the cached home (name, place, role) for the rows.
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    // Runs beside the loader's request, and either may finish first. If this one does, m_loaded is
    // still false and nothing is drawn, because the rows would lack members and rights; the
    // loader's outcome then draws the table with the cached home.
    JarvoSmartHome::homeWithHomeId(m_homeId)->getHomeDetailWithSuccess(
        [weak](const auto&) {
            if (auto self = weak.lock(); self && self->m_loaded)
                self->loadData();
        },
        [](const NSError&) {});
}

void JVFamilySettingViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The height is kept at zero or more for a view that is still shorter than the navigation bar.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVFamilySettingViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Loading on each appearance, not just the first, picks up what the member and room screens
    // changed in the meantime.
    requestViewData();
}

void JVFamilySettingViewController::requestViewData()
{
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    m_loader->load(m_homeId, [weak](const JVFamilySettingLoader::Outcome& outcome) {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        // A failed load that brings no rooms keeps the former count: after 5 rooms, an error with
        // 0 still shows 5. A load without an error may set it to 0.
        if (!outcome.error || outcome.roomCount > 0)
            self->m_roomListCount = outcome.roomCount;
        // Members are optional in the outcome. When they are absent, the former list and own
        // record stay, apart from the case handled below.
        if (outcome.members) {
            self->m_memberList = *outcome.members;
            // A user the refreshed list no longer names keeps no old rights.
            self->m_currentMemberInfo.reset();
            std::string uid = JarvoSmartUser::sharedInstance()->uid();
            // The own record is found by the account's uid. A record with home id 0 names no home
            // and is accepted too; one that names another home is passed over. The first match
            // wins.
            for (const auto& member : self->m_memberList)
                if (member.uid == uid && (member.homeId == self->m_homeId || member.homeId == 0)) {
                    self->m_currentMemberInfo = member;
                    break;
                }
        }
        // The cloud no longer knows this user in the home: removed meanwhile.
        if (!outcome.members && outcome.error && outcome.error->domain() == JVSDKErrorDomain
            && outcome.error->code() == JVSDKErrorNotExists) {
            // With the own record gone, ownRole() falls back to plain member. The next loadData()
            // then hides the arrows and the add, transfer and leave rows.
            self->m_memberList.clear();
            self->m_currentMemberInfo.reset();
        }
        // The error is shown only while this page is on top of its stack, so a late reply does not
        // put a message over a screen opened from here.
        if (outcome.error) {
            auto nav = self->navigationController();
            if (nav && !nav->viewControllers().empty() && nav->viewControllers().back().get() == self.get())
                JXProgressUtils::showError(*outcome.error);
        }
        // Set after a failure as well: the table is then drawn from what is known, and the home
        // detail may redraw it from now on.
        self->m_loaded = true;
        self->loadData();
    });
}

// An unknown user counts as a plain member, the role that opens none of the editing rows.
std::int64_t JVFamilySettingViewController::ownRole() const
{
    return m_currentMemberInfo ? m_currentMemberInfo->role : JVSmartFamilyBiz::kMember;
}

bool JVFamilySettingViewController::isAdmin() const
{
    return m_currentMemberInfo && (ownRole() == JVSmartFamilyBiz::kOwner || ownRole() == JVSmartFamilyBiz::kAdmin);
}

// Two conditions: the app's module configuration must not hide the row, and the user must be owner
// or admin. No configuration service, or one that gives no value, counts as not hidden.
bool JVFamilySettingViewController::canShowAddMemberCell() const
{
    auto config = JVModule::serviceOfProtocol<JVFamilyModuleConfigProtocol>();
    if (config && config->hideAddFamilyMemberElement().value_or(false))
        return false;
    return isAdmin();
}

// Looks at the configuration alone; loadData() also requires an own member record before it shows
// the row.
bool JVFamilySettingViewController::canShowRemoveFamilyCell() const
{
    auto config = JVModule::serviceOfProtocol<JVFamilyModuleConfigProtocol>();
    auto hidden = config ? config->hideRemoveFamilyElement() : std::nullopt;
    return !hidden.value_or(false);
}

// The candidates for a transfer of ownership. The present owner and anyone who has not joined yet
// are left out.
std::vector<JarvoSmartHomeMemberModel> JVFamilySettingViewController::memberAndAdminList() const
{
    std::vector<JarvoSmartHomeMemberModel> list;
    for (const auto& member : m_memberList)
        if (member.role != JVSmartFamilyBiz::kOwner && member.dealStatus == JVSmartFamilyBiz::kJoined)
            list.push_back(member);
    return list;
}

// Rebuilds every section from the current fields, without a request of its own. It can be called
// whenever one of them or the cached home has changed; a home missing from the cache gives an
// empty name and place.
void JVFamilySettingViewController::loadData()
{
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId)->homeModel();
    std::string name = home ? home->name() : "";
    std::string place = home ? home->geoName() : "";
    bool admin = isAdmin();
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    // Turns a method into a select block. The blocks live in the table, which the page owns, so a
    // strong reference here would be a cycle that keeps the page alive.
    auto on = [weak](void (JVFamilySettingViewController::*action)()) {
        return [weak, action](const auto&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("header").headerHeight(16);
        // The arrow and the select block depend on the same flag, so a row without an arrow does
        // nothing when tapped. The rooms and place rows follow the same rule.
        auto& nameRow = m.cell("info").height(60).accessibilityIdentifier("familyset_name").customData(
            Value::dict({ { "title", jv_localized("family_name") }, { "subTitle", name }, { "hideArrow", !admin } }));
        if (admin)
            nameRow.selectBlock(on(&JVFamilySettingViewController::editFamilyName));
        auto& roomsRow = m.cell("info").height(60).accessibilityIdentifier("familyset_room").customData(
            Value::dict({ { "title", jv_localized("room_manage") },
                { "subTitle", formatted("_room", std::to_string(m_roomListCount)) }, { "hideArrow", !admin } }));
        if (admin)
            roomsRow.selectBlock(on(&JVFamilySettingViewController::editRoomManagement));
        auto& placeRow = m.cell("info").height(60).accessibilityIdentifier("familyset_location").customData(
            Value::dict({ { "title", jv_localized("family_location") }, { "subTitle", place }, { "hideArrow", !admin } }));
        if (admin)
            placeRow.selectBlock(on(&JVFamilySettingViewController::editFamilyAddress));

        m.section("membertips").headerHeight(40).headerTitle(jv_localized("family_member"));
        // The block copies the member, so a tap opens the record the row was drawn from even if
        // m_memberList has been replaced since. These rows can be tapped by every role.
        for (const auto& member : m_memberList)
            m.cell("member").height(72).accessibilityIdentifier("familyset_list").customData(
                Value::dict({ { "iconurl", member.headPic }, { "title", member.name }, { "subTitle", member.userName },
                    { "dealStatus", member.dealStatus }, { "rightTitle", roleDescription(member.role) } }))
                .selectBlock([weak, member](const auto&) {
                    if (auto self = weak.lock())
                        self->showMemberInfo(member);
                });
        // The add-member row ends the members.
        if (canShowAddMemberCell())
            m.cell("add").height(56).accessibilityIdentifier("familyset_memberadd")
                .customData(Value::dict({ { "title", jv_localized("add_member") }, { "showLine", true } }))
                .selectBlock(on(&JVFamilySettingViewController::addMember));

        // Needs an owner and at least one other joined member. An owner whose only other entry is
        // a pending invitation does not see the row.
        if (ownRole() == JVSmartFamilyBiz::kOwner && !memberAndAdminList().empty()) {
            m.section("tranfer").headerHeight(24);
            m.cell("add").height(56).accessibilityIdentifier("familyset_transfer")
                .customData(Value::dict({ { "title", jv_localized("family_transfer_family_owner") },
                    { "titleFont", Value::dict({ { "size", 16 }, { "bold", false } }) }, { "titleColor", 0x495054 },
                    { "showArrow", true }, { "showLine", false } }))
                .selectBlock(on(&JVFamilySettingViewController::showOwnershipView));
        }
        // The owner's row deletes the home, anyone else's leaves it. leaveFamily() handles both,
        // and the role decides there again.
        if (m_currentMemberInfo && canShowRemoveFamilyCell()) {
            m.section("bottom").headerHeight(24);
            m.cell("bottom").height(56).accessibilityIdentifier("familyset_remove")
                .customData(Value::dict({ { "title",
                    jv_localized(ownRole() == JVSmartFamilyBiz::kOwner ? "family_delete" : "family_remove") } }))
                .selectBlock(on(&JVFamilySettingViewController::leaveFamily));
        }
    });
}

// The home id is copied, so a confirmed name is sent even if the page has closed by then. Success
// only redraws from the cached home; an error is shown and the rows stay as they were.
void JVFamilySettingViewController::editFamilyName()
{
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId)->homeModel();
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    std::int64_t homeId = m_homeId;
    JVFamilyNameAlert::show(jv_localized("rename"), home ? home->name() : "", "familyset_name_field", "familyset_name_confirm",
        [weak, homeId](const std::string& typed) {
            JVSmartFamilyBiz::sharedInstance()->renameHomeWithHomeId(homeId, typed,
                [weak](const std::string&) {
                    if (auto self = weak.lock())
                        self->loadData();
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        },
        JVFamilyNameAlert::nameCheck());
}

void JVFamilySettingViewController::editFamilyAddress()
{
    auto picker = std::make_shared<JVMapViewController>();
    picker->setRightTitle(jv_localized("save"));
    // Closed here after the save; a refused save leaves it open.
    picker->setAutoDismiss(false);
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    std::weak_ptr<JVMapViewController> weakPicker = picker;
    std::int64_t homeId = m_homeId;
    picker->setDoneActionBlock([weak, weakPicker, homeId](const std::string& title, double latitude, double longitude) {
        // Covers the window while the save runs. Both outcomes must hide it, otherwise it would
        // stay over the picker.
        JXProgressUtils::showMessag("", nullptr);
        JVSmartFamilyBiz::sharedInstance()->updateHomeLocationWithHomeId(homeId, title, latitude, longitude,
            [weak, weakPicker] {
                JVProgressHUD::hideHUDForKeyWindow();
                // Posted before the page is looked up, so other listeners hear of the new place
                // even when this page is gone.
                NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kReloadDashboardTemperature);
                // Page and picker are checked separately: either can be gone without stopping the
                // other's step.
                if (auto self = weak.lock())
                    self->requestViewData();
                if (auto shown = weakPicker.lock())
                    shown->back();
            },
            [](const NSError& error) {
                JVProgressHUD::hideHUDForKeyWindow();
                JXProgressUtils::showError(error);
            });
    });
    JVFamilyScreens::present(picker);
}

// Presented in a navigation stack of its own, unlike the member detail, which is pushed on this
// page's stack.
void JVFamilySettingViewController::addMember()
{
    auto page = std::make_shared<JVAddMemberViewController>();
    page->setHomeId(m_homeId);
    JVFamilyScreens::present(page);
}

// Hands over the member as it is known here. Without a navigation controller the tap has no
// effect.
void JVFamilySettingViewController::showMemberInfo(const JarvoSmartHomeMemberModel& member)
{
    auto detail = std::make_shared<JVFamilyMemberInfoViewController>();
    detail->setHomeId(m_homeId);
    detail->setMember(member);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

void JVFamilySettingViewController::editRoomManagement()
{
    // Opened by route instead of creating the room screen here, so nothing happens when no route
    // service is registered.
    if (auto routes = JVModule::routeService())
        routes->openRoute(JVFamilyRoutes::kRoomManage, Value::dict({ { "homeId", m_homeId } }));
}

void JVFamilySettingViewController::showOwnershipView()
{
    // The event carries the viewer's own member id, or 0 without a record. The confirm event
    // further down carries the id of the member chosen as the new owner.
    recordMemberEvent(JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER, m_homeId, m_currentMemberInfo ? m_currentMemberInfo->memberId : 0);
    auto sheet = std::make_shared<JVFamilyOwnershipViewController>(memberAndAdminList());
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    // Choosing a member does not transfer anything yet; it opens the confirmation above the sheet.
    sheet->setSelectedBlock([weak](const JarvoSmartHomeMemberModel& member) {
        if (auto self = weak.lock())
            self->showTransferOwnership(member);
    });
    // Kept as a weak reference, so closing a sheet that the user has already dismissed is simply
    // skipped.
    m_ownershipSheet = sheet;
    sheet->showAboveViewController(sharedFromThis<UIViewController>(), nullptr);
}

// Cancel leaves the sheet open for another choice; the save closes it,
// whatever its outcome.
void JVFamilySettingViewController::showTransferOwnership(const JarvoSmartHomeMemberModel& member)
{
    auto alert = JVAlertView::initWithTitle(formatted("family_transfer_family_owner_to_confirm_tips", member.name), "",
        JVAlertViewStyle::Alert, {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setAccessibilityIdentifier("jv_cancel");
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    // The ids are copied out, so a confirmed transfer does not depend on the page still being
    // there.
    std::int64_t memberId = member.memberId;
    std::int64_t homeId = m_homeId;
    auto closeSheet = [weak] {
        if (auto self = weak.lock())
            if (auto sheet = self->m_ownershipSheet.lock())
                sheet->dismissPopupViewControllerAnimated(true, nullptr);
    };
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_alert_confirm"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [weak, memberId, homeId, closeSheet] {
            recordMemberEvent(JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER_CONFIRM, homeId, memberId);
            // The transfer is a role update: the chosen member is made owner, and no separate
            // request lowers the former one here.
            JVSmartFamilyBiz::sharedInstance()->updateHomeMemberRoleWithMemberId(memberId, JVSmartFamilyBiz::kOwner,
                [weak, closeSheet] {
                    // The reload fetches the user's new role; once it is no longer owner, the
                    // transfer row goes and the last row changes from deleting to leaving.
                    if (auto self = weak.lock())
                        self->requestViewData();
                    closeSheet();
                },
                [closeSheet](const NSError& error) {
                    JXProgressUtils::showError(error);
                    closeSheet();
                });
        });
    confirm->setAccessibilityIdentifier("jv_alert_confirm");
    alert->addAlertActions({ cancel, confirm });
    alert->show();
}

// Registers this page as the delegate before passing on the members, the own role and the home.
// The page's own requests to leave or delete are made in confirmLeave(), reached through the two
// delegate methods below and only after the user confirms.
void JVFamilySettingViewController::leaveFamily()
{
    auto biz = JVSmartFamilyBiz::sharedInstance();
    biz->setFamilyManagementDelegate(std::static_pointer_cast<JVFamilySettingViewController>(shared_from_this()));
    biz->leaveFamilyWithFamilyMemberList(m_memberList, ownRole(), m_homeId,
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Both delegate methods lead to confirmLeave(); the flag is false for leaving a home and true for
// deleting it.
void JVFamilySettingViewController::showLeaveFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId,
    std::int64_t homeId)
{
    confirmLeave(false, memberId, homeId);
}

void JVFamilySettingViewController::showDismissFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId,
    std::int64_t homeId)
{
    confirmLeave(true, memberId, homeId);
}

void JVFamilySettingViewController::confirmLeave(bool remove, std::int64_t memberId, std::int64_t homeId)
{
    // Counted before the request, because the cache may already lack this home when the reply
    // arrives. leaveDone() needs the number from before to tell whether this was the last one.
    std::size_t homesBefore = JVSmartFamilyBiz::sharedInstance()->cachedHomes().size();
    auto sheet = JVAlertView::initSimpleAlertWithTitle(jv_localized(remove ? "sure_delete_home" : "sure_leave_home"),
        jv_localized(remove ? "leave_for_owner" : "leave_not_operate"), JVAlertViewStyle::ActionSheet);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"),
        remove ? JV_HexColor(0x22242C) : UIColor::blackColor(), nullptr, nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("remove_cancel");
    std::weak_ptr<JVFamilySettingViewController> weak = weakFromThis<JVFamilySettingViewController>();
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(
        jv_localized(remove ? "jv_alert_confirm" : "confirm_leave"), remove ? JV_HexColor(0x495054) : UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak, remove, memberId, homeId, homesBefore] {
            // Does nothing once the page is gone, as there is then no screen of its own left to
            // close.
            auto done = [weak, remove, homesBefore] {
                if (auto self = weak.lock())
                    self->leaveDone(remove, homesBefore);
            };
            auto failed = [](const NSError& error) { JXProgressUtils::showError(error); };
            auto biz = JVSmartFamilyBiz::sharedInstance();
            if (remove) {
                recordMemberEvent(JV_EVENT_FAMILY_REMOVE_FAMILY, homeId, memberId);
                // Stored before the request starts, so the mark is already set when the reply is
                // handled.
                JVSLKVOperator::setNumberValue(Value(true), JVFamilyNotifications::kIsPositiveRemove);
                // The owner has no member record to remove: the home goes.
                biz->dismissFamilyWithMemberId(memberId, homeId, done, failed);
            } else {
                biz->leaveFamilyWithMemberId(memberId, homeId, done, failed);
            }
        });
    confirm->setAccessibilityIdentifier("dialog_delete");
    sheet->addAlertActions({ cancel, confirm });
    sheet->show();
}

// Picks the way back after the home is gone. A deletion inside a presented stack dismisses that
// stack; otherwise the number of homes before decides between going to the root and going back one
// screen.
void JVFamilySettingViewController::leaveDone(bool remove, std::size_t homesBefore)
{
    auto top = JV_TopViewController();
    if (remove && top && top->presentingViewController()) {
        top->presentingViewController()->dismissViewControllerAnimated(true);
        return;
    }
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return;
    // With 1 home before, none is left and the whole stack returns to its root. With 3 before, 2
    // remain and only this page is popped.
    if (homesBefore == 1) {
        nav->popToRootViewControllerAnimated(true);
        return;
    }
    auto own = navigationController();
    // Pops only while this page is on top; if another screen has taken its place, that one would
    // be removed instead.
    if (own && !own->viewControllers().empty() && own->viewControllers().back().get() == this)
        nav->popViewControllerAnimated(true);
}
