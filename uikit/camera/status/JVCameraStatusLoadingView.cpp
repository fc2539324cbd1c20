#include "uikit/camera/status/JVCameraStatusLoadingView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::shared_ptr<LOTAnimationView> loadingAnimation()
{
    auto path = NSBundle::mainBundle()->pathForResource("JVCameraUIKit", "bundle");
    auto view = path ? LOTAnimationView::animationNamed_inBundle("cameraLoading", NSBundle::bundleWithPath(*path)) : nullptr;
    return view ? view : std::make_shared<LOTAnimationView>();
}

} // namespace

JVCameraStatusLoadingView::JVCameraStatusLoadingView(const CGRect& frame) : UIView(frame)
{
    setUserInteractionEnabled(false);
    m_loadingView = loadingAnimation();
    m_loadingView->setLoopAnimation(true);
    m_loadingView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_loadingView->setFrame(CGRect::make(0, 0, 80, 80));
    addSubview(m_loadingView);
    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setTextColor(JV_HexAlphaColor(0xFFFFFF, 0.5));
    m_textLabel->setFont(UIFont::systemFontOfSize(13));
    m_textLabel->setTextAlignment(NSTextAlignment::Center);
    m_textLabel->setNumberOfLines(0);
    m_textLabel->setText(jv_localized("loading"));
    addSubview(m_textLabel);
}

void JVCameraStatusLoadingView::setText(std::string text)
{
    m_textLabel->setText(std::move(text));
    setNeedsLayout();
}

void JVCameraStatusLoadingView::showInView_position(const std::shared_ptr<UIView>& view, CGPoint centre)
{
    if (m_showing || !view)
        return;
    m_showing = true;
    view->addSubview(sharedFromThis<UIView>());
    setCenter(centre);
    m_loadingView->play();
}

void JVCameraStatusLoadingView::hide()
{
    if (!m_showing)
        return;
    removeFromSuperview();
    m_loadingView->stop();
    m_showing = false;
}

void JVCameraStatusLoadingView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    CGSize label = m_textLabel->text().empty() ? CGSize {} : m_textLabel->sizeThatFits(size);
    double top = (size.height - (label.height + 52)) / 2 - 20;
    m_loadingView->setFrame(CGRect::make(size.width / 2 - 40, top, 80, 80));
    m_textLabel->setFrame(CGRect::make(size.width / 2 - label.width / 2, m_loadingView->frame().maxY() - 18, label.width, label.height));
}
