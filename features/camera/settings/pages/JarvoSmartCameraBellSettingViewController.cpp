/*
 * Builds the chime settings table from the camera's data points and writes the user's changes back
 * to them. initData makes a first section holding the chime type and, when that type is digital, a
 * second one from digitalChimeSection; reloadDigitalSection later swaps only that second one.
 * Choices reach the camera by three paths: an option list for type and tune, a wheel that slides
 * up for the ring time, and a slider for the volume. In all three the table is brought up to date
 * from the value the camera reports, not from the value sent. The ring time and its limits live in
 * members shared by the row, the wheel and the confirm button.
 */
#include "features/camera/settings/pages/JarvoSmartCameraBellSettingViewController.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "features/camera/settings/pages/JarvoSmartCameraDPArrowRow.h"
#include "features/camera/settings/pages/JarvoSmartCameraOptionPicker.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartCameraPickerSlide.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraBellSettingViewController);

namespace {
using BellPage = JarvoSmartCameraBellSettingViewController;
using BellRow = JarvoSmartCameraSettingRowModel;
constexpr const char* kChimeType = JarvoSmartCameraBellModeDPName;
constexpr const char* kRingExists = JarvoSmartCameraRingExistDPName;
constexpr const char* kTune = JarvoSmartCameraRingTuneDPName;
constexpr const char* kBellTime = JarvoSmartCameraBellTimeDPName;
constexpr const char* kVolume = JarvoSmartCameraRingVolumeDPName;
// The chime type is compared as text, so a camera that has reported no type reads as "" and gets
// neither the digital section nor the remove button.
constexpr const char* kDigital = "2";

} // namespace

// Covers just the two points that open an option list. The ring time and volume rows take their
// titles straight from the localized strings, so for those ids the result is empty.
std::optional<std::string> BellPage::titleForDp(const std::string& dp)
{
    if (dp == kChimeType)
        return jv_localized("ipc_settings_chime_type");
    if (dp == kTune)
        return jv_localized("ipc_settings_ring_tune_select");
    return std::nullopt;
}

void BellPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_setting_chime"));
    // Must come before initData, which reloads the table: the volume row asks for its cell by this
    // same reuse identifier.
    registerCell<JarvoSmartVolumeTableViewCell>(JarvoSmartVolumeTableViewCell::kReuseIdentifier);
    initData();
    m_mask = std::make_shared<UIView>(view()->bounds());
    m_mask->setHidden(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(weakFromThis<BellPage>().lock(), [](BellPage& p, UIGestureRecognizer&) { p.hidePicker(); });
    m_mask->addGestureRecognizer(tap);
    // The mask goes in before the wheel panel, so the panel lies in front and keeps its own
    // touches while a tap anywhere else lands on the mask.
    view()->addSubview(m_mask);
    view()->addSubview(alertPickerView());
}

// Creates the panel on first use and hands back the same one afterwards, so its button targets are
// added once. It needs the page's view for its size, and a page owned by a shared_ptr, since
// weakFromThis supplies both the data source and the targets.
std::shared_ptr<JarvoSmartCameraAlertPickerView> BellPage::alertPickerView()
{
    if (m_picker)
        return m_picker;
    CGRect b = view()->bounds();
    // The panel starts with its top edge at the view's bottom edge, out of sight until slide moves
    // it up.
    m_picker = std::make_shared<JarvoSmartCameraAlertPickerView>(CGRect::make(0, b.size.height, b.size.width, JarvoSmartCameraAlertPickerView::kPanelHeight));
    m_picker->titleLabel()->setText(jv_localized("ipc_digital_chime_time"));
    m_picker->pickerView()->setDataSource(weakFromThis<BellPage>());
    m_picker->pickerView()->setDelegate(weakFromThis<BellPage>());
    m_picker->pickerView()->selectRow_inComponent_animated(10, 0, false);
    m_picker->cancelButton()->setTitle(jv_localized("action_cancel"), UIControlStateNormal);
    m_picker->confirmButton()->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    auto self = weakFromThis<BellPage>().lock();
    m_picker->cancelButton()->addTarget(self, [](BellPage& p, UIControl&) { p.hidePicker(); }, UIControlEventTouchUpInside);
    m_picker->confirmButton()->addTarget(self, [](BellPage& p, UIControl&) { p.confirmButtonTap(); }, UIControlEventTouchUpInside);
    return m_picker;
}

// Narrows the camera's own limits to 5 to 30 seconds. A schema of 1 to 60 gives 5 to 30, and one
// of 10 to 20 stays as it is. Without a schema both limits start as 0, which gives 5 to 5.
void BellPage::readBellRange()
{
    auto object = device();
    auto schema = JarvoSmartCameraSchemaLookup::schemaModelForDpName(object ? object->deviceModel() : nullptr, kBellTime);
    double low = schema ? schema->property.min : 0, high = schema ? schema->property.max : 0;
    m_minBellTime = std::int64_t(std::max(low, 5.0));
    double top = std::min(high, 30.0);
    // Keeps the maximum from falling below the minimum, so the wheel's row count, maximum minus
    // minimum plus one, is at least 1.
    m_maxBellTime = top > double(m_minBellTime) ? std::int64_t(top) : m_minBellTime;
    // Comes last because the clamp reads the two limits set just above.
    m_bellTime = clampedBellTime();
}

// Fits the camera's current value into the limits: with 5 to 30, a reported 45 reads as 30 and a
// reported 2 as 5. The result depends on readBellRange having run; before that both limits are 5.
std::int64_t BellPage::clampedBellTime()
{
    return std::min(std::max(jv_int(dpManager()->valueForDP(kBellTime)), m_minBellTime), m_maxBellTime);
}

// Has three outcomes: a lone "add" row while no chime is bound, the rows of the points the camera
// supports, or null when it supports none of them. Both callers test for null before adding the
// section.
JarvoSmartCameraSettingSectionModel::SectionPtr BellPage::digitalChimeSection()
{
    auto dp = dpManager();
    auto self = weakFromThis<BellPage>().lock();
    if (jv_int(dp->valueForDP(kRingExists)) != 1) {
        auto add = BellRow::arrowModelWithLeftText_rightText(jv_localized("ipc_setting_ring_add"), std::nullopt);
        add->setAction(BellRow::weakAction(self, &BellPage::bindDigitalChimeAction));
        return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { add });
    }
    std::vector<RowPtr> rows;
    if (dp->isSupportDP(kTune)) {
        auto tune = JarvoSmartCameraDPArrowRow(jv_localized("ipc_settings_ring_tune_select"),
            JarvoSmartCameraLocalizable::textForChimeTune(jv_string(dp->valueForDP(kTune))), kTune);
        tune->setAction(BellRow::weakAction(self, &BellPage::selectorAction));
        rows.push_back(tune);
    }
    if (dp->isSupportDP(kBellTime)) {
        // Sets the limits and m_bellTime, which the row's text on the next line already uses.
        readBellRange();
        auto time = JarvoSmartCameraDPArrowRow(jv_localized("ipc_digital_chime_time"), std::to_string(m_bellTime) + " " + jv_localized("scene_time_unit_second"), kBellTime);
        time->setAction(BellRow::weakAction(self, &BellPage::bellTimeAction));
        rows.push_back(time);
    }
    if (dp->isSupportDP(kVolume)) {
        auto volume = JarvoSmartCameraSliderRowModel::sliderModelWithTitle_value(jv_localized("ipc_settings_volume"), double(jv_int(dp->valueForDP(kVolume))));
        // Selects the slider cell for this row; configCell recognises that cell by its type and
        // sets it up from the fields filled in here.
        volume->setReuseIdentifier(JarvoSmartVolumeTableViewCell::kReuseIdentifier);
        volume->setRowHeight(88);
        volume->minValue = 1;
        volume->maxValue = 100;
        volume->dpName = kVolume;
        volume->setExtData(dp->valueForDP(kVolume));
        volume->setAutoPerformAction(false);
        volume->minimumImageName = "ipc_ring_low";
        volume->maximumImageName = "ipc_ring_high";
        rows.push_back(volume);
    }
    if (rows.empty())
        return nullptr;
    auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_chime_type_digital"), rows);
    section->setFooterHeight(26);
    return section;
}

// Supplies the remove button below the table. It returns null for a chime type other than digital
// or when no chime is bound, and setting that null takes away a button shown earlier.
std::shared_ptr<UIView> BellPage::tableFooterView()
{
    auto dp = dpManager();
    if (jv_string(dp->valueForDP(kChimeType)).value_or("") != kDigital || jv_int(dp->valueForDP(kRingExists)) == 0)
        return nullptr;
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto button = std::make_shared<UIButton>();
    button->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), 56));
    button->setBackgroundColor(config->contentColor());
    button->titleLabel()->setFont(config->leftTextFont());
    button->setTitleColor(config->textColor(), UIControlStateNormal);
    button->setTitle(jv_localized("ipc_setting_ring_remove"), UIControlStateNormal);
    button->addTarget(weakFromThis<BellPage>().lock(), [](BellPage& p, UIControl&) { p.removeDigitalChimeAction(); },
        UIControlEventTouchUpInside);
    return button;
}

void BellPage::initData()
{
    // The dereference holds because titleForDp has a text for kChimeType; dropping that case there
    // would break this line.
    auto type = JarvoSmartCameraDPArrowRow(*titleForDp(kChimeType),
        JarvoSmartCameraLocalizable::textForChimeType(jv_string(dpManager()->valueForDP(kChimeType)).value_or("")), kChimeType);
    type->setAction(BellRow::weakAction(weakFromThis<BellPage>().lock(), &BellPage::selectorAction));
    std::vector<SectionPtr> sections { JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { type }) };
    if (jv_string(dpManager()->valueForDP(kChimeType)).value_or("") == kDigital)
        if (auto digital = digitalChimeSection())
            sections.push_back(digital);
    setDatas(sections);
    tableView()->setTableFooterView(tableFooterView());
    tableView()->reloadData();
}

// Run after a report that changes the chime type or the bound chime. The first section is kept as
// it is, so the type row held weakly by selectorAction stays alive and keeps its new text.
void BellPage::reloadDigitalSection()
{
    auto sections = datas();
    // The digital section is the second one when present. Taking it off first prevents a
    // duplicate, and the size check protects the type section when there is no digital one.
    if (sections.size() >= 2)
        sections.pop_back();
    if (jv_string(dpManager()->valueForDP(kChimeType)).value_or("") == kDigital)
        if (auto digital = digitalChimeSection())
            sections.push_back(digital);
    setDatas(sections);
    tableView()->setTableFooterView(tableFooterView());
    tableView()->reloadData();
}

void BellPage::configCell(UITableViewCell& cell, const RowPtr& row)
{
    if (auto volumeCell = dynamic_cast<JarvoSmartVolumeTableViewCell*>(&cell)) {
        auto slider = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row);
        if (!slider)
            return;
        volumeCell->titleLabel()->setText(row->leftText().value_or(""));
        volumeCell->slider()->setMinimumValue(float(slider->minValue));
        volumeCell->slider()->setMaximumValue(float(slider->maxValue));
        volumeCell->setEndImages(slider->minimumImageName, slider->maximumImageName);
        // Page and row are held weakly because the cell stores this callback and may outlive
        // either; a release after one of them is gone does nothing.
        std::weak_ptr<BellPage> weak = weakFromThis<BellPage>();
        std::weak_ptr<JarvoSmartCameraSliderRowModel> weakRow = slider;
        volumeCell->setValue_action(slider->value, [weak, weakRow](UISlider& s) {
            auto self = weak.lock();
            auto r = weakRow.lock();
            if (self && r)
                self->chimeVolumeAction(*r, s.value());
        });
        return;
    }
    // The base fills the cell first, then the ring time's text is replaced below. The order
    // matters, as the row still holds the text from when it was built.
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    auto dpRow = std::dynamic_pointer_cast<JarvoSmartCameraDPRowModel>(row);
    if (dpRow && dpRow->dpName == kBellTime)
        if (auto standard = dynamic_cast<JarvoSmartCameraTableViewCell*>(&cell)) {
            // Reads the camera's value again, so the reload that follows a confirmed write shows
            // the reported time without rebuilding the section.
            m_bellTime = clampedBellTime();
            standard->rightTextLabel()->setText(std::to_string(m_bellTime) + " " + jv_localized("scene_time_unit_second"));
            standard->setJv_accessoryType(JarvoSmartCameraAccessoryType::Arrow);
        }
}

// Serves both the type and the tune row: the row's point id decides the title, the range and the
// texts. Without a schema for the point the range is empty and the list has no options.
void BellPage::selectorAction(JarvoSmartCameraSettingRowModel& row)
{
    auto dpRow = std::dynamic_pointer_cast<JarvoSmartCameraDPRowModel>(row.shared_from_this());
    if (!dpRow)
        return;
    std::string dp = dpRow->dpName;
    auto object = device();
    auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpName(object ? object->deviceModel() : nullptr, dp)
                     .value_or(std::vector<std::string> {});
    // A value without a text is left out, so option i is value i.
    std::vector<std::string> values, texts;
    // Values and texts grow together. If a range of "0", "1", "2" had no text for "1", the list
    // would hold "0" and "2", and its second option would write "2".
    for (const auto& v : range)
        if (auto text = JarvoSmartCameraLocalizable::textForEnumDp(dp, v)) {
            values.push_back(v);
            texts.push_back(*text);
        }
    std::weak_ptr<JarvoSmartCameraDPRowModel> weakRow = dpRow;
    JarvoSmartCameraOptionPicker::push<BellPage>(*this, { titleForDp(dp).value_or(""), values, texts, dp },
        [weakRow, dp](BellPage& self, const Value& reported) {
            if (auto r = weakRow.lock())
                r->setRightText(JarvoSmartCameraLocalizable::textForEnumDp(dp, jv_string(reported).value_or("")));
            // A new type can add or remove the digital section and the remove button; a new tune
            // changes nothing but its own row's text.
            if (dp == kChimeType)
                self.reloadDigitalSection();
        });
}

// Moves mask, panel and flag together, so m_pickerShown matches what is on screen. The mask is
// made in viewDidLoad, which must have run first.
void BellPage::slide(bool up)
{
    m_mask->setHidden(!up);
    JarvoSmartCameraPickerSlide::slide(*alertPickerView(), up);
    m_pickerShown = up;
}

void BellPage::bellTimeAction(JarvoSmartCameraSettingRowModel&)
{
    // A wheel row is the time's distance from the minimum: with a minimum of 5, a time of 12
    // selects row 7, and the title method turns row 7 back into "12".
    alertPickerView()->pickerView()->selectRow_inComponent_animated(long(m_bellTime - m_minBellTime), 0, false);
    if (m_pickerShown)
        hidePicker();
    else
        showPicker();
}

void BellPage::showPicker() { slide(true); }

void BellPage::hidePicker() { slide(false); }

std::optional<std::string> BellPage::pickerView_titleForRow_forComponent(UIPickerView&, long row, long)
{
    return std::to_string(m_minBellTime + row);
}

void BellPage::confirmButtonTap()
{
    hidePicker();
    // Sends m_bellTime, which the wheel updates each time a row is selected. The reload on the
    // camera's report makes configCell read the point again.
    JarvoSmartCameraPageWrite::write<BellPage>(*this, Value(m_bellTime), kBellTime,
        [](BellPage& self, const Value&) { self.tableView()->reloadData(); });
}

// Binding and removing differ only in the value written. The section and the footer button change
// once the camera reports the point, so nothing moves at the moment of the tap.
void BellPage::writeRingExists(const char* value)
{
    JarvoSmartCameraPageWrite::write<BellPage>(*this, Value(value), kRingExists, [](BellPage& self, const Value&) { self.reloadDigitalSection(); });
}

void BellPage::bindDigitalChimeAction() { writeRingExists("1"); }

void BellPage::removeDigitalChimeAction() { writeRingExists("0"); }

void BellPage::chimeVolumeAction(JarvoSmartCameraSettingRowModel& row, double released)
{
    auto slider = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row.shared_from_this());
    if (!slider)
        return;
    std::weak_ptr<JarvoSmartCameraSliderRowModel> weakRow = slider;
    std::weak_ptr<BellPage> weak = weakFromThis<BellPage>();
    // The slider's position loses its fraction, so 42.7 is sent as 42.
    dpManager()->setValue_forDP(Value(std::int64_t(released)), kVolume,
        [weak, weakRow](const Value& reported) {
            // The row takes the reported number before the table reloads, since configCell sets
            // the slider from the row's value.
            if (auto r = weakRow.lock())
                r->value = double(jv_int(reported));
            if (auto self = weak.lock())
                self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->jv_showToast(error.localizedDescription());
        });
}
