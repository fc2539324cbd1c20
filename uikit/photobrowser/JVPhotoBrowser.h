#pragma once
// JVPhotoBrowser: photos full screen on black, one a page, swiped
// sideways, starting at a chosen photo; each page (JVPhoto) loads its
// picture when a swipe comes to rest on it, once. Leaving a page brings it
// back to its fitting zoom. A single tap closes the browser. The badge
// ("2/3") shows at the bottom right only when asked for.
//
//   auto browser = JVPhotoBrowser::initWithstrURLs({ a, b, c }, 1);
//   if (browser) { browser->setShowIndexIndicator(true); JV_TopViewController()->presentViewController(browser, true); }
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/photobrowser/JVPhoto.h"

class UILabel;

class JVPhotoBrowserIndicator : public UIView {
    JV_CLASS(JVPhotoBrowserIndicator, UIView)
public:
    JVPhotoBrowserIndicator() = default;
    explicit JVPhotoBrowserIndicator(const CGRect& frame);
    void setText(const std::string& text);
    std::shared_ptr<UILabel> label() const { return m_label; }
    std::shared_ptr<UIView> blurView() const { return m_blur; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_blur;
    std::shared_ptr<UILabel> m_label;
};

class JVPhotoBrowser : public UIViewController, public UIScrollViewDelegate, public JVPhotoDelegate {
    JV_CLASS(JVPhotoBrowser, UIViewController)
public:
    // Null for a missing or empty list; an index out of range starts at 0.
    static std::shared_ptr<JVPhotoBrowser> initWithURLs(const std::vector<std::string>& urls, long index);
    static std::shared_ptr<JVPhotoBrowser> initWithstrURLs(const std::vector<std::string>& strUrls, long index);
    // Presents a browser from the top screen; null when there is nothing to show.
    static std::shared_ptr<JVPhotoBrowser> presentOnTop(const std::vector<std::string>& strUrls, long index, bool showIndex);

    void setShowIndexIndicator(bool show);
    bool showIndexIndicator() const { return m_showIndexIndicator; }
    void setPhotoBounces(bool bounces) { m_photoBounces = bounces; }

    void viewDidLoad() override;
    // Over the photos: no status bar, upright only.
    bool prefersStatusBarHidden() const override { return true; }
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void photoDidTapped(JVPhoto& photo) override;

    void scrollViewPageToIndex(long index, bool animated);
    long scrollViewCurrentPage() const;
    long displayPhotoIndex() const { return m_displayPhotoIndex; }
    long lastPhotoIndex() const { return m_lastPhotoIndex; }
    std::size_t count() const { return m_urls.size(); }
    const std::vector<std::shared_ptr<JVPhoto>>& photoArray() const { return m_photoArray; }
    std::shared_ptr<UIScrollView> pageScrollView() const { return m_pageScrollView; }
    std::shared_ptr<JVPhotoBrowserIndicator> idxIndicator();
    std::string indicatorText(long index) const;

protected:
    // What the initialisers set; for screens built on the browser.
    void configure(std::vector<std::string> urls, long index, bool asText);
    const std::vector<std::string>& urlList() const { return m_urls; }

private:
    static std::shared_ptr<JVPhotoBrowser> make(const std::vector<std::string>& urls, long index, bool asText);

    std::vector<std::string> m_urls;
    bool m_asText { false };
    long m_displayPhotoIndex { 0 };
    long m_lastPhotoIndex { -1 };
    bool m_photoBounces { false };
    bool m_showIndexIndicator { false };
    std::shared_ptr<UIScrollView> m_pageScrollView;
    std::vector<std::shared_ptr<JVPhoto>> m_photoArray;
    std::shared_ptr<JVPhotoBrowserIndicator> m_idxIndicator;
};
