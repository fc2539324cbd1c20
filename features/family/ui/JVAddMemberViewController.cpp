/*
 * Runs the screen that adds a member to a home or, when linking, ties an account to an existing
 * member. Row actions, the role sheet and the rights pages write into the screen's fields and then
 * call reloadAuthSection, which updates the save item and has loadData rebuild the rows from those
 * fields. Saving is a chain: save sends the member request, saveRights sends room and scene lists
 * for a custom role, and finishSave reports and closes. A Save record keeps the screen alive along
 * the chain, while a MemberCall survives a time-out so that another tap can pick up the same
 * request. The shared state has no locks, so the callbacks have to arrive on the main thread.
 */
#include "features/family/ui/JVAddMemberViewController.h"

#include <algorithm>
#include <cstdlib>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/ui/JVAddMemberAccountCells.h"
#include "features/family/ui/JVFamilyAvailableRightsViewControllers.h"
#include "features/family/ui/JVFamilyCellParts.h"
#include "features/family/ui/JVFamilyJurisdictionViewController.h"
#include "features/family/ui/JVFamilyMemberCells.h"
#include "features/family/ui/JVFamilyMemberTexts.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

JV_REGISTER_CLASS(JVAddMemberViewController);
JV_INSTANCE_VARIABLES(JVAddMemberViewController, m_tableView)

namespace {

// Matched against the error's string code in save, where it selects the alert with a support
// button over the plain error message. The spelling is part of the match and must stay as it is.
constexpr const char* kOtherRegion = "USER_DIFFIENT_COUNTRY_URL";

// True for an empty text and for one made only of spaces, tabs and line breaks: "  " is blank, " a
// " is not. The text itself is not trimmed.
bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Fills the first "%@" with the first value and the next with the second. A text "%@: %@" with
// "Rooms" and "offline" gives "Rooms: offline"; a text with fewer placeholders simply drops what
// is left over.
std::string formatted2(const std::string& key, const std::string& first, const std::string& second)
{
    std::string text = jv_localized(key);
    for (const std::string* value : { &first, &second })
        if (auto at = text.find("%@"); at != std::string::npos)
            text.replace(at, 2, *value);
    return text;
}

// Runs `start(ok, failed)` and answers exactly once: its answer, or a
// time-out error after `limit` seconds of the platform clock.
template<class Ok>
void withTimeLimit(double limit, const char* what, std::function<void(Ok, std::function<void(const NSError&)>)> start,
    Ok ok, std::function<void(const NSError&)> failed)
{
    // One flag shared by the timer and both answers; whichever comes first sets it and the others
    // do nothing. With a limit of 10 seconds, an answer after 3 makes the timer's turn at 10 an
    // empty one, and an answer after 12 is dropped because the time-out has been reported.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered] {
        bool first = !*answered;
        *answered = true;
        return first;
    };
    auto timed = std::make_shared<std::function<void(const NSError&)>>(failed);
    // The timer is never cancelled, so it holds the failure handler, and whatever that captured,
    // until the limit has passed. That is why the end of a save clears run->screen instead of
    // waiting for the record to go away.
    DispatchQueue::main()->after(limit, [once, timed, what] {
        if (once())
            (*timed)(JVFamilyErrors::make(JVFamilyErrors::kTimedOut, std::string(what) + " did not answer in time"));
    });
    // The start function may answer before it returns, as a finished MemberCall does; the flag
    // covers that case as well.
    start(
        [once, ok](auto&&... args) {
            if (once())
                ok(args...);
        },
        [once, failed](const NSError& error) {
            if (once())
                failed(error);
        });
}

} // namespace

// State of one tap on save, shared by the callbacks of all its steps. Clearing the screen pointer
// marks the end of the sequence and lets the screen go.
struct JVAddMemberViewController::Save {
    // The screen lives until the sequence ends.
    std::shared_ptr<JVAddMemberViewController> screen;
    // Stays 0 until the member request has succeeded; saveRights needs the real id.
    std::int64_t memberId { 0 };
    // Rights requests still running. The one that brings this to 0, by success or failure,
    // finishes the save.
    int pending { 0 };
    std::vector<std::string> failures;
};

// One add or link request, kept by the screen past its time limit.
struct JVAddMemberViewController::MemberCall {
    bool answered { false };
    bool succeeded { false };
    Value result;
    std::optional<NSError> error;
    std::vector<std::function<void()>> waiters;

    // Call this only after succeeded and result, or error, have been set, because the waiters read
    // them at once. The list is moved out first, so a waiter that calls await again is answered
    // directly and does not alter the list being walked.
    void end()
    {
        answered = true;
        auto pending = std::move(waiters);
        for (auto& waiter : pending)
            waiter();
    }
    // Answers `ok` or `bad` once the request has answered (at once when it has).
    void await(std::function<void(const Value&)> ok, std::function<void(const NSError&)> bad)
    {
        // Holds a plain pointer to this record: a shared one stored in waiters would make the
        // record own itself. Callers must therefore keep the record alive, as the request's
        // callbacks in save do.
        auto deliver = [this, ok, bad] {
            if (succeeded)
                ok(result);
            else
                bad(*error);
        };
        if (answered)
            deliver();
        else
            waiters.push_back(deliver);
    }
};

// Made on first use. The short names given here are the ones loadData uses for its cells, so the
// two lists must agree.
std::shared_ptr<JVTableView> JVAddMemberViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("addmember_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("memberName", "JVAddMemberInfoTableViewCell")
                .cls("auth", "JVFamilyJurisdictionTypeTableCell")
                .cls("account", "JVAddMemberAccountTableViewCell")
                .cls("tips", "JVAddMemberTipsTableViewCell")
                .cls("jurisdiction", "JVFamilySettingCustomTableViewCell");
        },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

// The save item and the table are set up before any request starts, since the answers update both.
// Rows appear only once the viewer's own member record has been fetched or has failed to come,
// because both outcomes set m_loaded.
void JVAddMemberViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this,
        JVNavigationBarItem::centerItem(jv_localized(isLinking() ? "family_relation_account" : "add_member")));
    m_saveItem = JVNavigationBarItem_saveItem(jv_localized(isLinking() ? "done" : "save"));
    m_saveItem->setAccessibilityIdentifier(isLinking() ? "relevance_confirm" : "addmember_next");
    m_saveItem->setStatus(jvfamily::kItemDisabled);
    m_saveItem->setTarget(shared_from_this());
    // The screen arrives as the argument, so nothing is captured and the item holds no extra
    // reference through the closure. The status is checked again here, so a disabled item does not
    // start a save.
    m_saveItem->setAction([](NSObject& self, JVNavigationBarItem&) {
        auto& screen = static_cast<JVAddMemberViewController&>(self);
        if (screen.saveEnabled())
            screen.save();
    });
    setJv_topBarRightItem(*this, m_saveItem);
    view()->addSubview(tableView());
    tableView()->manager()->setDelegate(std::static_pointer_cast<JVAddMemberViewController>(shared_from_this()));

    std::weak_ptr<JVAddMemberViewController> weak = weakFromThis<JVAddMemberViewController>();
    auto biz = JVSmartFamilyBiz::sharedInstance();
    biz->fetchLoginedHomeMemberInfoWithHomeId(m_homeId,
        [weak](const JarvoSmartHomeMemberModel& me) {
            if (auto self = weak.lock()) {
                self->m_me = me;
                self->m_loaded = true;
                self->loadData();
            }
        },
        [weak](const NSError& error) {
            // Without the own record the rows still come; the cloud judges the role.
            JVLOG(3, "JVSmartFamilyDefaultUISkin", "%s", error.description().c_str());
            if (auto self = weak.lock()) {
                self->m_loaded = true;
                self->loadData();
            }
        });
    if (isLinking()) {
        // The member's own rights, to change or keep.
        biz->getRoomsJurisdictionListWithHomeID(m_homeId, m_linkMemberId,
            [weak](const std::vector<JVSmartMemberAuthRoomModel>& rooms) {
                // An answer that arrives after the user has picked rooms must not overwrite the
                // pick. If the request fails, the list stays empty and the flag stays false, so
                // saveRights sends no list and the stored rights are not wiped.
                if (auto self = weak.lock(); self && !self->m_roomsChosen) {
                    self->m_authRoomList.clear();
                    for (const auto& room : rooms)
                        if (room.type == 1)
                            self->m_authRoomList.push_back(room);
                    self->reloadAuthSection();
                }
            },
            [](const NSError&) {});
        biz->getRulesJurisdictionListWithHomeID(m_homeId, m_linkMemberId,
            [weak](const std::vector<JVSmartMemberAuthSceneModel>& rules) {
                // The same guard as for the rooms, with its own flag, so picking rooms does not
                // block the scenes from loading.
                if (auto self = weak.lock(); self && !self->m_rulesChosen) {
                    self->m_authSceneList = rules;
                    self->reloadAuthSection();
                }
            },
            [](const NSError&) {});
    }
}

void JVAddMemberViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The height is held at 0 or more: a view of 40 points under a bar of 88 would otherwise give
    // a table height of -48.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// The item's status is the single record of whether saving is allowed; before viewDidLoad there is
// no item and the answer is false.
bool JVAddMemberViewController::saveEnabled() const
{
    return m_saveItem && m_saveItem->status() == jvfamily::kItemEnabled;
}

// Each action carries the full state of its row, so the fields are replaced and a value left out
// counts as empty. Other action names return early and cause no rebuild.
void JVAddMemberViewController::tableView_invokeActionWithName_param(UITableView&, const std::string& name, const Value& param)
{
    if (name == JVAddMemberInfoTableViewCell::kAction) {
        m_nickName = param["text"].stringValue();
    } else if (name == JVAddMemberAccountTableViewCell::kAction) {
        m_userAccount = param["userAccount"].stringValue();
        m_countryCode = param["countryCode"].stringValue();
        m_countryName = param["countryName"].stringValue();
        // No account, no role to choose: an ordinary member, also for a link.
        if (m_userAccount.empty())
            m_addedMemberRole = JVSmartFamilyBiz::kMember;
    } else {
        return;
    }
    reloadAuthSection();
}

// The flag has two effects: a late answer to the first load no longer replaces the list, and
// saveRights sends the list for a link. Confirming the page without a change counts as a choice
// too.
void JVAddMemberViewController::setAuthRoomList(std::vector<JVSmartMemberAuthRoomModel> rooms)
{
    m_authRoomList = std::move(rooms);
    m_roomsChosen = true;
    reloadAuthSection();
}

// Works like setAuthRoomList, for the scenes and their own flag.
void JVAddMemberViewController::setAuthSceneList(std::vector<JVSmartMemberAuthSceneModel> rules)
{
    m_authSceneList = std::move(rules);
    m_rulesChosen = true;
    reloadAuthSection();
}

// Call this after any change to the fields. A link needs an account and an add needs a name, so a
// member can be added with no account; a text of spaces alone enables neither. During a save the
// item stays disabled whatever is typed.
void JVAddMemberViewController::reloadAuthSection()
{
    bool ready = !blank(isLinking() ? m_userAccount : m_nickName);
    if (m_saveItem) {
        // The top bar shows a copy: it is handed the item again.
        m_saveItem->setStatus(ready && !m_saving ? jvfamily::kItemEnabled : jvfamily::kItemDisabled);
        setJv_topBarRightItem(*this, m_saveItem);
    }
    // Until the own record has been answered for, changes are only stored; the first loadData then
    // shows them.
    if (m_loaded)
        loadData();
}

// Describes the whole table anew from the fields, so a row appears or goes simply by being listed
// or not.
void JVAddMemberViewController::loadData()
{
    // The role is chosen only with an account.
    bool roleOpen = !m_userAccount.empty();
    bool rights = !m_userAccount.empty() && m_addedMemberRole == JVSmartFamilyBiz::kCustom;
    std::weak_ptr<JVAddMemberViewController> weak = weakFromThis<JVAddMemberViewController>();
    // Turns a member function into a row callback. The row's argument is ignored, and the weak
    // pointer keeps the table, which the screen owns, from owning the screen.
    auto on = [weak](void (JVAddMemberViewController::*action)()) {
        return [weak, action](const auto&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        if (!isLinking()) {
            m.section("memberNameSection").headerHeight(16);
            m.cell("memberName").height(56);
        }
        m.section("accountSection").headerHeight(16).footerHeight(30).footerTitle(jv_localized("family_member_role_tips"));
        m.cell("account").height(112).customData(
            Value::dict({ { "countryCode", m_countryCode }, { "countryName", m_countryName } }));
        m.section("jurisdictionSection").headerHeight(16);
        auto& role = m.cell("jurisdiction").height(60).accessibilityIdentifier("addmember_role").customData(
            Value::dict({ { "title", jv_localized("family_member_role") }, { "subTitle", jvfamily::roleText(m_addedMemberRole) },
                { "hideArrow", false }, { "disable", !roleOpen } }));
        if (roleOpen)
            role.selectBlock(on(&JVAddMemberViewController::showJurisdictionView));
        // Changing the role away from custom hides these rows but keeps both lists, so choosing
        // custom again brings the earlier picks back.
        if (rights) {
            m.cell("auth").height(56).accessibilityIdentifier("addmember_rooms").customData(
                Value::dict({ { "title", jv_localized("family_available_rooms") }, { "subTitle", jvfamily::grantedCount(m_authRoomList) } }))
                .selectBlock(on(&JVAddMemberViewController::showAvailableRoomsVC));
            m.cell("auth").height(56).accessibilityIdentifier("addmember_scenes").customData(
                Value::dict({ { "title", jv_localized("family_available_scenes") }, { "subTitle", jvfamily::grantedCount(m_authSceneList) } }))
                .selectBlock(on(&JVAddMemberViewController::showAvailableRulesVC));
        }
        m.cell("tips").height(88).backgroundColor(UIColor::clearColor()).customData(
            Value::dict({ { "access-share", isLinking() ? "relevance_share" : "addmember_share" } }));
    });
}

// Opens the role sheet with the current role marked. The choice goes into the field first, then
// the rows are rebuilt, then the sheet closes.
void JVAddMemberViewController::showJurisdictionView()
{
    auto sheet = std::make_shared<JVFamilyJurisdictionViewController>();
    sheet->setSelectedRole(m_addedMemberRole);
    // An administrator makes no administrators; without the viewer's own
    // record the cloud decides.
    sheet->setHideAdmin(m_me && m_me->role == JVSmartFamilyBiz::kAdmin);
    // Custom rights need an account, the same condition under which loadData lists the rights
    // rows.
    sheet->setHideCustom(m_userAccount.empty());
    std::weak_ptr<JVAddMemberViewController> weak = weakFromThis<JVAddMemberViewController>();
    sheet->setSelectBlock([weak](std::int64_t role) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_addedMemberRole = role;
        self->reloadAuthSection();
        if (auto open = self->m_sheet.lock())
            open->dismissPopupViewControllerAnimated(true, nullptr);
    });
    sheet->reloadJurisdictionData();
    // Set before the sheet is shown, so that a choice finds it. The reference is weak and the
    // block looks the sheet up through the screen, so the sheet does not own itself through its
    // own block.
    m_sheet = sheet;
    sheet->showAboveViewController(sharedFromThis<UIViewController>(), nullptr);
}

void JVAddMemberViewController::showAvailableRoomsVC()
{
    auto page = std::make_shared<JVFamilyAvailableRoomViewController>();
    page->setHomeID(m_homeId);
    // A link chooses among the member's own rights; an add among the offer.
    page->setMemberID(isLinking() ? m_linkMemberId : 0);
    // The page starts from the screen's list, so picks not yet saved are there when it is opened
    // again.
    page->setJurisdictionRooms(m_authRoomList);
    // The callback keeps the screen alive while the page holds it, but refers to the page weakly,
    // since a page owning its own callback would otherwise never be released.
    auto screen = std::static_pointer_cast<JVAddMemberViewController>(shared_from_this());
    std::weak_ptr<JVFamilyAvailableRoomViewController> weakPage = page;
    page->setDoneCallback([screen, weakPage] {
        auto shown = weakPage.lock();
        if (!shown)
            return;
        screen->setAuthRoomList(shown->jurisdictionRooms());
        JVFamilyScreens::close(*shown);
    });
    // In a stack of its own, presented over the screen.
    JVFamilyScreens::present(page);
}

// Follows the same course as showAvailableRoomsVC, with the scene list in place of the rooms.
void JVAddMemberViewController::showAvailableRulesVC()
{
    auto page = std::make_shared<JVFamilyAvailableSceneViewController>();
    page->setHomeID(m_homeId);
    page->setMemberID(isLinking() ? m_linkMemberId : 0);
    page->setAuthRuleList(m_authSceneList);
    auto screen = std::static_pointer_cast<JVAddMemberViewController>(shared_from_this());
    std::weak_ptr<JVFamilyAvailableSceneViewController> weakPage = page;
    page->setDoneCallback([screen, weakPage] {
        auto shown = weakPage.lock();
        if (!shown)
            return;
        screen->setAuthSceneList(shown->authRuleList());
        JVFamilyScreens::close(*shown);
    });
    // In a stack of its own, presented over the screen.
    JVFamilyScreens::present(page);
}

// Starts the chain, or takes up an earlier member request. If the first tap ran into the time
// limit and the request succeeded later, the next tap goes straight on to saveRights without
// sending the member again.
void JVAddMemberViewController::save()
{
    if (m_saving)
        return;
    // Blocks a second run while this one lasts; reloadAuthSection reads it as well, so editing a
    // row meanwhile does not enable the item again.
    m_saving = true;
    m_savedReport.clear();
    m_saveItem->setStatus(jvfamily::kItemDisabled);
    setJv_topBarRightItem(*this, m_saveItem);
    auto run = std::make_shared<Save>();
    run->screen = std::static_pointer_cast<JVAddMemberViewController>(shared_from_this());
    // Handles a failed or timed-out member request. The local pointer keeps the screen alive to
    // the end of this function, while the record lets go of it at once.
    std::function<void(const NSError&)> failed = [run](const NSError& error) {
        auto self = run->screen;
        run->screen.reset();
        self->m_saving = false;
        // Must follow the reset of m_saving, or the save item would stay disabled and the user
        // could not try again.
        self->reloadAuthSection();
        if (error.stringCode() == kOtherRegion)
            self->remindAlertWithError(error);
        else
            JXProgressUtils::showError(error);
    };
    auto biz = JVSmartFamilyBiz::sharedInstance();
    // A failed call is sent again; one still running, or one that
    // succeeded after its time limit, is waited for or used as it is.
    auto call = m_memberCall;
    // Three cases: no request yet or a failed one, so a new one is sent; one without an answer,
    // which gets another waiter; one that succeeded, whose result is delivered at once.
    if (!call || (call->answered && !call->succeeded)) {
        call = std::make_shared<MemberCall>();
        m_memberCall = call;
        // Both callbacks hold the record, so a request that outlasts its time limit still leaves
        // its outcome there for the next tap. The outcome is stored before end wakes the waiters.
        auto ok = [call](const Value& result) {
            call->succeeded = true;
            call->result = result;
            call->end();
        };
        auto bad = [call](const NSError& error) {
            call->error = error;
            call->end();
        };
        if (isLinking())
            biz->associateAccountWithMemberId(m_linkMemberId, m_countryCode, m_userAccount, m_addedMemberRole, m_panelPage, ok, bad);
        else
            biz->addHomeMemberWithName(m_nickName, std::nullopt, m_homeId, m_countryCode, m_userAccount, m_addedMemberRole,
                m_panelPage, ok, bad);
    }
    // The time limit applies to the waiting, not to the request. A waiter from an earlier tap
    // stays in the list, but its own flag makes it do nothing when the answer comes.
    auto waitFor = [call](std::function<void(const Value&)> ok, std::function<void(const NSError&)> bad) {
        call->await(std::move(ok), std::move(bad));
    };
    if (isLinking()) {
        // The member exists already, so the id is known beforehand and the answer's content is not
        // needed.
        std::int64_t memberId = m_linkMemberId;
        withTimeLimit<std::function<void(const Value&)>>(kStepLimit, "the link", waitFor,
            [this, run, memberId](const Value&) {
                run->memberId = memberId;
                saveRights(run);
            },
            failed);
    } else {
        // The closure uses a plain this, which is valid because run->screen holds the screen until
        // a failure or finishSave clears it, and after a failure the flag stops this closure from
        // running.
        withTimeLimit<std::function<void(const Value&)>>(kStepLimit, "the new member", waitFor,
            [this, run](const Value& result) {
                const Value& id = result["memberId"];
                // The id may come as text or as a number: "1203" and 1203 both give 1203.
                run->memberId = id.isString() ? std::atoll(id.stringValue().c_str()) : id.intValue();
                saveRights(run);
            },
            failed);
    }
}

// Second step, reached only once the member request has succeeded. For a new custom member both
// lists are sent; for a link where only the rooms were changed, pending is 1 and the scenes are
// left alone.
void JVAddMemberViewController::saveRights(std::shared_ptr<Save> run)
{
    // Rights belong to a custom member only; a link keeps the member's
    // own lists unless the user changed them.
    bool custom = m_addedMemberRole == JVSmartFamilyBiz::kCustom && !m_userAccount.empty();
    bool rooms = custom && (!isLinking() || m_roomsChosen);
    bool rules = custom && (!isLinking() || m_rulesChosen);
    // Both requests are counted before either starts. Counted one by one, a first request that
    // answered at once would bring the count to 0 and finish the save before the second was sent.
    run->pending = (rooms ? 1 : 0) + (rules ? 1 : 0);
    if (run->pending == 0)
        return finishSave(run);
    auto biz = JVSmartFamilyBiz::sharedInstance();
    // A failure here is noted and counted as an end, not passed to the failure handler of save,
    // because the member is already stored and the other list should still be tried.
    auto ended = [this, run](const char* what) {
        return [this, run, what](const NSError& error) {
            run->failures.push_back(formatted2("family_rights_not_saved", jv_localized(what), error.message()));
            if (--run->pending == 0)
                finishSave(run);
        };
    };
    auto saved = [this, run] {
        if (--run->pending == 0)
            finishSave(run);
    };
    if (rooms)
        withTimeLimit<std::function<void()>>(kStepLimit, "the rooms",
            [biz, homeId = m_homeId, memberId = run->memberId, ids = JVSmartMemberRights::grantedRoomIds(m_authRoomList)](
                std::function<void()> ok, std::function<void(const NSError&)> bad) {
                biz->saveRoomsJurisdictionResultWithHomeID(homeId, memberId, ids, ok, bad);
            },
            saved, ended("family_available_rooms"));
    if (rules)
        withTimeLimit<std::function<void()>>(kStepLimit, "the scenes",
            [biz, homeId = m_homeId, memberId = run->memberId, ids = JVSmartMemberRights::grantedRuleIds(m_authSceneList)](
                std::function<void()> ok, std::function<void(const NSError&)> bad) {
                biz->saveRulesJurisdictionResultWithHomeID(homeId, memberId, ids, ok, bad);
            },
            saved, ended("family_available_scenes"));
}

// Last step, for full and partial success alike. The local pointer takes over from the record,
// which keeps this valid until the screen has been closed.
void JVAddMemberViewController::finishSave(std::shared_ptr<Save> run)
{
    auto self = run->screen;
    run->screen.reset();
    if (!self)
        return;
    m_saving = false;
    // A list that was not saved does not keep the screen open, since the member itself is stored.
    // With two failures the report has three lines: the saved notice and one for each failure.
    if (!run->failures.empty()) {
        m_savedReport = jv_localized("family_member_saved");
        for (const auto& failure : run->failures)
            m_savedReport += "\n" + failure;
        JXProgressUtils::showError(m_savedReport);
    }
    JVFamilyScreens::close(*this);
}

// Shows the error's own message with two buttons. The first has no handler; the second leads to
// the support page if the screen still exists when it is tapped.
void JVAddMemberViewController::remindAlertWithError(const NSError& error)
{
    auto alert = JVAlertView::initWithTitle(error.message(), "", JVAlertViewStyle::Alert, {}, "", nullptr);
    auto gotIt = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("got_it"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    gotIt->setAccessibilityIdentifier("got_it");
    std::weak_ptr<JVAddMemberViewController> weak = weakFromThis<JVAddMemberViewController>();
    auto contact = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("contact"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->openSupportPage();
        });
    contact->setAccessibilityIdentifier("contact");
    alert->addAlertActions({ gotIt, contact });
    alert->show();
}

void JVAddMemberViewController::openSupportPage()
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return;
    // The support message names the home and the account the user typed;
    // it goes only to a page over https.
    std::string message = jv_localized("not_share_family_to_user");
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId);
    auto model = home ? home->homeModel() : nullptr;
    // Fills the placeholders in order, home name first and account second. A home that can't be
    // found counts as an empty name and still uses up the first placeholder, so the account does
    // not slip into its place.
    for (const std::string& part : { model ? model->name() : std::string(), m_userAccount })
        if (auto at = message.find("%@"); at != std::string::npos)
            message.replace(at, 2, part);
    domains->getDomainWithBizCode("help_center", std::string("categorie"),
        [message](const std::shared_ptr<JVDomainQueryModel>& entry) {
            if (!entry)
                return;
            std::string url = entry->urlStringWithParams(Value::dict({ { "hdMsg", message } }));
            auto routes = JVModule::routeService();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test; a url that has the scheme further along does not pass.
            if (routes && url.rfind("https://", 0) == 0)
                routes->openRoute(url, Value::dict());
        },
        [](const NSError&) {});
}
