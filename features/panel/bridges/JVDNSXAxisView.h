#pragma once
// JVDNSXAxisView: the scrolling plot of the curve chart: one labelled
// column per shown title (its x label, a dot and the value as text,
// coloured by the fever thresholds) and the smooth curve through every
// value, `num` values per column. Values past the end of the script's array
// draw nothing; a flat range (max equal to min) draws at the bottom line.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVDNSXAxisView : public UIView {
    JV_CLASS(JVDNSXAxisView, UIView)
public:
    float xAxisWidth { 0 };
    Value xAxisTitleArray;
    std::string xTextColor;
    float xTextFontSize { 0 };
    float yAxisMax { 0 };
    float yAxisMin { 0 };
    std::string pointColor;
    Value pointArray;
    std::string pointTextColor;
    std::string shadowColor;
    float shadowColorOpacity { 0 };
    float pointTextFontSize { 0 };
    std::int64_t num { 1 };
    bool isCentigrade { false };

    // Builds the columns' subviews; called once, after configuration.
    void draw();
    void drawRect(const CGRect& rect) override;

    // The value label's colour for a reading.
    static std::string valueColor(float value, bool isCentigrade);
    // The y of a value in a plot of height `plotHeight`.
    double yOf(double value) const;
};
