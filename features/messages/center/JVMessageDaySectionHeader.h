#pragma once
// JVMessageDaySectionHeader: a message list's day heading: the section's
// data {"day": "yyyy-MM-dd"} as JVMessageTableViewHelper titles it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableSectionView.h"

class JVMessageDaySectionHeader : public JVTableSectionView {
    JV_CLASS(JVMessageDaySectionHeader, JVTableSectionView)
public:
    static constexpr double kHeight = 48;
    void willAppear() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_label;
};
