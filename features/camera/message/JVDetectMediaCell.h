#pragma once
// JVDetectMediaCell: one alarm message in the list: its type icon (or the
// selection mark in edit mode), time, headline and description, and its
// picture with a play sign when the message has a clip. A picture
// reference "address@key" (exactly one "@") opens sealed under the key;
// anything else loads as a plain address.
//
//   cell->setRow(list->rows()[i]);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "features/camera/message/JVCameraDetectList.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVDetectMediaCell : public UITableViewCell {
    JV_CLASS(JVDetectMediaCell, UITableViewCell)
public:
    static constexpr double kTextRowHeight = 80;
    explicit JVDetectMediaCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setRow(const JVCameraDetectRow& row);
    // A tap on the picture (outside edit mode the page opens the media).
    void setPictureTapped(std::function<void()> tapped) { m_tapped = std::move(tapped); }
    // Address and key of a sealed picture; nullopt for a plain address.
    static std::optional<std::pair<std::string, std::string>> sealedPicture(const std::string& reference);
    // The row's height at a width: the texts, and the 0.56 picture when there is one.
    static double heightForRow(const JVCameraDetectRow& row, double width);

    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> timeLabel() const { return m_time; }
    std::shared_ptr<UILabel> actionLabel() const { return m_action; }
    std::shared_ptr<UILabel> messageDescLabel() const { return m_desc; }
    std::shared_ptr<UIImageView> detectImage() const { return m_picture; }
    std::shared_ptr<UIImageView> videoSignImage() const { return m_videoSign; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_action;
    std::shared_ptr<UILabel> m_desc;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIImageView> m_videoSign;
    std::function<void()> m_tapped;
    bool m_hasPicture { false };
};
