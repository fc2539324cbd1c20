#pragma once
// JVMessageCustomTableViewCell: one message of the home
// messages (list type 1) or notifications (list type 2) as a white card:
// the icon (48 x 48 for type 1; no width for type 2), the bold title, the
// time of day, the text with the detail link ("message_view_more"), and
// the picture (160 high, or none). A tap on the link's text, outside edit
// mode, routes the message and records JV_EVENT_10000266; a tap on the
// text before it does nothing. In edit mode the card stands 40 further
// left and the check button ("news_delete") shows; it reports msgId
// (msgSrcId for a type 0 list).
//
// The row's rawModel is a JVMessageCellRow (listType set).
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
class UIGestureRecognizer;

class JVMessageCustomTableViewCell : public JVTableViewCell {
    JV_CLASS(JVMessageCustomTableViewCell, JVTableViewCell)
public:
    static double heightFor(const JVMessageCellRow& row, double screenWidth);
    // The time of day of `time`, medium time style, no date.
    static std::string timeText(std::int64_t time);

    void initView() override;
    void cellWillAppear() override;

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    void changeChooseStatue();
    bool isEditMode() const { return m_editMode; }
    void setEditMode(bool editMode);
    void setItem(const JarvoSmartMessageListModel& message, long type);
    long type() const { return m_type; }

    std::shared_ptr<UIView> baseView() const { return m_base; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> dateLabel() const { return m_date; }
    std::shared_ptr<JVMessageTextView> contentTextView() const { return m_text; }
    std::shared_ptr<UIImageView> attachPicsImageView() const { return m_picture; }
    std::shared_ptr<UIButton> selectedBtn() const { return m_selected; }

    void tappedTextView(UIGestureRecognizer& recogniser);
    void pictureTapped();

private:
    void toggle();

    JarvoSmartMessageListModel m_message;
    JVMessageCellRow m_row;
    long m_type { -1 };
    bool m_checked { false };
    bool m_editMode { false };
    std::shared_ptr<UIView> m_base;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_date;
    std::shared_ptr<JVMessageTextView> m_text;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_selected;
};
