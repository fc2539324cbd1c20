/*
 * Shows one photo inside a scroll view that does the zooming. The image view fills a container,
 * and the container is what the scroll view scales, so layout sets the container's frame at scale
 * 1 and zooming only has to recentre it. layoutSubviews leads to recoverSubviews, which resets the
 * zoom and then calls resizeSubviews. Single taps travel by closure from the page view to the cell
 * and on to whoever set the cell's block.
 */
#include "features/camera/album/preview/JVCameraPhotoViewCell.h"

#include <cmath>

JV_REGISTER_CLASS(JVCameraPhotoPreviewView);
JV_REGISTER_CLASS(JVCameraPhotoViewCell);

void JVCameraPhotoPreviewView::setUp()
{
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setMaximumZoomScale(kMaximumZoom);
    m_scroll->setMinimumZoomScale(1);
    m_scroll->setMultipleTouchEnabled(true);
    m_scroll->setDelegate(weakFromThis<JVCameraPhotoPreviewView>());
    m_scroll->setScrollsToTop(false);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setShowsVerticalScrollIndicator(true);
    m_scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_scroll->setAlwaysBounceVertical(false);
    m_scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    addSubview(m_scroll);
    m_container = std::make_shared<UIView>();
    m_container->setClipsToBounds(true);
    m_container->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_scroll->addSubview(m_container);
    m_image = std::make_shared<UIImageView>();
    m_image->setBackgroundColor(UIColor::colorWithWhite(1, 0.5));
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_image->setClipsToBounds(true);
    m_image->setAccessibilityIdentifier("jarvo_album_photo");
    m_container->addSubview(m_image);

    // The view owns its recognizers and they own these closures; a strong capture would keep the
    // view alive for good.
    std::weak_ptr<JVCameraPhotoPreviewView> weak = weakFromThis<JVCameraPhotoPreviewView>();
    m_doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->doubleTapAt(g.locationInView(self->m_image.get()));
    });
    m_doubleTap->setNumberOfTapsRequired(2);
    m_singleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock(); self && self->singleTapGestureBlock)
            self->singleTapGestureBlock();
    });
    // A single tap waits until a double tap is ruled out; otherwise the first tap of a double tap
    // would also run singleTapGestureBlock.
    m_singleTap->requireGestureRecognizerToFail(m_doubleTap);
    addGestureRecognizer(m_singleTap);
    addGestureRecognizer(m_doubleTap);
}

void JVCameraPhotoPreviewView::layoutSubviews()
{
    CGRect b = bounds();
    // Leaves 10 pt free on either side, so a page 420 pt wide shows its picture 400 pt wide.
    m_scroll->setFrame({ 10, 0, b.size.width - 20, b.size.height });
    recoverSubviews();
}

void JVCameraPhotoPreviewView::recoverSubviews()
{
    // The zoom goes back to 1 first, because the frames set next are meant for an unscaled
    // container.
    m_scroll->setZoomScale(m_scroll->minimumZoomScale(), false);
    resizeSubviews();
}

// Fits the picture to the width and chooses between two cases by comparing proportions. In a 400 x
// 800 area, a 1000 x 3000 photo has 3 > 2, becomes 1200 high and scrolls from y = 0; a 4000 x 2000
// one becomes 200 high and is centred at y = 300.
void JVCameraPhotoPreviewView::resizeSubviews()
{
    double W = m_scroll->bounds().size.width, H = bounds().size.height;
    CGRect frame { 0, 0, W, 0 };
    auto image = m_image->image();
    double w = image ? image->size().width : 0, h = image ? image->size().height : 0;
    bool tall = w > 0 && W > 0 && H > 0 && h / w > H / W;
    if (tall) {
        frame.size.height = std::floor(h / (w / W));
    } else {
        // Without an image the height is NAN, and a very flat picture can round down to 0; both
        // then take the full height H, which puts y at 0.
        double height = w > 0 ? std::floor(h / w * W) : NAN;
        frame.size.height = std::isnan(height) || height < 1 ? H : height;
        frame.origin.y = (H - frame.size.height) / 2;
    }
    // An excess of up to 1 pt is cut off, so a picture that practically fits does not scroll: 1000
    // x 2003 in 400 x 800 comes to 801 and is set to 800.
    if (frame.size.height > H && frame.size.height - H <= 1)
        frame.size.height = H;
    m_container->setFrame(frame);
    m_scroll->setContentSize({ W, std::max(frame.size.height, H) });
    m_scroll->scrollRectToVisible(bounds(), false);
    m_scroll->setAlwaysBounceVertical(frame.size.height > H);
    m_image->setFrame(m_container->bounds());
}

void JVCameraPhotoPreviewView::doubleTapAt(CGPoint point)
{
    if (m_scroll->zoomScale() > m_scroll->minimumZoomScale()) {
        m_scroll->setContentInset({});
        m_scroll->setZoomScale(m_scroll->minimumZoomScale(), true);
        return;
    }
    double max = m_scroll->maximumZoomScale();
    // The area to show is the page divided by the top zoom, centred on the tap. On a 420 x 780
    // page it is 140 x 260, and a tap at (200, 150) puts its corner at (130, 20). The image view
    // fills the container, so its coordinates are those zoomToRect expects.
    double w = bounds().size.width / max, h = bounds().size.height / max;
    m_scroll->zoomToRect({ point.x - w / 2, point.y - h / 2, w, h }, true);
}

void JVCameraPhotoPreviewView::scrollViewWillBeginZooming(UIScrollView& scrollView, UIView*)
{
    scrollView.setContentInset({});
}

void JVCameraPhotoPreviewView::scrollViewDidZoom(UIScrollView&) { refreshImageContainerViewCenter(); }

// Keeps the container in the middle along a side where the content is smaller than the view. With
// content of 800 x 400 in bounds of 400 x 800, dx is 0 and dy is 200, so the centre is (400, 400).
// Where the content is larger, the offset is 0 and scrolling covers the rest.
void JVCameraPhotoPreviewView::refreshImageContainerViewCenter()
{
    CGSize content = m_scroll->contentSize();
    CGRect b = m_scroll->bounds();
    double dx = b.size.width > content.width ? (b.size.width - content.width) / 2 : 0;
    double dy = b.size.height > content.height ? (b.size.height - content.height) / 2 : 0;
    m_container->setCenter({ content.width / 2 + dx, content.height / 2 + dy });
}

void JVCameraPhotoViewCell::configSubviews()
{
    m_preview = std::make_shared<JVCameraPhotoPreviewView>();
    m_preview->setUp();
    std::weak_ptr<JVCameraPhotoViewCell> weak = weakFromThis<JVCameraPhotoViewCell>();
    // The cell's block is looked up at the moment of the tap, so it may be set or replaced after
    // this method has run.
    m_preview->singleTapGestureBlock = [weak] {
        if (auto cell = weak.lock(); cell && cell->singleTapGestureBlock)
            cell->singleTapGestureBlock();
    };
    contentView()->addSubview(m_preview);
}

void JVCameraPhotoViewCell::recoverSubviews()
{
    if (m_preview)
        m_preview->recoverSubviews();
}

void JVCameraPhotoViewCell::layoutSubviews()
{
    // The base class lays out first, as the page takes its size from the content view.
    JVPhotoPreviewCell::layoutSubviews();
    if (m_preview)
        m_preview->setFrame(contentView()->bounds());
}
