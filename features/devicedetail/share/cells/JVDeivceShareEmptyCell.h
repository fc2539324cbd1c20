#pragma once
// JVDeivceShareEmptyCell: the share list's own empty state, under its
// header: a picture and the words that nobody is shared with yet.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeivceShareEmptyCell : public JVTableViewCell {
    JV_CLASS(JVDeivceShareEmptyCell, JVTableViewCell)
public:
    void initView() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_title;
};
