/*
 * Draws the two cruise tiles, mode and time, each an icon with a title and a small line for the
 * current setting. The cell passes a tile's tap on to a block set by its owner and turns the raw
 * mode numbers and the window text into the small lines. Changing those lines asks the tiles for a
 * new layout, because their labels are centred by measured width.
 */
#include "features/camera/live/cruise/JVCameraPTZCruiseModeCell.h"

#include "features/camera/live/cruise/JVCameraTimePeriodPicker.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVPTZCruiseModeView);
JV_REGISTER_CLASS(JVCameraPTZCruiseModeCell);

JVPTZCruiseModeView::JVPTZCruiseModeView(const CGRect& frame)
    : UIView(frame)
{
    m_image = std::make_shared<UIImageView>();
    addSubview(m_image);
    m_text = std::make_shared<UILabel>();
    m_text->setFont(UIFont::systemFontOfSize(14));
    m_text->setTextColor(UIColor::whiteColor());
    addSubview(m_text);
    m_subText = std::make_shared<UILabel>();
    m_subText->setFont(UIFont::systemFontOfSize(10));
    m_subText->setTextColor(UIColor::whiteColor());
    addSubview(m_subText);
}

void JVPTZCruiseModeView::addTapGestureWithTarget_action(std::function<void()> action)
{
    // The action is kept in the tile and looked up at tap time, so the recogniser's closure needs
    // only the tile.
    m_tap = std::move(action);
    // The recogniser is the tile's own and goes with it.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer&) {
        if (m_tap)
            m_tap();
    });
    addGestureRecognizer(tap);
}

void JVPTZCruiseModeView::layoutSubviews()
{
    double w = bounds().size.width;
    // Measures the view against a bound far larger than the tile, so it gets its natural size,
    // then centres it across the width. In a tile 84 wide, a label 40 wide starts at (84 - 40) *
    // 0.5 = 22.
    auto centred = [w](UIView& v, double top) {
        CGSize size = v.sizeThatFits({ 10000, 10000 });
        v.setFrame({ (w - size.width) * 0.5, top, size.width, size.height });
    };
    centred(*m_image, 9);
    centred(*m_text, 77);
    centred(*m_subText, 100);
}

JVCameraPTZCruiseModeCell::JVCameraPTZCruiseModeCell(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::colorWithWhite(1, 0.03));
    // Builds one tile and adds it to the cell. `mode` is copied into the tap closure and decides
    // which of the two actions that tile runs.
    auto tile = [&](const char* image, const char* text, const char* identifier, bool mode) {
        auto view = std::make_shared<JVPTZCruiseModeView>(CGRect { 0, 0, JVPTZCruiseModeView::kWidth, JVPTZCruiseModeView::kHeight });
        view->imageView()->setImage(jv_ipc_panel_imageNamed(image));
        view->textLabel()->setText(jv_localized(text));
        view->setAccessibilityIdentifier(identifier);
        // The tiles are the cell's own, so their taps never outlive it.
        view->addTapGestureWithTarget_action([this, mode] { mode ? cruiseModeTapAction() : cruiseTimeModeTapAction(); });
        addSubview(view);
        return view;
    };
    m_mode = tile("jv_ptz_cruise_mode", "ipc_cruise_mode_settings", "jarvo_ipc_cruise_mode", true);
    m_time = tile("jv_ptz_cruise_time", "ipc_cruise_time_mode_settings", "jarvo_ipc_cruise_time", false);
}

// A tile whose block is not set ignores the tap.
void JVCameraPTZCruiseModeCell::cruiseModeTapAction()
{
    if (goCruiseModeSetting)
        goCruiseModeSetting();
}

void JVCameraPTZCruiseModeCell::cruiseTimeModeTapAction()
{
    if (goCruiseTimeModeSetting)
        goCruiseTimeModeSetting();
}

// Turns "HH:mm-HH:mm" into the text for the time tile. On a 12-hour clock with English day
// periods, "08:00-18:30" reads "08:00 AM-06:30 PM"; "22:00-06:00" ends before it starts, so the
// next-day label follows it on either clock.
std::string JVCameraPTZCruiseModeCell::timeStringWithCruiseTime(const std::string& window)
{
    auto dash = window.find('-');
    // Also covers the empty text that stands for no window, leaving the line blank.
    if (dash == std::string::npos)
        return "";
    // The start ends at the first dash and the end begins after the last one. If either fails to
    // parse as a time, the window's text is returned unchanged.
    std::string start = window.substr(0, dash), end = window.substr(window.rfind('-') + 1);
    auto from = JVCameraTimePeriodPicker::dateOfText(start), to = JVCameraTimePeriodPicker::dateOfText(end);
    std::string text = window;
    if (from && to && !JV_Is24HourClock())
        text = jv_stringWithFormat(*from, "hh:mm a") + "-" + jv_stringWithFormat(*to, "hh:mm a");
    // Times of one day: an end at or before the start is the next day's.
    if (from && to && to->timeIntervalSince1970() <= from->timeIntervalSince1970())
        return text + " " + jv_localized("scene_next_day");
    return text;
}

void JVCameraPTZCruiseModeCell::setCruiseMode_cruiseTimeMode_cruiseTime(std::int64_t mode, std::int64_t timeMode,
    const std::optional<std::string>& window)
{
    // A mode that is neither 0 nor 1 leaves the line blank rather than naming a wrong setting; the
    // time line below follows the same rule.
    m_mode->subTextLabel()->setText(mode == 0 ? jv_localized("ipc_cruise_mode_full")
            : mode == 1                        ? jv_localized("ipc_cruse_mode_memory")
                                               : std::string());
    m_time->subTextLabel()->setText(timeMode == 0 ? jv_localized("ipc_cruise_time_mode_allday")
            : timeMode == 1                        ? timeStringWithCruiseTime(window.value_or(""))
                                                   : std::string());
    // The labels take their frames from the size of their text, so without a new layout a changed
    // text would keep the old frame.
    m_mode->setNeedsLayout();
    m_time->setNeedsLayout();
}

void JVCameraPTZCruiseModeCell::layoutSubviews()
{
    // Two widths of 84 are taken off and the rest is split into four: one part at each side and
    // two between the tiles. In a cell 368 wide, x is 50 and the second tile starts at 3 * 50 + 84
    // = 234.
    double x = (bounds().size.width - 168) / 4;
    m_mode->setFrame({ x, 0, JVPTZCruiseModeView::kWidth, JVPTZCruiseModeView::kHeight });
    m_time->setFrame({ 3 * x + 84, 0, JVPTZCruiseModeView::kWidth, JVPTZCruiseModeView::kHeight });
}
