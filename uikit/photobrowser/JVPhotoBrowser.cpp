/*
 * Builds a full-screen pager of photos and the small frosted counter drawn over it. The factories
 * store the list and the starting index, and the pages themselves are made in viewDidLoad, one
 * JVPhoto per entry in a paging scroll view. After that the page changes on two paths,
 * scrollViewPageToIndex from code and scrollViewDidEndDecelerating from a swipe. Both move
 * m_displayPhotoIndex into m_lastPhotoIndex and ask the page arrived at to load. m_urls and
 * m_photoArray keep the same order, so one index serves both.
 */
#include "uikit/photobrowser/JVPhotoBrowser.h"

#include <cmath>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPhotoBrowserIndicator);
JV_REGISTER_CLASS(JVPhotoBrowser);

JVPhotoBrowserIndicator::JVPhotoBrowserIndicator(const CGRect& frame)
    : UIView(frame)
{
    // A light frosted badge.
    m_blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::ExtraLight));
    m_blur->setFrame(bounds());
    addSubview(m_blur);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(14));
    m_label->setTextColor(UIColor::colorWithHex(0x22242C));
    m_label->setTextAlignment(NSTextAlignment::Center);
    // Added after the blur so the text draws on top of it. The label has no frame yet;
    // layoutSubviews gives it one.
    addSubview(m_label);
}

void JVPhotoBrowserIndicator::setText(const std::string& text)
{
    // A badge made with the default constructor has neither label nor blur, hence the null checks
    // here and in layoutSubviews.
    if (m_label)
        m_label->setText(text);
}

void JVPhotoBrowserIndicator::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_blur)
        m_blur->setFrame(bounds());
    if (m_label)
        m_label->setFrame(bounds());
}

std::shared_ptr<JVPhotoBrowser> JVPhotoBrowser::make(const std::vector<std::string>& urls, long index, bool asText)
{
    if (urls.empty())
        return nullptr;
    auto browser = std::make_shared<JVPhotoBrowser>();
    browser->configure(urls, index, asText);
    return browser;
}

void JVPhotoBrowser::configure(std::vector<std::string> urls, long index, bool asText)
{
    setModalPresentationStyle(UIModalPresentationStyle::Custom);
    // Shown over its presenter, it still decides the status bar.
    setModalPresentationCapturesStatusBarAppearance(true);
    setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    // The range check reads urls.size(), so it has to come before the move below empties urls.
    m_displayPhotoIndex = index >= 0 && index < long(urls.size()) ? index : 0;
    m_urls = std::move(urls);
    m_asText = asText;
    // -1 means that no photo has been left yet.
    m_lastPhotoIndex = -1;
    m_photoBounces = false;
}

std::shared_ptr<JVPhotoBrowser> JVPhotoBrowser::initWithURLs(const std::vector<std::string>& urls, long index)
{
    return make(urls, index, false);
}

std::shared_ptr<JVPhotoBrowser> JVPhotoBrowser::initWithstrURLs(const std::vector<std::string>& strUrls, long index)
{
    return make(strUrls, index, true);
}

std::shared_ptr<JVPhotoBrowser> JVPhotoBrowser::presentOnTop(const std::vector<std::string>& strUrls, long index, bool showIndex)
{
    auto browser = initWithstrURLs(strUrls, index);
    auto top = JV_TopViewController();
    if (!browser || !top)
        return nullptr;
    // Works before the view is loaded: idxIndicator makes the badge on demand, and viewDidLoad
    // later adds that same badge to the view.
    browser->setShowIndexIndicator(showIndex);
    top->presentViewController(browser, true);
    return browser;
}

std::shared_ptr<JVPhotoBrowserIndicator> JVPhotoBrowser::idxIndicator()
{
    if (!m_idxIndicator) {
        m_idxIndicator = std::make_shared<JVPhotoBrowserIndicator>(CGRect { 0, 0, 50, 20 });
        // Half of the 20 point height, which gives the badge fully round ends.
        m_idxIndicator->layer()->setCornerRadius(10);
        m_idxIndicator->setClipsToBounds(true);
        m_idxIndicator->setHidden(true);
        m_idxIndicator->setAccessibilityIdentifier("photo_browser_index");
    }
    return m_idxIndicator;
}

void JVPhotoBrowser::setShowIndexIndicator(bool show)
{
    m_showIndexIndicator = show;
    idxIndicator()->setHidden(!show);
}

std::string JVPhotoBrowser::indicatorText(long index) const
{
    // Indexes count from 0 and the text from 1: index 1 of 3 photos gives "2/3".
    return std::to_string(index + 1) + "/" + std::to_string(m_urls.size());
}

void JVPhotoBrowser::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    CGRect b = root->bounds();
    m_pageScrollView = std::make_shared<UIScrollView>(b);
    m_pageScrollView->setPagingEnabled(true);
    m_pageScrollView->setShowsHorizontalScrollIndicator(false);
    m_pageScrollView->setShowsVerticalScrollIndicator(false);
    // m_photoBounces is read only while the view loads, here and for each page, so setPhotoBounces
    // has to be called before that.
    m_pageScrollView->setBounces(m_photoBounces);
    m_pageScrollView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(sharedFromThis<JVPhotoBrowser>()));
    root->addSubview(m_pageScrollView);
    m_pageScrollView->setContentSize(CGSize { b.size.width * double(m_urls.size()), b.size.height });
    auto self = std::dynamic_pointer_cast<JVPhotoDelegate>(sharedFromThis<JVPhotoBrowser>());
    for (std::size_t i = 0; i < m_urls.size(); ++i) {
        // Pages stand side by side, each as wide as the view: at a width of 390, three photos make
        // a content width of 1170 and the third page starts at 780.
        auto photo = std::make_shared<JVPhoto>(CGRect { b.size.width * double(i), 0, b.size.width, b.size.height });
        photo->setup();
        photo->setBounces(m_photoBounces);
        photo->setDelegate(self);
        if (m_asText)
            photo->setStrUrl(m_urls[i]);
        else
            photo->setUrl(m_urls[i]);
        m_pageScrollView->addSubview(photo);
        m_photoArray.push_back(photo);
    }
    // Comes after the loop because it loads the starting photo through m_photoArray, which must be
    // filled by then.
    scrollViewPageToIndex(m_displayPhotoIndex, false);
    auto badge = idxIndicator();
    root->addSubview(badge);
    CGRect f = badge->frame();
    badge->setFrame(CGRect { JV_ScreenWidth() - 20 - f.size.width, JV_ScreenHeight() - JV_ScreenSafeBottom() - 20 - f.size.height,
        f.size.width, f.size.height });
    badge->setText(indicatorText(m_displayPhotoIndex));
}

long JVPhotoBrowser::scrollViewCurrentPage() const
{
    double width = m_pageScrollView ? m_pageScrollView->bounds().size.width : 0;
    if (!m_pageScrollView || width <= 0)
        return 0;
    // Truncation counts a page only once its left edge is reached: at a width of 390, offset 600
    // is still page 1. Before layout, with no scroll view or no width, the answer is 0.
    return long(std::trunc(m_pageScrollView->contentOffset().x / width));
}

void JVPhotoBrowser::scrollViewPageToIndex(long index, bool animated)
{
    if (!m_pageScrollView)
        return;
    m_pageScrollView->setContentOffset_animated(CGPoint { view()->bounds().size.width * double(index), 0 }, animated);
    m_lastPhotoIndex = m_displayPhotoIndex;
    // An animated scroll has not arrived yet, so its target is taken as the page; otherwise the
    // page is read back from the offset just set.
    m_displayPhotoIndex = animated ? index : scrollViewCurrentPage();
    if (m_displayPhotoIndex >= 0 && std::size_t(m_displayPhotoIndex) < m_photoArray.size())
        m_photoArray[std::size_t(m_displayPhotoIndex)]->loadPhotoToShow();
}

void JVPhotoBrowser::scrollViewDidEndDecelerating(UIScrollView&)
{
    long page = scrollViewCurrentPage();
    // A swipe that falls back to the page it began on ends here, so that photo keeps its zoom and
    // is not asked to load again.
    if (page == m_displayPhotoIndex || page < 0 || std::size_t(page) >= m_photoArray.size())
        return;
    idxIndicator()->setText(indicatorText(page));
    // The old index must be saved before it is overwritten. Going from page 0 to page 1 resets the
    // zoom of page 0 and then loads page 1.
    m_lastPhotoIndex = m_displayPhotoIndex;
    m_displayPhotoIndex = page;
    if (m_lastPhotoIndex >= 0 && std::size_t(m_lastPhotoIndex) < m_photoArray.size())
        m_photoArray[std::size_t(m_lastPhotoIndex)]->resizeWithAnimated(false);
    m_photoArray[std::size_t(m_displayPhotoIndex)]->loadPhotoToShow();
}

void JVPhotoBrowser::photoDidTapped(JVPhoto&)
{
    // An embedded browser closes the screen that presented it.
    if (presentingViewController())
        dismissViewControllerAnimated(true);
    else if (auto parent = parentViewController())
        parent->dismissViewControllerAnimated(true);
}
