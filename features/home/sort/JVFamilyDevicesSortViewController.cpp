/*
 * Shows a home's groups and devices as draggable rows and sends their new order to the cloud. Each
 * appearance calls loadData(), which sorts the rows, hands them to the table manager and keeps the
 * same item objects in m_deviceItems as the baseline. Dragging changes only the manager's section,
 * so comparing the two tells whether anything moved. Saving, from the bar button or from the alert
 * on leaving, goes through doneBtnAction(), and leaving goes through dismiss(). Set the home id
 * before the page appears, since loadData() looks the home up by it.
 */
#include "features/home/sort/JVFamilyDevicesSortViewController.h"

#include <algorithm>

#include "features/home/model/JVHomeDeviceUtil.h"
#include "features/home/sort/JVFamilyDeviceTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVFamilyDevicesSortViewController);
JV_INSTANCE_VARIABLES(JVFamilyDevicesSortViewController, m_tableView, m_listEmptyView)

namespace {

// Finds the room model for a row's subtitle. Room id 0 is treated as no room and skips the lookup;
// an unknown room also gives null, and the cell then shows no subtitle.
std::shared_ptr<JarvoSmartRoomModel> roomOf(std::int64_t roomId, std::int64_t homeId)
{
    if (roomId == 0)
        return nullptr;
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    return room ? room->roomModel() : nullptr;
}

} // namespace

void JVFamilyDevicesSortViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double top = JV_NaviBarHeight();
    // The table starts under the navigation bar and takes the rest of the screen: with a bar of 88
    // on a screen of 812 it is 724 high.
    m_tableView = std::make_shared<JVTableView>(
        CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // The manager is built around the table, and the cell class has to be registered before
    // loadData() supplies rows that name it.
    m_manager = JVTableViewManager::initWithTableView(m_tableView);
    m_manager->registerCells({ JVFamilyDeviceTableViewCell::kClassName });
    view()->addSubview(m_tableView);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_device_sort")));
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    if (auto theme = JVTheme::theme())
        m_saveItem->setNormalTintColor(theme->primary_button_bg_color());
    m_saveItem->setAccessibilityIdentifier("devices_sort_save");
    // sharedFromThis() needs the page to be owned by a shared_ptr already, so this setup cannot
    // move into the constructor.
    m_saveItem->setTargetAction(sharedFromThis<JVFamilyDevicesSortViewController>(),
        &JVFamilyDevicesSortViewController::saveItemAction);
    setJv_naviBarRightItem(*this, m_saveItem);
}

void JVFamilyDevicesSortViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Rows are rebuilt on every appearance, not just the first, and the emptiness checks below
    // read the m_deviceItems that this call fills.
    loadData();
    m_manager->enterEditStatus();
    bool empty = m_deviceItems.empty();
    showListEmptyView(empty);
    m_saveItem->setStatus(empty ? 2 : 0);
}

// Rebuilds the rows from the home's group and device lists. Old sections go first, otherwise a
// second appearance would list the rows twice.
void JVFamilyDevicesSortViewController::loadData()
{
    m_manager->removeAllSections();
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId);
    std::vector<std::shared_ptr<JVFamilyDeviceTableViewCellItem>> items;
    for (const auto& group : home->groupList()) {
        auto item = std::make_shared<JVFamilyDeviceTableViewCellItem>();
        item->setRawModel(group);
        item->setRoomModel(roomOf(group->roomId(), group->homeId()));
        items.push_back(item);
    }
    // What the home's list hides (a camera under a parent that keeps it to
    // itself) is not ordered here either.
    for (const auto& device : JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList(home->deviceList())) {
        auto item = std::make_shared<JVFamilyDeviceTableViewCellItem>();
        item->setRawModel(device);
        item->setIsDevice(true);
        item->setRoomModel(roomOf(device->roomId(), device->homeId()));
        items.push_back(item);
    }
    // Largest order first. The sort is stable and groups were added before devices, so on a tie a
    // group stays above a device: group G with 5 and devices A with 9 and B with 5 come out as A,
    // G, B.
    std::stable_sort(items.begin(), items.end(),
        [](const auto& a, const auto& b) { return a->homeDisplayOrder() > b->homeDisplayOrder(); });
    // The baseline shares its item pointers with the section filled below. orderChanged() depends
    // on that, so making new items for either side would make every order look changed.
    m_deviceItems = items;
    auto section = JVTableViewSectionItem::sectionWithName("exist_device_list");
    section->setHeaderHeight(16);
    for (const auto& item : items)
        section->addItems({ item });
    // An empty home gets no section at all, so its 16-point header is not shown either.
    if (!items.empty())
        m_manager->addSection(section);
    m_tableView->reloadData();
}

// Reads the rows back from the manager's first section, the only one loadData() adds. Items of
// another class are skipped, and without a section the result is empty.
std::vector<std::shared_ptr<JVFamilyDeviceTableViewCellItem>> JVFamilyDevicesSortViewController::currentItems() const
{
    std::vector<std::shared_ptr<JVFamilyDeviceTableViewCellItem>> out;
    if (auto section = m_manager->sectionAtIndex(0))
        for (const auto& item : section->items())
            if (auto row = std::dynamic_pointer_cast<JVFamilyDeviceTableViewCellItem>(item))
                out.push_back(row);
    return out;
}

// Turns the rows, top first, into the array that the save request sends. Position in the array is
// what expresses the order; the entries carry only an id and a kind.
Value JVFamilyDevicesSortViewController::orderList() const
{
    Value list = Value::array();
    for (const auto& item : currentItems())
        list.append(item->orderEntry());
    return list;
}

// Compares item pointers position by position, not names or ids. Loaded as A, B, C and dragged to
// C, A, B it is true; dragging C back to the bottom makes it false again.
bool JVFamilyDevicesSortViewController::orderChanged() const { return currentItems() != m_deviceItems; }

void JVFamilyDevicesSortViewController::saveItemAction(JVNavigationBarItem&) { doneBtnAction(); }

// Sends the current order and closes the page once the cloud accepts it. It sends even when
// nothing moved, because only the back button checks orderChanged().
void JVFamilyDevicesSortViewController::doneBtnAction()
{
    Value list = orderList();
    // An empty list has nothing to send, and m_saving keeps a second tap from starting another
    // request while one is running.
    if (list.arrayValue().empty() || m_saving)
        return;
    m_saving = true;
    // The callbacks hold the page weakly, so a pending request does not keep it alive after it is
    // closed.
    std::weak_ptr<JVFamilyDevicesSortViewController> weak = weakFromThis<JVFamilyDevicesSortViewController>();
    JarvoSmartHome::homeWithHomeId(m_homeId)->sortDeviceOrGroupWithOrderList(
        list,
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            // Both outcomes must clear the flag; if it stayed set, every later save on this page
            // would return early.
            self->m_saving = false;
            NSNotificationCenter::defaultCenter().post(kNeedRefresh, self);
            self->dismiss(true);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->m_saving = false;
            // Outside the check on purpose of scope: the error is shown even if the page has gone.
            // If the page is still there, its rows and baseline are untouched, so the user can try
            // again.
            JXProgressUtils::showErrorWithAlertVC(error);
        });
}

// Closes the page with or without a success message. Inside a navigation controller it is the
// controller that was presented, so that is what gets dismissed; otherwise the page dismisses
// itself.
void JVFamilyDevicesSortViewController::dismiss(bool saved)
{
    auto nav = navigationController();
    auto presented = nav ? std::static_pointer_cast<UIViewController>(nav) : sharedFromThis<UIViewController>();
    // The message waits for the dismissal to finish and captures only the flag, so it does not
    // need the page to be alive by then.
    presented->dismissViewControllerAnimated(true, [saved] {
        if (saved)
            JVProgressHUD::showSuccessMessage(jv_localized("save_success"), nullptr, nullptr);
    });
}

void JVFamilyDevicesSortViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (orderChanged())
        remindSave();
    else
        dismiss(false);
}

// Asks what to do with a changed order. Not saving closes the page and drops the order; saving
// takes the same path as the bar button, so the page closes only after success and stays open on
// failure.
void JVFamilyDevicesSortViewController::remindSave()
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("fm_whether_to_save_the_order_change"), "",
        JVAlertViewStyle::Alert);
    std::weak_ptr<JVFamilyDevicesSortViewController> weak = weakFromThis<JVFamilyDevicesSortViewController>();
    auto leave = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("not_save"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->dismiss(false);
        });
    leave->setAccessibilityIdentifier("family_order_backnotsave");
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->doneBtnAction();
        });
    save->setAccessibilityIdentifier("family_order_backsave");
    alert->addAlertActions({ leave, save });
    alert->show();
}

// Swaps the table for a placeholder and back. It needs viewDidLoad() to have made the table,
// because the placeholder copies its frame.
void JVFamilyDevicesSortViewController::showListEmptyView(bool show)
{
    if (!show) {
        m_tableView->setHidden(false);
        if (m_listEmptyView)
            m_listEmptyView->removeFromSuperview();
        return;
    }
    // Built on first need and then kept, so later calls only hide the table and attach the same
    // view again.
    if (!m_listEmptyView) {
        CGRect frame = m_tableView->frame();
        m_listEmptyView = std::make_shared<UIView>(frame);
        m_listEmptyView->setBackgroundColor(JV_HexColor(0xF8F8F8));
        double w = frame.size.width, h = frame.size.height;
        // The picture is centred across and sits around 40% of the height. In a 375 by 600 frame
        // it starts at (97.5, 150) and ends at 330, so the tip starts at 340.
        auto picture = std::make_shared<UIImageView>(CGRect::make(w / 2 - 90, h * 0.4 - 90, 180, 180));
        picture->setImage(UIImage::imageNamed("jv_list_empty"));
        auto tip = std::make_shared<UILabel>();
        tip->setNumberOfLines(0);
        tip->setFont(UIFont::systemFontOfSize(12));
        tip->setTextColor(JV_HexColor(0xA2A3AA));
        tip->setTextAlignment(NSTextAlignment::Center);
        tip->setText(jv_localized("family_device_empty_tips"));
        // The tip may wrap, so its height is measured at a width that leaves at least 10 on each
        // side.
        CGSize size = tip->sizeThatFits({ w - 20, 1000 });
        tip->setFrame(CGRect::make(w / 2 - size.width / 2, picture->frame().maxY() + 10, size.width, size.height));
        m_listEmptyView->addSubview(picture);
        m_listEmptyView->addSubview(tip);
    }
    m_tableView->setHidden(true);
    view()->addSubview(m_listEmptyView);
}
