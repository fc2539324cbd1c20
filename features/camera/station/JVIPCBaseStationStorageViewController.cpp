/*
 * Builds the storage page's rows from two DP values, the storages the station supports and the one
 * in use, which the storage rules turn into kinds and text keys. Each time the page appears,
 * initData rebuilds both sections, leaving out one that has nothing to show. The device row opens
 * a selector whose pick is written through the DP manager, and the answer updates m_deviceRow in
 * place. The management row carries the class name of its page, which pushSettingPanel creates and
 * pushes.
 */
#include "features/camera/station/JVIPCBaseStationStorageViewController.h"

#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/station/JVBaseStationStorageRules.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVIPCBaseStationStorageViewController);

using StoragePage = JVIPCBaseStationStorageViewController;
using namespace JVBaseStationStorageRules;

void StoragePage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_bases_storage_manage"));
}

void StoragePage::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    initData();
}

// Zero stands for both a DP the station lacks and a value that is zero or negative. The sign is
// tested before the cast, since -1 as unsigned would become a huge number and look like many
// supported storages.
std::uint64_t StoragePage::supported()
{
    auto dp = dpManager();
    if (!dp->isSupportDPCode(JarvoSmartCameraSupportStorageDPCode))
        return 0;
    std::int64_t s = jv_int(dp->valueForDPCode(JarvoSmartCameraSupportStorageDPCode));
    return s > 0 ? std::uint64_t(s) : 0;
}

void StoragePage::initData() { setUpDataSourceAndReloadData(); }

void StoragePage::setUpDataSourceAndReloadData()
{
    std::vector<SectionPtr> sections;
    for (auto section : { storageDeviceSectionModel(), storageManagementSectionModel() })
        if (section)
            sections.push_back(section);
    // back() on an empty vector is undefined, so the footer is set only when at least one section
    // was built.
    if (!sections.empty())
        sections.back()->setFooterHeight(35);
    setDatas(sections);
    tableView()->reloadData();
}

StoragePage::SectionPtr StoragePage::storageDeviceSectionModel()
{
    // Dropped before the support check, so that without the DP a late answer from the selector
    // finds no row to change.
    m_deviceRow.reset();
    auto dp = dpManager();
    if (!dp->isSupportDPCode(JarvoSmartCameraCurrentStorageDPCode))
        return nullptr;
    std::int64_t current = jv_int(dp->valueForDPCode(JarvoSmartCameraCurrentStorageDPCode));
    auto kind = currentKind(supported(), current > 0 ? std::uint64_t(current) : 0);
    m_deviceRow = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(jv_localized("ipc_bases_storage_device"), jv_localized(kindKey(kind)));
    m_deviceRow->setAction(JarvoSmartCameraSettingRowModel::weakAction(sharedFromThis<StoragePage>(), &StoragePage::storageSelectAction));
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::string(), { m_deviceRow });
}

StoragePage::SectionPtr StoragePage::storageManagementSectionModel()
{
    auto dp = dpManager();
    std::uint64_t s = supported();
    if (s == 0)
        return nullptr;
    std::int64_t current = jv_int(dp->valueForDPCode(JarvoSmartCameraCurrentStorageDPCode));
    auto kind = currentKind(s, current > 0 ? std::uint64_t(current) : 0);
    // Kind 0 means there is no current storage to open, so the whole section is left out.
    if (kind == 0)
        return nullptr;
    auto row = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(jv_localized(kindKey(kind)), std::string());
    row->setExtData(Value("JVIPCBaseStationStorageDetailViewController"));
    row->setAction(JarvoSmartCameraSettingRowModel::weakAction(sharedFromThis<StoragePage>(), &StoragePage::pushSettingPanel));
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_bases_storage_device"), { row });
}

void StoragePage::pushSettingPanel(JarvoSmartCameraSettingRowModel& row)
{
    auto page = ClassRegistry::shared().createAs<UIViewController>(jv_string(row.extData()).value_or(""));
    if (!page)
        return;
    // The station's id and DP manager are handed over before the push, so the page has them when
    // its view loads. A page of another base class is pushed without them.
    if (auto setting = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(page)) {
        setting->setDevId(devId());
        setting->setDpManager(dpManager());
    }
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void StoragePage::storageSelectAction(JarvoSmartCameraSettingRowModel&)
{
    std::uint64_t s = supported();
    auto c = choice(s, jv_int(dpManager()->valueForDPCode(JarvoSmartCameraCurrentStorageDPCode)));
    std::vector<std::string> options;
    for (auto kind : c.kinds)
        options.push_back(jv_localized(kindKey(kind)));
    auto picker = std::make_shared<JarvoSmartSelectorViewController>();
    picker->setDevId(devId());
    picker->setDpManager(dpManager());
    picker->setNavTitle(jv_localized("ipc_bases_storage_device"));
    picker->setOptionArray(options);
    picker->setSelectedIndex(c.selected);
    // The page and the selector are held weakly, so a write still waiting for its answer keeps
    // neither alive after the user leaves.
    std::weak_ptr<StoragePage> weak = weakFromThis<StoragePage>();
    auto selected = c.selected;
    picker->setCompleteBlock([weak, s, selected](JarvoSmartSelectorViewController& selector, std::size_t index) {
        auto self = weak.lock();
        if (!self || selected == index)
            return;
        std::weak_ptr<JarvoSmartSelectorViewController> weakSelector = selector.weakFromThis<JarvoSmartSelectorViewController>();
        JXProgressUtils::showMessag("", selector.view());
        // Uses the supported value captured when the selector opened, so the index still matches
        // the options listed then, even if the DP has changed since.
        self->dpManager()->setValue_forDPCode(Value(std::int64_t(valueForPick(s, index))), JarvoSmartCameraCurrentStorageDPCode,
            [weak, weakSelector](const Value& reported) {
                auto picker = weakSelector.lock();
                if (picker)
                    JXProgressUtils::hideHUDForView(picker->view(), false);
                auto self = weak.lock();
                if (!self)
                    return;
                // The row shows the value handed back by the write, not the one picked, with zero
                // or less shown as kind 0.
                std::int64_t kept = jv_int(reported);
                if (self->m_deviceRow)
                    self->m_deviceRow->setRightText(jv_localized(kindKey(kept > 0 ? std::uint64_t(kept) : 0)));
                self->tableView()->reloadData();
                // The user may already have gone back while the write ran. Popping only when the
                // selector is on top keeps this from closing another page.
                if (auto nav = self->navigationController(); nav && picker && nav->topViewController() == picker)
                    nav->popViewControllerAnimated(true);
            },
            [weakSelector, selected](const NSError& error) {
                if (auto picker = weakSelector.lock()) {
                    // The station kept its kind: the mark goes back to it.
                    picker->setSelectedIndex(selected);
                    if (picker->tableView())
                        picker->tableView()->reloadData();
                    picker->jv_showToast(error.localizedDescription());
                }
            });
    });
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}
