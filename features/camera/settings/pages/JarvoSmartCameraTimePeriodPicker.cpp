#include "features/camera/settings/pages/JarvoSmartCameraTimePeriodPicker.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraTimePeriodPicker);

namespace {
// Always 24-hour texts, whatever the user's clock setting.
NSDateFormatter& timeFormatter()
{
    // Built on first use and never deleted, so the reference handed out stays valid until the
    // program ends. The fixed locale goes with the fixed pattern, because a user's own clock
    // setting can otherwise change how "HH" is treated.
    static NSDateFormatter* formatter = [] {
        auto* f = new NSDateFormatter();
        f->setDateFormat("HH:mm");
        f->setLocale(NSLocale("en_GB"));
        return f;
    }();
    return *formatter;
}

std::shared_ptr<UIView> line()
{
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(UIColor::whiteColor()->colorWithAlphaComponent(0.2));
    return v;
}
} // namespace

std::shared_ptr<JarvoSmartCameraTimePeriodPicker> JarvoSmartCameraTimePeriodPicker::make(const CGRect& frame)
{
    auto picker = std::make_shared<JarvoSmartCameraTimePeriodPicker>();
    picker->setFrame(frame);
    // initView asks for a weak pointer to the picker, which exists only once a shared pointer owns
    // it. That is why the subviews are built here and not in a constructor.
    picker->initView();
    return picker;
}

void JarvoSmartCameraTimePeriodPicker::initView()
{
    m_contentView = std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), kHeight));
    addSubview(m_contentView);
    auto subtitle = [&](const char* key) {
        auto label = std::make_shared<UILabel>();
        label->setText(jv_localized(key));
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(JV_HexColor(0x999999));
        label->setTextAlignment(NSTextAlignment::Center);
        m_contentView->addSubview(label);
        return label;
    };
    m_topLine = line();
    m_contentView->addSubview(m_topLine);
    m_leftSubTitle = subtitle("scene_start_time");
    m_rightSubTitle = subtitle("scene_end_time");
    auto wheel = [&] {
        auto picker = std::make_shared<UIDatePicker>();
        picker->setDatePickerMode(UIDatePickerMode::Time);
        // The digits stand on the sheet: white on the dark theme, and the
        // theme's ink on the light one, where white would vanish.
        picker->setTextColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
        // The handler receives the picker as an argument and captures nothing, so it adds no
        // owning reference of its own. Both wheels share it; datePickerValueChanged tells them
        // apart.
        picker->addTarget(weakFromThis<JarvoSmartCameraTimePeriodPicker>().lock(),
            [](JarvoSmartCameraTimePeriodPicker& self, UIControl& c) {
                if (auto p = dynamic_cast<UIDatePicker*>(&c))
                    self.datePickerValueChanged(*p);
            },
            UIControlEventValueChanged);
        m_contentView->addSubview(picker);
        return picker;
    };
    m_leftPicker = wheel();
    m_rightPicker = wheel();
    m_pickerTopLine = line();
    m_pickerBottomLine = line();
    // The two lines are added after the wheels so that they are drawn over them.
    m_contentView->addSubview(m_pickerTopLine);
    m_contentView->addSubview(m_pickerBottomLine);
}

void JarvoSmartCameraTimePeriodPicker::layoutSubviews()
{
    UIView::layoutSubviews();
    double W = JV_ScreenWidth();
    m_contentView->setFrame(CGRect::make(0, 0, W, kHeight));
    m_topLine->setFrame(CGRect::make(0, 0, W, 0.5));
    double labelWidth = W / 2;
    m_leftSubTitle->setFrame(CGRect::make(W / 4 - labelWidth / 2, 28, labelWidth, 20));
    m_rightSubTitle->setFrame(CGRect::make(3 * W / 4 - labelWidth / 2, 28, labelWidth, 20));
    // Each wheel is centred on its half of the screen. With W = 390 the centres are 97.5 and
    // 292.5, and a wheel is 130 wide on a 24-hour clock or 195 on a 12-hour one, which needs room
    // for the AM/PM column.
    double wheelWidth = JV_Is24HourClock() ? W / 3 : W / 2;
    double top = 28 + 20 + 8;
    m_leftPicker->setFrame(CGRect::make(W / 4 - wheelWidth / 2, top, wheelWidth, 124));
    m_rightPicker->setFrame(CGRect::make(3 * W / 4 - wheelWidth / 2, top, wheelWidth, 124));
    // The wheels start at 56 and are 124 high, so their middle is at 118; the lines go to 100.25
    // and 134.75, on either side of the middle row.
    double centre = top + 62;
    m_pickerTopLine->setFrame(CGRect::make(24, centre - 17.5 - 0.25, W - 48, 0.5));
    m_pickerBottomLine->setFrame(CGRect::make(24, centre + 17 - 0.25, W - 48, 0.5));
}

void JarvoSmartCameraTimePeriodPicker::setBeginTime_endTime(const std::string& begin, const std::string& end)
{
    // The two texts are handled apart: "08:30" with an unreadable end moves the left wheel only.
    // The text is stored after the wheel is set, so the caller's own spelling is what beginTime
    // returns.
    if (auto date = timeFormatter().dateFromString(begin)) {
        m_leftPicker->setDate(*date);
        m_beginTime = begin;
    }
    if (auto date = timeFormatter().dateFromString(end)) {
        m_rightPicker->setDate(*date);
        m_endTime = end;
    }
}

void JarvoSmartCameraTimePeriodPicker::datePickerValueChanged(UIDatePicker& picker)
{
    std::string text = timeFormatter().stringFromDate(picker.date());
    // The wheels are told apart by address, and a picker that is neither of them changes nothing.
    if (&picker == m_leftPicker.get())
        m_beginTime = text;
    else if (&picker == m_rightPicker.get())
        m_endTime = text;
}
