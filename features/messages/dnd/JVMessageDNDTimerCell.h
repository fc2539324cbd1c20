#pragma once
// JVMessageDNDTimerCell: the time row of the do-not-disturb editor: two
// time wheels side by side, the start on the left and the end on the
// right, each under its big time. Over the end sits the day word (next
// day when the end comes before the start); on a 12-hour clock the times
// drop their AM/PM into the small labels over them. Every turn of a wheel
// tells the delegate (the row's, or one set) both times ("HH:mm"). Coming back to the
// foreground redraws the labels, so a new clock setting shows at once.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/table/JVTableViewCell.h"

// Told of every turn of either wheel, with both times ("HH:mm").
class JVMessageDNDTimerCellDelegate {
public:
    virtual ~JVMessageDNDTimerCellDelegate() = default;
    virtual void timerChanged(const std::string& startTime, const std::string& endTime) = 0;
};

class JVMessageDNDTimerCell : public JVTableViewCell {
    JV_CLASS(JVMessageDNDTimerCell, JVTableViewCell)
public:
    static constexpr double kHeight = 270;

    struct Row {
        std::string startTime;
        std::string endTime;
        std::weak_ptr<JVMessageDNDTimerCellDelegate> delegate;
    };
    // What the four labels say.
    struct Texts {
        std::string startTime, startTop, endTime, endTop;
        bool operator==(const Texts&) const = default;
    };

    ~JVMessageDNDTimerCell() override;
    // The end ("HH:mm") comes before the start: it falls on the next day.
    static bool isNextDay(const std::string& startTime, const std::string& endTime);
    static Texts textsFor(const std::string& startTime, const std::string& endTime, bool twentyFourHours);
    // The time with its colon alone in the bold system font, lifted by 3.
    static NSAttributedString styledTime(const std::string& time);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    const std::string& startTime() const { return m_startTime; }
    const std::string& endTime() const { return m_endTime; }
    void setStartTime_endTime(const std::string& startTime, const std::string& endTime);
    const std::shared_ptr<UIDatePicker>& leftPicker() const { return m_leftPicker; }
    const std::shared_ptr<UIDatePicker>& rightPicker() const { return m_rightPicker; }
    std::shared_ptr<JVMessageDNDTimerCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVMessageDNDTimerCellDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    void wheelTurned(bool end);
    void updateLabels();

    std::string m_startTime, m_endTime;
    std::weak_ptr<JVMessageDNDTimerCellDelegate> m_delegate;
    std::shared_ptr<UILabel> m_leftTimeLabel, m_leftTimeTopLabel, m_leftSubTitle;
    std::shared_ptr<UILabel> m_rightTimeLabel, m_rightTimeTopLabel, m_rightSubTitle;
    std::shared_ptr<UIView> m_centerLine, m_pickerTopLine, m_pickerBottomLine;
    std::shared_ptr<UIDatePicker> m_leftPicker, m_rightPicker;
    bool m_observing { false };
};
