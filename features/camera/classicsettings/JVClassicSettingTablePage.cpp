/*
 * Runs a table from sections of dictionary rows: setSections() replaces the rows and reloads, the
 * cell methods choose and fill a cell by the keys a row has, and a tap or a flipped switch goes
 * through runAction() to the handler registered under the row's "action". Writes of either kind
 * end in JVClassicWritePoint(), which reaches back to the page only while it lives. The DP manager
 * and the device are made from the device id on first use and then kept, so the id has to be set
 * before either is asked for.
 */
#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/camera/classicsettings/JVCameraSettingButtonCell.h"

namespace {
// A static value, so itemAt() can return a reference that stays valid when there is no row to
// refer to.
const Value& nothing()
{
    static const Value none;
    return none;
}
} // namespace

std::shared_ptr<JarvoSmartCameraDPManager> JVClassicSettingTablePage::dpManager()
{
    if (!m_dpManager)
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(m_devId);
    return m_dpManager;
}

// A null result is not remembered: a device that cannot be found now is looked up again on the
// next call.
std::shared_ptr<JarvoSmartDevice> JVClassicSettingTablePage::device()
{
    if (!m_device)
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

// Null when there is no device, so callers must check before reading the record.
std::shared_ptr<JarvoSmartDeviceModel> JVClassicSettingTablePage::deviceModel()
{
    auto object = device();
    return object ? object->deviceModel() : nullptr;
}

void JVClassicSettingTablePage::setUpCurrentCenterItem(const std::string& key)
{
    setJv_topBarCenterItems(*this, { JVClassicTitleItem(key) });
}

JVNavigationBarItemPtr JVClassicTitleItem(const std::string& key)
{
    return JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized(key)).normalTintColor(UIColor::blackColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    });
}

void JVClassicSettingTablePage::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    double top = JV_NaviBarHeight();
    // The table starts under the bar and is shorter by the same amount: a bar of 64 on a screen
    // 667 high leaves 603.
    m_table = std::make_shared<UITableView>(CGRect { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top }, tableStyle());
    // The page owns the table, so the table is given weak pointers; strong ones both ways would
    // keep the two alive forever. The page itself must already be held by a shared_ptr here.
    m_table->setDataSource(weakFromThis<JVClassicSettingTablePage>());
    m_table->setDelegate(weakFromThis<JVClassicSettingTablePage>());
    // These identifiers must match the ones the cell methods dequeue by.
    m_table->registerClass<JVCameraSettingCell>("JVCameraSettingCell");
    m_table->registerClass<JVCameraSettingSelectCell>("JVCameraSettingSelectCell");
    m_table->registerClass<JVCameraSettingButtonCell>("JVCameraSettingButtonCell");
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_table->setSeparatorColor(JVTheme::themedColor(&JVTheme::list_line_color, 0xE6E6E6));
    m_table->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    view()->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    view()->addSubview(m_table);
}

// May be called before the view has loaded: the rows are stored, and the table asks for them once
// it exists. Leaving out the titles clears earlier ones, and references got from itemAt() are no
// longer valid afterwards.
void JVClassicSettingTablePage::setSections(Sections sections, std::vector<std::string> titles)
{
    m_sections = std::move(sections);
    m_sectionTitles = std::move(titles);
    if (m_table)
        m_table->reloadData();
}

const Value& JVClassicSettingTablePage::itemAt(const NSIndexPath& indexPath) const
{
    // The sign is tested before the cast, as -1 would become a huge unsigned index.
    if (indexPath.section() < 0 || std::size_t(indexPath.section()) >= m_sections.size())
        return nothing();
    const auto& rows = m_sections[std::size_t(indexPath.section())];
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= rows.size())
        return nothing();
    return rows[std::size_t(indexPath.row())];
}

bool JVClassicSettingTablePage::runAction(const Value& item)
{
    auto it = m_actions.find(item["action"].stringValue());
    if (it == m_actions.end())
        return false;
    // Copied: the action may rebuild the rows it came from.
    Action action = it->second;
    // Taken out before the call, since item may refer into the very rows the action replaces
    // through setSections().
    Value params = item["params"];
    action(params);
    return true;
}

long JVClassicSettingTablePage::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (section < 0 || std::size_t(section) >= m_sections.size())
        return 0;
    return long(m_sections[std::size_t(section)].size());
}

// "isButton" wins over the other keys, and a row with both "isSelect" and "switch" gets the
// setting cell, where the switch is wired up. Custom is never chosen here; a page that wants it
// overrides this method together with customCellAt().
JVClassicSettingTablePage::CellKind JVClassicSettingTablePage::cellKindAt(const NSIndexPath&, const Value& item) const
{
    if (item["isButton"].boolValue())
        return CellKind::Button;
    if (item.contains("isSelect") && !item.contains("switch"))
        return CellKind::Select;
    return CellKind::Setting;
}

std::shared_ptr<UITableViewCell> JVClassicSettingTablePage::customCellAt(UITableView&, const NSIndexPath&, const Value&)
{
    return std::make_shared<UITableViewCell>();
}

void JVClassicSettingTablePage::configureSettingCell(UITableViewCell& cell, const NSIndexPath&, const Value& item)
{
    auto* setting = dynamic_cast<JVCameraSettingCell*>(&cell);
    if (!setting)
        return;
    // The key's presence decides, not its value: a "switch" entry of false still makes a switch
    // row, one that is off and has no arrow.
    bool isSwitch = item.contains("switch");
    setting->setTitle_subTitle_showArrow(item["title"].stringValue(), item["subTitle"].stringValue(),
        !isSwitch && !item["noArrow"].boolValue());
    if (isSwitch) {
        // The cell keeps the handler beyond this call, so it holds the page weakly and has its own
        // copy of the row. The switch itself is ignored: the action gets the row's "params", not
        // the new position.
        std::weak_ptr<JVClassicSettingTablePage> weak = weakFromThis<JVClassicSettingTablePage>();
        Value copy = item;
        setting->setSwitchChanged(
            [weak, copy](UISwitch&) {
                if (auto self = weak.lock())
                    self->runAction(copy);
            },
            item["switch"].boolValue());
    } else {
        // Cells are reused, so one that last showed a switch must lose its old handler here.
        setting->setSwitchChanged(nullptr, false);
    }
    setting->setRedPoint(item["badge"].intValue());
}

std::shared_ptr<UITableViewCell> JVClassicSettingTablePage::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    const Value& item = itemAt(indexPath);
    switch (cellKindAt(indexPath, item)) {
    case CellKind::Button: {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("JVCameraSettingButtonCell", indexPath);
        if (auto button = std::dynamic_pointer_cast<JVCameraSettingButtonCell>(cell))
            button->setItem(item);
        return cell;
    }
    case CellKind::Select:
        return tableView_settingSelectCellForRowAtIndexPath(table, indexPath);
    case CellKind::Custom:
        return customCellAt(table, indexPath, item);
    case CellKind::Setting:
        break;
    }
    return tableView_cameraSettingCellForRowAtIndexPath(table, indexPath);
}

std::shared_ptr<UITableViewCell> JVClassicSettingTablePage::tableView_cameraSettingCellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("JVCameraSettingCell", indexPath);
    // Filling goes through a virtual method, so a page can change how a row looks without
    // repeating the dequeueing.
    if (cell)
        configureSettingCell(*cell, indexPath, itemAt(indexPath));
    return cell;
}

std::shared_ptr<UITableViewCell> JVClassicSettingTablePage::tableView_settingSelectCellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    const Value& item = itemAt(indexPath);
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("JVCameraSettingSelectCell", indexPath);
    if (auto select = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(cell))
        select->setTitle_subTitle_isSelect(item["title"].stringValue(), {}, item["isSelect"].boolValue());
    return cell;
}

// An empty title counts as none: with the titles "" and "A", section 0 is 20 high and section 1 is
// 42. Sections beyond the list of titles get 20 as well.
double JVClassicSettingTablePage::headerHeightFor(long section) const
{
    bool titled = section >= 0 && std::size_t(section) < m_sectionTitles.size() && !m_sectionTitles[std::size_t(section)].empty();
    return titled ? 42 : 20;
}

// With three sections, sections 0 and 1 get 1 and the last, section 2, gets 20.
double JVClassicSettingTablePage::footerHeightFor(long section) const
{
    return section + 1 == long(m_sections.size()) ? 20 : 1;
}

std::optional<double> JVClassicSettingTablePage::tableView_heightForHeaderInSection(UITableView&, long section)
{
    return headerHeightFor(section);
}

std::optional<double> JVClassicSettingTablePage::tableView_heightForFooterInSection(UITableView&, long section)
{
    return footerHeightFor(section);
}

std::shared_ptr<UIView> JVClassicSectionHeaderView(const std::string& title, double height)
{
    auto view = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), height });
    view->setBackgroundColor(UIColor::clearColor());
    if (!title.empty()) {
        // The label ends at 16 + 18 = 34, within the 42 that headerHeightFor() gives a titled
        // section.
        auto label = std::make_shared<UILabel>(CGRect { 15, 16, JV_ScreenWidth() - 30, 18 });
        label->setText(title);
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(JV_HexColor(0x989898));
        view->addSubview(label);
    }
    return view;
}

std::shared_ptr<UIView> JVClassicSettingTablePage::tableView_viewForHeaderInSection(UITableView&, long section)
{
    // Only the index is checked here. An entry may still be empty, which gives a clear view
    // without a label.
    bool titled = section >= 0 && std::size_t(section) < m_sectionTitles.size();
    return JVClassicSectionHeaderView(titled ? m_sectionTitles[std::size_t(section)] : std::string(), headerHeightFor(section));
}

std::shared_ptr<UIView> JVClassicSettingTablePage::tableView_viewForFooterInSection(UITableView&, long)
{
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

void JVClassicSettingTablePage::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // Deselected before the action runs, so the row is not left highlighted behind a page the
    // action opens.
    table.deselectRowAtIndexPath_animated(indexPath, false);
    Value item = itemAt(indexPath);
    runAction(item);
}

void JVClassicSettingTablePage::writePoint(const char* dp, const Value& value, std::function<void(const Value&)> reported,
    std::function<void(const NSError&)> failed)
{
    write(value, dp, false, std::move(reported), std::move(failed));
}

void JVClassicSettingTablePage::writeCode(const char* code, const Value& value, std::function<void(const Value&)> reported,
    std::function<void(const NSError&)> failed)
{
    write(value, code, true, std::move(reported), std::move(failed));
}

void JVClassicSettingTablePage::write(const Value& value, const std::string& point, bool byCode,
    std::function<void(const Value&)> reported, std::function<void(const NSError&)> failed)
{
    // The page is passed as a weak pointer, so a write still under way does not keep a closed page
    // alive.
    JVClassicWritePoint(dpManager(), value, point, byCode, weak_from_this(), std::move(reported), std::move(failed));
}

// The manager must not be null, while either block may be empty. Both blocks are captured by
// value, since the answer may come after this function has returned.
void JVClassicWritePoint(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, const Value& value, const std::string& point,
    bool byCode, std::weak_ptr<void> owner, std::function<void(const Value&)> reported, std::function<void(const NSError&)> failed)
{
    // Shown before the value is sent, so that even an immediate answer finds the indicator there
    // to hide.
    JVProgressHUD::showHUDToKeyWindow();
    auto success = [owner, reported](const Value& answer) {
        JVProgressHUD::hideHUDForKeyWindow();
        // The owner stays alive while its answer runs.
        if (auto self = owner.lock(); self && reported)
            reported(answer);
    };
    auto failure = [owner, failed](const NSError& error) {
        // Hidden before the owner is checked, in both blocks; otherwise a page closed during the
        // write would leave the indicator on the key window.
        JVProgressHUD::hideHUDForKeyWindow();
        auto self = owner.lock();
        if (!self)
            return;
        JXProgressUtils::showError(error);
        if (failed)
            failed(error);
    };
    // The same string holds either kind of name: JVClassicMotionTrackingDP, "161", goes with
    // byCode false, a schema code with true.
    if (byCode)
        dp->setValue_forDPCode(value, point, success, failure);
    else
        dp->setValue_forDP(value, point, success, failure);
}
