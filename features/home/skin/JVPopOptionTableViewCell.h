#pragma once
// A row of the pop-up option menu: a 24-point icon at the left and the
// title after it. Icons come from the home skin's pictures, else from the
// app's.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"

class JVPopOptionTableViewCell : public UITableViewCell {
    JV_CLASS(JVPopOptionTableViewCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "JVPopOptionTableViewCell";

    explicit JVPopOptionTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = kReuseIdentifier);
    // A reused cell of the table, else a new one.
    static std::shared_ptr<JVPopOptionTableViewCell> cellWithTableView(UITableView& tableView);

    void setImageName(const std::string& name);
    void setTitle(const std::string& title);
    const std::string& imageName() const { return m_imageName; }
    const std::string& title() const { return m_title; }
    std::shared_ptr<UIImageView> imaView();
    std::shared_ptr<UILabel> label();
    void layoutSubviews() override;

private:
    std::string m_title, m_imageName;
    std::shared_ptr<UIImageView> m_imaView;
    std::shared_ptr<UILabel> m_label;
};
