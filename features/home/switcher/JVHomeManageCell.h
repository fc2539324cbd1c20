#pragma once
// One row of the home switcher: the check mark of the current home, the
// home's name, and "home_wait_join" for a home whose invitation is open.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;
class UILabel;

class JVHomeManageCell : public UITableViewCell {
    JV_CLASS(JVHomeManageCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "JVHomeManageHomeCell";
    JVHomeManageCell();

    void setContent(const std::string& name, bool selected, bool isAccept);
    // Any picture with a text: tinted as a template while selected, in its
    // own colours otherwise. The status line is left as it is.
    void setImageName_content_selected(const std::string& imageName, const std::string& content, bool selected);
    void layoutSubviews() override;

    std::shared_ptr<UILabel> contentLabel() const { return m_contentLabel; }
    std::shared_ptr<UILabel> statusLabel() const { return m_statusLabel; }
    std::shared_ptr<UIImageView> leftImageView() const { return m_leftImageView; }

private:
    std::shared_ptr<UIImageView> m_leftImageView;
    std::shared_ptr<UILabel> m_contentLabel, m_statusLabel;
};
