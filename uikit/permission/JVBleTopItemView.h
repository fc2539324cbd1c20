#pragma once
// JVBleTopItemView: the tip bar that heads the Bluetooth cards ("Bluetooth
// is needed" with a line of detail and an arrow), 84 design points high.
// Pairing screens also place it alone, rotated to open the card; its arrow
// takes taps 20 points around it.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVBleTopItemView : public UIView {
    JV_CLASS(JVBleTopItemView, UIView)
public:
    JVBleTopItemView();

    std::function<void()> block;
    void tipsArrowViewTap();
    // Replaces the arrow's transform with a rotation (radians).
    void downArrowRotation(double angle);

    std::shared_ptr<UIImageView> tipsIconView() const { return m_icon; }
    std::shared_ptr<UILabel> tipsTitleLabel() const { return m_title; }
    std::shared_ptr<UILabel> tipsDesLabel() const { return m_detail; }
    std::shared_ptr<UIImageView> tipsArrowView() const { return m_arrow; }
    // 84 design points.
    static double barHeight();

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_detail;
    std::shared_ptr<UIImageView> m_arrow;
};
