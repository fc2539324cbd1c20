#pragma once
// JVMutilAxisView (spelt so): strokes the multi-line chart's series, value i
// at x = xAxisPerWidth * i, measured from 0 at the bottom over the span of
// the first and last y titles. A span of 0 (equal titles, or fewer than
// two) draws every value on the bottom line instead of dividing by zero; a
// series of one value draws nothing.
//
// Thread rule: main queue.
#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVMutilAxisView : public UIView {
    JV_CLASS(JVMutilAxisView, UIView)
public:
    float xAxisPerWidth { 0 };
    Value yAxisTitleArray;
    Value dataList;
    Value lineColors;

    void drawRect(const CGRect& rect) override;
    // The y of a value in a view `height` high.
    double yOf(double value, double height) const;
};
