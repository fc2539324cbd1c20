#include "uikit/base/JXBaseViewController.h"

#include <cmath>

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/base/JXLoadingView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JXBaseViewController);

namespace {

const char kPresentStyleKey[] = "jv_presentStyle";

} // namespace

JXBaseViewController::JXBaseViewController() : m_statusBarStyle(JXKitTheme::current().preferredStatusBarStyle())
{
    // Every base screen takes part in the navigation kit unless told otherwise.
    setJv_enableJVNaviRender(*this, true);
}

JXBaseViewController::JXBaseViewController(WithQuery) { setJv_enableJVNaviRender(*this, true); }

JXBaseViewController::~JXBaseViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<JXBaseViewController> JXBaseViewController::initWithQuery(const Value& query)
{
    (void)query;
    return std::make_shared<JXBaseViewController>(WithQuery {});
}

void JXBaseViewController::viewDidLoad()
{
    auto empty = std::make_shared<JVEmptyView>();
    if (auto title = titleForEmptyView())
        empty->setTitle(*title);
    if (auto image = imageNameForEmptyView())
        empty->setImage(UIImage::imageNamed(*image));
    setJv_emptyView(*view(), empty);
    view()->setBackgroundColor(JXKitTheme::current().app_bg_color);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setExtendedLayoutIncludesOpaqueBars(true);
    UIViewController::viewDidLoad();
}

void JXBaseViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    m_enterTime = std::int64_t(std::floor(Clock::current().wallNow()));
    if (!m_loadAtFirstTime) {
        m_loadAtFirstTime = true;
        viewDidAppearAtFirstTime(animated);
    } else {
        viewDidAppearNotAtFirstTime(animated);
    }
}

void JXBaseViewController::showProgressView() { JXProgressUtils::showMessag("", nullptr); }

void JXBaseViewController::showProgressView(const std::string& message) { JXProgressUtils::showMessag(message, nullptr); }

void JXBaseViewController::hideProgressView() { JXProgressUtils::hideHUDForView(nullptr, false); }

std::shared_ptr<JXLoadingView> JXBaseViewController::loadingView()
{
    if (!m_loadingView)
        m_loadingView = std::make_shared<JXLoadingView>();
    return m_loadingView;
}

void JXBaseViewController::showLoadingView()
{
    auto loading = loadingView();
    auto root = view();
    root->addSubview(loading);
    setJv_centerX(*loading, jv_centerX(*root));
    setJv_centerY(*loading, jv_centerY(*root));
}

void JXBaseViewController::hideLoadingView()
{
    if (!m_loadingView)
        return;
    m_loadingView->removeFromSuperview();
    m_loadingView.reset();
}

void JXBaseViewController::setStatusBarStyle(UIStatusBarStyle style)
{
    m_statusBarStyle = style;
    setNeedsStatusBarAppearanceUpdate();
}

void JXBaseViewController::setStatusBarHidden(bool hidden)
{
    m_statusBarHidden = hidden;
    setNeedsStatusBarAppearanceUpdate();
}

UIModalPresentationStyle JXBaseViewController::modalPresentationStyle() const
{
    if (auto stored = attached<UIModalPresentationStyle>(kPresentStyleKey))
        return *stored;
    auto bundle = NSBundle::mainBundle();
    long value = bundle ? bundle->objectForInfoDictionaryKey("JV_ModalPresentationStyle").intValue() : 0;
    return UIModalPresentationStyle(value);
}

void JXBaseViewController::setJXModalPresentationStyle(UIModalPresentationStyle style)
{
    setAttached(kPresentStyleKey, style);
    setModalPresentationStyle(style);
}
