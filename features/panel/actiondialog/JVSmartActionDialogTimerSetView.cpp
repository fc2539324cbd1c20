/*
 * Lets the user pick a duration on a wheel whose columns and row counts come from the model's
 * dialogTimer, taken as the maximum. The pick lives in m_hours, m_minutes and m_seconds as decimal
 * strings, which the picker's row counts read back. A selection updates them, then m_timer and the
 * model's default, and reports through centerEventBlock. The start button goes through onStart,
 * which sums the strings and calls m_clickStartBlock. initView ties model and picker together and
 * runs again when a visible wheel gets a model.
 */
#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogTimerSetView);
JV_REGISTER_CLASS(JVSmartActionDialogTimerSetCell);

namespace {

// Cut toward zero; NaN and values past 64 bits are held at 0 and the ends.
std::int64_t cut(double v)
{
    // Infinities end here too and give 0; finite values alone reach the two ends below.
    if (!std::isfinite(v))
        return 0;
    // 9.2e18 lies a little below 2^63, so the cast at the end stays in range; casting a double
    // that does not fit is undefined.
    if (v >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(std::trunc(v));
}

// Reads the leading whole number of a stored pick; an unset string, one that doesn't start with a
// number and one too large for 64 bits all give 0.
std::int64_t number(const std::optional<std::string>& s)
{
    if (!s)
        return 0;
    try {
        return std::stoll(*s);
    } catch (...) {
        return 0;
    }
}

} // namespace

std::shared_ptr<JVSmartActionDialogTimerSetView> JVSmartActionDialogTimerSetView::timerViewWithModel(
    const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    auto v = std::make_shared<JVSmartActionDialogTimerSetView>();
    // Naming the base version passes over the override, which could build the wheel too early;
    // initView below builds it once. With a null model initView returns at once, and the wheel
    // waits for a later setModel.
    v->JVSmartActionDialogTimerBaseView::setModel(model);
    v->initBaseView();
    // From here on the override may rebuild the wheel.
    v->m_ready = true;
    v->JVSmartActionDialogTimerBaseView::setModel(model);
    v->initView();
    return v;
}

JVSmartActionDialogTimerSetView::Limits JVSmartActionDialogTimerSetView::limits() const
{
    // Splits the maximum into whole hours and the minutes and seconds left over: 5430 gives H 1,
    // RM 30, RS 30. No model counts as 0, and the floors turn negative remainders into 0, so -100
    // gives 0, 0, 0.
    const double t = m_model ? m_model->dialogTimer() : 0;
    Limits l;
    l.H = cut(t / 3600);
    l.RM = std::max<std::int64_t>(0, cut((t - 3600.0 * double(l.H)) / 60));
    l.RS = std::max<std::int64_t>(0, cut(t - 3600.0 * double(l.H) - 60.0 * double(l.RM)));
    return l;
}

JVSmartActionDialogTimerSetView::Column JVSmartActionDialogTimerSetView::columnAt(long k) const
{
    // With a maximum under an hour there is no hours column and the others move one to the left.
    // pickerView_didSelectRow_inComponent makes the same split by hand, so change both together.
    if (limits().H == 0)
        return k == 0 ? Column::Minutes : k == 1 ? Column::Seconds : Column::None;
    return k == 0 ? Column::Hours : k == 1 ? Column::Minutes : k == 2 ? Column::Seconds : Column::None;
}

void JVSmartActionDialogTimerSetView::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    JVSmartActionDialogTimerBaseView::setModel(model);
    // A hidden wheel just stores the model; showing it later needs another setModel to bring it up
    // to date.
    if (m_ready && model && !isHidden()) {
        // The same picker object is taken out and then added again by initView, so its fonts and
        // colours survive.
        if (m_pickerView)
            m_pickerView->removeFromSuperview();
        initView();
    }
}

std::shared_ptr<JVTimerPickerView> JVSmartActionDialogTimerSetView::pickerView()
{
    if (!m_pickerView) {
        m_pickerView = std::make_shared<JVTimerPickerView>();
        m_pickerView->setTextFontOfSelectedRow(JVSmartActionDialogDigitFont(JV_ScreenAdaptionLength(48)));
        m_pickerView->setTextColorOfSelectedRow(JV_HexColor(0x22242C));
        m_pickerView->setTextFontOfOtherRow(JVSmartActionDialogDigitFont(JV_ScreenAdaptionLength(28)));
        m_pickerView->setTextColorOfOtherRow(JV_HexColor(0xDDDDDD));
        m_pickerView->setMiddleTextFont(UIFont::systemFontOfSize(14));
    }
    return m_pickerView;
}

void JVSmartActionDialogTimerSetView::initView()
{
    if (!m_model)
        return;
    const Limits l = limits();
    // Three columns need both type 1 and a maximum of an hour or more. A maximum of 5430 with
    // another type shows hours and minutes; 1800 shows minutes and seconds whatever the type. Set
    // before the data source, which reports this number.
    m_components = m_model->timerSetType() == 1 && l.H != 0 ? 3 : 2;
    auto picker = pickerView();
    // Columns are asked again now: the maximum may have changed their number.
    auto self = sharedFromThis<JVSmartActionDialogTimerSetView>();
    picker->setDataSource(std::weak_ptr<JVTimerPickerViewDataSource>(self));
    picker->setDelegate(std::weak_ptr<JVTimerPickerViewDelegate>(self));
    picker->setIsCycleScroll(true);
    addSubview(picker);
    setNeedsLayout();
    // Order matters: the former pick or zeros go in first, then the model's default is selected
    // over them in the columns the wheel has.
    initPickerPosition();
    configDefaultTimer();
    // The page takes the bottom block for its own start handler and sets it again at each build,
    // so an owner listens through the click start block instead. The capture is weak because the
    // view stores the block itself.
    setBottomEventBlock([weak = weakFromThis<JVSmartActionDialogTimerSetView>()](const Value&) {
        if (auto self = weak.lock())
            self->onStart();
    });
}

void JVSmartActionDialogTimerSetView::layoutSubviews()
{
    JVSmartActionDialogTimerBaseView::layoutSubviews();
    if (!m_pickerView || !m_model)
        return;
    const CGRect b = bounds();
    // 48 is the bottom button's height in the base layout; the wheel leaves that strip free unless
    // needSureButton is set.
    const double room = m_model->needSureButton() ? 0 : JV_ScreenAdaptionLength(48);
    // Three columns get narrower side margins, and so more width to share.
    const double side = JV_ScreenAdaptionLength(m_components == 2 ? 20 : 10);
    m_pickerView->setFrame(CGRect::make(side, 0, std::max(0.0, b.size.width - 2 * side), std::max(0.0, b.size.height - room)));
}

void JVSmartActionDialogTimerSetView::initPickerPosition()
{
    auto picker = pickerView();
    // Once the part below has run, all three hold values, so later builds restore the pick here.
    if (m_hours && m_minutes && m_seconds) {
        picker->selectRow_inComponent_animated(long(number(m_hours)), 0, false);
        picker->selectRow_inComponent_animated(long(number(m_minutes)), 1, false);
        if (m_components >= 3)
            picker->selectRow_inComponent_animated(long(number(m_seconds)), 2, false);
        return;
    }
    if (limits().H != 0)
        picker->selectRow_inComponent_animated(0, 0, false);
    m_hours = "0";
    picker->selectRow_inComponent_animated(0, 1, false);
    m_minutes = "0";
    if (m_components >= 3)
        picker->selectRow_inComponent_animated(0, 2, false);
    m_seconds = "0";
}

void JVSmartActionDialogTimerSetView::configDefaultTimer()
{
    const double d = m_model->dialogDefaultTimer();
    // Same split as in limits: a default of 3725 gives 1, 2 and 5.
    const std::int64_t dh = cut(d / 3600);
    const std::int64_t dm = std::max<std::int64_t>(0, cut((d - 3600.0 * double(dh)) / 60));
    const std::int64_t ds = std::max<std::int64_t>(0, cut(d - 3600.0 * double(dh) - 60.0 * double(dm)));
    auto picker = pickerView();
    // A column the wheel does not have ignores its selection.
    if (limits().H != 0) {
        picker->selectRow_inComponent_animated(long(dh), 0, false);
        picker->selectRow_inComponent_animated(long(dm), 1, false);
        picker->selectRow_inComponent_animated(long(ds), 2, false);
    } else {
        // Columns are shifted without hours: a default of 125 selects row 2 in column 0 and row 5
        // in column 1.
        picker->selectRow_inComponent_animated(long(dm), 0, false);
        picker->selectRow_inComponent_animated(long(ds), 1, false);
    }
}

long JVSmartActionDialogTimerSetView::numberOfComponentsInPickerView(JVTimerPickerView&)
{
    return m_components;
}

long JVSmartActionDialogTimerSetView::pickerView_numberOfRowsInComponent(JVTimerPickerView&, long component)
{
    const Limits l = limits();
    // Rows are cut short just where the columns to the left stand at their maximum. For 5430, hour
    // 0 offers 60 minutes, hour 1 offers 31 (0 to 30), and 1:30 offers 31 seconds. Under an hour
    // l.H is 0, which an unset or "0" m_hours matches, so the limits hold there too.
    const bool lastHour = number(m_hours) == l.H;
    switch (columnAt(component)) {
    case Column::Hours:
        // One more than the maximum, since row 0 stands for zero hours.
        return long(l.H + 1);
    case Column::Minutes:
        return lastHour && l.RM < 60 ? long(l.RM + 1) : 60;
    case Column::Seconds:
        return lastHour && number(m_minutes) == l.RM ? long(l.RS + 1) : 60;
    case Column::None:
        break;
    }
    return 0;
}

std::optional<std::optional<NSAttributedString>> JVSmartActionDialogTimerSetView::pickerView_attributedTitleForRow_forComponent(
    JVTimerPickerView&, long row, long)
{
    char buf[32];
    // Pads to two digits, so row 7 reads 07; the buffer has room for the longest 64-bit number.
    std::snprintf(buf, sizeof buf, "%.2ld", row);
    NSAttributedString title(buf);
    NSTextAttributes a;
    a.font = UIFont::systemFontOfSize_weight(JV_ScreenAdaptionLength(44), UIFontWeight::Semibold);
    a.foregroundColor = JV_HexColor(0x22242C);
    title.addAttributes(a, NSRange { 0, std::min<std::size_t>(2, title.length()) });
    return std::optional<NSAttributedString>(std::move(title));
}

std::optional<std::string> JVSmartActionDialogTimerSetView::pickerView_middleTextForcomponent(JVTimerPickerView&, long component)
{
    // The unit of what the column counts, so two columns of hours and
    // minutes are never labelled minutes and seconds.
    switch (columnAt(component)) {
    case Column::Hours:
        return jv_localized("scene_time_unit_hour");
    case Column::Minutes:
        return jv_localized("scene_time_unit_minute");
    case Column::Seconds:
        return jv_localized("scene_time_unit_second");
    case Column::None:
        break;
    }
    return std::string();
}

std::optional<double> JVSmartActionDialogTimerSetView::pickerView_middleTextHorizontalOffsetForcomponent(JVTimerPickerView&, long)
{
    return JV_ScreenAdaptionLength(40);
}

std::optional<double> JVSmartActionDialogTimerSetView::pickerView_middleTextVerticalOffsetForcomponent(JVTimerPickerView&, long)
{
    return JV_ScreenAdaptionLength(-13);
}

void JVSmartActionDialogTimerSetView::pickerView_didSelectRow_inComponent(JVTimerPickerView& picker, long row, long component)
{
    const Limits l = limits();
    const std::string r = std::to_string(row);
    if (l.H != 0) {
        if (component == 0) {
            picker.reloadComponent(1);
            if (row == l.H && m_components == 3)
                picker.reloadComponent(2);
            m_hours = r;
            // Minutes and seconds picked under a smaller hour may pass the maximum: with 5430, 45
            // minutes fit hour 0 but not hour 1. Zero fits whatever is left.
            if (number(m_hours) == l.H) {
                m_minutes = "0";
                m_seconds = "0";
            }
        } else if (component == 1) {
            // Stored before the reload, because the row count of the seconds reads m_minutes.
            m_minutes = r;
            picker.reloadComponent(2);
        } else if (component == 2) {
            m_seconds = r;
        }
    } else {
        if (component == 0) {
            // Same order as above: the seconds column looks at m_minutes when it counts its rows.
            m_minutes = r;
            picker.reloadComponent(1);
        } else if (component == 1) {
            m_seconds = r;
        }
    }
    // Picks of 1, 5 and 30 give 3600 + 300 + 30 = 3930 seconds.
    m_timer = double(3600 * number(m_hours) + 60 * number(m_minutes) + number(m_seconds));
    // The pick becomes the model's default, so configDefaultTimer selects it again when the wheel
    // is rebuilt.
    if (m_model)
        m_model->setDialogDefaultTimer(m_timer);
    JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "timer = %s,%s,%s", m_hours.value_or("").c_str(),
        m_minutes.value_or("").c_str(), m_seconds.value_or("").c_str());
    if (m_centerEventBlock)
        m_centerEventBlock(Value::dict({ { "timer", m_timer } }));
    // A countdown of no length can't be started from the button; the next non-zero pick enables it
    // again.
    bottomBtn()->setEnabled(m_timer != 0);
}

void JVSmartActionDialogTimerSetView::onStart()
{
    if (!m_clickStartBlock)
        return;
    // Summed from the strings, not taken from m_timer, which setTimer can change without moving
    // the wheel.
    const double s = double(number(m_seconds) + 60 * number(m_minutes) + 3600 * number(m_hours));
    // Written before the call, because JVSmartActionDialogTimerContentView reads timer() inside
    // its handler.
    m_timer = s;
    m_clickStartBlock(s);
}

JVSmartActionDialogTimerSetCell::JVSmartActionDialogTimerSetCell()
    : m_timerView(JVSmartActionDialogTimerSetView::timerViewWithModel(nullptr))
{
    // The view has no wheel yet, as it was made without a model; the cell's setModel brings it.
    contentView()->addSubview(m_timerView);
}

void JVSmartActionDialogTimerSetCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double top = JV_ScreenAdaptionLength(24);
    // Leaves 24 scaled points free above the wheel, and a cell shorter than that gives a height of
    // 0, not a negative one.
    m_timerView->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top)));
}

void JVSmartActionDialogTimerSetCell::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    m_model = model;
    // Builds the wheel on the first model and rebuilds it for later ones while the view is not
    // hidden. A null model is stored but leaves the present wheel in place.
    m_timerView->setModel(model);
}
