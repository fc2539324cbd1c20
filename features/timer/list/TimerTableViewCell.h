#pragma once
// TimerTableViewCell: one cloud timer on the timer list: its time (24-hour,
// or 12-hour by the phone's setting, read once when the cell is made), a
// block of note, repeat text and operations below it, and a switch. The
// switch dims the texts at once and then tells the delegate, which turns it
// back when the cloud refuses.
//
//   cell->setDelegate(list);
//   cell->setUp(timer, "Power:On ", row == 0, row + 1 < count, row + 1 == count);
//   double height = TimerTableViewCell::heightWithString(text) + 55;
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "features/timer/model/JVTimer.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableViewCell.h"

class TimerTableViewCell;
class UIImageView;
class UILabel;

// A switch that carries ids for its row; the timer list keeps the timer id
// in timerIndex.
class PayloadSwitch : public UISwitch {
    JV_CLASS(PayloadSwitch, UISwitch)
public:
    std::int64_t deviceIndex { 0 };
    std::int64_t payloadIndex { 0 };
    std::int64_t timerIndex { 0 };
};

class JVTimerListViewDelagate {
public:
    virtual ~JVTimerListViewDelagate() = default;
    virtual void reloadData() = 0;
    virtual void timerOnOffAt(TimerTableViewCell& cell, std::int64_t timerId, bool onOff) = 0;
};

class TimerTableViewCell : public UITableViewCell {
    JV_CLASS(TimerTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "TimerTableViewCellIdentifier";

    TimerTableViewCell();

    void setDelegate(std::weak_ptr<JVTimerListViewDelagate> delegate) { m_delegate = std::move(delegate); }
    void setTimerIndex(std::int64_t row) { m_timerIndex = row; }
    std::int64_t timerIndex() const { return m_timerIndex; }

    // The list's layout: time, then note, repeat and operations in one block.
    void setUp(const JVTimer& timer, const std::string& opsString, bool isFirst, bool isMiddle, bool isLast);
    // The second layout: time and, below it, the repeat text alone.
    void setUp(const JVTimer& timer, bool isFirst, bool isMiddle, bool isLast);
    // The block setUp shows: note, repeat text and operations, each on its
    // own line, leaving out what is empty (a non-empty operations text always
    // follows a line break).
    static std::string appendixText(const JVTimer& timer, const std::string& opsString);
    // Height of `text` in the 11-point system font, wrapped at characters
    // within the screen width less 90.
    static double heightWithString(const std::string& text);
    // The time as the row shows it: "h:m" on a 24-hour phone, else "hh:mm a"
    // ("a hh:mm" in Chinese) in the timer's zone; empty when it does not read.
    static std::string timeText(const JVTimer& timer, bool is24h, bool chinese);

    void setEditMode(bool editing);
    // Alpha 1 for every text while the switch is on, 0.7 while off.
    void updateTextStatus();

    std::shared_ptr<PayloadSwitch> timerSwitch() const { return m_timerSwitch; }
    std::shared_ptr<UILabel> onTimeLabel() const { return m_onTimeLabel; }
    std::shared_ptr<UILabel> appendixLabel() const { return m_appendixLabel; }
    std::shared_ptr<UILabel> repeatModeLabel() const { return m_repeatModeLabel; }
    std::shared_ptr<UILabel> operateLabel() const { return m_operateLabel; }

    void layoutSubviews() override;

private:
    void build();
    void switchChanged();

    bool m_built { false };
    bool m_is24h { true };
    std::weak_ptr<JVTimerListViewDelagate> m_delegate;
    std::int64_t m_timerIndex { 0 };
    std::shared_ptr<UILabel> m_hour12Type, m_onTimeLabel, m_repeatModeLabel, m_operateLabel, m_appendixLabel;
    std::shared_ptr<PayloadSwitch> m_timerSwitch;
    std::shared_ptr<UIImageView> m_rightArrow;
    double m_appendixHeight { 0 };
};
