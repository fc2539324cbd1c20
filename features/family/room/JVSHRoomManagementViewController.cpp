/*
 * Lists a home's rooms and lets members with a sufficient role open, reorder, delete and add them.
 * The page first fetches the home's detail; the answer fills the table from the data held by
 * JVSmartRoomBiz and then shows the edit button. m_editing separates browsing from editing:
 * enterEdit sets it, finishEdit clears it and sends the row order, cancelEdit clears it and
 * rebuilds the rows from the held data. A delete goes to the cloud at once and is not undone by
 * cancelling.
 */
#include "features/family/room/JVSHRoomManagementViewController.h"


#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/room/JVAddRoomViewController.h"
#include "features/family/room/JVSHRoomSettingViewController.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVSHRoomManagementViewController);
JV_INSTANCE_VARIABLES(JVSHRoomManagementViewController, m_tableView)

namespace {

using RoomPtr = std::shared_ptr<JarvoSmartRoomModel>;

} // namespace

// Builds the table on first use, so layout or loading code may call this in any order and still
// share one table.
std::shared_ptr<JVTableView> JVSHRoomManagementViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("room_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            // "room" and "add" are the names loadData uses to pick a cell class for each row; both
            // places have to agree.
            m.cls("room", "JVSHRoomManagerTableViewCell").cls("add", "JVSHAddRoomTableViewCell");
        },
            "JVSmartRoomDefaultUISkin");
    }
    return m_tableView;
}

void JVSHRoomManagementViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    // The flag reads the other way round from its name: it turns true once the first fetch has
    // succeeded. Until then viewWillAppear leaves the table alone.
    m_isFirstLoad = false;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("room_manage")));
    loadHomeDetail();
}

void JVSHRoomManagementViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table starts below the navigation bar. A view not yet sized has height 0, which would
    // make the difference negative, so it is held at zero.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Coming back from a room's page or the add page redraws the rows from the held data, with no new
// fetch. This is skipped while editing, because rebuilding the rows would throw away an order not
// yet saved.
void JVSHRoomManagementViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    if (m_isFirstLoad && !m_editing)
        loadData();
}

// The cloud refuses room edits (add, rename, sort, delete, contents) to a
// home's ordinary and custom members; the page does not offer them.
bool JVSHRoomManagementViewController::canEdit() const
{
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId)->homeModel();
    // A home whose model is not there counts as not editable. The role is read afresh at each
    // call, not remembered by the page.
    return home && home->role() >= 1;
}

// Fetches the home before anything is listed. On failure the loading message goes, the error is
// shown and the table stays empty with no edit button, since the rows and the button are set up
// only in the success branch.
void JVSHRoomManagementViewController::loadHomeDetail()
{
    JVProgressHUD::showLightLoadingMessage("", view());
    std::weak_ptr<JVSHRoomManagementViewController> weak = weakFromThis<JVSHRoomManagementViewController>();
    JVSmartRoomBiz::sharedInstance()->getHomeDetailWithHomeId(m_homeId,
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideAllHUDFor(self->view());
            self->loadData();
            // From here on viewWillAppear may refresh the rows by itself.
            self->m_isFirstLoad = true;
            self->showBrowsingItems(false);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                JXProgressUtils::showError(error);
            }
        });
}

// Sets the bar for browsing. After a cancel the edit button is a word, otherwise an icon; both
// lead to enterEdit. A member who may not edit gets no button, which also removes one left from
// before.
void JVSHRoomManagementViewController::showBrowsingItems(bool afterCancel)
{
    if (!canEdit()) {
        setJv_topBarRightItem(*this, nullptr);
        return;
    }
    auto item = afterCancel ? JVNavigationBarItem::itemWithTitle(jv_localized("edit"))
                            : JVNavigationBarItem::itemWithImage(UIImage::imageNamed(kSortIcon));
    item->setAccessibilityIdentifier("room_edit");
    item->setAccessibilityLabel(jv_localized("edit"));
    item->setTarget(shared_from_this());
    item->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHRoomManagementViewController&>(self).enterEdit(); });
    setJv_topBarRightItem(*this, item);
    // Brings back the back item that enterEdit made transparent.
    if (auto back = jv_topBarBackItem(*this))
        back->setAlpha(1);
}

// Describes the whole table anew from the held rooms, replacing earlier rows. The setup function
// uses local variables by reference and so must run within this call, whereas the row handlers
// live on in the table and hold only ids and a weak reference to the page.
void JVSHRoomManagementViewController::loadData()
{
    auto biz = JVSmartRoomBiz::sharedInstance();
    auto rooms = biz->getHomeWithHomeId(m_homeId)->roomList();
    bool editable = canEdit();
    std::int64_t homeId = m_homeId;
    std::weak_ptr<JVSHRoomManagementViewController> weak = weakFromThis<JVSHRoomManagementViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        // A home without rooms gets no "rooms" section at all, which is why finishEdit and
        // takeMovedRows check for it.
        if (!rooms.empty()) {
            m.section("rooms").headerHeight(16);
            for (const auto& room : rooms) {
                auto object = biz->getRoomWithRoomId(room->roomId(), homeId);
                // Devices and groups are added together: 3 devices and 2 groups show as 5. A room
                // that cannot be looked up counts as 0, for which the cell shows no text.
                std::size_t count = object ? object->deviceList().size() + object->groupList().size() : 0;
                std::int64_t roomId = room->roomId();
                // The raw model is what finishEdit and deleteRoom read back, so it must stay a
                // shared pointer to the room for rawModelAs to match.
                m.cell("room")
                    .height(56)
                    .rawModel(room)
                    .customData(Value::dict({ { "name", room->name() }, { "count", std::int64_t(count) } }))
                    .isEditable(editable)
                    .isMoveable(editable)
                    .editStyle(2)
                    .canDeteleNotEdit(false)
                    .accessibilityIdentifier("room_list")
                    .deleteBlock([weak](const std::shared_ptr<JVTableViewCellItem>& item) {
                        if (auto self = weak.lock())
                            self->deleteRoom(item);
                    })
                    .selectBlock([weak, roomId](const auto&) {
                        // A tap during editing must not leave the page while an order is unsaved.
                        if (auto self = weak.lock(); self && !self->m_editing)
                            self->openRoom(roomId);
                    });
            }
        }
        // The add row exists only for members who may edit, and it disappears during editing so
        // that it takes no part in the sorting.
        if (editable) {
            m.section("addRoom").headerHeight(16).isDisplayWhenEditing(false);
            m.cell("add").height(56).accessibilityIdentifier("room_add")
                .customData(Value::dict({ { "title", jv_localized("add_room") } }))
                .selectBlock([weak, homeId](const auto&) {
                    // The page is not used here; the lock only checks that it still exists before
                    // another one is opened over it.
                    if (weak.lock())
                        JVSmartRoomBiz::sharedInstance()->gotoAddRoomViewControllerWithHomeId(homeId);
                });
        }
    });
}

// Both ids are set before the page is presented, so they are in place by the time its view loads.
void JVSHRoomManagementViewController::openRoom(std::int64_t roomId)
{
    auto page = std::make_shared<JVSHRoomSettingViewController>();
    page->setHomeId(m_homeId);
    page->setRoomId(roomId);
    JVFamilyScreens::present(page);
}

void JVSHRoomManagementViewController::enterEdit()
{
    // Checked again because the role may have changed since the button was put up.
    if (!canEdit())
        return;
    // Set before the table changes mode, so that taps and reappearances are already treated as
    // editing.
    m_editing = true;
    tableView()->manager()->enterEditStatus();
    if (auto back = jv_topBarBackItem(*this))
        back->setAlpha(0);
    auto finish = JVNavigationBarItem_saveItem(jv_localized("finish"));
    finish->setAccessibilityIdentifier("room_finish");
    finish->setTarget(shared_from_this());
    finish->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHRoomManagementViewController&>(self).finishEdit(); });
    setJv_topBarRightItem(*this, finish);
}

// Ends editing and saves the order the rows now stand in. If C was dragged to the top of A, B, C,
// the list sent is C, A, B. It is sent even when no row moved, and other pages are told to refresh
// only after the cloud accepts it.
void JVSHRoomManagementViewController::finishEdit()
{
    m_editing = false;
    auto manager = tableView()->manager();
    manager->finishEdit();
    showBrowsingItems(false);
    auto section = manager->sectionWithName("rooms");
    if (!section)
        return;
    std::vector<RoomPtr> order;
    for (const auto& item : section->items()) {
        // Cleared so that a later edit does not take this move for a new one.
        item->setIsMoved(false);
        if (auto room = item->rawModelAs<RoomPtr>())
            order.push_back(room);
    }
    std::weak_ptr<JVSHRoomManagementViewController> weak = weakFromThis<JVSHRoomManagementViewController>();
    JVSmartRoomBiz::sharedInstance()->sortRoomList(m_homeId, order,
        [weak] {
            if (auto self = weak.lock())
                self->postHomeRefresh();
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Drops the moves by rebuilding the rows from the held rooms, whose order a drag in the table does
// not touch. m_editing is cleared first, so the page already counts as browsing when the bar and
// rows are redone.
void JVSHRoomManagementViewController::cancelEdit()
{
    m_editing = false;
    tableView()->setEditing_animated(false, false);
    showBrowsingItems(true);
    loadData();
    postHomeRefresh();
}

// Reports whether any row was moved and clears the marks in the same pass. A second call with no
// new move returns false, so the answer has to be used at once; calling this just to look would
// lose it.
bool JVSHRoomManagementViewController::takeMovedRows()
{
    auto section = tableView()->manager()->sectionWithName("rooms");
    bool moved = false;
    if (section)
        for (const auto& item : section->items())
            if (item->isMoved()) {
                moved = true;
                item->setIsMoved(false);
            }
    return moved;
}

// Back has three outcomes: while browsing it closes the page, while editing with nothing moved it
// cancels quietly, and with moved rows it asks whether to save. In the last two cases the page
// stays open.
void JVSHRoomManagementViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (!m_editing)
        return JVFamilyScreens::close(*this);
    if (!takeMovedRows())
        return cancelEdit();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("is_save_room_update"), "", JVAlertViewStyle::Alert);
    // The alert's actions can run after the page is gone, and then they do nothing.
    std::weak_ptr<JVSHRoomManagementViewController> weak = weakFromThis<JVSHRoomManagementViewController>();
    auto notSave = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("not_save"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->cancelEdit();
        });
    notSave->setAccessibilityIdentifier("room_order_backnotsave");
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->finishEdit();
        });
    save->setAccessibilityIdentifier("room_order_backsave");
    alert->addAlertActions({ notSave, save });
    alert->show();
}

// Asks the cloud to remove the room and takes the row away only after it agrees, so a refused
// delete leaves the list as it was. A row with no room, or one no longer in the table, is ignored.
void JVSHRoomManagementViewController::deleteRoom(const std::shared_ptr<JVTableViewCellItem>& item)
{
    auto room = item->rawModelAs<RoomPtr>();
    auto path = item->indexPath();
    if (!room || !path)
        return;
    std::weak_ptr<JVSHRoomManagementViewController> weak = weakFromThis<JVSHRoomManagementViewController>();
    std::weak_ptr<JVTableViewCellItem> weakItem = item;
    JVSmartRoomBiz::sharedInstance()->removeHomeRoomWithRoomId(m_homeId, room->roomId(),
        [weak, weakItem] {
            auto self = weak.lock();
            auto row = weakItem.lock();
            // The position is read again now because it may have changed while waiting: if index 1
            // was removed first, the row that was at index 3 is at 2. A row that has left the
            // table in the meantime needs no removal.
            if (!self || !row || !row->indexPath())
                return;
            self->tableView()->jv_deleteRows({ *row->indexPath() });
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Tells listeners which home to reload. It follows both a saved order and a cancelled edit.
void JVSHRoomManagementViewController::postHomeRefresh()
{
    NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kSmartHomeNeedRefresh, shared_from_this(),
        Value::dict({ { "homeId", m_homeId } }));
}
