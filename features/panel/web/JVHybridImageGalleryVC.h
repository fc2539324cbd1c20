#pragma once
// JVHybridImageGalleryVC: pictures of a page shown full screen on black,
// one a page, swiped sideways, with "n / count" above them when the page
// indicator is on. Pictures come from their https (or http) addresses;
// any other address shows an empty page, so a page cannot have local
// files shown. A picture that does not load or decode stays an empty
// page. The close button ("gallery_close") leaves.
//
//   auto gallery = std::make_shared<JVHybridImageGalleryVC>(urls, 2);
//   gallery->setDisplayPageIndicator(true);
//   JV_TopViewController()->presentViewController(gallery, true);
//
// Thread-safety: main thread only; downloads answer on the main queue.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"

class UIButton;
class UIImageView;
class UILabel;

class JVHybridImageGalleryVC : public UIViewController, public UIScrollViewDelegate {
    JV_CLASS(JVHybridImageGalleryVC, UIViewController)
public:
    explicit JVHybridImageGalleryVC(std::vector<std::string> urls = {}, std::size_t initialIndex = 0);

    // Presents a gallery from the top view controller, page indicator on;
    // nothing (nullptr) without pictures or a screen to show them on.
    static std::shared_ptr<JVHybridImageGalleryVC> presentOnTop(std::vector<std::string> urls, std::size_t index);

    const std::vector<std::string>& urls() const { return m_urls; }
    std::size_t currentIndex() const { return m_index; }
    bool displayPageIndicator() const { return m_indicator; }
    void setDisplayPageIndicator(bool on) { m_indicator = on; }
    // Pictures loaded so far, by page (null while missing).
    const std::vector<std::shared_ptr<UIImageView>>& pages() const { return m_pages; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void close();

private:
    void load(std::size_t page);
    void refreshIndicator();

    std::vector<std::string> m_urls;
    std::size_t m_index;
    bool m_indicator { false };
    bool m_placed { false };
    std::shared_ptr<UIScrollView> m_scroll;
    std::vector<std::shared_ptr<UIImageView>> m_pages;
    std::shared_ptr<UILabel> m_indicatorLabel;
    std::shared_ptr<UIButton> m_close;
};
