/*
 * Builds the tip once from its title and rows; the frame is sized from the row count, so other
 * rows need a new tip.
 */
#include "features/panel/bridges/JVMultiLineTipsView.h"

#include "features/panel/bridges/JVChartDrawing.h"

std::shared_ptr<JVMultiLineTipsView> JVMultiLineTipsView::make(const std::string& title, const Value& rows)
{
    auto tip = UIView::make<JVMultiLineTipsView>();
    std::size_t count = rows.isArray() ? rows.count() : 0;
    // The 32 is the 26 points above the first row plus 6 below the last: three rows give 80, and
    // the last one ends at 74. Rows that are not an array leave the title alone.
    tip->setFrame(CGRect::make(0, 0, 80, 16.0 * double(count) + 32));
    tip->setUserInteractionEnabled(false);
    tip->layer()->setCornerRadius(2);
    tip->setClipsToBounds(true);
    tip->setBackgroundColor(UIColor::colorWithHex(0xFFFFFF, 0.9));
    auto grey = UIColor::colorWithHex(0x4A4A4A);
    tip->addSubview(jvchart::label(CGRect::make(8, 6, 70, 16), title, 12, grey, NSTextAlignment::Left));
    for (std::size_t i = 0; i < count; ++i) {
        double y = 26 + 16.0 * double(i);
        tip->addSubview(jvchart::label(CGRect::make(16, y, 64, 16), rows[i]["text"].stringValue(), 12, grey,
            NSTextAlignment::Left));
        auto dot = UIView::make<UIView>();
        // Centres the 4-point dot in its 16-point row.
        dot->setFrame(CGRect::make(8, y + 6, 4, 4));
        dot->setBackgroundColor(jvchart::hexColor(rows[i]["color"].stringValue()));
        dot->layer()->setCornerRadius(2);
        dot->setClipsToBounds(true);
        tip->addSubview(dot);
    }
    return tip;
}
