#include "features/panel/web/JVHybridImageGalleryVC.h"

#include <algorithm>
#include <cmath>

#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHybridImageGalleryVC);

JVHybridImageGalleryVC::JVHybridImageGalleryVC(std::vector<std::string> urls, std::size_t initialIndex)
    : m_urls(std::move(urls))
    , m_index(m_urls.empty() ? 0 : std::min(initialIndex, m_urls.size() - 1))
{
}

void JVHybridImageGalleryVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    m_scroll = std::make_shared<UIScrollView>(root->bounds());
    m_scroll->setPagingEnabled(true);
    m_scroll->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    root->addSubview(m_scroll);
    for (std::size_t i = 0; i < m_urls.size(); ++i) {
        auto page = std::make_shared<UIImageView>();
        page->setContentMode(UIViewContentMode::ScaleAspectFit);
        page->setAccessibilityIdentifier("gallery_page_" + std::to_string(i));
        m_scroll->addSubview(page);
        m_pages.push_back(page);
        load(i);
    }
    m_indicatorLabel = std::make_shared<UILabel>();
    m_indicatorLabel->setTextColor(UIColor::whiteColor());
    m_indicatorLabel->setFont(UIFont::systemFontOfSize(15));
    m_indicatorLabel->setTextAlignment(NSTextAlignment::Center);
    m_indicatorLabel->setAccessibilityIdentifier("gallery_indicator");
    root->addSubview(m_indicatorLabel);
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setTitle("\u2715", UIControlStateNormal);
    m_close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("gallery_close");
    std::weak_ptr<JVHybridImageGalleryVC> weak = sharedFromThis<JVHybridImageGalleryVC>();
    m_close->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->close();
    }, UIControlEventTouchUpInside);
    root->addSubview(m_close);
    refreshIndicator();
}

void JVHybridImageGalleryVC::load(std::size_t page)
{
    auto parts = JVHybridURLParts::of(m_urls[page]);
    if (!parts || (parts->scheme != "https" && parts->scheme != "http"))
        return;
    std::weak_ptr<UIImageView> target = m_pages[page];
    auto task = NSURLSession::sharedSession()->dataTaskWithRequest_completionHandler(
        NSURLRequest::requestWithURL(m_urls[page]),
        [target](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (error || !http || http->statusCode() / 100 != 2)
                return;
            auto image = UIImage::imageWithData(data);
            DispatchQueue::main()->async([target, image] {
                if (auto view = target.lock(); view && image)
                    view->setImage(image);
            });
        });
    task->resume();
}

void JVHybridImageGalleryVC::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (!m_scroll)
        return;
    CGRect b = view()->bounds();
    m_scroll->setFrame(b);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setFrame(CGRect::make(double(i) * b.width(), 0, b.width(), b.height()));
    m_scroll->setContentSize({ double(m_pages.size()) * b.width(), b.height() });
    if (!m_placed && b.width() > 0) {
        m_placed = true;
        m_scroll->setContentOffset({ double(m_index) * b.width(), 0 });
    }
    m_indicatorLabel->setFrame(CGRect::make(60, 24, std::max(0.0, b.width() - 120), 30));
    m_close->setFrame(CGRect::make(8, 20, 44, 44));
}

void JVHybridImageGalleryVC::scrollViewDidScroll(UIScrollView& scrollView)
{
    double width = scrollView.bounds().width();
    if (width <= 0 || m_pages.empty())
        return;
    double page = std::round(scrollView.contentOffset().x / width);
    m_index = std::size_t(std::clamp(page, 0.0, double(m_pages.size() - 1)));
    refreshIndicator();
}

void JVHybridImageGalleryVC::refreshIndicator()
{
    if (!m_indicatorLabel)
        return;
    m_indicatorLabel->setHidden(!m_indicator || m_urls.empty());
    m_indicatorLabel->setText(std::to_string(m_index + 1) + " / " + std::to_string(m_urls.size()));
}

void JVHybridImageGalleryVC::close() { dismissViewControllerAnimated(true); }

std::shared_ptr<JVHybridImageGalleryVC> JVHybridImageGalleryVC::presentOnTop(std::vector<std::string> urls, std::size_t index)
{
    auto top = JV_TopViewController();
    if (!top || urls.empty())
        return nullptr;
    auto gallery = std::make_shared<JVHybridImageGalleryVC>(std::move(urls), index);
    gallery->setDisplayPageIndicator(true);
    top->presentViewController(gallery, true);
    return gallery;
}
