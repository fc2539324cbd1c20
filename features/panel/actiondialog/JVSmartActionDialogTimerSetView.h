#pragma once
// The countdown setting page: a wheel of two or three columns (hours,
// minutes, seconds) that never offers more than the model's dialogTimer.
// Only the maximum's last hour, and within it its last minute, are cut
// short; picking the last hour resets minutes and seconds. Every pick is
// written back to the model's dialogDefaultTimer and reported as
// {"timer": seconds} through centerEventBlock; the start button (disabled
// on 0) hands the picked seconds to clickStartBlock.
//
//   T = 5400, timerSetType 1: hours 0-1; hour 1 gives minutes 0-30; 1 h 30 min gives seconds 0 only.
//   T = 90, timerSetType 1:   minutes 0-1; minute 1 gives seconds 0-30.
//   T = 7200, timerSetType 0: hours 0-2 and minutes; hour 2 gives minutes 0 only.
//
// The wheel reports its selections back on the main queue a moment later,
// so values and events follow the positions set by a build.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "features/panel/actiondialog/JVSmartActionDialogTimerBaseView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "uikit/pickers/JVTimerPickerView.h"

class JVSmartActionDialogTimerSetView : public JVSmartActionDialogTimerBaseView,
                                        public JVTimerPickerViewDataSource,
                                        public JVTimerPickerViewDelegate {
    JV_CLASS(JVSmartActionDialogTimerSetView, JVSmartActionDialogTimerBaseView)
public:
    enum class Column { Hours, Minutes, Seconds, None };

    static std::shared_ptr<JVSmartActionDialogTimerSetView> timerViewWithModel(
        const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);

    // Rebuilds the wheel while the view shows; a hidden view only restyles its button.
    void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model) override;
    const std::function<void(double)>& clickStartBlock() const { return m_clickStartBlock; }
    void setClickStartBlock(std::function<void(double)> b) { m_clickStartBlock = std::move(b); }
    std::shared_ptr<JVTimerPickerView> pickerView();
    long components() const { return m_components; }
    // What column k counts for the model's maximum.
    Column columnAt(long component) const;
    std::optional<std::string> hours() const { return m_hours; }
    std::optional<std::string> minutes() const { return m_minutes; }
    std::optional<std::string> seconds() const { return m_seconds; }

    long numberOfComponentsInPickerView(JVTimerPickerView&) override;
    long pickerView_numberOfRowsInComponent(JVTimerPickerView&, long component) override;
    std::optional<std::optional<NSAttributedString>> pickerView_attributedTitleForRow_forComponent(JVTimerPickerView&, long row,
        long component) override;
    bool respondsToDidSelect() const override { return true; }
    void pickerView_didSelectRow_inComponent(JVTimerPickerView&, long row, long component) override;
    std::optional<std::string> pickerView_middleTextForcomponent(JVTimerPickerView&, long component) override;
    std::optional<double> pickerView_middleTextHorizontalOffsetForcomponent(JVTimerPickerView&, long) override;
    std::optional<double> pickerView_middleTextVerticalOffsetForcomponent(JVTimerPickerView&, long) override;
    void layoutSubviews() override;

private:
    struct Limits {
        std::int64_t H { 0 }, RM { 0 }, RS { 0 };
    };
    Limits limits() const;
    void initView();
    void initPickerPosition();
    void configDefaultTimer();
    void onStart();

    std::function<void(double)> m_clickStartBlock;
    std::shared_ptr<JVTimerPickerView> m_pickerView;
    std::optional<std::string> m_hours, m_minutes, m_seconds;
    long m_components { 2 };
    bool m_ready { false };
};

class JVSmartActionDialogTimerSetCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogTimerSetCell, UICollectionViewCell)
public:
    JVSmartActionDialogTimerSetCell();
    // Builds the wheel for the model.
    void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);
    void setClickStartBlock(std::function<void(double)> b) { m_timerView->setClickStartBlock(std::move(b)); }
    std::shared_ptr<JVSmartActionDialogTimerSetView> timerView() const { return m_timerView; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogTimerModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogTimerSetView> m_timerView;
};
