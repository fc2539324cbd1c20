/*
 * Shows a camera's ring unit as one of two views over the same area, empty or settings, and writes
 * what the user picks to the camera. reloadData() copies the bound flag, tune and volume from the
 * DP manager into members, and the setting view reads tune and volume back through the data source
 * calls. Bind, unbind and tune go through writeRing(), which shows a wait and then reloads the
 * whole page; the volume has its own path and redraws one row. Reply callbacks hold the page
 * weakly, since it may have closed by then.
 */
#include "features/camera/classicsettings/JVCameraRingViewController.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UISlider.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

// The settings list creates this page from its class name as a string, so a rename has to change
// both.
JV_REGISTER_CLASS(JVCameraRingViewController);
JV_INSTANCE_VARIABLES(JVCameraRingViewController, m_empty, m_setting)

using RingPage = JVCameraRingViewController;

std::shared_ptr<JarvoSmartCameraDPManager> RingPage::dpManager()
{
    // A manager passed to setDpManager() before the first call is kept. Otherwise one is made from
    // m_devId, so the id must be set by then.
    if (!m_dpManager)
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(m_devId);
    return m_dpManager;
}

void RingPage::setUpCurrentCenterItem()
{
    setJv_topBarCenterItems(*this, { JVClassicTitleItem("ipc_settings_ring") });
}

void RingPage::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setUpCurrentCenterItem();
    view()->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    double top = JV_NaviBarHeight();
    CGRect below { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top };
    m_empty = std::make_shared<JVCameraRingEmptyView>(below);
    m_empty->setDelegate(weakFromThis<RingPage>());
    m_setting = std::make_shared<JVCameraRingSettingView>(below);
    m_setting->setDelegate(weakFromThis<RingPage>());
    m_setting->setDataSource(weakFromThis<RingPage>());
    // Both start hidden and reloadData() shows the one that fits. The two must exist before it
    // runs, because it uses them without a null check.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_empty, m_setting }) {
        part->setHidden(true);
        view()->addSubview(part);
    }
    reloadData();
}

void RingPage::reloadData()
{
    auto dp = dpManager();
    // Both readings have to say bound: an integer reading of 0 means unbound whatever the bool
    // reading makes of it.
    m_isPair = jv_bool(dp->valueForDP(JVClassicRingBoundDP)) && jv_int(dp->valueForDP(JVClassicRingBoundDP)) != 0;
    m_tune = jv_string(dp->valueForDP(JVClassicRingTuneDP)).value_or("");
    m_volume = jv_int(dp->valueForDP(JVClassicRingVolumeDP));
    m_empty->setHidden(m_isPair);
    m_setting->setHidden(!m_isPair);
    m_setting->reload();
}

std::shared_ptr<UISlider> RingPage::slider()
{
    auto table = m_setting ? m_setting->tableView() : nullptr;
    if (!table)
        return nullptr;
    // A table makes its cells during layout, so without this a call straight after a reload could
    // find no volume cell.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<JVCameraRingViewCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
    return cell ? cell->slider() : nullptr;
}

void RingPage::reloadVolumeRow()
{
    m_setting->tableView()->reloadRowsAtIndexPaths_withRowAnimation({ NSIndexPath::indexPathForRow_inSection(0, 1) },
        UITableViewRowAnimation::None);
}

void RingPage::writeRing(const char* dp, const Value& value)
{
    // The wait is the page's own: on the top screen's view, not the window's.
    auto topView = [] {
        auto top = JV_TopViewController();
        return top ? top->view() : nullptr;
    };
    JXProgressUtils::showMessag(jv_localized("loading"), topView());
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    // Only "0" on the bound DP is an unbind; binding writes "1" to the same DP.
    bool unbinding = std::string(dp) == JVClassicRingBoundDP && value == Value("0");
    dpManager()->setValue_forDP(value, dp,
        [weak, topView, unbinding](const Value&) {
            auto self = weak.lock();
            if (!self)
                return;
            // An unbound page changes to the empty view: the wait goes first.
            if (unbinding)
                JXProgressUtils::hideHUDForView(topView(), true);
            self->reloadData();
            if (!unbinding)
                JXProgressUtils::hideHUDForView(topView(), true);
        },
        [weak, topView](const NSError& error) {
            if (!weak.lock())
                return;
            JXProgressUtils::hideHUDForView(topView(), true);
            JXProgressUtils::showError(error);
        });
}

void RingPage::didClickedPair(JVCameraRingEmptyView&) { writeRing(JVClassicRingBoundDP, Value("1")); }

// Rows count from 0 and tunes from 1: row 0 writes "1", row 3 writes "4".
void RingPage::didSelectCameraRing(long row)
{
    // The tune already chosen is written again too: the camera plays it.
    writeRing(JVClassicRingTuneDP, Value(std::to_string(row + 1)));
}

void RingPage::didSelectCameraUnbind()
{
    // Undone as easily by the empty page's add button: no question first.
    writeRing(JVClassicRingBoundDP, Value("0"));
}

void RingPage::didChangeCameraRingVolume(int volume)
{
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    // The volume is sent as an integer, the other two DPs as strings. m_volume changes only when
    // the camera answers, and to the value it kept, not the one asked for.
    dpManager()->setValue_forDP(Value(std::int64_t(volume)), JVClassicRingVolumeDP,
        [weak](const Value& kept) {
            if (auto self = weak.lock()) {
                self->m_volume = jv_int(kept);
                self->reloadVolumeRow();
            }
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // m_volume still holds the old value, so redrawing the row undoes the drag: moved from
            // 40 to 70, the slider returns to 40.
            JXProgressUtils::showError(error);
            self->reloadVolumeRow();
        });
}
