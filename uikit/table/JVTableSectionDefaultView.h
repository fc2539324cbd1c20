#pragma once
// JVTableSectionDefaultView and JVTableSectionFooterView: the standard
// section header and footer: a grey 13-point caption, 16 points in from
// either side; the header's text sits on its bottom edge (8 points up),
// the footer's hangs from its top (8 points down), whatever their height.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableSectionView.h"

class JVTableSectionDefaultView : public JVTableSectionView {
    JV_CLASS(JVTableSectionDefaultView, JVTableSectionView)
public:
    JVTableSectionDefaultView() = default;
    // Made, added and constrained on first access.
    std::shared_ptr<UILabel> textLabel();
    void willAppear() override;

protected:
    virtual bool hangsFromTop() const { return false; }

private:
    std::shared_ptr<UILabel> m_textLabel;
};

class JVTableSectionFooterView : public JVTableSectionDefaultView {
    JV_CLASS(JVTableSectionFooterView, JVTableSectionDefaultView)
public:
    JVTableSectionFooterView() = default;
    void willAppear() override;

protected:
    bool hangsFromTop() const override { return true; }
};
