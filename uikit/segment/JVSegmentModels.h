#pragma once
// JVSegmentCellModel and JVIndicatorModel: what one segment shows and where
// the underline should be. The segmented control builds and changes them;
// cells and the indicator only render them. Selection kinds: 0 by code,
// 1 while the content is dragged, 2 content came to rest, 3 a tap; only 0
// and 3 animate.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"

enum JVSegmentSelectedType : unsigned long {
    JVSegmentSelectedTypeCode = 0,
    JVSegmentSelectedTypeScrolling = 1,
    JVSegmentSelectedTypeScrolled = 2,
    JVSegmentSelectedTypeClick = 3,
};

struct JVSegmentCellModel {
    unsigned long index { 0 };
    std::string title;
    std::string imageName;
    std::string imageUrl;
    CGSize imageSize;
    double titleImageSpacing { 0 };
    bool showRedPoint { false };
    bool selected { false };
    unsigned long selectedType { 0 };
    bool transitionAnimating { false };
    bool selectedAnimationEnabled { false };
    double selectedAnimationDuration { 0 };
    double cellWidth { 0 };
    double cellSpacing { 0 };
    double cellWidthNormalZoomScale { 0 };
    double cellWidthCurrentZoomScale { 0 };
    double cellWidthSelectedZoomScale { 0 };
    UIFontPtr titleFont;
    UIFontPtr titleSelectedFont;
    UIColorPtr titleNormalColor;
    UIColorPtr titleCurrentColor;
    UIColorPtr titleSelectedColor;
    bool titleLabelMaskEnabled { false };
    bool titleLabelZoomEnabled { false };
    double titleLabelNormalZoomScale { 0 };
    double titleLabelCurrentZoomScale { 0 };
    double titleLabelSelectedZoomScale { 0 };
    bool titleLabelStrokeWidthEnabled { false };
    double titleLabelNormalStrokeWidth { 0 };
    double titleLabelCurrentStrokeWidth { 0 };
    double titleLabelSelectedStrokeWidth { 0 };
    bool sepratorLineShowEnabled { false };
    UIColorPtr separatorLineColor;
    CGSize separatorLineSize;
    CGRect backgroundViewMaskFrame;
    bool cellBackgroundColorGradientEnabled { false };
    UIColorPtr cellBackgroundSelectedColor;
    UIColorPtr cellBackgroundUnselectedColor;
    double cellLayerRadius { 0 };

    bool isTransitionAnimating() const { return transitionAnimating; }
    bool hasImage() const { return !imageName.empty() || !imageUrl.empty(); }
};

struct JVIndicatorModel {
    long selectedIndex { 0 };
    long lastSelectedIndex { 0 };
    long leftIndex { 0 };
    long rightIndex { 0 };
    CGRect selectedCellFrame;
    CGRect leftCellFrame;
    CGRect rightCellFrame;
    double percent { 0 };
    unsigned long selectedType { 0 };
};
