#pragma once
// JVHumidityExplanationCell: the note under a humidity list, saying what
// the humidity levels mean, on a light grey band.
//
//   m.cls("explanation", "JVHumidityExplanationCell");
//   m.cell("explanation").height(JVHumidityExplanationCell::rowHeight());
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UILabel;

class JVHumidityExplanationCell : public JVTableViewCell {
    JV_CLASS(JVHumidityExplanationCell, JVTableViewCell)
public:
    // The note's height wrapped to the screen less 32, and the row's (8 above, 8 below).
    static double textHeight();
    static double rowHeight() { return textHeight() + 16; }

    void initView() override;
    void layoutSubviews() override;
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tipLabel; }

private:
    std::shared_ptr<UILabel> m_tipLabel;
};
