#pragma once
// JVMessageDaySectionHeader: a message list's day heading: the section's
// data {"day": "yyyy-MM-dd"} as JVMessageTableViewHelper titles it. The
// list's first section also carries the select-all check box and its
// label, shown while the list edits ({"editing": true, "allSelected": bool}
// in the data); a tap on the box goes up the responders to the first
// JVMessageSelectAllResponder, the list page.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableSectionView.h"

class JVMessageSelectAllResponder {
public:
    virtual ~JVMessageSelectAllResponder() = default;
    virtual void messageListDidTapSelectAll() = 0;
};

class JVMessageDaySectionHeader : public JVTableSectionView {
    JV_CLASS(JVMessageDaySectionHeader, JVTableSectionView)
public:
    static constexpr double kHeight = 60;
    static constexpr int kSelectAllButtonTag = 2001;
    static constexpr int kSelectAllLabelTag = 2002;

    void willAppear() override;
    void layoutSubviews() override;

private:
    void buildSelectAll();
    void tapSelectAll();

    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_selectAll;
    std::shared_ptr<UILabel> m_selectAllLabel;
};
