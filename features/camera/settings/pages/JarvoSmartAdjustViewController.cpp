/*
 * Builds a table of slider rows for either the siren or the display and writes each slider's value
 * to the camera. A row model holds the slider's value; configCell draws from it and binds the two
 * finger events. Moving changes the model and reloads the table, which brings the number up to
 * date, while letting go sends the value to the data point manager. The reported value then goes
 * into the same model, followed by another reload. The type, title and manager must be set before
 * the view loads, because the rows are built there once.
 */
#include "features/camera/settings/pages/JarvoSmartAdjustViewController.h"

#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JarvoSmartAdjustViewController);

namespace {
using AdjustPage = JarvoSmartAdjustViewController;
constexpr const char* kSirenVolume = JarvoSmartCameraSirenVolumeDPName;
constexpr const char* kSirenDuration = JarvoSmartCameraSirenDurationDPName;
constexpr const char* kBrightness = JarvoSmartCameraDisplayBrightnessDPName;
constexpr const char* kContrast = JarvoSmartCameraDisplayContrastDPName;
// A code, not a point name like the four above, so it goes through the byCode branches and the
// ForDPCode calls.
constexpr const char* kSharpness = "ipc_sharp";
} // namespace

void AdjustPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    // A slider dragged from near the edge must not take the page away.
    setJv_topBarPopGestureType(*this, 0);
    registerCell<JarvoSmartVolumeTableViewCell>(kReuse);
    // Any type other than kSiren gives the display sliders.
    auto rows = m_type == kSiren ? handlerSiren() : handlerDisplay();
    if (!rows.empty()) {
        auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows);
        section->setFooterHeight(26);
        setDatas({ section });
    }
    tableView()->reloadData();
}

// Fills dpCode or dpName, never both. The empty one matters later: configCell picks the release
// handler by it, and the write methods return early when the one they need is empty.
AdjustPage::RowPtr AdjustPage::sliderRow(const char* title, const std::string& point, bool byCode, double value, double low, double high)
{
    auto row = JarvoSmartCameraSliderRowModel::sliderModelWithTitle_value(jv_localized(title), value);
    row->setRowHeight(88);
    row->setReuseIdentifier(std::string(kReuse));
    row->setAutoPerformAction(false);
    row->minValue = low;
    row->maxValue = high;
    (byCode ? row->dpCode : row->dpName) = point;
    // The raw value from the camera, without the scaling that the siren duration gets in value.
    row->setExtData(byCode ? dpManager()->valueForDPCode(point) : dpManager()->valueForDP(point));
    return row;
}

// Limits are fixed here rather than taken from the schema. The duration slider counts tens of
// seconds, so a stored 300 gives 30, and its range of 1 to 60 stands for 10 to 600 seconds.
std::vector<AdjustPage::RowPtr> AdjustPage::handlerSiren()
{
    auto dp = dpManager();
    std::vector<RowPtr> rows;
    if (dp->isSupportDP(kSirenVolume))
        rows.push_back(sliderRow("ipc_settings_siren_volume", kSirenVolume, false, double(jv_int(dp->valueForDP(kSirenVolume))), 1, 100));
    if (dp->isSupportDP(kSirenDuration))
        rows.push_back(sliderRow("ipc_settings_siren_duration", kSirenDuration, false,
            double(jv_int(dp->valueForDP(kSirenDuration)) / 10), 1, 60));
    return rows;
}

std::vector<AdjustPage::RowPtr> AdjustPage::handlerDisplay()
{
    auto dp = dpManager();
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    std::vector<RowPtr> rows;
    // Skips a point the camera does not support, so the page can end up with fewer rows or none.
    auto add = [&](const char* title, const char* point, bool byCode) {
        if (byCode ? !dp->isSupportDPCode(point) : !dp->isSupportDP(point))
            return;
        auto schema = byCode ? JarvoSmartCameraSchemaLookup::schemaModelForDpCode(model, point)
                             : JarvoSmartCameraSchemaLookup::schemaModelForDpName(model, point);
        // Without a schema for the point the slider runs from 0 to 100.
        double low = schema ? schema->property.min : 0, high = schema ? schema->property.max : 100;
        Value value = byCode ? dp->valueForDPCode(point) : dp->valueForDP(point);
        rows.push_back(sliderRow(title, point, byCode, double(jv_int(value)), low, high));
    };
    add("ipc_settings_display_brightness", kBrightness, false);
    add("ipc_display_contrast", kContrast, false);
    add("ipc_settings_display_sharpness", kSharpness, true);
    return rows;
}

void AdjustPage::configCell(UITableViewCell& cell, const RowPtr& row)
{
    auto adjust = dynamic_cast<JarvoSmartVolumeTableViewCell*>(&cell);
    auto slider = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row);
    // Any other kind of cell or row is left to the base page.
    if (!adjust || !slider) {
        JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
        return;
    }
    adjust->titleLabel()->setText(row->leftText().value_or(""));
    // Limits go in before the value, because a slider clamps its value to its current limits and a
    // reused cell still carries those of its former row.
    adjust->slider()->setMinimumValue(float(slider->minValue));
    adjust->slider()->setMaximumValue(float(slider->maxValue));
    // The label shows whole steps: a duration of 12 reads 120 with the seconds text, a volume of
    // 45 reads 45%.
    std::int64_t shown = std::int64_t(slider->value);
    bool tens = slider->dpName == kSirenDuration;
    adjust->rightTitleLabel()->setText(tens ? std::to_string(shown * 10) + jv_localized("jv_countdown_second") : std::to_string(shown) + "%");
    // The cell keeps these handlers, so strong pointers would tie page, table, cell and handler
    // into a cycle.
    std::weak_ptr<AdjustPage> weak = weakFromThis<AdjustPage>();
    std::weak_ptr<JarvoSmartCameraSliderRowModel> weakRow = slider;
    // Adapts a member function to a slider callback. The call is dropped when the page or the row
    // no longer exists.
    auto with = [weak, weakRow](void (AdjustPage::*method)(JarvoSmartCameraSettingRowModel&, double)) {
        return [weak, weakRow, method](UISlider& s) {
            auto self = weak.lock();
            auto r = weakRow.lock();
            if (self && r)
                ((*self).*method)(*r, s.value());
        };
    };
    // The sharpness is written by its code, every other slider by its point.
    auto released = slider->dpCode.empty() ? &AdjustPage::silderAction : &AdjustPage::sharpnessSilderAction;
    adjust->setValue_action(slider->value, with(released), with(&AdjustPage::sliderValueChangingAction));
}

// Writes nothing to the camera. The value is cut to a whole number, 45.7 to 45, and the reload
// runs configCell again, which sets slider and label from it.
void AdjustPage::sliderValueChangingAction(JarvoSmartCameraSettingRowModel& row, double value)
{
    if (auto slider = dynamic_cast<JarvoSmartCameraSliderRowModel*>(&row)) {
        slider->value = double(std::int64_t(value));
        tableView()->reloadData();
    }
}

void AdjustPage::silderAction(JarvoSmartCameraSettingRowModel& row, double value)
{
    auto slider = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row.shared_from_this());
    if (!slider || slider->dpName.empty())
        return;
    // Cut to a whole step before scaling, so 12.7 is written as 120, not 127. The same flag goes
    // to sliderWritten, which turns a reported 120 back into 12.
    bool tens = slider->dpName == kSirenDuration;
    dpManager()->setValue_forDP(Value(std::int64_t(value) * (tens ? 10 : 1)), slider->dpName, sliderWritten(*slider, tens),
        sliderRefused());
}

// The counterpart of silderAction for rows bound by code. These are never in tens of seconds,
// hence the fixed false.
void AdjustPage::sharpnessSilderAction(JarvoSmartCameraSettingRowModel& row, double value)
{
    auto slider = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row.shared_from_this());
    if (!slider || slider->dpCode.empty())
        return;
    dpManager()->setValue_forDPCode(Value(std::int64_t(value)), slider->dpCode, sliderWritten(*slider, false), sliderRefused());
}

// Makes the success callback. The model is set before the reload, since configCell draws from it.
// Page and row are checked separately, as either may be gone when the camera answers.
std::function<void(const Value&)> AdjustPage::sliderWritten(JarvoSmartCameraSliderRowModel& slider, bool tens)
{
    std::weak_ptr<AdjustPage> weak = weakFromThis<AdjustPage>();
    std::weak_ptr<JarvoSmartCameraSliderRowModel> weakRow
        = std::static_pointer_cast<JarvoSmartCameraSliderRowModel>(slider.shared_from_this());
    return [weak, weakRow, tens](const Value& reported) {
        if (auto r = weakRow.lock())
            r->value = double(tens ? jv_int(reported) / 10 : jv_int(reported));
        if (auto self = weak.lock())
            self->tableView()->reloadData();
    };
}

std::function<void(const NSError&)> AdjustPage::sliderRefused()
{
    // The slider and its number stay where the finger left them.
    return [weak = weakFromThis<AdjustPage>()](const NSError& error) {
        // Only a message: the model keeps the value set during the drag, and no reload follows.
        if (auto self = weak.lock())
            self->jv_showToast(error.localizedDescription());
    };
}
