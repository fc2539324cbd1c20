#pragma once
// JVDetectMediaCell: one alarm message in the list: its type icon (or the
// selection mark in edit mode), time, headline and description, and below
// them one of: the sound strip (a note, the clip's length, an arrow) when
// the message has a sound, else its picture (with a play sign when it has
// a clip), else nothing. A picture reference "address@key" (exactly one
// "@") opens sealed under the key; anything else loads as a plain address.
// Taps on the picture and the strip go to the delegate.
//
//   cell->setDelegate(page);
//   cell->setModel(list->rows()[i]);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "features/camera/message/JVCameraMessageListModel.h"
#include "features/camera/message/JVDetectMediaCellDelegate.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVDetectMediaCell : public UITableViewCell {
    JV_CLASS(JVDetectMediaCell, UITableViewCell)
public:
    static constexpr double kTextRowHeight = 80;
    // What shows under the texts.
    enum class Kind { Video = 0, Audio = 1, Picture = 2, Text = 3 };
    explicit JVDetectMediaCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setModel(const JVCameraMessageListModel& model);
    const JVCameraMessageListModel& model() const { return m_model; }
    Kind kind() const { return m_kind; }
    static Kind kindOf(const JVCameraMessageListModel& message);
    void setDelegate(std::weak_ptr<JVDetectMediaCellDelegate> delegate) { m_delegate = std::move(delegate); }
    // Address and key of a sealed picture; nullopt for a plain address.
    static std::optional<std::pair<std::string, std::string>> sealedPicture(const std::string& reference);
    // The row's height at a width: the texts, and the 0.56 picture when there is one.
    static double heightForRow(const JVCameraMessageListModel& model, double width);
    // The description's height at a text width: one line's, or two's when
    // it needs them.
    static double descriptionHeight(const std::string& text, double textWidth);
    static constexpr double kOneLine = 18;

    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> timeLabel() const { return m_time; }
    std::shared_ptr<UILabel> actionLabel() const { return m_action; }
    std::shared_ptr<UILabel> messageDescLabel() const { return m_desc; }
    std::shared_ptr<UIImageView> detectImage() const { return m_picture; }
    std::shared_ptr<UIImageView> videoSignImage() const { return m_videoSign; }
    std::shared_ptr<UIView> audioAreaView() const { return m_audioArea; }
    std::shared_ptr<UIView> audioAreaStack() const { return m_audioStack; }
    std::shared_ptr<UILabel> audioDurationTimeLabel() const { return m_audioDuration; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_action;
    std::shared_ptr<UILabel> m_desc;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIImageView> m_videoSign;
    std::shared_ptr<UIView> m_audioArea;
    std::shared_ptr<UIView> m_audioStack;
    std::shared_ptr<UIImageView> m_music;
    std::shared_ptr<UILabel> m_audioDuration;
    std::shared_ptr<UIImageView> m_audioArrow;
    std::weak_ptr<JVDetectMediaCellDelegate> m_delegate;
    JVCameraMessageListModel m_model;
    Kind m_kind { Kind::Text };
};
