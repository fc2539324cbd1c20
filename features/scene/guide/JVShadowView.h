#pragma once
// A container whose content sits in an inner view with chosen corners
// rounded, and whose soft shadows fall outside chosen sides, straight along
// each side whatever the rounding. Every subview added to it goes into the
// content view; its background colour is the content view's.
//
// Configuring only stores values: the shadows and the corner mask are drawn
// at the next layout pass. A side's shadow, once drawn, stays when its bit is
// cleared later, as the mask stays when the radius goes back to 0.
//
// Thread-safety: main thread only.

#include <array>
#include <memory>

#include "platform/uikit/layer/CAPathShadowLayer.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVShadowView : public UIView {
    JV_CLASS(JVShadowView, UIView)
public:
    // Side bits.
    enum : long { kSideTop = 1, kSideBottom = 2, kSideLeft = 4, kSideRight = 8, kSideAll = -1 };

    JVShadowView();
    explicit JVShadowView(const CGRect& frame);

    UIColorPtr shadowColor() const { return m_shadowColor; }
    void setShadowColor(UIColorPtr color) { m_shadowColor = std::move(color); }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { m_shadowRadius = radius; }
    // Kept, never applied: the shadows lie straight along their sides.
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset) { m_shadowOffset = offset; }
    long shadowSide() const { return m_shadowSide; }
    void setShadowSide(long side) { m_shadowSide = side; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    // UIRectCorner bits.
    unsigned rectCorner() const { return m_rectCorner; }
    void setRectCorner(unsigned corners) { m_rectCorner = corners; }

    void jv_shaodwRadius(double radius, UIColorPtr color, CGSize offset, long side);
    void jv_verticalShaodwRadius(double radius, UIColorPtr color, CGSize offset);
    void jv_horizontalShaodwRadius(double radius, UIColorPtr color, CGSize offset);
    // Radius 5, black at 30 %, every side.
    void jv_shaodw();
    void jv_cornerRadius(double radius);
    void jv_cornerRadius_byRoundingCorners(double radius, unsigned corners);

    const std::shared_ptr<UIView>& backContentView();
    const std::shared_ptr<CAPathShadowLayer>& topShadowLayer() { return sideLayer(0); }
    const std::shared_ptr<CAPathShadowLayer>& botShadowLayer() { return sideLayer(1); }
    const std::shared_ptr<CAPathShadowLayer>& leftShadowLayer() { return sideLayer(2); }
    const std::shared_ptr<CAPathShadowLayer>& rightShadowLayer() { return sideLayer(3); }
    const std::shared_ptr<CAShapeLayer>& maskLayer();

    void setBackgroundColor(UIColorPtr color) override;
    void layoutSubviews() override;

    // Red, green, blue and alpha as an 8-bit premultiplied pixel of the
    // colour gives them back (all 0 for no colour or no alpha).
    static std::array<double, 4> rgbaComponents(const UIColorPtr& color);

protected:
    void didAddSubview(UIView* subview) override;

private:
    const std::shared_ptr<CAPathShadowLayer>& sideLayer(int index);
    void drawShadows();
    void drawSide(long side);
    void drawCorners();

    UIColorPtr m_shadowColor;
    double m_shadowRadius { 0 };
    CGSize m_shadowOffset { 0, 0 };
    long m_shadowSide { 0 };
    double m_cornerRadius { 0 };
    unsigned m_rectCorner { 0 };
    std::shared_ptr<UIView> m_backContentView;
    std::array<std::shared_ptr<CAPathShadowLayer>, 4> m_sideLayers;
    std::shared_ptr<CAShapeLayer> m_maskLayer;
};
