#pragma once
// JXRepeatWeekView: one white row with a name (a weekday, or any value
// text) and a tick on the right that shows exactly while the row is
// selected. The repeat-day screen stacks seven; the timer's value list
// builds its rows from it too.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JXRepeatWeekView : public UIView {
    JV_CLASS(JXRepeatWeekView, UIView)
public:
    // Day 0 is Sunday; the name comes from JVTimer::weekArray().
    static std::shared_ptr<JXRepeatWeekView> withWeekDay(const CGRect& frame, int weekDay);
    static std::shared_ptr<JXRepeatWeekView> withValue(const CGRect& frame, const std::string& text);

    bool isSelected() const { return m_selected; }
    // Moves the tick too.
    void setSelected(bool selected);
    // The flag alone.
    void setIsSelected(bool selected) { m_selected = selected; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UIImageView> selectedImageView() const { return m_selectedImageView; }

private:
    void build(const std::string& text, double labelWidth);

    bool m_selected { false };
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_selectedImageView;
};
