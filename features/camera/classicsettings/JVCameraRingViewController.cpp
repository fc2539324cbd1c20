#include "features/camera/classicsettings/JVCameraRingViewController.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UISlider.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraRingViewController);
JV_INSTANCE_VARIABLES(JVCameraRingViewController, m_empty)

using RingPage = JVCameraRingViewController;

RingPage::JVCameraRingViewController()
{
    for (int tune = 1; tune <= 4; ++tune)
        addAction("tune" + std::to_string(tune), [this, tune](const Value&) {
            writeRing(JVClassicRingTuneDP, Value(std::to_string(tune)));
        });
    addAction<RingPage>("unbind", &RingPage::askToUnbind);
}

void RingPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setPageTitle("ipc_settings_ring");
    table()->registerClass<JVCameraRingViewCell>("kRingVolumeCellReuseIdentifier");
    table()->registerClass<JVCameraRingUnbindCell>("kRingUnbindCellReuseIdentifier");
    buildEmptyView();
    reloadData();
}

void RingPage::buildEmptyView()
{
    double top = JV_NaviBarHeight();
    m_empty = std::make_shared<JVCameraRingEmptyView>(CGRect { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top });
    m_empty->setBackgroundColor(view()->backgroundColor());
    m_empty->setDelegate(weakFromThis<RingPage>());
    view()->addSubview(m_empty);
}

void RingPage::didClickedPair(JVCameraRingEmptyView&) { writeRing(JVClassicRingBoundDP, Value("1")); }

void RingPage::reloadData()
{
    auto dp = dpManager();
    m_isPair = jv_bool(dp->valueForDP(JVClassicRingBoundDP)) && jv_int(dp->valueForDP(JVClassicRingBoundDP)) != 0;
    m_tune = jv_string(dp->valueForDP(JVClassicRingTuneDP)).value_or("");
    m_volume = jv_int(dp->valueForDP(JVClassicRingVolumeDP));
    m_empty->setHidden(m_isPair);
    table()->setHidden(!m_isPair);
    Sections sections(3);
    for (int tune = 1; tune <= 4; ++tune)
        sections[0].push_back(Value::dict({ { "title", jv_localized(("ipc_doorbell_bell_" + std::to_string(tune)).c_str()) },
            { "action", "tune" + std::to_string(tune) }, { "isSelect", jv_int(Value(m_tune)) == tune } }));
    sections[1].push_back(Value::dict({ { "volume", true } }));
    sections[2].push_back(Value::dict({ { "title", jv_localized("ipc_setting_ring_remove") }, { "action", "unbind" } }));
    setSections(std::move(sections), { jv_localized("ipc_settings_ring_tune_select"), jv_localized("ipc_settings_volume"), "" });
}

RingPage::CellKind RingPage::cellKindAt(const NSIndexPath& indexPath, const Value&) const
{
    return indexPath.section() == 0 ? CellKind::Select : CellKind::Custom;
}

std::shared_ptr<UITableViewCell> RingPage::customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value&)
{
    if (indexPath.section() != 1)
        return table.dequeueReusableCellWithIdentifier_forIndexPath("kRingUnbindCellReuseIdentifier", indexPath);
    auto cell = std::dynamic_pointer_cast<JVCameraRingViewCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath("kRingVolumeCellReuseIdentifier", indexPath));
    if (!cell)
        return std::make_shared<UITableViewCell>();
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    cell->setHandler([weak](int volume) {
        if (auto self = weak.lock())
            self->didChangeCameraRingVolume(volume);
    });
    cell->setVolume(int(m_volume));
    return cell;
}

std::shared_ptr<UISlider> RingPage::slider()
{
    table()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<JVCameraRingViewCell>(table()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
    return cell ? cell->slider() : nullptr;
}

void RingPage::reloadVolumeRow()
{
    table()->reloadRowsAtIndexPaths_withRowAnimation({ NSIndexPath::indexPathForRow_inSection(0, 1) }, UITableViewRowAnimation::None);
}

void RingPage::writeRing(const char* dp, const Value& value)
{
    writePoint(dp, value, [this](const Value&) { reloadData(); }, nullptr);
}

void RingPage::askToUnbind(const Value&)
{
    // Unbinding silences the indoor unit: it is asked first.
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_setting_ring_remove"), {}, nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") },
        jv_localized("cancel"), [weak](const std::shared_ptr<JVAlertView>&, long index) {
            if (auto self = weak.lock(); self && index == 1)
                self->writeRing(JVClassicRingBoundDP, Value("0"));
        });
}

void RingPage::didChangeCameraRingVolume(std::int64_t volume)
{
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    dpManager()->setValue_forDP(Value(volume), JVClassicRingVolumeDP,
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
            JXProgressUtils::showError(error);
            self->reloadVolumeRow();
        });
}
