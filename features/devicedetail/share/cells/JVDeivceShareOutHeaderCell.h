#pragma once
// JVDeivceShareOutHeaderCell: the top of a share list: a yellow note on how
// sharing works, ending in a link to the home's settings (the row's select
// block opens them), and under it a grey band titling the list, hidden
// while the device is shared with nobody (custom data "is_empty": 1).
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeivceShareOutHeaderCell : public JVTableViewCell {
    JV_CLASS(JVDeivceShareOutHeaderCell, JVTableViewCell)
public:
    // The note's height for the screen's width, plus the band's when shown.
    static double getCellHeightWithListIsEmpty(bool empty);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    const std::shared_ptr<UIView>& headerContentView() const { return m_band; }

private:
    std::shared_ptr<UIView> m_hintBox, m_band;
    std::shared_ptr<UILabel> m_hint, m_heading;
    bool m_empty { false };
};
