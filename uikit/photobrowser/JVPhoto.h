#pragma once
// JVPhoto: one page of the photo browser: a picture that loads only when
// asked, with a spinner and "Loading" meanwhile, zoomable between the
// scale at which it fits the page and 4 ÷ the screen's scale. A pinch
// zooms, a double tap zooms in at the tapped point (or back to fit at full
// zoom), a single tap is told to the delegate.
//
// The address is a URL, or text: a plain address, or "<address>@<key>" for
// a picture sealed in the camera's picture format. Only http(s) addresses
// load; a sealed one only from an https address without user-info and with
// a key of 16 to 64 letters and digits, and is opened with the camera
// picture coder (JVSealedImageLoader). A load that brings no picture (a
// wrong key, a damaged blob) ends empty.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIView.h"

class JVPhoto;
class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class JVPhotoDelegate {
public:
    virtual ~JVPhotoDelegate() = default;
    virtual void photoDidTapped(JVPhoto& photo) { (void)photo; }
};

class JVPhoto : public UIView {
    JV_CLASS(JVPhoto, UIView)
public:
    struct Sealed {
        std::string address;
        std::string key;
    };
    enum class Source { None, Plain, Sealed };

    JVPhoto() = default;
    explicit JVPhoto(const CGRect& frame);
    void setup();

    void setUrl(std::string url) { m_url = std::move(url); }
    void setStrUrl(std::string strUrl) { m_strUrl = std::move(strUrl); }
    const std::string& url() const { return m_url; }
    const std::string& strUrl() const { return m_strUrl; }
    void setDelegate(std::weak_ptr<JVPhotoDelegate> delegate) { m_delegate = std::move(delegate); }
    void setBounces(bool bounces);

    void loadPhotoToShow();
    void resizeWithAnimated(bool animated);
    // Ends a load (the loaders call it; tests hand a picture or none).
    void loadDidFinish(UIImagePtr image);

    // What text gives: a sealed picture for exactly one "@" whose parts pass
    // the checks, a plain address for any other http(s) text, else nothing.
    static Source sourceOfText(const std::string& text, Sealed* sealed = nullptr);
    static double maximumScale();

    double zoomScale() const { return m_zoom; }
    void setZoomScale(double zoom);
    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }
    bool imageDownloaded() const { return m_imageDownloaded; }
    bool isLoading() const { return m_loading; }
    std::shared_ptr<UIScrollView> zoomScrollView() const { return m_scroll; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> indicatorLabel() const { return m_indicatorLabel; }

    void singleTapped();
    // A double tap at a point of the image view (in its own, unzoomed units).
    void doubleTappedAt(CGPoint pointInImage);

private:
    void showLoading();
    void placeImage();

    std::string m_url, m_strUrl;
    std::weak_ptr<JVPhotoDelegate> m_delegate;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::shared_ptr<UILabel> m_indicatorLabel;
    std::shared_ptr<UITapGestureRecognizer> m_singleTap, m_doubleTap;
    CGSize m_imageSize {};
    double m_minScale { 1 }, m_maxScale { 1 }, m_zoom { 1 }, m_pinchStart { 1 };
    bool m_imageDownloaded { false };
    bool m_loading { false };
};
