#pragma once
// JVMessageRowCell: one message of a list: its title, text and time, a dot
// while unread and, in edit mode, whether it is selected. A message with a
// link shows "Details" after its text; a tap on it, outside edit mode,
// hands the message to the tap routing (JVMCClickCellTools). A message
// with a picture shows it at the right (JVMessagePicture); a tap on it
// opens the message's pictures in the photo browser, a sealed one says it
// cannot be shown. The row's rawModel is a JVMessageRowCell::Row.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageRowCell : public JVTableViewCell {
    JV_CLASS(JVMessageRowCell, JVTableViewCell)
public:
    struct Row {
        std::string title;
        std::string text;
        std::string time;
        bool unread { false };
        bool editing { false };
        bool selected { false };
        // The message's link; empty: no "Details".
        std::string actionURL;
        std::function<void()> onDetail;
        // The message's "attachPics".
        std::string pictures;
    };

    void initView() override;
    void cellWillAppear() override;
    void pictureTapped();

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_text;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UIView> m_dot;
    std::shared_ptr<UILabel> m_check;
    std::shared_ptr<UIButton> m_detail;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UILabel> m_sealed;
};
