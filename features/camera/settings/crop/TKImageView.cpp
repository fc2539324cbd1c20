/*
 * Keeps a set of handle views in step with one geometry object, which holds the crop area and the
 * four corner frames in the picture view's coordinates. Setters, layout and gestures first change
 * the geometry, then showArea copies the result onto the crop area, the corners, the dimming mask,
 * the edge bars and the optional buttons. A new picture or view size runs through resetImageView
 * and resetCropAreaByAspectRatio, which lay the area afresh. Drags and pinches save a starting
 * value where they need one and compute each step from it. The crop itself maps the area from
 * points back to picture pixels.
 */
#include "features/camera/settings/crop/TKImageView.h"

#include <cmath>

#include "features/camera/settings/crop/TKCropHandleViews.h"
#include "features/camera/settings/crop/TKImageOrientation.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"

JV_REGISTER_CLASS(TKImageView);

namespace {
// Side in points of the square frame around each edge bar. It is larger than the default 20 by 4
// bar, so a thin bar can still be caught by a finger.
constexpr double kMidTouch = 44;

CGPoint centerOf(const CGRect& r) { return { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 }; }
} // namespace

// Building is a separate step after make_shared because build binds gesture targets through
// weakFromThis, which yields nothing until a shared_ptr owns the view.
std::shared_ptr<TKImageView> TKImageView::make()
{
    auto view = std::make_shared<TKImageView>();
    view->build();
    return view;
}

void TKImageView::build()
{
    m_cornerColor = UIColor::redColor();
    m_borderColor = UIColor::whiteColor()->colorWithAlphaComponent(0.8);
    m_midColor = m_borderColor;
    m_imageView = std::make_shared<UIImageView>(bounds());
    m_imageView->setContentMode(UIViewContentMode::ScaleToFill);
    // Image views ignore touches by default, and that would also cut off the crop area and the
    // corners, which are subviews of this one.
    m_imageView->setUserInteractionEnabled(true);
    addSubview(m_imageView);
    m_mask = std::make_shared<UIView>(m_imageView->bounds());
    // The mask covers the whole picture but must not take touches. It is added before the crop
    // area and the corners, so it lies beneath them.
    m_mask->setUserInteractionEnabled(false);
    m_imageView->addSubview(m_mask);
    m_cropArea = CropAreaView::make();
    m_cropArea->setBorderWidth(m_geometry.borderLineWidth);
    m_cropArea->setBorderColor(m_borderColor);
    m_imageView->addSubview(m_cropArea);
    for (int i = 0; i < 4; ++i) {
        m_corners[std::size_t(i)] = CornerView::initWithFrame_lineColor_lineWidth(CGRect::make(0, 0, m_geometry.cornerWidth, m_geometry.cornerHeight),
            m_cornerColor, m_geometry.cornerLineWidth);
        m_corners[std::size_t(i)]->setCornerPosition(i);
        m_imageView->addSubview(m_corners[std::size_t(i)]);
    }
    // Same column, then same row.
    for (int i = 0; i < 4; ++i) {
        // A second loop, because each corner refers to others that must already exist. Positions
        // are 0 top left, 1 top right, 2 bottom left, 3 bottom right, so flipping bit 1 gives the
        // other corner in the column (0 and 2, 1 and 3) and flipping bit 0 the other in the row (0
        // and 1, 2 and 3).
        m_corners[std::size_t(i)]->setRelativeViewX(m_corners[std::size_t(i ^ 2)]);
        m_corners[std::size_t(i)]->setRelativeViewY(m_corners[std::size_t(i ^ 1)]);
    }
    createMidLines();
    bindPanGestures();
}

void TKImageView::bindPanGestures()
{
    auto self = weakFromThis<TKImageView>().lock();
    for (int i = 0; i < 4; ++i) {
        auto pan = std::make_shared<UIPanGestureRecognizer>();
        // The index is captured by value, as the loop variable is gone by the time a pan arrives.
        pan->addTarget(self, [i](TKImageView& v, UIGestureRecognizer& g) { v.handleCornerPan(i, g); });
        m_corners[std::size_t(i)]->addGestureRecognizer(pan);
        m_cornerPans[std::size_t(i)] = pan;
    }
    m_cropAreaPan = std::make_shared<UIPanGestureRecognizer>();
    m_cropAreaPan->addTarget(self, [](TKImageView& v, UIGestureRecognizer& g) { v.handleCropAreaPan(g); });
    m_cropArea->addGestureRecognizer(m_cropAreaPan);
}

void TKImageView::createMidLines()
{
    // Makes the call repeatable: a complete set is kept with its recognizers, and anything less is
    // cleared and built again. The new bars have no place yet; resetMidLines must follow.
    if (m_midLines[0] && m_midLines[1] && m_midLines[2] && m_midLines[3])
        return;
    removeMidLines();
    auto self = weakFromThis<TKImageView>().lock();
    for (int t = 0; t < 4; ++t) {
        auto mid = MidLineView::initWithLineWidth_lineHeight_lineColor(m_midLineWidth, m_midLineHeight, m_midColor);
        mid->setType(t);
        auto pan = std::make_shared<UIPanGestureRecognizer>();
        pan->addTarget(self, [t](TKImageView& v, UIGestureRecognizer& g) { v.handleMidPan(t, g); });
        mid->addGestureRecognizer(pan);
        // The bars are children of the crop area, not of the picture, so their frames are relative
        // to the area and they move along with it.
        m_cropArea->addSubview(mid);
        m_midLines[std::size_t(t)] = mid;
        m_midPans[std::size_t(t)] = pan;
    }
}

// Drops the views and their recognizers together, so the midLine and pan getters return null while
// the bars are off.
void TKImageView::removeMidLines()
{
    for (auto& mid : m_midLines) {
        if (mid)
            mid->removeFromSuperview();
        mid.reset();
    }
    for (auto& pan : m_midPans)
        pan.reset();
}

void TKImageView::setToCropImage(UIImagePtr image)
{
    m_image = std::move(image);
    CGSize size = m_image ? m_image->size() : CGSize {};
    // A missing picture or one without height gives ratio 0, which resetImageView takes as nothing
    // to lay out. A picture of 1600 by 1200 gives 1.333.
    m_geometry.imageAspectRatio = size.height > 0 ? size.width / size.height : 0;
    m_imageView->setImage(m_image);
    resetImageView();
}

void TKImageView::setCropAspectRatio(double ratio)
{
    m_geometry.cropAspectRatio = std::max(0.0, ratio);
    resetCropAreaByAspectRatio();
}

void TKImageView::setInitialScaleFactor(double factor)
{
    // Only the upper side is bounded: 1.5 becomes 1, while 0.5 stays.
    m_geometry.initialScaleFactor = std::min(1.0, factor);
    resetCropAreaByAspectRatio();
}

void TKImageView::setMinSpace(double space)
{
    m_geometry.minSpace = space;
    m_geometry.currentMinSpace = space;
}

void TKImageView::setShowMidLines(bool show)
{
    m_showMidLines = show;
    // With a fixed ratio only the wish is stored. resetCropAreaByAspectRatio acts on it once the
    // ratio is 0 again.
    if (m_geometry.cropAspectRatio != 0)
        return;
    if (show) {
        createMidLines();
        resetMidLines();
    } else {
        removeMidLines();
    }
}

void TKImageView::setMaskAlpha(double alpha)
{
    m_maskAlpha = alpha;
    // The shape exists only after the area was first shown. Until then the stored alpha waits for
    // resetCropTransparentArea, which uses it on creation.
    if (m_maskShape)
        m_maskShape->setFillColor(UIColor::blackColor()->colorWithAlphaComponent(m_maskAlpha));
}

void TKImageView::setCropAreaCornerLineWidth(double width)
{
    m_geometry.cornerLineWidth = width;
    for (auto& c : m_corners)
        c->setLineWidth(width);
    resetCropAreaByAspectRatio();
}

void TKImageView::setCropAreaBorderLineWidth(double width)
{
    m_geometry.borderLineWidth = width;
    m_cropArea->setBorderWidth(width);
    // This takes the area from where the corner handles stand now. After resetCropViewFrame,
    // resetCornersOnCropAreaFrameChanged must therefore come first, or the old handle positions
    // replace the area just set.
    resetCropAreaOnCornersFrameChanged();
}

void TKImageView::setCropAreaMidLineWidth(double width)
{
    m_midLineWidth = width;
    for (auto& mid : m_midLines)
        if (mid)
            mid->setLineWidth(width);
    if (m_showMidLines)
        resetMidLines();
}

void TKImageView::setCropAreaMidLineHeight(double height)
{
    m_midLineHeight = height;
    for (auto& mid : m_midLines)
        if (mid)
            mid->setLineHeight(height);
    if (m_showMidLines)
        resetMidLines();
}

void TKImageView::setNeedScaleCrop(bool need)
{
    // The recognizer itself is the on/off state that needScaleCrop reports, so asking twice for
    // the same state neither adds a second recognizer nor removes one that is absent.
    if (need && !m_cropAreaPinch) {
        m_cropAreaPinch = std::make_shared<UIPinchGestureRecognizer>();
        m_cropAreaPinch->addTarget(weakFromThis<TKImageView>().lock(),
            [](TKImageView& v, UIGestureRecognizer& g) { v.handleCropAreaPinch(g); });
        m_cropArea->addGestureRecognizer(m_cropAreaPinch);
    } else if (!need && m_cropAreaPinch) {
        m_cropArea->removeGestureRecognizer(m_cropAreaPinch.get());
        m_cropAreaPinch.reset();
    }
}

void TKImageView::setCornerBorderInImage(bool inImage)
{
    m_geometry.cornerBorderInImage = inImage;
    resetCropAreaByAspectRatio();
}

void TKImageView::setCropAreaCornerWidth(double w)
{
    m_geometry.cornerWidth = w;
    for (auto& c : m_corners)
        c->updateSizeWithWidth_height(w, m_geometry.cornerHeight);
    // The handle views resize themselves, so the geometry reads their resulting frames back.
    // Without this the next showArea(true) would put the old frames back on them. The area is not
    // laid again.
    for (int i = 0; i < 4; ++i)
        m_geometry.corners[std::size_t(i)] = m_corners[std::size_t(i)]->frame();
}

void TKImageView::setCropAreaCornerHeight(double h)
{
    m_geometry.cornerHeight = h;
    for (auto& c : m_corners)
        c->updateSizeWithWidth_height(m_geometry.cornerWidth, h);
    for (int i = 0; i < 4; ++i)
        m_geometry.corners[std::size_t(i)] = m_corners[std::size_t(i)]->frame();
}

void TKImageView::setCropAreaCornerLineColor(UIColorPtr color)
{
    m_cornerColor = color;
    for (auto& c : m_corners)
        c->setLineColor(color);
}

void TKImageView::setCropAreaBorderLineColor(UIColorPtr color)
{
    m_borderColor = color;
    m_cropArea->setBorderColor(color);
}

void TKImageView::setCropAreaMidLineColor(UIColorPtr color)
{
    m_midColor = color;
    for (auto& mid : m_midLines)
        if (mid)
            mid->setLineColor(color);
}

void TKImageView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    // A new size fits the picture again and so lays the area afresh.
    if (size.width != m_laidFor.width || size.height != m_laidFor.height) {
        // Layout passes also come without a size change. Remembering the size keeps those from
        // throwing away the area the user has chosen.
        m_laidFor = size;
        resetImageView();
    }
}

void TKImageView::resetImageView()
{
    if (m_geometry.imageAspectRatio == 0)
        return;
    CGRect frame = TKCropGeometry::fitPicture(bounds().size, m_geometry.imageAspectRatio, &m_padding);
    // The picture view takes its new frame before the area is reset, because that step reads the
    // size from this view's bounds.
    m_imageView->setFrame(frame);
    m_mask->setFrame(CGRect::make(0, 0, frame.size.width, frame.size.height));
    resetCropAreaByAspectRatio();
}

void TKImageView::resetCropAreaByAspectRatio()
{
    // The geometry knows the picture only by this size, so it must be refreshed before the reset.
    // When the reset reports false, the views stay as they are.
    m_geometry.imageSize = m_imageView->bounds().size;
    if (!m_geometry.resetByAspectRatio())
        return;
    // Bars belong to the free shape only. They are made or removed before showArea, which then
    // gives new ones their frames.
    if (m_geometry.cropAspectRatio != 0)
        removeMidLines();
    else if (m_showMidLines)
        createMidLines();
    showArea(true);
}

void TKImageView::resetCropAreaOnCornersFrameChanged()
{
    for (int i = 0; i < 4; ++i)
        m_geometry.corners[std::size_t(i)] = m_corners[std::size_t(i)]->frame();
    m_geometry.deriveAreaFromCorners();
    // The corners are the source here, so they are not written back.
    showArea(false);
}

// The factor applies to the size saved when the pinch began, because the recognizer's scale counts
// from there. For a width of 100, steps of 1.1 and 1.2 ask for 110 and then 120, not 132.
void TKImageView::resetCropAreaByScaleFactor(double factor)
{
    m_geometry.pinch(m_pinchOriSize, factor);
    showArea(true);
}

void TKImageView::showArea(bool corners)
{
    m_cropArea->setFrame(m_geometry.area);
    m_cropArea->setNeedsLayout();
    // Lays the crop area out at once, so it matches the corners and mask placed in the same call.
    m_cropArea->layoutIfNeeded();
    if (corners)
        for (int i = 0; i < 4; ++i)
            m_corners[std::size_t(i)]->setFrame(m_geometry.corners[std::size_t(i)]);
    resetCropTransparentArea();
    resetMidLines();
}

void TKImageView::resetCropTransparentArea()
{
    // The picture's rectangle, then the area traced the other way round: a hole.
    CGRect b = m_mask->bounds();
    CGRect a = m_geometry.area;
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ 0, 0 });
    path->addLineToPoint({ b.size.width, 0 });
    path->addLineToPoint({ b.size.width, b.size.height });
    path->addLineToPoint({ 0, b.size.height });
    path->closePath();
    // The outer outline runs clockwise on screen and this one counter-clockwise. Under the shape
    // layer's default nonzero rule the two windings cancel to 0 inside the area, leaving it clear;
    // traced the same way they would add up to 2 and the area would be dimmed too.
    path->moveToPoint({ a.origin.x, a.origin.y });
    path->addLineToPoint({ a.origin.x, a.origin.y + a.size.height });
    path->addLineToPoint({ a.origin.x + a.size.width, a.origin.y + a.size.height });
    path->addLineToPoint({ a.origin.x + a.size.width, a.origin.y });
    path->closePath();
    // One shape layer is made on first use and then only given new paths; adding one per call
    // would stack the dimming.
    if (!m_maskShape) {
        m_maskShape = CAShapeLayer::layer();
        m_maskShape->setFillColor(UIColor::blackColor()->colorWithAlphaComponent(m_maskAlpha));
        m_mask->layer()->addSublayer(m_maskShape);
    }
    auto& shape = m_maskShape;
    shape->setFrame(b);
    shape->setPath(path);
    // Each change of the area passes through here, so this is what keeps the buttons beside it.
    resetCropButton();
}

void TKImageView::setShowInsideCropButton(bool show)
{
    m_showInsideCropButton = show;
    resetCropAreaByAspectRatio();
}

void TKImageView::setBtnCropWH(double side)
{
    m_btnCropWH = side;
    resetCropButton();
}

void TKImageView::createCropButton()
{
    std::weak_ptr<TKImageView> weak = weakFromThis<TKImageView>();
    auto make = [&](const char* picture, void (TKImageView::*click)()) {
        auto button = std::make_shared<UIButton>();
        button->setBackgroundColor(UIColor::clearColor());
        button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(40));
        // The view owns the buttons and they own their handlers, so a strong capture would form a
        // cycle and the view would never be freed.
        bk_addEventHandler(*button, [weak, click](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*click)();
        }, UIControlEventTouchUpInside);
        m_imageView->addSubview(button);
        return button;
    };
    m_btnOK = make("icon_gou", &TKImageView::clickOkBtn);
    m_btnCancel = make("icon_cha", &TKImageView::clickCancelBtn);
}

void TKImageView::resetCropButton()
{
    // Switched off: buttons already made stay where they are.
    if (!m_showInsideCropButton)
        return;
    // Buttons are made on first need and reused afterwards.
    if (!m_btnOK || !m_btnCancel)
        createCropButton();
    m_btnCancel->setFrame(m_geometry.cancelButtonFrame(m_btnCropWH));
    m_btnOK->setFrame(m_geometry.okButtonFrame(m_btnCropWH));
}

void TKImageView::clickOkBtn()
{
    // The delegate is held weakly and may be gone, in which case nothing is cropped. It can also
    // receive a null picture, when currentCroppedImage has nothing to cut.
    if (auto delegate = m_delegate.lock())
        delegate->TKImageViewFinish(currentCroppedImage());
}

void TKImageView::clickCancelBtn()
{
    if (auto delegate = m_delegate.lock())
        delegate->TKImageViewCancel();
}

UIImagePtr TKImageView::currentCroppedImage() const
{
    if (!m_image || m_image->size().width <= 0 || m_geometry.imageSize.width <= 0)
        return nullptr;
    // One factor for both axes: the picture is shown at its own shape.
    double k = m_geometry.imageSize.width / m_image->size().width;
    double bw = m_geometry.borderLineWidth;
    const CGRect& a = m_geometry.area;
    double scale = m_image->scale();
    auto px = [&](double points) { return int(std::lround(points / k * scale)); };
    return TKImageOrientation::imageAtRect(m_image, TKImageOrientation::Up, px(a.origin.x + bw), px(a.origin.y + bw),
        px(a.size.width - 2 * bw), px(a.size.height - 2 * bw));
}

void TKImageView::resetMidLines()
{
    // Bars are created and removed as a set, so the first one stands for all four.
    if (!m_midLines[0])
        return;
    double A = m_geometry.area.size.width, B = m_geometry.area.size.height;
    // Moves each bar's centre outwards by k from the area's edge. For an area 200 by 100, bar
    // height 4 and border 1, k is 1 and h is 22: the top frame starts at x 78, y -23, so its
    // centre lies 1 point above the edge.
    double k = m_midLineHeight / 2 - m_geometry.borderLineWidth, h = kMidTouch / 2;
    m_midLines[0]->setFrame(CGRect::make((A - kMidTouch) / 2, -h - k, kMidTouch, kMidTouch));
    m_midLines[1]->setFrame(CGRect::make((A - kMidTouch) / 2, B - h + k, kMidTouch, kMidTouch));
    m_midLines[2]->setFrame(CGRect::make(-h - k, (B - kMidTouch) / 2, kMidTouch, kMidTouch));
    m_midLines[3]->setFrame(CGRect::make(A - h + k, (B - kMidTouch) / 2, kMidTouch, kMidTouch));
}

void TKImageView::resetCropViewFrame(const CGRect& area)
{
    // Writes the area straight into the geometry and leaves the corner frames untouched, so the
    // two disagree until resetCornersOnCropAreaFrameChanged is called.
    m_geometry.area = area;
    m_cropArea->setFrame(area);
    m_cropArea->setNeedsLayout();
    m_cropArea->layoutIfNeeded();
    resetCropTransparentArea();
    resetMidLines();
}

void TKImageView::resetCornersOnCropAreaFrameChanged()
{
    m_geometry.placeCornersAroundArea();
    for (int i = 0; i < 4; ++i)
        m_corners[std::size_t(i)]->setFrame(m_geometry.corners[std::size_t(i)]);
}

CGRect TKImageView::currentCropFrame() const
{
    // Both values are in the picture view's own coordinates, so the padding around the picture
    // plays no part.
    return TKCropGeometry::percentFrame(m_geometry.area, m_imageView->bounds().size);
}

void TKImageView::handleCropAreaPan(UIGestureRecognizer& g)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    if (g.state() == UIGestureRecognizerState::Began)
        m_cropAreaOriCenter = centerOf(m_geometry.area);
    else if (g.state() == UIGestureRecognizerState::Changed) {
        // The translation counts from the start of the pan, so it is added to the centre saved at
        // Began. Adding it to the current centre would count earlier movement again.
        m_geometry.panArea(m_cropAreaOriCenter, pan.translationInView(m_imageView.get()));
        showArea(true);
    }
}

void TKImageView::handleMidPan(int type, UIGestureRecognizer& g)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    if (g.state() == UIGestureRecognizerState::Began)
        m_cropAreaOriFrame = m_geometry.area;
    else if (g.state() == UIGestureRecognizerState::Changed) {
        // As with the area pan, each step starts from the frame saved at Began and applies the
        // whole translation.
        m_geometry.dragMidLine(type, m_cropAreaOriFrame, pan.translationInView(m_cropArea.get()));
        showArea(true);
    }
}

void TKImageView::handleCornerPan(int position, UIGestureRecognizer& g)
{
    // The finger's own position, in every state.
    moveCornerTo(position, g.locationInView(m_imageView.get()));
}

// Works from an absolute position, so a corner drag needs no saved start.
void TKImageView::moveCornerTo(int position, CGPoint location)
{
    m_geometry.dragCorner(position, location);
    showArea(true);
}

void TKImageView::handleCropAreaPinch(UIGestureRecognizer& g)
{
    auto& pinch = static_cast<UIPinchGestureRecognizer&>(g);
    if (g.state() == UIGestureRecognizerState::Began)
        m_pinchOriSize = m_geometry.area.size;
    else if (g.state() == UIGestureRecognizerState::Changed)
        resetCropAreaByScaleFactor(pinch.scale());
}
