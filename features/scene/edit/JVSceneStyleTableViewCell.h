#pragma once
// JVSceneStyleTableViewCell: the editor's style row. Its title in bold and,
// right to left, the arrow, the cover picture (when there is one) and the
// colour dot carrying the icon, from its item's customData: "title",
// "swatch" ("#RRGGBB"), "iconUrl" and "cover". It paints nothing under
// them: the row's half-clear band shows through.
//
// Thread-safety: main thread only.

#include <optional>

#include "uikit/table/JVTableViewCell.h"

class JVSceneStyleTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneStyleTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

private:
    void draw();
    void addPreview(double width, double height, const Value& data);
    // The size the views were laid out for; none: not yet for this item.
    std::optional<CGSize> m_drawnSize;
};
