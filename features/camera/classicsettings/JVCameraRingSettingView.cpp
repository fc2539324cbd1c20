#include "features/camera/classicsettings/JVCameraRingSettingView.h"

#include "features/camera/classicsettings/JVCameraRingViews.h"
#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"

namespace {
constexpr const char* kTuneCell = "kRingCellReuseIdentifier";
constexpr const char* kVolumeCell = "kRingVolumeCellReuseIdentifier";
constexpr const char* kUnbindCell = "kRingUnbindCellReuseIdentifier";
constexpr long kTunes = 0, kVolume = 1, kUnbind = 2;
} // namespace

JVCameraRingSettingView::JVCameraRingSettingView(const CGRect& frame)
{
    setFrame(frame);
    m_sectionTitles = { jv_localized("ipc_settings_ring_tune_select"), jv_localized("ipc_settings_volume") };
    for (int tune = 1; tune <= 4; ++tune)
        m_volumeList.push_back(jv_localized(("ipc_doorbell_bell_" + std::to_string(tune)).c_str()));
    m_table = std::make_shared<UITableView>(bounds(), UITableViewStyle::Grouped);
    m_table->setBackgroundColor(UIColor::clearColor());
    m_table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_table->registerClass<JVCameraSettingSelectCell>(kTuneCell);
    m_table->registerClass<JVCameraRingViewCell>(kVolumeCell);
    m_table->registerClass<JVCameraRingUnbindCell>(kUnbindCell);
    addSubview(m_table);
}

void JVCameraRingSettingView::attach()
{
    // The table holds its source weakly: only once an owner holds the view.
    if (m_attached)
        return;
    m_attached = true;
    auto self = std::static_pointer_cast<JVCameraRingSettingView>(shared_from_this());
    m_table->setDataSource(self);
    m_table->setDelegate(self);
}

void JVCameraRingSettingView::reload()
{
    attach();
    m_table->reloadData();
}

long JVCameraRingSettingView::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return section == kTunes ? long(m_volumeList.size()) : 1;
}

std::optional<double> JVCameraRingSettingView::tableView_heightForHeaderInSection(UITableView&, long section)
{
    return section == kUnbind ? 24 : 42;
}

std::shared_ptr<UIView> JVCameraRingSettingView::tableView_viewForHeaderInSection(UITableView&, long section)
{
    bool titled = section >= 0 && std::size_t(section) < m_sectionTitles.size();
    return JVClassicSectionHeaderView(titled ? m_sectionTitles[std::size_t(section)] : std::string(), section == kUnbind ? 24 : 42);
}

std::shared_ptr<UIView> JVCameraRingSettingView::tableView_viewForFooterInSection(UITableView&, long)
{
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

std::shared_ptr<UITableViewCell> JVCameraRingSettingView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    auto source = m_dataSource.lock();
    if (indexPath.section() == kTunes) {
        auto cell = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kTuneCell, indexPath));
        if (!cell)
            return std::make_shared<UITableViewCell>();
        // A missing tune checks no row.
        std::string tune = source ? source->getCameraRingTune(*this) : std::string();
        bool chosen = !tune.empty() && jv_int(Value(tune)) == indexPath.row() + 1;
        cell->setTitle_subTitle_isSelect(m_volumeList[std::size_t(indexPath.row())], "", chosen);
        return cell;
    }
    if (indexPath.section() == kVolume) {
        auto cell = std::dynamic_pointer_cast<JVCameraRingViewCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kVolumeCell, indexPath));
        if (!cell)
            return std::make_shared<UITableViewCell>();
        std::weak_ptr<JVCameraRingSettingView> weak = std::static_pointer_cast<JVCameraRingSettingView>(shared_from_this());
        cell->setHandler([weak](int volume) {
            if (auto self = weak.lock())
                if (auto d = self->m_delegate.lock())
                    d->didChangeCameraRingVolume(volume);
        });
        cell->setVolume(source ? source->getCameraRingVolume(*this) : 0);
        return cell;
    }
    return table.dequeueReusableCellWithIdentifier_forIndexPath(kUnbindCell, indexPath);
}

void JVCameraRingSettingView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath_animated(indexPath, false);
    auto d = m_delegate.lock();
    if (!d)
        return;
    if (indexPath.section() == kTunes)
        d->didSelectCameraRing(indexPath.row());
    else if (indexPath.section() == kUnbind)
        d->didSelectCameraUnbind();
}
