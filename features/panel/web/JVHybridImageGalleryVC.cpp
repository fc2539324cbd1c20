/*
 * Puts a close button over the photo browser and offers a one-call way to present it on the top
 * screen.
 */
#include "features/panel/web/JVHybridImageGalleryVC.h"

#include <algorithm>

#include "platform/uikit/controls/UIButton.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHybridImageGalleryVC);
JV_INSTANCE_VARIABLES(JVHybridImageGalleryVC, m_close)

JVHybridImageGalleryVC::JVHybridImageGalleryVC(std::vector<std::string> urls, std::size_t initialIndex)
{
    // With three addresses, an index of 9 becomes 2. The empty case is split off because size() -
    // 1 would wrap round to a huge number. The index is worked out before the list is moved away.
    long index = urls.empty() ? 0 : long(std::min(initialIndex, urls.size() - 1));
    configure(std::move(urls), index, true);
}

void JVHybridImageGalleryVC::viewDidLoad()
{
    JVPhotoBrowser::viewDidLoad();
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setTitle("\u2715", UIControlStateNormal);
    m_close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("gallery_close");
    m_close->setFrame(CGRect::make(8, 20, 44, 44));
    // The button holds this closure and the gallery holds the button, so a strong reference would
    // keep the gallery alive for good.
    auto weak = weakFromThis<JVHybridImageGalleryVC>();
    m_close->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->close();
    }, UIControlEventTouchUpInside);
    // Added after the base class has loaded its views, so it lies above those already there.
    view()->addSubview(m_close);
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
