/*
 * Shows one room as a three-section table and uses the table itself as the draft: the rows of the
 * middle section, in their order, are what the room will hold. loadData builds the sections from
 * the home cache and keeps a snapshot of the middle one. Rows change sides in moveRow, reached
 * through the blocks makeRow installs, and describe refreshes a row for its new side. hasChanges
 * compares the middle section with the snapshot, and save sends its ids through JVSmartRoomBiz.
 * Renaming goes its own way, sent at once and leaving the draft alone.
 */
#include "features/family/room/JVSHRoomSettingViewController.h"

#include <algorithm>

#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "features/family/ui/JVFamilyNameAlert.h"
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
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVSHRoomSettingViewController);
JV_INSTANCE_VARIABLES(JVSHRoomSettingViewController, m_tableView)

namespace {

// Positions in the table. They must match the order in which loadData hands its sections to
// addSections, because moveRow, inRoomItems and rename find a section by number alone.
constexpr long kSectionName = 0, kSectionIn = 1, kSectionOut = 2;
// describe sets the delete style on a row in the room, the insert style on one outside, and 0 when
// the user may not edit. moveRow reads the style back to learn which way the row goes.
constexpr long kStyleDelete = 1, kStyleInsert = 2;

// Gives an empty string for room id 0, for a room the home does not list and for one without a
// cached record. describe relies on this to show no subtitle on a row that belongs to no room.
std::string roomNameOf(std::int64_t roomId, std::int64_t homeId)
{
    auto room = JVSmartRoomBiz::sharedInstance()->getRoomWithRoomId(roomId, homeId);
    auto model = room ? room->roomModel() : nullptr;
    return model ? model->name() : "";
}

} // namespace

// Built on first use, so layout and loadData get a table whichever runs first. Const code reads
// m_tableView directly instead, since this call may create it.
std::shared_ptr<JVTableView> JVSHRoomSettingViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("roomset_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("name", "JVSHRoomNameTableViewCell")
                .cls("inRoom", "JVSHImageTableViewCell")
                .cls("outRoom", "JVSHImageSubTitleTableViewCell");
        },
            "JVSmartRoomDefaultUISkin");
    }
    return m_tableView;
}

// The cloud refuses room edits (add, rename, sort, delete, contents) to a
// home's ordinary and custom members; the page does not offer them.
bool JVSHRoomSettingViewController::canEdit() const
{
    // A home without a cached record counts as not editable, so the page then only shows the room.
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId)->homeModel();
    return home && home->role() >= 1;
}

void JVSHRoomSettingViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("room_setting")));
    if (canEdit()) {
        auto save = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
        if (auto theme = JVTheme::theme())
            save->setNormalTintColor(theme->primary_button_bg_color());
        save->setAccessibilityIdentifier("roomset_save");
        // The action receives its target as a plain NSObject; the static_cast there is valid only
        // while the target is this controller. shared_from_this also needs the controller to be
        // owned by a shared_ptr already.
        save->setTarget(shared_from_this());
        save->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHRoomSettingViewController&>(self).save(); });
        setJv_topBarRightItem(*this, save);
    }
}

void JVSHRoomSettingViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table fills what lies below the bar: with a bar of 88, a view 600 high leaves 512. A
    // view shorter than the bar would give a negative height, so that is held at 0.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVSHRoomSettingViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Rows are rebuilt from the cache here, so the draft starts over and unsaved moves are gone.
    // Edit status is then entered again on the new rows.
    loadData();
    if (canEdit())
        tableView()->manager()->enterEditStatus();
}

// Sets subtitle, colour and edit controls for the side the row is now on. The row's roomId stays
// the one from the cache, even after a move. Say this page shows room 5 and a device sits in room
// 7, "Den": outside, its subtitle is "Den"; moved in, it becomes the removal text with "Den" in
// place of %@, in the warning colour. A device of room 5 itself has no subtitle on either side.
void JVSHRoomSettingViewController::describe(JVTableViewCellItem& item, bool inRoom) const
{
    Value data = item.customData();
    std::string current = roomNameOf(data["roomId"].intValue(), m_homeId);
    bool elsewhere = data["roomId"].intValue() != m_roomId;
    std::string sub;
    std::int64_t colour = 0xA2A3AA;
    if (!current.empty() && elsewhere) {
        if (inRoom) {
            sub = jv_localized("jv_will_remove");
            if (auto at = sub.find("%@"); at != std::string::npos)
                sub.replace(at, 2, current);
            colour = 0xFF4800;
        } else {
            sub = current;
        }
    }
    data.set("subTitle", inRoom && !elsewhere ? "" : sub);
    data.set("subTitleColor", colour);
    item.setCustomData(data);
    bool editable = canEdit();
    item.setIsEditable(editable);
    item.setEditStyle(editable ? (inRoom ? kStyleDelete : kStyleInsert) : 0);
    // Only the order of the room's own rows is saved, so rows outside cannot be dragged.
    item.setIsMoveable(editable && inRoom);
}

std::shared_ptr<JVTableViewCellItem> JVSHRoomSettingViewController::makeRow(const std::string& id, bool isDevice,
    const std::string& name, const std::string& iconUrl, std::int64_t roomId, bool inRoom)
{
    auto item = std::make_shared<JVTableViewCellItem>();
    // A row keeps the look of the list it was built in when it moves.
    item->setCellClass(inRoom ? "JVSHImageTableViewCell" : "JVSHImageSubTitleTableViewCell");
    // The rows of the room are named; the others' name is their insert control's.
    if (inRoom)
        item->setAccessibilityIdentifier("roomset_inroom");
    item->setHeight(72);
    item->setRawModel(id);
    item->setCanDeteleNotEdit(false);
    item->setCustomData(Value::dict({ { "id", id }, { "isDevice", isDevice }, { "name", name }, { "iconUrl", iconUrl },
        { "roomId", roomId } }));
    // The blocks hold the controller weakly: it keeps the rows in m_existDeviceItems, so a strong
    // reference would form a cycle and neither would be freed.
    std::weak_ptr<JVSHRoomSettingViewController> weak = weakFromThis<JVSHRoomSettingViewController>();
    auto move = [weak](const std::shared_ptr<JVTableViewCellItem>& row) {
        if (auto self = weak.lock())
            self->moveRow(row);
    };
    item->setDeleteBlock(move);
    item->setInsertBlock(move);
    describe(*item, inRoom);
    return item;
}

// Replaces all rows with the cached state and takes a new snapshot, which discards any moves in
// progress. If the room is not found in the home, the name is blank and all rows land outside.
void JVSHRoomSettingViewController::loadData()
{
    auto biz = JVSmartRoomBiz::sharedInstance();
    auto home = biz->getHomeWithHomeId(m_homeId);
    auto room = biz->getRoomWithRoomId(m_roomId, m_homeId);
    auto roomModel = room ? room->roomModel() : nullptr;
    bool editable = canEdit();

    struct Entry {
        std::int64_t order;
        std::shared_ptr<JVTableViewCellItem> item;
    };
    std::vector<Entry> inRoom;
    std::vector<std::shared_ptr<JVTableViewCellItem>> outside;
    for (const auto& group : home->groupList()) {
        bool here = room && group->roomId() == m_roomId;
        auto item = makeRow(group->groupId(), false, group->name(), group->iconUrl(), group->roomId(), here);
        if (here)
            inRoom.push_back({ group->displayOrder(), item });
        else
            outside.push_back(item);
    }
    for (const auto& device : home->deviceList()) {
        // JVSmartRoomBiz refuses a whole save over one id from another home, so such a device must
        // not become a row.
        if (device->homeId() != m_homeId)
            continue;
        bool here = room && device->roomId() == m_roomId;
        auto item = makeRow(device->devId(), true, device->name(), device->iconUrl(), device->roomId(), here);
        if (here)
            inRoom.push_back({ device->displayOrder(), item });
        else
            outside.push_back(item);
    }
    // Groups and devices share one order. The sort is stable and groups were added first, so a
    // group wins a tie: group 2, device 1 and device 2 come out as device 1, group 2, device 2.
    std::stable_sort(inRoom.begin(), inRoom.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

    auto manager = tableView()->manager();
    manager->removeAllSections();
    auto nameSection = std::make_shared<JVTableViewSectionItem>();
    nameSection->setName("room_name");
    nameSection->setHeaderHeight(16);
    auto nameItem = std::make_shared<JVTableViewCellItem>();
    nameItem->setCellClass("JVSHRoomNameTableViewCell");
    nameItem->setHeight(56);
    nameItem->setAccessibilityIdentifier("roomset_name");
    nameItem->setCustomData(Value::dict({ { "name", roomModel ? roomModel->name() : "" }, { "hideArrow", !editable } }));
    std::weak_ptr<JVSHRoomSettingViewController> weak = weakFromThis<JVSHRoomSettingViewController>();
    if (editable)
        nameItem->setSelectBlock([weak](const auto&) {
            if (auto self = weak.lock())
                self->rename();
        });
    nameSection->addItem(nameItem);

    auto inSection = std::make_shared<JVTableViewSectionItem>();
    inSection->setName("exist_device_list");
    inSection->setHeaderHeight(16);
    // The snapshot holds the same row objects as the section, in the sorted order; hasChanges
    // depends on both.
    m_existDeviceItems.clear();
    for (const auto& entry : inRoom) {
        inSection->addItem(entry.item);
        m_existDeviceItems.push_back(entry.item);
    }
    auto outSection = std::make_shared<JVTableViewSectionItem>();
    outSection->setName("inexist_device_list");
    // Looks at the whole home rather than at the rows outside, so the heading stays when
    // everything is already in the room.
    bool anything = !home->groupList().empty() || !home->deviceList().empty();
    outSection->setHeaderHeight(anything ? 50 : 0.01);
    outSection->setHeaderTitle(anything ? jv_localized("out_room_device") : "");
    for (const auto& item : outside)
        outSection->addItem(item);
    manager->addSections({ nameSection, inSection, outSection });
    tableView()->reloadData();
}

// Runs when a row's insert or delete control is used. The old style picks the direction, so it
// must be read before describe overwrites it; the new style makes the next tap send the row back.
void JVSHRoomSettingViewController::moveRow(const std::shared_ptr<JVTableViewCellItem>& item)
{
    auto manager = tableView()->manager();
    auto from = item->indexPath();
    auto in = manager->sectionAtIndex(kSectionIn);
    if (!from || !in)
        return;
    if (item->editStyle() == kStyleInsert) {
        describe(*item, true);
        // The row goes after the last one: with three rows in the room, it lands at index 3. A row
        // leaving goes to the top of the other list instead.
        manager->replaceItemAtIndexPath_toIndexPath(*from, NSIndexPath::indexPathForRow_inSection(long(in->items().size()), kSectionIn));
    } else {
        describe(*item, false);
        manager->replaceItemAtIndexPath_toIndexPath(*from, NSIndexPath::indexPathForRow_inSection(0, kSectionOut));
    }
    tableView()->reloadData();
}

// Empty while the table has not been created. The snapshot is empty then too, so hasChanges
// reports nothing.
std::vector<std::shared_ptr<JVTableViewCellItem>> JVSHRoomSettingViewController::inRoomItems() const
{
    auto section = m_tableView ? m_tableView->manager()->sectionAtIndex(kSectionIn) : nullptr;
    return section ? section->items() : std::vector<std::shared_ptr<JVTableViewCellItem>> {};
}

std::vector<std::string> JVSHRoomSettingViewController::roomContent() const
{
    std::vector<std::string> ids;
    for (const auto& item : inRoomItems())
        ids.push_back(item->customData()["id"].stringValue());
    return ids;
}

// Compares row pointers in order, so a changed order counts as well as a changed set. From A, B:
// taking B out and back gives A, B again, no change; taking A out and back appends it, giving B,
// A, which is a change.
bool JVSHRoomSettingViewController::hasChanges() const
{
    return inRoomItems() != m_existDeviceItems;
}

// Sends the current rows whether or not they changed. On success other screens are told to refresh
// before the page closes, and the message appears even if the page is already gone. On failure the
// page stays open with the draft intact.
void JVSHRoomSettingViewController::save()
{
    std::weak_ptr<JVSHRoomSettingViewController> weak = weakFromThis<JVSHRoomSettingViewController>();
    JVSmartRoomBiz::sharedInstance()->saveBatchRoomRelationWithDeviceGroupList(roomContent(), m_roomId, m_homeId,
        [weak] {
            if (auto self = weak.lock()) {
                NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kSmartHomeNeedRefresh, self,
                    Value::dict({ { "homeId", self->m_homeId } }));
                JVFamilyScreens::close(*self);
            }
            JVProgressHUD::showSuccessMessage(jv_localized("save_success"), nullptr, nullptr);
        },
        [](const NSError& error) { JXProgressUtils::showErrorWithAlertVC(error); });
}

void JVSHRoomSettingViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (!canEdit() || !hasChanges())
        return JVFamilyScreens::close(*this);
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("is_save_room_update"), "", JVAlertViewStyle::Alert);
    std::weak_ptr<JVSHRoomSettingViewController> weak = weakFromThis<JVSHRoomSettingViewController>();
    auto notSave = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("not_save"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                JVFamilyScreens::close(*self);
        });
    notSave->setAccessibilityIdentifier("roomset_backnotsave");
    // This choice does not close the page itself; save does so once it succeeds, so a refused save
    // leaves the user on the draft.
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->save();
        });
    save->setAccessibilityIdentifier("roomset_backsave");
    alert->addAlertActions({ notSave, save });
    alert->show();
}

void JVSHRoomSettingViewController::rename()
{
    std::weak_ptr<JVSHRoomSettingViewController> weak = weakFromThis<JVSHRoomSettingViewController>();
    // The ids are copied so that a confirmed name is still sent if the page has gone by then; only
    // the update of the row needs the page.
    std::int64_t homeId = m_homeId, roomId = m_roomId;
    JVFamilyNameAlert::show(jv_localized("rename"), roomNameOf(m_roomId, m_homeId), "roomset_name_field",
        "roomset_name_confirm", [weak, homeId, roomId](const std::string& typed) {
            JVSmartRoomBiz::sharedInstance()->updateRoomName(homeId, roomId, typed,
                [weak](const std::string& kept) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // Just the name row is changed, with the name as kept rather than as typed.
                    // Calling loadData here would throw away unsaved moves.
                    if (auto section = self->tableView()->manager()->sectionAtIndex(kSectionName); section && !section->items().empty()) {
                        Value data = section->items().front()->customData();
                        data.set("name", kept);
                        section->items().front()->setCustomData(data);
                        self->tableView()->reloadData();
                    }
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        },
        JVFamilyNameAlert::nameCheck());
}
