/*
 * Keeps the user's choice in the page and writes it only on the way back. initData reads type and
 * ring time into m_currentRow and m_second and copies both as the starting point; row taps and
 * didSelectTime change only the first pair. backItemClicked compares the pairs and either closes
 * the page at once or saves first and closes it after the answer. Types count from 1 and table
 * rows from 0, so type 2, the digital chime, is row 1.
 */
#include "features/camera/classicsettings/JVSelectBellTypeViewController.h"

#include "features/camera/classic/JVCameraBellService.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectBellTypeViewController);

using BellPage = JVSelectBellTypeViewController;

BellPage::JVSelectBellTypeViewController()
{
    // These names must match the ones rebuild gives the rows, where list index 0 gets "chime1".
    for (std::int64_t type : { 1, 2, 3 })
        addAction("chime" + std::to_string(type), [this, type](const Value&) { choose(type); });
}

bool BellPage::isSupportBellTime() { return dpManager()->isSupportDP(JarvoSmartCameraBellTimeDPName); }

void BellPage::viewDidLoad()
{
    // The page's own DP manager, whatever an opener handed over.
    setDpManager(JarvoSmartCameraDPManager::initWithDeviceId(devId()));
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_setting_chime");
    // The rows draw their own lines.
    table()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table()->registerClass<JVSelectBellTypeView2Cell>(kCellIdentifier);
    initData();
}

void BellPage::initData()
{
    m_currentRow = jv_int(dpManager()->valueForDP(JarvoSmartCameraBellModeDPName));
    // Without the ring time point, 5 goes into both m_second and its starting copy, so opening the
    // page creates no difference to save.
    m_second = isSupportBellTime() ? jv_int(dpManager()->valueForDP(JarvoSmartCameraBellTimeDPName)) : 5;
    m_isExpand = m_currentRow == 2 && isSupportBellTime();
    m_pCurrentRow = m_currentRow;
    m_pSecond = m_second;
    rebuild();
}

void BellPage::rebuild()
{
    auto titles = JVCameraBellService::getBellList();
    Sections sections(1);
    for (std::size_t i = 0; i < titles.size(); ++i)
        sections[0].push_back(Value::dict({ { "title", titles[i] }, { "action", "chime" + std::to_string(i + 1) } }));
    setSections(std::move(sections));
}

// Only the chosen row is reloaded, so the cells on screen are reset first. m_currentRow and
// m_isExpand must be set before the reload, because cell and height are worked out from them.
// Going from type 2 to 3 reloads row 2, and the height for row 1 falls from 100 to 50.
void BellPage::choose(std::int64_t type)
{
    if (type == m_currentRow)
        return;
    for (const auto& visible : table()->visibleCells())
        if (auto cell = std::dynamic_pointer_cast<JVSelectBellTypeCellBase>(visible))
            cell->reset();
    m_currentRow = type;
    m_isExpand = type == 2 && isSupportBellTime();
    table()->reloadRowsAtIndexPaths_withRowAnimation({ NSIndexPath::indexPathForRow_inSection(long(type - 1), 0) },
        UITableViewRowAnimation::None);
}

std::optional<double> BellPage::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return isOpen(indexPath.row()) ? JVSelectBellTypeView2Cell::kOpenRowHeight : JVSelectBellTypeView2Cell::kRowHeight;
}

BellPage::CellKind BellPage::cellKindAt(const NSIndexPath&, const Value&) const
{
    return CellKind::Custom;
}

std::shared_ptr<UITableViewCell> BellPage::customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item)
{
    auto cell = std::dynamic_pointer_cast<JVSelectBellTypeView2Cell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    if (!cell)
        return std::make_shared<UITableViewCell>();
    auto self = weakFromThis<BellPage>();
    cell->setDelegate(self);
    cell->setDataSource(self);
    long row = indexPath.row();
    // A type of 0 matches no row, so the list then shows nothing chosen.
    bool chosen = row + 1 == m_currentRow;
    cell->setTitle_isExpand_isSelect_isLast(item["title"].stringValue(), chosen && isOpen(row), chosen,
        row + 1 == long(sections()[0].size()));
    return cell;
}

// Layout is forced first so that pending changes have produced their cells; the result is null
// when the table has no chime cell for the row.
std::shared_ptr<JVSelectBellTypeView2Cell> BellPage::cellAt(long row)
{
    table()->layoutIfNeeded();
    return std::dynamic_pointer_cast<JVSelectBellTypeView2Cell>(table()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
}

std::shared_ptr<JVSelectBellTimeView> BellPage::timeView()
{
    auto cell = cellAt(1);
    return cell ? cell->timeView() : nullptr;
}

void BellPage::setBellTime_bellMode_success_failure(std::int64_t seconds, std::int64_t mode, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    JVCameraBellService().setBellTime(seconds, mode, JVCameraDPWriterOf(dpManager()), std::move(success), std::move(failure));
}

void BellPage::jv_naviBackItemAction(const JVNavigationBarItemPtr&) { backItemClicked(); }

void BellPage::backItemClicked()
{
    auto nav = navigationController();
    bool changed = m_currentRow != m_pCurrentRow || m_second != m_pSecond;
    // With type 0 there is no choice to write, so the page closes even if the seconds differ.
    // Otherwise one difference is enough: type 2 kept and 5 seconds changed to 10 sends both
    // values.
    if (!changed || m_currentRow == 0) {
        if (nav)
            nav->popViewControllerAnimated(true);
        return;
    }
    // A further back press while the write is running is ignored, so the same choice is not sent
    // twice.
    if (m_saving)
        return;
    auto model = deviceModel();
    if (!model || !model->isOnline()) {
        // An offline camera cannot take the choice; the page still lets go.
        if (nav)
            nav->popViewControllerAnimated(true);
        return;
    }
    m_saving = true;
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<BellPage> weak = weakFromThis<BellPage>();
    setBellTime_bellMode_success_failure(m_second, m_currentRow,
        [weak] {
            // The indicator lies over the key window and must go even if the page no longer
            // exists, hence before the check.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            if (auto n = self->navigationController())
                n->popViewControllerAnimated(true);
        },
        [weak](const NSError&) {
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            // Said, then gone: the page is not retried.
            JVProgressHUD::showWarningMessage(jv_localized("fail"), nullptr, [weak] {
                if (auto page = weak.lock())
                    if (auto n = page->navigationController())
                        n->popViewControllerAnimated(true);
            });
        });
}
