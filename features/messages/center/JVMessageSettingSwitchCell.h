#pragma once
// JVMessageSettingSwitchCell: a row with a title, a grey detail text and a
// switch, the row of every push and do-not-disturb setting. The row's
// rawModel is a JVMessageSettingSwitchCell::Row, which names the page that
// hears the cell's flips (the cell's delegate); a flip shows the detail of
// the new state at once, then tells the delegate.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageSettingSwitchCell;

// Told after the user flipped a cell's switch; the new state is the cell's switchIsOn.
class JVMessageSettingSwitchCellDelegate {
public:
    virtual ~JVMessageSettingSwitchCellDelegate() = default;
    virtual void switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell) = 0;
};

class JVMessageSettingSwitchCell : public JVTableViewCell {
    JV_CLASS(JVMessageSettingSwitchCell, JVTableViewCell)
public:
    struct Row {
        std::string title;
        bool on { false };
        // Off while the state is unknown (a read that failed or runs).
        bool enabled { true };
        // Becomes the cell's delegate each time the row is shown.
        std::weak_ptr<JVMessageSettingSwitchCellDelegate> delegate;
        // Shown right of the title for the switch's state; the off text
        // falls back to the on one.
        std::string detailForOn;
        std::string detailForOff;
        // The switch's opacity (a switch that cannot be turned off is faint).
        double alphaValue { 1 };
    };

    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UISwitch> switchView() const { return m_switch; }
    std::shared_ptr<UILabel> detailLabel() const { return m_detail; }

    std::shared_ptr<JVMessageSettingSwitchCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVMessageSettingSwitchCellDelegate> delegate) { m_delegate = std::move(delegate); }
    bool switchIsOn() const { return m_switch && m_switch->isOn(); }
    // Moves the switch (animated) only from the other state, then shows that state's detail.
    void setSwitchIsOn(bool on);
    // A changed text is kept, and shown at once while the switch is in its state.
    void setDetailForOn(const std::string& text);
    void setDetailForOff(const std::string& text);
    const std::string& detailForOn() const { return m_detailForOn; }
    const std::string& detailForOff() const { return m_detailForOff; }
    void setAlphaValue(double alpha);
    double alphaValue() const { return m_alphaValue; }

private:
    void showDetail(bool on);

    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_detail;
    std::shared_ptr<UISwitch> m_switch;
    std::weak_ptr<JVMessageSettingSwitchCellDelegate> m_delegate;
    std::string m_detailForOn;
    std::string m_detailForOff;
    double m_alphaValue { 1 };
};
