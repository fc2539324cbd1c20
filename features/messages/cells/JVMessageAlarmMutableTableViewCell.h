#pragma once
// JVMessageAlarmMutableTableViewCell: one alarm
// source on the alarm list: a white card lying on a second, narrower card,
// so the row looks like a stack of messages; the message's picture, its
// title, a red point while unread, and the time of day, " | " and the
// text. The text takes no touches, so a tap anywhere but the selection
// button is the list's row tap. In edit mode the selection button
// ("news_delete") shows and both cards stand 40 further left; a toggle
// reports msgSrcId with the message.
//
// The row's rawModel is a JVMessageCellRow.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/messages/cells/JVMessageCellRow.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageTextView;

class JVMessageAlarmMutableTableViewCell : public JVTableViewCell {
    JV_CLASS(JVMessageAlarmMutableTableViewCell, JVTableViewCell)
public:
    static double heightFor(const JVMessageCellRow& row, double screenWidth);
    // "%@ | %@": the time of day of `time` (medium time style, no date) and the text.
    static std::string textOf(const JarvoSmartMessageListModel& message);

    void initView() override;
    void cellWillAppear() override;

    bool isChecked() const { return m_checked; }
    // Stores only; changeChooseStatue shows it.
    void setChecked(bool checked) { m_checked = checked; }
    void changeChooseStatue();
    bool isEditMode() const { return m_editMode; }
    void setEditMode(bool editMode);
    void setItem(const JarvoSmartMessageListModel& message);

    std::shared_ptr<UIView> baseView() const { return m_base; }
    std::shared_ptr<UIView> baseLayerView() const { return m_layer; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIView> redPointView() const { return m_red; }
    std::shared_ptr<JVMessageTextView> textView() const { return m_text; }
    std::shared_ptr<UIButton> selectedBtn() const { return m_selected; }

private:
    void toggle();

    JarvoSmartMessageListModel m_message;
    JVMessageCellRow m_row;
    bool m_checked { false };
    bool m_editMode { false };
    std::shared_ptr<UIView> m_base;
    std::shared_ptr<UIView> m_layer;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIView> m_red;
    std::shared_ptr<JVMessageTextView> m_text;
    std::shared_ptr<UIButton> m_selected;
};
