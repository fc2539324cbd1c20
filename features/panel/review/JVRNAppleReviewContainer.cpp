#include "features/panel/review/JVRNAppleReviewContainer.h"

#include "features/panel/review/JVRCTReviewManager.h"
#include "features/panel/review/JVRNAppleReviewBundle.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/script/ScriptRootView.h"
#include "platform/uikit/graphics/UIColor.h"

std::shared_ptr<JVRNAppleReviewContainer> JVRNAppleReviewContainer::initWithInitialProperties(Value properties)
{
    auto container = std::make_shared<JVRNAppleReviewContainer>();
    container->m_properties = properties.isDictionary() ? std::move(properties) : Value::dict();
    return container;
}

void JVRNAppleReviewContainer::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setStatusBarStyle(UIStatusBarStyle::LightContent);
    setStatusBarHidden(false);
    setJv_topBarHidden(*this, true);
    setJv_topBarUseAlphaInsteadHidden(*this, false);
    m_bridge = std::make_shared<JVRCTBridge>();
    m_bridge->setDelegate(JVRNAppleReviewBundle::sharedInstance());
    m_bridge->setUp();
    JVRCTReviewManager::setReviewContainerBridge(m_bridge);
    m_rootView = ScriptRootView::make(m_bridge, JVRNAppleReviewBundle::moduleName(), m_properties);
    m_bridge->setRootView(m_rootView);
    m_rootView->setFrame(view()->bounds());
    m_rootView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(m_rootView);
}

void JVRNAppleReviewContainer::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    JVRCTReviewManager::dispatchEvent("onShow", "container");
}

void JVRNAppleReviewContainer::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    JVRCTReviewManager::dispatchEvent("onHide", "container");
}
