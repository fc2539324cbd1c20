/*
 * Builds a page with three wheels and turns their positions into one delay action. The delay lives
 * in three optional strings that may be set before the view loads; viewDidLoad creates the wheels
 * and placeWheels scrolls them to those values. A wheel normally repeats its numbers, so a row is
 * mapped to its value by remainder. Five hours is the ceiling: there the other two wheels shrink
 * to a single zero row, which is why a change of hour reloads them. next reads the strings, not
 * the wheels.
 */
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <cstdio>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

JV_REGISTER_CLASS(JVSelectDelayViewController);

namespace {
constexpr double kDelayRowHeight = 40;

// A missing value counts as 0, so atFiveHours and next need no check for unset strings.
long delayNumber(const std::optional<std::string>& text) { return text ? long(Value(*text).intValue()) : 0; }
} // namespace

bool JVSelectDelayViewController::atFiveHours() const { return delayNumber(m_hours) == 5; }

void JVSelectDelayViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_delay")));
    m_next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    m_next->setAccessibilityIdentifier("setaction_delay_next");
    if (auto theme = JVTheme::theme())
        m_next->setNormalTintColor(theme->primary_button_bg_color());
    m_next->setTargetAction(sharedFromThis<JVSelectDelayViewController>(), &JVSelectDelayViewController::jv_naviRightItemAction);
    setJv_topBarRightItem(*this, m_next);

    double width = JV_ScreenWidth();
    auto panel = std::make_shared<UIView>();
    panel->setFrame(CGRect::make(0, JV_NaviBarHeight() + 16, width, 200));
    panel->setBackgroundColor(JV_HexColor(0xFFFFFF));
    view()->addSubview(panel);
    // Centres the 40-point minute wheel and leaves 84 points between wheels for the units: on a
    // screen 375 wide the wheels start at 43.5, 167.5 and 291.5.
    double minuteX = width / 2 - 20;
    const struct {
        std::shared_ptr<UIPickerView>* picker;
        std::shared_ptr<UILabel>* label;
        double x;
        const char* unit;
        const char* id;
    } wheels[] = { { &m_hourPicker, &m_hourLabel, minuteX - 84 - 40, "scene_time_unit_hour", "setaction_delay_hour" },
        { &m_minutePicker, &m_minuteLabel, minuteX, "scene_time_unit_minute", "setaction_delay_minute" },
        { &m_secondPicker, &m_secondLabel, minuteX + 40 + 84, "scene_time_unit_second", "setaction_delay_second" } };
    auto self = sharedFromThis<JVSelectDelayViewController>();
    for (const auto& w : wheels) {
        *w.picker = std::make_shared<UIPickerView>(CGRect::make(w.x, 0, 40, 200));
        (*w.picker)->setAccessibilityIdentifier(w.id);
        (*w.picker)->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
        (*w.picker)->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
        panel->addSubview(*w.picker);
        auto& label = *w.label;
        label = std::make_shared<UILabel>();
        label->setText(jv_localized(w.unit));
        label->setFont(UIFont::systemFontOfSize(10));
        label->setTextColor(JV_HexColor(0x22242C));
        // The minute's unit reaches the second wheel.
        label->setFrame(CGRect::make(w.x + 44, 100 + 4 - 7, w.picker == &m_minutePicker ? 80 : 36, 14));
        panel->addSubview(label);
    }
    // The wheels are 200 high with rows of 40, so the chosen row spans 80 to 120; the rules at 78
    // and 121 stay one point clear of it on both sides.
    for (auto [rule, y] : { std::pair { &m_line1, 78.0 }, std::pair { &m_line2, 121.0 } }) {
        *rule = std::make_shared<UIView>();
        (*rule)->setFrame(CGRect::make(24, y, width - 48, 1));
        (*rule)->setBackgroundColor(JV_HexColor(0xE5E5E5));
        panel->addSubview(*rule);
    }
    // Comes last because placeWheels dereferences all three pickers made in the loop.
    placeWheels();
}

void JVSelectDelayViewController::placeWheels()
{
    // One missing part discards the other two as well: with only the hours set to 2, the page
    // opens at 0 h 1 min 0 s. A caller has to set all three.
    if (!m_hours || !m_minutes || !m_seconds) {
        // The default delay is one minute.
        m_hours = "0", m_minutes = "1", m_seconds = "0";
    }
    // Reload before selecting: the minute and second wheels have 1 or 600 rows depending on the
    // hour, and row 300 exists only in the longer form.
    m_hourPicker->reloadAllComponents();
    m_minutePicker->reloadAllComponents();
    m_secondPicker->reloadAllComponents();
    // 30 and 300 are multiples of 6 and 60, so the offset leaves the value unchanged but starts
    // the wheel midway, with room to turn both ways: 2 hours is row 32 of 60, 15 minutes is row
    // 315 of 600.
    m_hourPicker->selectRow_inComponent_animated(delayNumber(m_hours) + 30, 0, false);
    m_minutePicker->selectRow_inComponent_animated(atFiveHours() ? 0 : delayNumber(m_minutes) + 300, 0, false);
    m_secondPicker->selectRow_inComponent_animated(atFiveHours() ? 0 : delayNumber(m_seconds) + 300, 0, false);
}

long JVSelectDelayViewController::numberOfComponentsInPickerView(UIPickerView&) { return 1; }

long JVSelectDelayViewController::pickerView_numberOfRowsInComponent(UIPickerView& picker, long)
{
    if (&picker == m_hourPicker.get())
        return 60;
    // Asking for the count also writes: at five hours the stored minutes or seconds become 0,
    // which keeps the delay at the ceiling. The old value is not kept, so turning back from 5 to 4
    // hours shows 0 minutes.
    if (atFiveHours()) {
        (&picker == m_minutePicker.get() ? m_minutes : m_seconds) = "0";
        return 1;
    }
    return 600;
}

std::optional<NSAttributedString> JVSelectDelayViewController::pickerView_attributedTitleForRow_forComponent(UIPickerView& picker, long row, long)
{
    std::string title;
    if (&picker == m_hourPicker.get()) {
        title = std::to_string(row % 6);
    } else {
        char text[8];
        // The precision pads to two digits: row 367 gives 7 and prints as 07. The remainder has at
        // most two digits, so 8 bytes are enough.
        std::snprintf(text, sizeof text, "%.2ld", row % 60);
        title = text;
    }
    return NSAttributedString(title, { .font = UIFont::systemFontOfSize(30), .foregroundColor = JV_HexColor(0x22242C) });
}

std::optional<double> JVSelectDelayViewController::pickerView_rowHeightForComponent(UIPickerView&, long) { return kDelayRowHeight; }

void JVSelectDelayViewController::pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long)
{
    if (&picker == m_hourPicker.get()) {
        // Row 35 gives 5 and row 36 wraps to 0. The hour is stored before the reloads because the
        // other wheels take their row count from it.
        m_hours = std::to_string(row % 6);
        m_minutePicker->reloadAllComponents();
        m_secondPicker->reloadAllComponents();
        m_minutePicker->selectRow_inComponent_animated(atFiveHours() ? 0 : delayNumber(m_minutes) + 300, 0, false);
        m_secondPicker->selectRow_inComponent_animated(atFiveHours() ? 0 : delayNumber(m_seconds) + 300, 0, false);
    } else if (&picker == m_minutePicker.get()) {
        m_minutes = std::to_string(row % 60);
    } else {
        m_seconds = std::to_string(row % 60);
    }
}

void JVSelectDelayViewController::jv_naviRightItemAction(JVNavigationBarItem&) { next(); }

void JVSelectDelayViewController::next()
{
    // Only a delay whose three parts are all 0 is refused, before the guide or the session sees
    // it; 0 h 0 min 1 s passes.
    if (delayNumber(m_hours) == 0 && delayNumber(m_minutes) == 0 && delayNumber(m_seconds) == 0) {
        JXProgressUtils::showError(jv_localized("scene_delay_not_zero"));
        return;
    }
    auto action = JarvoSmartSceneActionFactory::createDelayActionWithHours(m_hours.value_or("0"), m_minutes.value_or("0"), m_seconds.value_or("0"));
    // A true result means the guide has taken the action, so the edit session and the return to
    // the editor are skipped.
    if (JVAddSceneGuideManager::sharedInstance()->takeActions({ action }))
        return;
    JVSceneEditManager::sharedInstance()->addAction(action, m_rowNumber);
    JVSmartSceneUtil::backToEditor();
}
