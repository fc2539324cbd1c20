#pragma once
// JVTableSectionView: the base of table section headers and footers that
// the table manager makes by class name. The manager creates a fresh view
// for every request, sets its section description and calls willAppear,
// where a subclass fills itself in.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"
#include "uikit/table/JVTableViewSectionItem.h"

class JVTableSectionView : public UIView {
    JV_CLASS(JVTableSectionView, UIView)
public:
    JVTableSectionView() = default;

    std::shared_ptr<JVTableViewSectionItem> sectionItem() const { return m_sectionItem; }
    void setSectionItem(std::shared_ptr<JVTableViewSectionItem> section) { m_sectionItem = std::move(section); }
    virtual void willAppear() {}

private:
    std::shared_ptr<JVTableViewSectionItem> m_sectionItem;
};
