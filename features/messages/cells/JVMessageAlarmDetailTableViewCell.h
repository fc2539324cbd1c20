#pragma once
// JVMessageAlarmDetailTableViewCell: one alarm of a source,
// drawn on a time line: the alarm's icon (the emergency one for the
// page's alarmType 1, else the normal one) with a line down to the next
// row (none below the last row of a day), and a white card with the title,
// the text (with the detail link, "message_view_more"), the time and one
// attachment: a video (the message's first of `attachVideos`; its picture
// with a play icon opens the media route, type 0), an audio recording
// (the first of `attachAudios`, a JVMessageAudiosView, type 1) or a
// picture (the last of `attachPics`; a one-attachment list opens it: a
// video plays over the screen, a picture in the photo browser). A sealed
// picture is opened; one that does not open says it is sealed.
//
// In edit mode the selection button ("news_delete") shows and the card,
// icon and line stand 40 further left; taps on the media or the link do
// nothing. A toggle reports msgId with the message.
//
// The row's rawModel is a JVMessageCellRow; heightFor gives the row's
// height from the layout rules below (the table sets it, the constraints
// then fill it exactly).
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

class JVMessageAlarmDetailTableViewCell : public JVTableViewCell {
    JV_CLASS(JVMessageAlarmDetailTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kNormalIcon = "JVMessageCenterModule.bundle/image/jv_message_alarm_normal";
    static constexpr const char* kEmergencyIcon = "JVMessageCenterModule.bundle/image/jv_message_alarm_emergy";
    enum class Style { Video, Audio, Picture };

    static Style styleOf(const JarvoSmartMessageListModel& message);
    static double heightFor(const JVMessageCellRow& row, double screenWidth);

    void initView() override;
    void cellWillAppear() override;

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    bool isEditMode() const { return m_editMode; }
    void setEditMode(bool editMode);
    void setItem(const JarvoSmartMessageListModel& message, bool isLastCell);

    std::shared_ptr<UIView> baseView() const { return m_base; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_icon; }
    std::shared_ptr<UIView> lineView() const { return m_line; }
    std::shared_ptr<UIButton> selectedBtn() const { return m_selected; }
    std::shared_ptr<JVMessageTextView> textView() const { return m_text; }
    std::shared_ptr<UIView> mediaView() const { return m_media; }
    Style style() const { return m_style; }
    const JarvoSmartMessageListModel& message() const { return m_message; }

    void tappedTextView(UIGestureRecognizer& recogniser);
    void mediaTapped();

private:
    void toggle();

    JarvoSmartMessageListModel m_message;
    JVMessageCellRow m_row;
    Style m_style { Style::Picture };
    bool m_checked { false };
    bool m_editMode { false };
    bool m_iconFixed { false };
    std::shared_ptr<UIView> m_base;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIView> m_line;
    std::shared_ptr<UIButton> m_selected;
    std::shared_ptr<JVMessageTextView> m_text;
    std::shared_ptr<UIView> m_media;
};

// The selection button of every message cell: 48 x 48 at the
// row's top right, "jv_message_unchecked", and when selected
// "jv_message_checked" drawn in the theme's accent.
std::shared_ptr<UIButton> jv_messageSelectionButton();
void jv_showMessageSelection(UIButton& button, bool checked);
// The message's picture in `view`: the last entry of `attachPics`, plain
// through the web-image loader, a sealed one opened with the camera picture
// coder; a sealed one that does not open gets a "Sealed picture" label.
void jv_showMessagePicture(const std::shared_ptr<UIImageView>& view, const std::string& attachPics);
void jv_showSealedPictureLabel(const std::shared_ptr<UIImageView>& view);
