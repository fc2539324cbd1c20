#pragma once
// JVSelectFaceSectionHeaderView: a section heading of the face picker
// (groups, acquaintances, the stranger): the section's title in 16 points
// of the theme's secondary text colour on the list's grey, 44 high.
//
//   m.section("groups").headerHeight(44).headerTitle(title).viewName("JVSelectFaceSectionHeaderView");
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableSectionView.h"

class UILabel;

class JVSelectFaceSectionHeaderView : public JVTableSectionView {
    JV_CLASS(JVSelectFaceSectionHeaderView, JVTableSectionView)
public:
    void willAppear() override;
    const std::shared_ptr<UILabel>& titleLabel();

private:
    std::shared_ptr<UILabel> m_titleLabel;
};
