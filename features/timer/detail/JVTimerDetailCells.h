#pragma once
// The rows of the timer detail screen: a title with its value (the value
// moves below the title when it does not fit beside it), the time wheel in
// the timer's own zone, the push switch and the time-zone hint.
//
// The time travels as the 24-hour text "HH:mm", a wall-clock time of the
// timer's zone: the wheel shows that hour and minute whatever the phone's
// zone, and a new timer takes the current time of day there.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UIDatePicker;
class UIImageView;
class UILabel;
class UISwitch;

class JVTimerCommonTableViewCell : public UITableViewCell {
    JV_CLASS(JVTimerCommonTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVTimerCommonTableViewCell";
    JVTimerCommonTableViewCell();

    void setDataWithLeft(const std::string& left, const std::string& right);
    // 44 while the value fits beside the title, else the height of both
    // texts stacked.
    static double cellHeightWithLeft(const std::string& left, const std::string& right);

    std::shared_ptr<UILabel> leftLabel() const { return m_leftLabel; }
    std::shared_ptr<UILabel> rightLabel() const { return m_rightLabel; }

private:
    std::shared_ptr<UILabel> m_leftLabel, m_rightLabel;
    std::shared_ptr<UIImageView> m_rightArrow;
};

class JVTimerDatePickerTableViewCell : public UITableViewCell {
    JV_CLASS(JVTimerDatePickerTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVTimerDatePickerTableViewCell";
    static double cellHeight() { return 200; }
    JVTimerDatePickerTableViewCell();

    // Shows `time` ("HH:mm") in the zone named `zoneId` (the phone's zone
    // when it names none); an empty time becomes the current time of day
    // there and is handed to the time block at once.
    void bindTimezonId(const std::string& zoneId, const std::string& time);
    void setTimeChangeBlock(std::function<void(const std::string&)> block) { m_timeChangeBlock = std::move(block); }
    std::shared_ptr<UIDatePicker> datePicker() const { return m_datePicker; }
    void datePickerValueChanged();

private:
    std::shared_ptr<UIDatePicker> m_datePicker;
    std::function<void(const std::string&)> m_timeChangeBlock;
    bool m_wired { false };
};

class JVTimerSwitchTableViewCell : public UITableViewCell {
    JV_CLASS(JVTimerSwitchTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVTimerSwitchTableViewCell";
    static double cellHeight() { return 44; }
    JVTimerSwitchTableViewCell();

    void setOn(bool on);
    void setSwitchBlock(std::function<void(bool)> block) { m_switchBlock = std::move(block); }
    std::shared_ptr<UISwitch> switchButton() const { return m_switchButton; }

private:
    std::shared_ptr<UILabel> m_leftLabel;
    std::shared_ptr<UISwitch> m_switchButton;
    std::function<void(bool)> m_switchBlock;
    bool m_wired { false };
};

class JVTimerTipTableViewCell : public UITableViewCell {
    JV_CLASS(JVTimerTipTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVTimerTipTableViewCell";
    static double cellHeight() { return 44; }
    JVTimerTipTableViewCell();

    void bindTipText(const std::string& text);
    std::shared_ptr<UILabel> tipLabel() const { return m_tipLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_tipLabel;
};
