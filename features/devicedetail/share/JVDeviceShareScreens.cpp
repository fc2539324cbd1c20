/*
 * Builds the sharing pages: who a device or group is shared with, a form that adds an account, the
 * people who share with the user, one such person's devices, and a help page. The table pages
 * share a base whose viewDidLoad makes the share service, so a subclass calls it before its own
 * set-up or first load. The list pages keep the last answer in a member and draw their rows from
 * it, so a removal has to change that copy and the table together. Answers from the service reach
 * a page through a weak pointer, which lets the user leave while a call is running.
 */
#include "features/devicedetail/share/JVDeviceShareScreens.h"

#include <algorithm>

#include "features/devicedetail/share/cells/JVDeivceShareEmptyCell.h"
#include "features/devicedetail/share/cells/JVDeivceShareOutHeaderCell.h"
#include "features/devicedetail/share/cells/JVDeviceAddShareUserCell.h"
#include "features/devicedetail/share/cells/JVDeviceReciveDeviceCell.h"
#include "features/devicedetail/share/cells/JVDeviceReviceHeaderCell.h"
#include "features/devicedetail/share/cells/JVDeviceSingleUserCell.h"
#include "features/devicedetail/share/JVSHShareRemarkViewController.h"
#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UILabelJVHelpers.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "uikit/country/JXCountryService.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_ABSTRACT_CLASS(JVShareTableScreen);
JV_REGISTER_CLASS(JVSingleDeviceShareViewController);
JV_REGISTER_CLASS(JVGroupShareViewController);
JV_REGISTER_CLASS(JVSHAddShareUserViewController);
JV_REGISTER_CLASS(JVSHReceiveShareViewController);
JV_REGISTER_CLASS(JVSHReceiveShareDetailViewController);
JV_REGISTER_CLASS(JVJXShareHelpViewController);

namespace {

// The title is looked up by key, while the identifier is used as given, so the button can be found
// in any language. Bold changes only the weight: both forms are black at 16 points.
std::shared_ptr<JVAlertAction> alertAction(const std::string& key, const char* identifier, bool bold, std::function<void()> run)
{
    auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
        bold ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(16), std::move(run));
    a->setAccessibilityIdentifier(identifier);
    return a;
}

// The nickname wins when there is one: nickname "Ann" with user name "ann01" gives "Ann", and an
// empty nickname gives "ann01". With both empty the result is empty too.
std::string nameOf(const JarvoSmartShareMemberModel& member)
{
    return member.nickName.empty() ? member.userName : member.nickName;
}

} // namespace

// ---- the common table screen -----------------------------------------------

void JVShareTableScreen::cellClasses(JVTableViewMaker& m) const
{
    // These short names are what the rows pass to m.cell(), so a new kind of row needs its name
    // here first. An override replaces the whole set unless it calls this one.
    m.cls("item", JVSHTitleTableViewCell::kClassName).cls("button", JVDeviceDetailFooterCell::kClassName)
        .cls("header", JVDeivceShareOutHeaderCell::kClassName).cls("user", JVDeviceSingleUserCell::kClassName)
        .cls("empty", JVDeivceShareEmptyCell::kClassName).cls("add_share", JVDeviceAddShareUserCell::kClassName);
}

std::shared_ptr<JVTableView> JVShareTableScreen::tableView()
{
    // The table is made on first use and kept. Both tableStyle() and cellClasses() are asked at
    // that moment, so the first call has to come after construction: inside a base constructor the
    // subclass's versions would not be reached.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, tableStyle());
        m_tableView->jv_config_bundle([this](JVTableViewMaker& m) { cellClasses(m); }, "JVDeviceShareModule");
    }
    return m_tableView;
}

void JVShareTableScreen::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(titleKey())));
    // The subclasses call this method before they load anything, because their loads go through
    // this service object.
    m_deviceShare = std::make_shared<JarvoSmartHomeDeviceShare>();
    view()->addSubview(tableView());
}

void JVShareTableScreen::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The clamp keeps the height from going negative: a view 50 high under a bar of 88 gives 0,
    // not -38.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// ---- who a device or group is shared with ----------------------------------

void JVSingleDeviceShareViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // A device's page closes with "Done"; a group's keeps the usual back item.
    if (m_groupId.empty()) {
        auto done = JVNavigationBarItem::itemWithTitle(jv_localized("finish"));
        done->setAccessibilityIdentifier("share_done");
        setJv_topBarBackItem(*this, done);
    }
    m_addShareBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_addShareBtn->setTitle(jv_localized("new_share"), UIControlStateNormal);
    auto theme = JVTheme::theme();
    // Without a theme the title falls back to a fixed colour.
    m_addShareBtn->setTitleColor(theme ? theme->secondary_button_font_color() : JV_HexColor(0x1E6FFF), UIControlStateNormal);
    m_addShareBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    m_addShareBtn->setBackgroundColor(UIColor::whiteColor());
    // Only the device page's button carries a name for tests; the group page's is found by its text.
    if (m_groupId.empty())
        m_addShareBtn->setAccessibilityIdentifier("add_share");
    // The page holds the button and the button holds this handler, so a strong pointer here would
    // keep the page alive for good.
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    m_addShareBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->addShare();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_addShareBtn);
}

void JVSingleDeviceShareViewController::viewDidLayoutSubviews()
{
    JVShareTableScreen::viewDidLayoutSubviews();
    const CGRect b = view()->bounds();
    const double top = JV_NaviBarHeight();
    // The table ends where the button starts. With a view 800 high, a navigation bar of 88 and a
    // tab bar of 83, bottom is 800 - 83 - 7 = 710: the table gets 622 and the button runs from 710
    // to 766. This replaces the full-height frame the base has just set.
    const double bottom = b.size.height - JV_TabBarHeight() - 7;
    tableView()->setFrame({ 0, top, b.size.width, std::max(0.0, bottom - top) });
    m_addShareBtn->setFrame({ 0, bottom, b.size.width, 56 });
}

void JVSingleDeviceShareViewController::viewWillAppear(bool animated)
{
    JVShareTableScreen::viewWillAppear(animated);
    // Reading on every appearance is what brings in a new member after the add form pops, since
    // that form hands nothing back.
    loadData();
}

// An empty group id means this is a device's page, and the same test picks the call here, in
// removeMember and in addShare. Both answers mark the page as loaded, but only a success replaces
// the members and redraws, so after a failure the earlier rows stay.
void JVSingleDeviceShareViewController::loadData()
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    auto done = [weak](const std::vector<JarvoSmartShareMemberModel>& members) {
        if (auto self = weak.lock()) {
            self->m_members = members;
            self->m_loaded = true;
            self->reload();
        }
    };
    auto failed = [weak](const NSError& e) {
        if (auto self = weak.lock()) {
            self->m_loaded = true;
            JXProgressUtils::showError(e);
        }
    };
    if (m_groupId.empty())
        deviceShare()->getDeviceShareMemberListWithDevId(m_devId, done, failed);
    else
        deviceShare()->getGroupShareMemberListWithGroupId(m_groupId, done, failed);
}

// Row 0 is the header and the members follow from row 1, an offset removeMember relies on when it
// deletes a row. A row added above the members would have to change that sum as well.
void JVSingleDeviceShareViewController::reload()
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    // Taken once so that the header's height, its "is_empty" flag and the extra row at the end all
    // agree.
    const bool empty = m_members.empty();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("members").headerHeight(JVTableSectionMinimumHeight);
        m.cell("header").height(JVDeivceShareOutHeaderCell::getCellHeightWithListIsEmpty(empty))
            .accessibilityIdentifier("share_header")
            .customData(Value::dict({ { "is_empty", empty ? 1 : 0 } }))
            .selectBlock([](const auto&) {
                // Read at the tap rather than when the row is built, so the home opened is the one
                // current at that time.
                const std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
                if (auto routes = JVModule::routeService())
                    routes->openRoute("jvsh_family_setting", Value::dict({ { "homeId", homeId } }));
            });
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            // Copied because the delete block runs long after this loop, when m_members may have
            // been replaced by a newer answer.
            const auto member = m_members[i];
            m.cell("user").height(72).accessibilityIdentifier("share_member_" + std::to_string(i)).rawModel(member)
                .isEditable(true).canDeteleNotEdit(true).editStyle(2 /* the builder's delete */)
                .deleteTitle(jv_localized("jv_delete"))
                .deleteBlock([weak, member](const auto&) {
                    if (auto self = weak.lock())
                        self->removeMember(member);
                });
        }
        if (empty)
            m.cell("empty").height(view()->bounds().size.height / 2).accessibilityIdentifier("share_empty");
    });
}

// Asks first, then makes one call at a time, and takes the row away only when the service has
// confirmed. Until then the list stays as it was, so a cancel or a failure has nothing to undo.
void JVSingleDeviceShareViewController::removeMember(const JarvoSmartShareMemberModel& member)
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    // The name takes the place of the first "%@": "Remove %@?" becomes "Remove Ann?" for nickname
    // "Ann". A translation without the mark is shown unchanged.
    std::string message = jv_localized("delete_member_tips");
    if (auto at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, nameOf(member));
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("point_out"), message,
        jv_localized("ipc_confirm_cancel"), { jv_localized("jv_confirm") }, [weak, member](const JVAlertView::Ptr&, long index) {
        // Only index 1, the one title given besides cancel, goes on to the removal.
        if (index != 1)
            return;
        auto self = weak.lock();
        // Tested when the user confirms, not when the alert opens, so a confirm given while
        // another removal runs is dropped.
        if (!self || self->m_removing)
            return;
        // Set before the call and cleared by both answers. A path that left it set would block
        // every later removal on this page.
        self->m_removing = true;
        JXProgressUtils::showMessag("", nullptr);
        // Keeps the id and not a position: the page reads its list again on each appearance, so
        // the member may sit elsewhere, or be gone, when the answer arrives.
        auto done = [weak, id = member.memberId] {
            // The note is on the key window, so it goes even when the page has.
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_removing = false;
            auto at = std::find_if(self->m_members.begin(), self->m_members.end(), [id](const auto& m) { return m.memberId == id; });
            if (at == self->m_members.end())
                return;
            // The header is the first row; the members follow it.
            auto row = NSIndexPath::indexPathForRow_inSection(long(at - self->m_members.begin()) + 1, 0);
            // The row number is worked out before this line because erasing invalidates the
            // iterator: the member at index 2 is in row 3. The member leaves the list before its
            // row leaves the table, so the two match when the table updates.
            self->m_members.erase(at);
            // The last one gone: the list read again shows the empty row.
            if (self->m_members.empty())
                self->loadData();
            else
                self->tableView()->jv_deleteRows({ row });
        };
        // The progress note is hidden and the error shown even if the page has gone; only the flag
        // needs a living page.
        auto failed = [weak](const NSError& e) {
            if (auto self = weak.lock())
                self->m_removing = false;
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(e);
        };
        // Both calls get the member's memberId. For a group it is passed as the relation id,
        // together with the group's id instead of the device's.
        if (self->m_groupId.empty())
            self->deviceShare()->removeDeviceShareWithMemberId(member.memberId, self->m_devId, done, failed);
        else
            self->deviceShare()->removeGroupShareWithRelationId(member.memberId, self->m_groupId, done, failed);
    });
}

void JVSingleDeviceShareViewController::addShare()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto add = std::make_shared<JVSHAddShareUserViewController>();
    // Marks the form as pushed for one target, which makes it pop when it finishes instead of
    // dismissing a whole stack.
    add->setIsSingleDeviceShare(true);
    if (m_groupId.empty()) {
        // The type and the id list have to match: the form sends a device share for a non-zero
        // type with a device id, and a group share for type 0 with a group id. A mismatched pair
        // sends nothing.
        add->setType(1);
        add->setDevIds({ m_devId });
    } else {
        add->setType(0);
        add->setGrouIds({ m_groupId });
    }
    add->setHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    nav->pushViewController(add, true);
}

// ---- adding an account -----------------------------------------------------

std::string JVSHAddShareUserViewController::trimmed(const std::string& text)
{
    // Only spaces and tabs at the ends go; blanks inside stay. For "  a b " first stops at 2 and
    // last at 5, which gives "a b". For text that is all blanks first reaches the end, the second
    // loop does not run, and the result is empty.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

void JVSHAddShareUserViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    auto finish = JVNavigationBarItem::itemWithTitle(jv_localized("finish"));
    finish->setAccessibilityIdentifier("share_finish");
    finish->setTarget(shared_from_this());
    // The cast holds because the target set just above is this page; another target would need
    // another cast.
    finish->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHAddShareUserViewController&>(self).rightBtnAction(); });
    setJv_topBarRightItem(*this, finish);
    loadData();
}

// The form is a single row and needs no call. What the user types lives in the cell, so setting
// the table up again could lose it.
void JVSHAddShareUserViewController::loadData()
{
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(JVTableSectionMinimumHeight);
        m.cell("add_share").height(JVDeviceAddShareUserCell::kHeight);
    });
}

// Looks for the form at section 0, row 0, so that row has to stay first. The result is null while
// the table has no manager, item or live cell of this type, and the callers then read empty text.
std::shared_ptr<JVDeviceAddShareUserCell> JVSHAddShareUserViewController::formCell()
{
    auto manager = tableView()->manager();
    auto item = manager ? manager->itemAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)) : nullptr;
    return item ? std::dynamic_pointer_cast<JVDeviceAddShareUserCell>(item->tableViewCell()) : nullptr;
}

std::string JVSHAddShareUserViewController::countryCode()
{
    auto cell = formCell();
    return cell ? cell->countryCode() : "";
}

std::string JVSHAddShareUserViewController::countryName()
{
    auto cell = formCell();
    return cell ? cell->countryName() : "";
}

void JVSHAddShareUserViewController::setAccountText(const std::string& text)
{
    // Goes through the view tree by identifier, so it does nothing while the field is not in it.
    if (auto field = std::dynamic_pointer_cast<UITextField>(view()->viewWithAccessibilityIdentifier("addshare_account")))
        field->setText(text);
}

// Reads the form, refuses an empty account, then sends one of three calls. The in-flight flag
// turns away further taps until an answer comes.
void JVSHAddShareUserViewController::rightBtnAction()
{
    if (m_inFlight)
        return;
    auto cell = formCell();
    // Kept in a member because getDomainSuccess later puts the account into its message, after
    // this method has returned.
    m_account = trimmed(cell ? cell->account() : "");
    const std::string countryCode = cell ? cell->countryCode() : "";
    if (m_account.empty()) {
        JXProgressUtils::showError(jv_localized("username_phone_is_null"));
        return;
    }
    // Set only after the account has passed the check, so the early return above leaves the form
    // ready for another try.
    m_inFlight = true;
    std::weak_ptr<JVSHAddShareUserViewController> weak = weakFromThis<JVSHAddShareUserViewController>();
    auto failed = [weak](const NSError& e) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_inFlight = false;
        // This one code opens an alert with a way to make contact; other errors are just shown.
        // The flag is already cleared, so the user can correct the account and send again.
        if (e.stringCode() == "USER_DIFFIENT_COUNTRY_URL")
            self->remindAlertWithError(e);
        else
            JXProgressUtils::showError(e);
    };
    auto succeeded = [weak] {
        if (auto self = weak.lock())
            self->done();
    };
    // A form for several devices sends the whole id list; a single form sends only the first id of
    // the list its type calls for. When that list is empty, such as type 0 without a group, no
    // call goes out and no answer would ever clear the flag, so the last branch clears it.
    if (!m_single)
        deviceShare()->addShareWithHomeId(m_homeId, countryCode, m_account, m_devIds,
            [succeeded](const auto&) { succeeded(); }, failed);
    else if (m_type != 0 && !m_devIds.empty())
        deviceShare()->addDeviceShareWithHomeId(m_homeId, countryCode, m_account, m_devIds.front(),
            [succeeded](const auto&) { succeeded(); }, failed);
    else if (m_type == 0 && !m_grouIds.empty())
        deviceShare()->addGroupShareToMemberWithHomeId(m_homeId, countryCode, m_account, m_grouIds.front(),
            [succeeded](const auto&) { succeeded(); }, failed);
    else
        m_inFlight = false;
}

void JVSHAddShareUserViewController::done()
{
    // Cleared before the navigation check, so a page without a navigation controller does not stay
    // locked.
    m_inFlight = false;
    auto nav = navigationController();
    if (!nav)
        return;
    // addShare pushed the single form, so popping returns to the member list, which then loads
    // again. The form for several devices closes by dismissing through its navigation controller.
    if (m_single)
        nav->popViewControllerAnimated(true);
    else
        nav->dismissViewControllerAnimated(true);
}

// Fills in the message and the id, asks the domain service for the page's entry, and passes on the
// finished address. A missing service and an empty entry both go to failure with code -1, while
// the service's own error is passed on as it is. Either callback may be empty.
void JVSHAddShareUserViewController::getDomainSuccess(std::function<void(const std::string& url)> success,
    std::function<void(const NSError&)> failure)
{
    auto fail = [failure](const char* why) {
        if (failure)
            failure(NSError("JVDeviceShareModule", -1, why));
    };
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains) {
        fail("no domain service");
        return;
    }
    // Uses the account stored by rightBtnAction, so it is meant to run after a send; only the
    // first "%@" is replaced.
    std::string message = jv_localized("not_share_device_to_user");
    if (auto at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, m_account);
    // A group's form has no device to name: it names the group.
    const std::string id = m_devIds.empty() ? (m_grouIds.empty() ? "" : m_grouIds.front()) : m_devIds.front();
    // Built now and copied into the answer's block, so a later change to the form cannot alter the
    // request under way.
    const Value params = Value::dict({ { "hdMsg", message }, { "hdId", id }, { "hdType", "2" } });
    domains->getDomainWithBizCode("help_center", std::string("categorie"),
        [params, success, fail](const std::shared_ptr<JVDomainQueryModel>& entry) {
            if (!entry) {
                fail("no help centre page");
                return;
            }
            if (success)
                success(entry->urlStringWithParams(params));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSHAddShareUserViewController::gotoWebWithURL(const std::string& url)
{
    // The text must begin with lower-case "http", which "https" does too. Anything else, an empty
    // string included, opens nothing.
    if (url.starts_with("http"))
        JVHybridContainerVC::pushHybridVCWithUrl(url);
}

// The service's message is the alert's title and the body is left empty. "got_it" only closes the
// alert; "contact" looks up the help page and opens it.
void JVSHAddShareUserViewController::remindAlertWithError(const NSError& error)
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(error.message(), "", JVAlertViewStyle::Alert);
    alert->addAlertAction(alertAction("got_it", "got_it", false, [] {}));
    std::weak_ptr<JVSHAddShareUserViewController> weak = weakFromThis<JVSHAddShareUserViewController>();
    alert->addAlertAction(alertAction("contact", "contact", true, [weak] {
        // The page is locked twice, at the tap and again when the address arrives, because it may
        // close between the two. If the lookup fails, nothing opens.
        if (auto self = weak.lock())
            self->getDomainSuccess([weak](const std::string& url) {
                if (auto self = weak.lock())
                    self->gotoWebWithURL(url);
            }, [](const NSError&) {});
    }));
    alert->show();
}

// ---- what others share with me ---------------------------------------------

void JVSHReceiveShareViewController::viewWillAppear(bool animated)
{
    JVShareTableScreen::viewWillAppear(animated);
    // Runs again on the way back from a sharer's detail page, where the remark may have changed.
    loadData();
}

std::optional<std::string> JVSHReceiveShareViewController::titleForEmptyView()
{
    return jv_localized("personal_device_no_share");
}

void JVSHReceiveShareViewController::loadData()
{
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    deviceShare()->getReceiveMemberListWithSuccess(
        [weak](const std::vector<JarvoSmartShareMemberModel>& sharers) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loaded = true;
            // An empty answer shows the empty view over the rows as they were.
            if (sharers.empty()) {
                jv_showEmptyView(*self->view(), false);
                return;
            }
            // An earlier empty answer may have left the empty view up, and it would cover the new
            // rows.
            jv_hideEmptyView(*self->view(), false);
            self->loadTableView(sharers);
        },
        [weak](const NSError& e) {
            if (auto self = weak.lock())
                self->m_loaded = true;
            JXProgressUtils::showError(e);
        });
}

void JVSHReceiveShareViewController::loadTableView(const std::vector<JarvoSmartShareMemberModel>& sharers)
{
    // The copy is stored before the rows are built, and confirmRemoval searches it later. The
    // section's title is not a row, so here the sharer at index i is in row i, without the offset
    // of the member list.
    m_sharers = sharers;
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(50).headerTitle(jv_localized("personal_device_receive_share_note"));
        for (std::size_t i = 0; i < m_sharers.size(); ++i) {
            const auto sharer = m_sharers[i];
            // The cell is given only the display name, so the blocks below capture the id or the
            // sharer themselves.
            m.cell("item").height(56).accessibilityIdentifier("received_" + std::to_string(i))
                .rawModel(nameOf(sharer))
                .isEditable(true).canDeteleNotEdit(true).editStyle(2 /* the builder's delete */)
                .deleteTitle(jv_localized("jv_delete"))
                .selectBlock([weak, id = sharer.memberId](const auto&) {
                    auto self = weak.lock();
                    auto nav = self ? self->navigationController() : nullptr;
                    if (!nav)
                        return;
                    auto detail = std::make_shared<JVSHReceiveShareDetailViewController>();
                    // The id must be set before the push: the detail page uses it for the request
                    // it makes in viewDidLoad.
                    detail->setMemberId(id);
                    nav->pushViewController(detail, true);
                })
                .deleteBlock([weak, sharer](const auto& item) {
                    if (auto self = weak.lock())
                        self->deleteCellAction_indexPath(sharer, item->indexPath().value_or(NSIndexPath()));
                });
        }
    });
}

// The index path is where the row was when swiped; the answer looks the
// row up by the sharer's id, since an earlier removal may have moved it.
void JVSHReceiveShareViewController::deleteCellAction_indexPath(const JarvoSmartShareMemberModel& sharer, const NSIndexPath&)
{
    auto alert = UIAlertController::alertControllerWithTitle(std::string(), jv_localized("jv_delete_share_pop"),
        UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel, nullptr));
    // The confirm holds the page until the call is made.
    auto self = sharedFromThis<JVSHReceiveShareViewController>();
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_alert_confirm"), UIAlertActionStyle::Destructive,
        [self, sharer](UIAlertAction&) { self->confirmRemoval(sharer); }));
    // With no screen to present from, the alert never appears and nothing is removed.
    if (auto top = JV_TopViewController())
        top->presentViewController(alert, true);
}

void JVSHReceiveShareViewController::confirmRemoval(const JarvoSmartShareMemberModel& sharer)
{
    // The alert's strong hold ends with the confirm; from here the page may go, and the answer
    // then changes nothing.
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    deviceShare()->removeReceiveShareMemberWithMemberId(sharer.memberId,
        [weak, id = sharer.memberId] {
            auto self = weak.lock();
            if (!self)
                return;
            // The row of this sharer now, wherever earlier removals left it.
            auto at = std::find_if(self->m_sharers.begin(), self->m_sharers.end(), [id](const auto& s) { return s.memberId == id; });
            if (at == self->m_sharers.end())
                return;
            // No header row here, so index 2 is row 2. As in removeMember, the row is taken before
            // the erase and the table is updated after it.
            auto row = NSIndexPath::indexPathForRow_inSection(long(at - self->m_sharers.begin()), 0);
            self->m_sharers.erase(at);
            self->tableView()->jv_deleteRows({ row });
        },
        [](const NSError& e) { JXProgressUtils::showError(e); });
}

// ---- one sharer: its devices and my remark ---------------------------------

void JVSHReceiveShareDetailViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    // Loaded once, not on each appearance. A changed remark comes back through the callback set in
    // editRemark instead.
    loadData();
}

void JVSHReceiveShareDetailViewController::loadData()
{
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    deviceShare()->getReceiveMemberDetailWithMemberId(m_memberId,
        [weak](const JarvoSmartReceiveMemberDetailModel& detail) {
            if (auto self = weak.lock()) {
                self->m_detail = detail;
                self->reload();
            }
        },
        [](const NSError& e) { JXProgressUtils::showError(e); });
}

void JVSHReceiveShareDetailViewController::cellClasses(JVTableViewMaker& m) const
{
    // Does not call the base, so the base's "user" or "item" rows are unknown to this table, and
    // "header" means a different cell here.
    m.cls("header", JVDeviceReviceHeaderCell::kClassName).cls("dev", JVDeviceReciveDeviceCell::kClassName);
}

void JVSHReceiveShareDetailViewController::reload()
{
    // There is nothing to draw until the detail has arrived, and the pointer is read freely below.
    if (!m_detail)
        return;
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("who").headerHeight(JVTableSectionMinimumHeight);
        m.cell("header").height(JVDeviceReviceHeaderCell::kHeight).accessibilityIdentifier("received_header")
            .rawModel(JVDeviceReviceHeaderCell::Row { m_memberId, m_detail->mobile, m_detail->remarkName, [weak] {
                    if (auto self = weak.lock())
                        self->editRemark();
                } });
        for (std::size_t i = 0; i < m_detail->devices.size(); ++i) {
            const auto device = m_detail->devices[i];
            m.cell("dev").height(72).accessibilityIdentifier("received_device_" + std::to_string(i)).rawModel(device)
                .isEditable(true).canDeteleNotEdit(true).editStyle(2 /* the builder's delete */)
                .deleteTitle(jv_localized("jv_delete_share"))
                .deleteBlock([weak, id = device.devId](const auto& item) {
                    if (auto self = weak.lock())
                        self->removeShareDevice_indexPath(id, item->indexPath().value_or(NSIndexPath()));
                });
        }
    });
}

// As for a sharer's removal, the answer finds the row by the device's id.
void JVSHReceiveShareDetailViewController::removeShareDevice_indexPath(const std::string& devId, const NSIndexPath&)
{
    auto alert = UIAlertController::alertControllerWithTitle(jv_localized("personal_device_receive_share_delete_tips"),
        std::string(), UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel, nullptr));
    // The confirm holds the page until the call is made.
    auto self = sharedFromThis<JVSHReceiveShareDetailViewController>();
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_alert_confirm"), UIAlertActionStyle::Destructive,
        [self, devId](UIAlertAction&) { self->confirmGiveBack(devId); }));
    if (auto top = JV_TopViewController())
        top->presentViewController(alert, true);
}

// Give-backs do not wait for each other: each answer takes its own row.
void JVSHReceiveShareDetailViewController::confirmGiveBack(const std::string& devId)
{
    // Example with devices A, B and C in rows 1, 2 and 3, where A and C are both given back. A's
    // answer deletes row 1; C's answer then finds C at index 1 and deletes row 2, although C was
    // swiped in row 3. Using the row from the swipe would miss it.
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    deviceShare()->removeReceiveDeviceShareWithDevId(devId,
        [weak, id = devId] {
            auto self = weak.lock();
            if (!self || !self->m_detail)
                return;
            auto& devices = self->m_detail->devices;
            auto at = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.devId == id; });
            if (at == devices.end())
                return;
            // The header is the section's first row; the devices follow it.
            auto row = NSIndexPath::indexPathForRow_inSection(long(at - devices.begin()) + 1, 0);
            // This changes the stored detail itself, so a later reload, after a remark edit for
            // instance, does not bring the device back.
            devices.erase(at);
            self->tableView()->jv_deleteRows({ row });
        },
        [](const NSError& e) { JXProgressUtils::showError(e); });
}

void JVSHReceiveShareDetailViewController::editRemark()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto page = std::make_shared<JVSHShareRemarkViewController>();
    page->setRemarkType(JVSHShareRemarkViewController::kSharedWithMe);
    page->setMemberId(m_memberId);
    page->setRemarkName(m_detail ? m_detail->remarkName : "");
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    // The new remark is written into the stored detail and the rows are drawn again, so no further
    // request is needed. With no detail loaded yet, reload() returns at once.
    page->setSuccess([weak](const std::string& remark) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_detail)
            self->m_detail->remarkName = remark;
        self->reload();
    });
    nav->pushViewController(page, true);
}

// ---- why a device cannot be shared here ------------------------------------

void JVJXShareHelpViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("ipc_qrpair_help")));
    initView();
}

void JVJXShareHelpViewController::initView()
{
    // The y value is the bottom of what has been placed so far, and each helper moves it on, so
    // the order of the calls below is the order on screen. With a bar of 88, the first heading
    // starts at 116 and ends at 140, and its body starts at 150. If that body is 32 high, it ends
    // at 182 and the next heading starts at 210.
    const double W = JV_ScreenWidth();
    double y = JV_NaviBarHeight();
    auto heading = [&](const char* key, double gap) {
        auto l = jv_labelWithText_font_textColor_frame(jv_localized(key), UIFont::boldSystemFontOfSize(17),
            JV_RGBColor(34, 36, 44), { 24, y + gap, W - 48, 24 });
        view()->addSubview(l);
        y = l->frame().maxY();
    };
    auto body = [&](const char* key) {
        auto l = jv_labelWithText_font_textColor_widthMax(jv_localized(key), UIFont::systemFontOfSize(13),
            JV_RGBColor(73, 80, 84), W - 48);
        l->setAccessibilityIdentifier(key);
        // The label was measured for the width limit when it was made, so only its origin changes
        // here. It has to be placed before y is read from it, or the next heading would overlap.
        l->setFrame({ { 24, y + 10 }, l->frame().size });
        view()->addSubview(l);
        y = l->frame().maxY();
    };
    heading("devices_cant_share_reason", 28);
    body("cant_share_reason");
    heading("devices_share_methods", 28);
    body("share_methods");
    auto link = UIButton::buttonWithType(UIButtonType::Custom);
    link->setTitle(jv_localized("goto_family_make"), UIControlStateNormal);
    link->setTitleColor(JV_RGBColor(9, 127, 255), UIControlStateNormal);
    link->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    link->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    link->setAccessibilityIdentifier("share_help_link");
    link->setFrame({ 22, y + 36, W, 20 });
    std::weak_ptr<JVJXShareHelpViewController> weak = weakFromThis<JVJXShareHelpViewController>();
    link->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->gotoHomeMemberMakingView();
    }, UIControlEventTouchUpInside);
    view()->addSubview(link);
}

void JVJXShareHelpViewController::gotoHomeMemberMakingView()
{
    // Read at the tap, so the member is added to the home that is current then, even if it changed
    // while the page was open.
    const std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // The add-member route reads its home as "homeid", all lower case.
    if (auto routes = JVModule::routeService())
        routes->openRoute("jvsh_family_add_member", Value::dict({ { "homeid", homeId } }));
}
