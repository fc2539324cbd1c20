#pragma once
// JVMessageDNDListInfoCell: one do-not-disturb period in the schedule list:
// its start, day word and end in the phone's short time style, the days
// it repeats on and how many devices it covers, with an arrow that opens
// it. The row's rawModel is the period (JVDNDTimerModel).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/messages/dnd/JVDNDTimerModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageDNDListInfoCell : public JVTableViewCell {
    JV_CLASS(JVMessageDNDListInfoCell, JVTableViewCell)
public:
    static constexpr double kHeight = 80;

    // "23:00-next day 07:00": start, the day word, end, each time in the
    // current locale's short style; a time that is not "HH:mm" stays as written.
    static std::string timeText(const JVDNDTimerModel& period);
    static std::string deviceText(std::size_t count);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void setModel(const JVDNDTimerModel& model);
    const JVDNDTimerModel& model() const { return m_model; }

private:
    JVDNDTimerModel m_model;
    std::shared_ptr<UILabel> m_timeLabel, m_repeatLabel, m_deviceLabel;
    std::shared_ptr<UIImageView> m_arrow;
};
