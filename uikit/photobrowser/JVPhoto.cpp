/*
 * Loads one picture into an image view inside a scroll view and handles its zoom. setup() builds
 * the views and gestures and must come before loadPhotoToShow(), which checks the address and
 * picks the plain or the sealed loader. Each load, refused ones included, ends in loadDidFinish(),
 * which works out the zoom range and shows the picture at fit. Zoom changes from pinches, double
 * taps and resets go through setZoomScale() and placeImage(), so the frame and the content size
 * stay in step.
 */
#include "uikit/photobrowser/JVPhoto.h"

#include <algorithm>
#include <cctype>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVSealedImageLoader.h"

JV_REGISTER_CLASS(JVPhoto);

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isWebAddress(const std::string& text, bool httpsOnly)
{
    std::string l = lower(text);
    if (!(l.starts_with("https://") || (!httpsOnly && l.starts_with("http://"))))
        return false;
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == '\\' || c >= 0x7F; }))
        return false;
    std::size_t start = text.find("://") + 3;
    std::size_t end = text.find_first_of("/?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !authority.empty() && authority.find('@') == std::string::npos;
}

} // namespace

JVPhoto::JVPhoto(const CGRect& frame)
    : UIView(frame)
{
}

// A screen scale of 2 gives 2, a scale of 3 about 1.33. An unset scale counts as 1, which avoids
// dividing by zero.
double JVPhoto::maximumScale()
{
    double scale = UIScreen::mainScreen()->scale();
    return 4.0 / (scale > 0 ? scale : 1.0);
}

JVPhoto::Source JVPhoto::sourceOfText(const std::string& text, Sealed* sealed)
{
    auto at = text.find('@');
    // Any '@' means "address@key": with more than one the text is neither
    // form, never a plain address whose path happens to hold the key.
    if (at != std::string::npos && text.find('@', at + 1) != std::string::npos)
        return Source::None;
    if (at != std::string::npos) {
        std::string address = text.substr(0, at), key = text.substr(at + 1);
        bool keyOk = key.size() >= 16 && key.size() <= 64
            && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
        // With an "@" in the text the answer is Sealed or None. Falling back to Plain for a bad
        // key would request the whole text, key included, as an address.
        if (keyOk && isWebAddress(address, true)) {
            if (sealed)
                *sealed = Sealed { address, key };
            return Source::Sealed;
        }
        return Source::None;
    }
    return isWebAddress(text, false) ? Source::Plain : Source::None;
}

// The object must already be held by a shared_ptr, for the weak pointers below, and have its size,
// since the scroll view takes the bounds as they are now.
void JVPhoto::setup()
{
    m_scroll = std::make_shared<UIScrollView>(bounds());
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setShowsVerticalScrollIndicator(false);
    addSubview(m_scroll);
    m_imageView = std::make_shared<UIImageView>(CGRect {});
    m_imageView->setUserInteractionEnabled(true);
    m_scroll->addSubview(m_imageView);
    m_maxScale = maximumScale();

    // The views hold the recognizers and this object holds the views, so a strong pointer in a
    // handler would keep the page alive for good.
    auto weak = weakFromThis<JVPhoto>();
    m_singleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == UIGestureRecognizerState::Ended)
            self->singleTapped();
    });
    m_doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != UIGestureRecognizerState::Ended)
            return;
        CGPoint p = g.locationInView(self->m_imageView.get());
        // The image view's frame grows with the zoom, so dividing gives picture units: at zoom 2 a
        // tap at 200, 100 is the point 100, 50.
        self->doubleTappedAt(CGPoint { p.x / self->m_zoom, p.y / self->m_zoom });
    });
    m_doubleTap->setNumberOfTapsRequired(2);
    // The single tap waits until a double tap is ruled out; otherwise each double tap would also
    // reach the delegate.
    m_singleTap->requireGestureRecognizerToFail(m_doubleTap);
    m_scroll->addGestureRecognizer(m_singleTap);
    m_imageView->addGestureRecognizer(m_doubleTap);
    auto pinch = std::make_shared<UIPinchGestureRecognizer>([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        auto* p = dynamic_cast<UIPinchGestureRecognizer*>(&g);
        if (!self || !p)
            return;
        // The pinch's scale counts from its start, so it multiplies the zoom held then: from 0.5,
        // a scale of 3 gives 1.5. Multiplying the current zoom would compound at every step.
        if (g.state() == UIGestureRecognizerState::Began)
            self->m_pinchStart = self->m_zoom;
        self->setZoomScale(self->m_pinchStart * p->scale());
    });
    m_scroll->addGestureRecognizer(pinch);
}

void JVPhoto::setBounces(bool bounces)
{
    if (m_scroll)
        m_scroll->setBounces(bounces);
}

void JVPhoto::showLoading()
{
    if (!m_indicator) {
        m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
        m_indicator->setHidesWhenStopped(true);
        m_indicatorLabel = std::make_shared<UILabel>();
        m_indicatorLabel->setText(jv_localized("Loading"));
        m_indicatorLabel->setTextColor(UIColor::whiteColor());
        m_indicatorLabel->setFont(UIFont::systemFontOfSize(11));
        m_indicatorLabel->setBackgroundColor(UIColor::clearColor());
    }
    CGRect b = bounds();
    // On a page of 300 by 500 the spinner sits at 130, 230 and the label's middle at 290, 40 below
    // the page's middle.
    m_indicator->setFrame(CGRect { (b.size.width - 40) / 2, (b.size.height - 40) / 2, 40, 40 });
    m_indicator->startAnimating();
    CGSize size = m_indicatorLabel->sizeThatFits(CGSize { b.size.width, 100 });
    m_indicatorLabel->setFrame(CGRect { (b.size.width - size.width) / 2, b.size.height / 2 + 40 - size.height / 2, size.width, size.height });
    m_indicatorLabel->setHidden(false);
    addSubview(m_indicator);
    addSubview(m_indicatorLabel);
    m_loading = true;
}

// A set m_url wins over m_strUrl. With neither set, or before setup(), the call returns without
// marking the load as done, so it can be made again later.
void JVPhoto::loadPhotoToShow()
{
    if (m_imageDownloaded || !m_scroll)
        return;
    std::string address;
    if (!m_url.empty()) {
        address = m_url;
    } else if (!m_strUrl.empty()) {
        Sealed sealed;
        switch (sourceOfText(m_strUrl, &sealed)) {
        case Source::Sealed: {
            showLoading();
            auto weak = weakFromThis<JVPhoto>();
            JVSealedImageLoader::load(sealed.address, sealed.key, [weak](UIImagePtr image, const std::optional<NSError>&) {
                if (auto self = weak.lock())
                    self->loadDidFinish(image);
            });
            return;
        }
        case Source::Plain:
            address = m_strUrl;
            break;
        // A refused address ends like a failed load: empty, and not tried again.
        case Source::None:
            showLoading();
            loadDidFinish(nullptr);
            return;
        }
    } else {
        return;
    }
    // This check is for m_url, which has not been tested yet; a text from m_strUrl passes it a
    // second time. Only plain addresses go on, so a URL with an "@" is refused.
    if (sourceOfText(address) != Source::Plain) {
        showLoading();
        loadDidFinish(nullptr);
        return;
    }
    showLoading();
    auto weak = weakFromThis<JVPhoto>();
    jv_setImageWithURL(m_imageView, address, nullptr, 0,
        [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
            if (auto self = weak.lock())
                self->loadDidFinish(image);
        });
}

void JVPhoto::loadDidFinish(UIImagePtr image)
{
    if (m_indicator)
        m_indicator->stopAnimating();
    if (m_indicatorLabel)
        m_indicatorLabel->setHidden(true);
    m_loading = false;
    // Means that the load has ended, not that there is a picture; later calls of loadPhotoToShow()
    // then do nothing.
    m_imageDownloaded = true;
    if (!image || !m_scroll)
        return;
    m_imageView->setImage(image);
    m_imageSize = image->size();
    CGSize page = m_scroll->bounds().size;
    if (m_imageSize.width <= 0 || m_imageSize.height <= 0 || page.width <= 0 || page.height <= 0)
        return;
    // The smaller ratio makes the whole picture fit: 3000 by 2000 on a page of 300 by 600 gives
    // min(0.1, 0.3) = 0.1.
    m_minScale = std::min(page.width / m_imageSize.width, page.height / m_imageSize.height);
    // Worked out afresh, so a maximum raised for an earlier picture does not carry over.
    m_maxScale = maximumScale();
    // A picture so small that fitting it enlarges past the maximum zooms no further.
    m_maxScale = std::max(m_maxScale, m_minScale);
    setZoomScale(m_minScale);
}

void JVPhoto::setZoomScale(double zoom)
{
    if (!m_scroll)
        return;
    // std::clamp needs the minimum not to exceed the maximum, which loadDidFinish() ensures for
    // each picture it fits.
    m_zoom = std::clamp(zoom, m_minScale, m_maxScale);
    placeImage();
}

void JVPhoto::placeImage()
{
    CGSize page = m_scroll->bounds().size;
    double w = m_imageSize.width * m_zoom, h = m_imageSize.height * m_zoom;
    // A side shorter than the page is centred, a longer one starts at 0 and scrolls. The 3000 by
    // 2000 picture at 0.1 is 300 by 200, so on a page 600 high y is 200.
    double x = w < page.width ? (page.width - w) / 2 : 0;
    double y = h < page.height ? (page.height - h) / 2 : 0;
    m_imageView->setFrame(CGRect { x, y, w, h });
    m_scroll->setContentSize(CGSize { std::max(w, page.width), std::max(h, page.height) });
}

void JVPhoto::resizeWithAnimated(bool)
{
    setZoomScale(m_minScale);
    // At fit the content is no larger than the page, so an offset left from the zoomed state must
    // go.
    if (m_scroll)
        m_scroll->setContentOffset(CGPoint { 0, 0 });
}

void JVPhoto::singleTapped()
{
    if (auto delegate = m_delegate.lock())
        delegate->photoDidTapped(*this);
}

void JVPhoto::doubleTappedAt(CGPoint point)
{
    if (!m_scroll || m_imageSize.width <= 0)
        return;
    // Exact comparison works because clamping stores the maximum itself. If minimum and maximum
    // are equal, a double tap only resets to fit.
    if (m_zoom == m_maxScale) {
        resizeWithAnimated(true);
        return;
    }
    setZoomScale(m_maxScale);
    // The tapped point comes to the middle of the page, as far as the picture allows.
    CGSize page = m_scroll->bounds().size;
    // Read after the zoom, when placeImage() has set the new frame and content size. With a page
    // 300 wide, a picture 3000 wide and zoom 2, a tap at x 1000 gives 2000 - 150 = 1850, within
    // the limit of 5700. A tap at x 50 would give -50 and is held at 0.
    CGSize content = m_scroll->contentSize();
    double ox = std::clamp(point.x * m_zoom + m_imageView->frame().origin.x - page.width / 2, 0.0, std::max(0.0, content.width - page.width));
    double oy = std::clamp(point.y * m_zoom + m_imageView->frame().origin.y - page.height / 2, 0.0, std::max(0.0, content.height - page.height));
    m_scroll->setContentOffset(CGPoint { ox, oy });
}
