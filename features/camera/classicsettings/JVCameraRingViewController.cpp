#include "features/camera/classicsettings/JVCameraRingViewController.h"

#include <algorithm>
#include <cmath>

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraRingViewController);
JV_INSTANCE_VARIABLES(JVCameraRingViewController, m_pair, m_slider)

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
    m_slider = std::make_shared<UISlider>();
    m_slider->setFrame(CGRect { 48, 0, JV_ScreenWidth() - 96, 50 });
    m_slider->setMinimumValue(1);
    m_slider->setMaximumValue(100);
    m_slider->setMinimumTrackTintColor(JV_HexColor(0x0076FF));
    m_slider->setMaximumTrackTintColor(JV_HexColor(0xB7B7B7));
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    // Only when the finger lifts, not while dragging.
    m_slider->addTarget([weak](UIControl& control) {
        if (auto self = weak.lock())
            self->didChangeCameraRingVolume(std::int64_t(static_cast<UISlider&>(control).value()));
    }, UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    buildEmptyView();
    reloadData();
}

void RingPage::buildEmptyView()
{
    double top = JV_NaviBarHeight();
    double w = JV_ScreenWidth(), h = JV_ScreenHeight() - top;
    m_empty = std::make_shared<UIView>(CGRect { 0, top, w, h });
    m_empty->setBackgroundColor(view()->backgroundColor());
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("jv_camera_ring_icon"));
    icon->setFrame(CGRect { (w - 48) / 2, (h - 140) / 2, 48, 59 });
    auto text = std::make_shared<UILabel>(CGRect { 0, icon->frame().maxY() + 6, w, 20 });
    text->setText(jv_localized("ipc_settings_ring_empty"));
    text->setFont(UIFont::systemFontOfSize(12));
    text->setTextColor(JV_HexColor(0xA2A3AA));
    text->setTextAlignment(NSTextAlignment::Center);
    m_pair = std::make_shared<UIButton>();
    m_pair->setBackgroundColor(JV_HexColor(0x1585FB));
    m_pair->layer()->setCornerRadius(4);
    m_pair->setTitle(jv_localized("ipc_setting_ring_add"), UIControlStateNormal);
    m_pair->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_pair->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    // 80 wide, or as wide as its title needs: a cut "Add… ime" says nothing.
    double titleWidth = m_pair->titleLabel()->sizeThatFits(CGSize { w, 32 }).width;
    double buttonWidth = std::min(w - 32, std::max(80.0, std::ceil(titleWidth) + 24));
    m_pair->setFrame(CGRect { (w - buttonWidth) / 2, text->frame().maxY() + 24, buttonWidth, 32 });
    std::weak_ptr<RingPage> weak = weakFromThis<RingPage>();
    m_pair->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->writeRing(JVClassicRingBoundDP, Value("1"));
    }, UIControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { icon, text, m_pair })
        m_empty->addSubview(part);
    view()->addSubview(m_empty);
}

void RingPage::reloadData()
{
    auto dp = dpManager();
    m_isPair = jv_bool(dp->valueForDP(JVClassicRingBoundDP)) && jv_int(dp->valueForDP(JVClassicRingBoundDP)) != 0;
    m_tune = jv_string(dp->valueForDP(JVClassicRingTuneDP)).value_or("");
    m_volume = jv_int(dp->valueForDP(JVClassicRingVolumeDP));
    m_empty->setHidden(m_isPair);
    table()->setHidden(!m_isPair);
    m_slider->setValue(float(m_volume));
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

std::shared_ptr<UITableViewCell> RingPage::customCellAt(UITableView&, const NSIndexPath& indexPath, const Value& item)
{
    auto cell = std::make_shared<UITableViewCell>();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->contentView()->setBackgroundColor(UIColor::whiteColor());
    if (indexPath.section() == 1) {
        for (auto [name, x] : { std::pair { "jv_camera_ring_low", 15.0 }, std::pair { "jv_camera_ring_high", JV_ScreenWidth() - 39 } }) {
            auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(name));
            icon->setFrame(CGRect { x, 13, 24, 24 });
            cell->contentView()->addSubview(icon);
        }
        m_slider->removeFromSuperview();
        cell->contentView()->addSubview(m_slider);
        return cell;
    }
    auto label = std::make_shared<UILabel>(CGRect { 0, 0, JV_ScreenWidth(), 50 });
    label->setText(item["title"].stringValue());
    label->setFont(UIFont::systemFontOfSize(16));
    label->setTextColor(JV_HexColor(0xA2A3AA));
    label->setTextAlignment(NSTextAlignment::Center);
    cell->contentView()->addSubview(label);
    return cell;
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
                self->m_slider->setValue(float(self->m_volume));
            }
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::showError(error);
            self->m_slider->setValue(float(self->m_volume));
        });
}
