#pragma once
// JVDeviceSyncDetailSwitchFlowLayout: the layout of the collection form of a
// point strip: segments side by side, one line width apart, inside a
// one-point inset that the outline is drawn on.
//
// Thread-safety: main thread only.

#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

class JVDeviceSyncDetailSwitchFlowLayout : public UICollectionViewFlowLayout {
    JV_CLASS(JVDeviceSyncDetailSwitchFlowLayout, UICollectionViewFlowLayout)
public:
    JVDeviceSyncDetailSwitchFlowLayout();

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

private:
    double m_lineWidth { 1 };
};
