#pragma once
// JXDeviceTimerListCell: one timer of the category timer list: its time
// (12- or 24-hour by the phone), below it the note, the repeat text and
// what the timer sets, and a switch. The texts dim to 0.7 while the timer
// is off. A change of the switch goes to the delegate, which may turn it
// back.
//
//   cell->setItem(timer, "Power:On ");
//   double height = JXDeviceTimerListCell::heightWithString(JXDeviceTimerListCell::rowText(timer, mode)) + 55;
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Timer/JVTimerModel.h"

class UILabel;
class UISwitch;

class JXTimerListDelagate {
public:
    virtual ~JXTimerListDelagate() = default;
    virtual void reloadData() = 0;
    virtual void updateTimerStatus(JVTimerModel& timer, UISwitch& switcher) = 0;
};

class JXDeviceTimerListCell : public UITableViewCell {
    JV_CLASS(JXDeviceTimerListCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "DeviceTimerListViewCellReuseIdentifier";

    JXDeviceTimerListCell();

    void setDelegate(std::weak_ptr<JXTimerListDelagate> delegate) { m_delegate = std::move(delegate); }
    // The row keeps the list's own model: a switch changes it in place.
    void setItem(std::shared_ptr<JVTimerModel> timer, const std::string& modeText);
    const std::shared_ptr<JVTimerModel>& model() const { return m_model; }

    // Note, repeat text ("Once" for "0000000") and the mode text, each on
    // its own line; an empty note or mode text adds no line.
    static std::string rowText(const JVTimerModel& timer, const std::string& modeText);
    // "HH:mm" as it is on a 24-hour phone; else "hh:mm a" ("a hh:mm" in
    // Chinese) in the timer's zone, the raw time when it does not read.
    static std::string timeText(const JVTimerModel& timer, bool is24h, bool chinese);
    // Height of `text` in the 11-point system font within the screen width
    // less 90, wrapping at characters.
    static double heightWithString(const std::string& text);

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> appendixLabel() const { return m_appendixLabel; }
    std::shared_ptr<UISwitch> timerSwitch() const { return m_timerSwitch; }

    void layoutSubviews() override;

private:
    void build();
    void dim();
    void switchChanged();

    bool m_built { false };
    std::weak_ptr<JXTimerListDelagate> m_delegate;
    std::shared_ptr<JVTimerModel> m_model;
    std::shared_ptr<UILabel> m_titleLabel, m_appendixLabel;
    std::shared_ptr<UISwitch> m_timerSwitch;
    double m_appendixHeight { 0 };
};
