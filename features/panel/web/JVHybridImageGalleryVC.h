#pragma once
// JVHybridImageGalleryVC: pictures of a page in the app's photo browser
// (JVPhotoBrowser): full screen on black, one a page, swiped sideways and
// zoomable, with the position badge when the page indicator is on. Only
// https and http addresses load; any other address shows an empty page, so
// a page cannot have local files shown. The close button ("gallery_close")
// leaves, as does a single tap on a picture.
//
//   auto gallery = std::make_shared<JVHybridImageGalleryVC>(urls, 2);
//   gallery->setDisplayPageIndicator(true);
//   JV_TopViewController()->presentViewController(gallery, true);
//
// Thread-safety: main thread only; downloads answer on the main queue.

#include <memory>
#include <string>
#include <vector>

#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;

class JVHybridImageGalleryVC : public JVPhotoBrowser {
    JV_CLASS(JVHybridImageGalleryVC, JVPhotoBrowser)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVHybridImageGalleryVC(std::vector<std::string> urls = {}, std::size_t initialIndex = 0);

    // Presents a gallery from the top view controller, page indicator on;
    // nothing (nullptr) without pictures or a screen to show them on.
    static std::shared_ptr<JVHybridImageGalleryVC> presentOnTop(std::vector<std::string> urls, std::size_t index);

    const std::vector<std::string>& urls() const { return urlList(); }
    std::size_t currentIndex() const { return std::size_t(displayPhotoIndex()); }
    bool displayPageIndicator() const { return showIndexIndicator(); }
    void setDisplayPageIndicator(bool on) { setShowIndexIndicator(on); }

    void viewDidLoad() override;
    void close();

private:
    std::shared_ptr<UIButton> m_close;
};
