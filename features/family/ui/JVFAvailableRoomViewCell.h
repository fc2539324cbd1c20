#pragma once
// A room of a member's room rights: its name and a mark that says whether
// the member may use it. Custom data {"title", "checked"}.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVFAvailableRoomViewCell : public JVTableViewCell {
    JV_CLASS(JVFAvailableRoomViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> markImageView() const { return m_markImageView; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_markImageView;
};
