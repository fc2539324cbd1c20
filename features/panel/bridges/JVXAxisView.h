#pragma once
// JVXAxisView: the scrolling plot of the line chart: one column per title
// with its x label, a hollow dot and the value as text, and the straight
// line through the values with the area under it tinted. Values past the
// end of the script's array draw no dot; a maximum of 0 draws every value
// on the zero line.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVXAxisView : public UIView {
    JV_CLASS(JVXAxisView, UIView)
public:
    float xAxisWidth { 0 };
    Value xAxisTitleArray;
    std::string xTextColor;
    float xTextFontSize { 0 };
    float yAxisMax { 0 };
    std::string pointColor;
    Value pointArray;
    std::string pointTextColor;
    float pointTextFontSize { 0 };
    std::string shadowColor;
    float shadowColorOpacity { 0 };

    void draw();
    void drawRect(const CGRect& rect) override;
    double yOf(double value) const;
};
