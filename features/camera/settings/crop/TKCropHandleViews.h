#pragma once
// The visible parts of the crop area: CornerView draws an L at one corner,
// MidLineView a short bar centred in a 44 x 44 touch area on one edge, and
// CropAreaView is the tinted area with its border, whose hit test lets a
// bar that sticks out of it still catch its touches. Each draws with one
// shape layer it replaces when its geometry changes; none handles gestures.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIView.h"

class CAShapeLayer;
class UIBezierPath;

class CornerView : public UIView {
    JV_CLASS(CornerView, UIView)
public:
    static std::shared_ptr<CornerView> initWithFrame_lineColor_lineWidth(const CGRect& frame, UIColorPtr color, double lineWidth);
    int cornerPosition() const { return m_position; }
    void setCornerPosition(int position);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    void setLineColor(UIColorPtr color);
    UIColorPtr lineColor() const { return m_color; }
    // The handle in the same column and the one in the same row (the
    // owner holds all four; these only point at them).
    std::shared_ptr<CornerView> relativeViewX() const { return m_relativeViewX.lock(); }
    void setRelativeViewX(const std::shared_ptr<CornerView>& view) { m_relativeViewX = view; }
    std::shared_ptr<CornerView> relativeViewY() const { return m_relativeViewY.lock(); }
    void setRelativeViewY(const std::shared_ptr<CornerView>& view) { m_relativeViewY = view; }
    std::shared_ptr<CAShapeLayer> cornerShapeLayer() const { return m_layer; }
    // Resizes keeping the outer corner point where it is.
    void updateSizeWithWidth_height(double width, double height);
    // The L's three points in the view (empty for an unknown position).
    std::shared_ptr<UIBezierPath> cornerPath() const;

private:
    void drawCornerLines();
    double m_lineWidth { 0 };
    UIColorPtr m_color;
    int m_position { 0 };
    std::weak_ptr<CornerView> m_relativeViewX, m_relativeViewY;
    std::shared_ptr<CAShapeLayer> m_layer;
};

class MidLineView : public UIView {
    JV_CLASS(MidLineView, UIView)
public:
    static std::shared_ptr<MidLineView> initWithLineWidth_lineHeight_lineColor(double lineWidth, double lineHeight,
        UIColorPtr color);
    int type() const { return m_type; }
    void setType(int type);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    // The bar's thickness: the stroke of the present layer, not redrawn.
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height);
    UIColorPtr lineColor() const { return m_color; }
    void setLineColor(UIColorPtr color);
    std::shared_ptr<UIBezierPath> linePath() const;
    std::shared_ptr<CAShapeLayer> lineLayer() const { return m_layer; }

private:
    void drawMidLine();
    double m_lineWidth { 0 };
    double m_lineHeight { 0 };
    UIColorPtr m_color;
    int m_type { 0 };
    std::shared_ptr<CAShapeLayer> m_layer;
};

class CropAreaView : public UIView {
    JV_CLASS(CropAreaView, UIView)
public:
    static std::shared_ptr<CropAreaView> make();
    void layoutSubviews() override;
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    UIColorPtr borderColor() const { return m_borderColor; }
    void setBorderColor(UIColorPtr color);
    CGRect borderRect() const;
    std::shared_ptr<CAShapeLayer> borderLayer() const { return m_border; }
    // First subview (in order) whose frame holds the point, even outside
    // the bounds; else the view itself inside its bounds.
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    void createBorderLayer();
    void resetBorderLayerPath();
    double m_borderWidth { 2 };
    UIColorPtr m_borderColor;
    std::shared_ptr<CAShapeLayer> m_border;
};
