#pragma once
// JVDeviceSyncDetailSwitchCell: one segment of the collection form of a
// point strip: a short bar near its bottom, white when the segment is the
// lit point (then filled with the lit gradient too), half white otherwise.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVDeviceSyncDetailSwitchCell : public UICollectionViewCell {
    JV_CLASS(JVDeviceSyncDetailSwitchCell, UICollectionViewCell)
public:
    JVDeviceSyncDetailSwitchCell();

    bool isSync() const { return m_isSync; }
    void setIsSync(bool sync);
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::shared_ptr<CALayer>& lineLayer() const { return m_lineLayer; }

    void layoutSubviews() override;

private:
    bool m_isSync { false };
    std::shared_ptr<CAGradientLayer> m_gradientLayer;
    std::shared_ptr<CALayer> m_lineLayer;
};
