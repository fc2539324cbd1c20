#pragma once
// TKImageView: one picture fitted into the view with a crop area on it
// that the user moves by dragging it, resizes by its corner handles and
// its edge bars, and (with needScaleCrop) pinches. Outside the area the
// picture is dimmed. The area reads back as whole percentages of the
// picture (currentCropFrame). The numbers live in TKCropGeometry; this
// view keeps its handle views on them.
//
//   auto crop = TKImageView::make();
//   crop->setToCropImage(still);
//   crop->resetCropViewFrame(stored);
//   crop->resetCornersOnCropAreaFrameChanged();
//   CGRect percent = crop->currentCropFrame();
//
// Thread-safety: main thread only.

#include <array>
#include <memory>

#include "features/camera/settings/crop/TKCropGeometry.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class CornerView;
class CropAreaView;
class MidLineView;
class CAShapeLayer;
class UIButton;
class UIGestureRecognizer;
class UIImageView;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;

// Told of the optional OK and cancel buttons next to the crop area.
class TKImageViewDelegate {
public:
    virtual ~TKImageViewDelegate() = default;
    virtual void TKImageViewFinish(const UIImagePtr& cropped) { (void)cropped; }
    virtual void TKImageViewCancel() { }
};

class TKImageView : public UIView {
    JV_CLASS(TKImageView, UIView)
public:
    static std::shared_ptr<TKImageView> make();

    void setToCropImage(UIImagePtr image);
    UIImagePtr toCropImage() const { return m_image; }
    // Width over height; below 0 reads as 0, free.
    void setCropAspectRatio(double ratio);
    double cropAspectRatio() const { return m_geometry.cropAspectRatio; }
    // At most 1.
    void setInitialScaleFactor(double factor);
    double initialScaleFactor() const { return m_geometry.initialScaleFactor; }
    // The least room between opposite handles; nothing is laid again.
    void setMinSpace(double space);
    double minSpace() const { return m_geometry.minSpace; }
    void setNeedScaleCrop(bool need);
    bool needScaleCrop() const { return m_cropAreaPinch != nullptr; }
    // The edge bars, only while the shape is free.
    void setShowMidLines(bool show);
    bool showMidLines() const { return m_showMidLines; }
    void setCornerBorderInImage(bool inImage);
    bool cornerBorderInImage() const { return m_geometry.cornerBorderInImage; }
    void setMaskAlpha(double alpha);
    double maskAlpha() const { return m_maskAlpha; }
    void setCropAreaCornerWidth(double w);
    double cropAreaCornerWidth() const { return m_geometry.cornerWidth; }
    void setCropAreaCornerHeight(double h);
    double cropAreaCornerHeight() const { return m_geometry.cornerHeight; }
    void setCropAreaCornerLineColor(UIColorPtr color);
    UIColorPtr cropAreaCornerLineColor() const { return m_cornerColor; }
    void setCropAreaCornerLineWidth(double width);
    double cropAreaCornerLineWidth() const { return m_geometry.cornerLineWidth; }
    void setCropAreaBorderLineColor(UIColorPtr color);
    UIColorPtr cropAreaBorderLineColor() const { return m_borderColor; }
    void setCropAreaBorderLineWidth(double width);
    double cropAreaBorderLineWidth() const { return m_geometry.borderLineWidth; }
    void setCropAreaMidLineColor(UIColorPtr color);
    UIColorPtr cropAreaMidLineColor() const { return m_midColor; }
    // The bars' length and thickness.
    void setCropAreaMidLineWidth(double width);
    double cropAreaMidLineWidth() const { return m_midLineWidth; }
    void setCropAreaMidLineHeight(double height);
    double cropAreaMidLineHeight() const { return m_midLineHeight; }
    // How far a corner handle's outer edge lies outside the area.
    double cornerMargin() const { return m_geometry.cornerMargin(); }
    double imageAspectRatio() const { return m_geometry.imageAspectRatio; }
    double paddingLeftRight() const { return m_padding.x; }
    double paddingTopBottom() const { return m_padding.y; }

    // Exactly this area, no clamping; the corners follow on the next call.
    void resetCropViewFrame(const CGRect& area);
    void resetCornersOnCropAreaFrameChanged();
    // Whole percentages of the picture shown.
    CGRect currentCropFrame() const;
    // The area cut out of the upright picture, inside the border line.
    UIImagePtr currentCroppedImage() const;

    // OK and cancel buttons by the area (off by default), their side, and
    // who hears them (held weakly).
    void setShowInsideCropButton(bool show);
    void setBtnCropWH(double side);
    void setDelegate(std::weak_ptr<TKImageViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIButton> btnOK() const { return m_btnOK; }
    std::shared_ptr<UIButton> btnCancel() const { return m_btnCancel; }
    void clickOkBtn();
    void clickCancelBtn();

    const TKCropGeometry& geometry() const { return m_geometry; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<CropAreaView> cropAreaView() const { return m_cropArea; }
    std::shared_ptr<UIView> cropMaskView() const { return m_mask; }
    std::shared_ptr<CornerView> corner(int position) const { return m_corners[std::size_t(position)]; }
    std::shared_ptr<CornerView> topLeftCorner() const { return corner(0); }
    std::shared_ptr<CornerView> topRightCorner() const { return corner(1); }
    std::shared_ptr<CornerView> bottomLeftCorner() const { return corner(2); }
    std::shared_ptr<CornerView> bottomRightCorner() const { return corner(3); }
    // Nothing while the bars are not shown.
    std::shared_ptr<MidLineView> midLine(int type) const { return m_midLines[std::size_t(type)]; }
    std::shared_ptr<MidLineView> topMidLine() const { return midLine(0); }
    std::shared_ptr<MidLineView> bottomMidLine() const { return midLine(1); }
    std::shared_ptr<MidLineView> leftMidLine() const { return midLine(2); }
    std::shared_ptr<MidLineView> rightMidLine() const { return midLine(3); }
    std::shared_ptr<UIPanGestureRecognizer> cropAreaPan() const { return m_cropAreaPan; }
    std::shared_ptr<UIPinchGestureRecognizer> cropAreaPinch() const { return m_cropAreaPinch; }
    std::shared_ptr<UIPanGestureRecognizer> topLeftPan() const { return m_cornerPans[0]; }
    std::shared_ptr<UIPanGestureRecognizer> topRightPan() const { return m_cornerPans[1]; }
    std::shared_ptr<UIPanGestureRecognizer> bottomLeftPan() const { return m_cornerPans[2]; }
    std::shared_ptr<UIPanGestureRecognizer> bottomRightPan() const { return m_cornerPans[3]; }
    std::shared_ptr<UIPanGestureRecognizer> topMidPan() const { return m_midPans[0]; }
    std::shared_ptr<UIPanGestureRecognizer> bottomMidPan() const { return m_midPans[1]; }
    std::shared_ptr<UIPanGestureRecognizer> leftMidPan() const { return m_midPans[2]; }
    std::shared_ptr<UIPanGestureRecognizer> rightMidPan() const { return m_midPans[3]; }
    // Where a gesture began: the area's centre, its frame, its size.
    CGPoint cropAreaOriCenter() const { return m_cropAreaOriCenter; }
    CGRect cropAreaOriFrame() const { return m_cropAreaOriFrame; }
    CGSize pinchOriSize() const { return m_pinchOriSize; }

    // The area centred at its first size (nothing without a picture).
    void resetCropAreaByAspectRatio();
    // The area from where the corner handles stand.
    void resetCropAreaOnCornersFrameChanged();
    // The pinch's size times `factor` about the area's centre, inside the picture.
    void resetCropAreaByScaleFactor(double factor);

    void layoutSubviews() override;

    void handleCropAreaPan(UIGestureRecognizer& pan);
    void handleMidPan(int type, UIGestureRecognizer& pan);
    void handleCornerPan(int position, UIGestureRecognizer& pan);
    // One step of a corner drag: the finger at `location` in the picture.
    void moveCornerTo(int position, CGPoint location);
    void handleCropAreaPinch(UIGestureRecognizer& pinch);

private:
    void build();
    void bindPanGestures();
    void createMidLines();
    void removeMidLines();
    void resetImageView();
    // Copies the geometry's area, corners, mask and bars onto the views.
    void showArea(bool corners);
    void resetCropTransparentArea();
    void resetMidLines();
    void createCropButton();
    void resetCropButton();

    TKCropGeometry m_geometry;
    UIImagePtr m_image;
    CGSize m_laidFor {};
    UIColorPtr m_cornerColor, m_borderColor, m_midColor;
    bool m_showMidLines { true };
    double m_maskAlpha { 0.6 };
    double m_midLineWidth { 20 }, m_midLineHeight { 4 };
    CGPoint m_padding {};
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIView> m_mask;
    std::shared_ptr<CAShapeLayer> m_maskShape;
    std::shared_ptr<CropAreaView> m_cropArea;
    std::array<std::shared_ptr<CornerView>, 4> m_corners;
    std::array<std::shared_ptr<MidLineView>, 4> m_midLines;
    std::shared_ptr<UIPanGestureRecognizer> m_cropAreaPan;
    // topLeftPan, topRightPan, bottomLeftPan, bottomRightPan; the bars' in
    // the order top, bottom, left, right.
    std::array<std::shared_ptr<UIPanGestureRecognizer>, 4> m_cornerPans, m_midPans;
    std::shared_ptr<UIPinchGestureRecognizer> m_cropAreaPinch;
    CGPoint m_cropAreaOriCenter {};
    CGRect m_cropAreaOriFrame {};
    CGSize m_pinchOriSize {};
    bool m_showInsideCropButton { false };
    double m_btnCropWH { 20 };
    std::weak_ptr<TKImageViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_btnOK, m_btnCancel;
};
