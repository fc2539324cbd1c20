#pragma once
// JVMessageSectionHeaderView: the small grey heading over a group of picker
// rows (a home's name over its devices), sitting near the header's bottom.
// Its section's data {"title": text} names it.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableSectionView.h"

class JVMessageSectionHeaderView : public JVTableSectionView {
    JV_CLASS(JVMessageSectionHeaderView, JVTableSectionView)
public:
    JVMessageSectionHeaderView();

    std::string title() const;
    void setTitle(const std::string& title);
    const std::shared_ptr<UILabel>& textLabel();

    void willAppear() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_textLabel;
};
