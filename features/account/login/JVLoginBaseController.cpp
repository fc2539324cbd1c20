/*
 * Builds the shared page frame in viewDidLoad and gives subclasses a lazily made title label,
 * touch cover and request service. The frame steps are virtual, so a subclass can replace one and
 * keep the order. A request is bracketed by startLoadingWithButton, which puts the cover on the
 * key window, and stopLoadingWithButton, which takes it off. Because the cover hangs in the window
 * and not in this screen's view, viewDidDisappear and the destructor remove it too.
 */
#include "features/account/login/JVLoginBaseController.h"

#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginBaseController);
JV_INSTANCE_VARIABLES(JVLoginBaseController, m_titleLabel, m_disabelView)

JVLoginBaseController::~JVLoginBaseController()
{
    // Uses the member, not disabelView(), which would create a cover just to remove it.
    if (m_disabelView)
        m_disabelView->removeFromSuperview();
}

void JVLoginBaseController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    layoutTopBarView();
    // The label must be in the view before the next step, since its constraints refer to that
    // view.
    initTitleLabel();
    makeTitleLabelConstraint();
}

void JVLoginBaseController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    if (m_disabelView)
        m_disabelView->removeFromSuperview();
}

void JVLoginBaseController::layoutTopBarView()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(std::string()));
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarBlurAlpha(*this, 0);
}

void JVLoginBaseController::initTitleLabel() { view()->addSubview(titleLabel()); }

void JVLoginBaseController::makeTitleLabelConstraint()
{
    titleLabel()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(view()).offset(JV_NaviBarHeight() + 24);
        make.left().equalTo(view()).offset(24);
        make.right().lessThanOrEqualTo(view()).offset(-24);
    });
}

std::shared_ptr<UILabel> JVLoginBaseController::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setNumberOfLines(1);
        m_titleLabel->setFont(UIFont::boldSystemFontOfSize(26));
        // titleDesc() is read once, when the label is made; a value that changes later does not
        // reach the label.
        m_titleLabel->setAccessibilityIdentifier(titleDesc());
    }
    return m_titleLabel;
}

std::string JVLoginBaseController::pageTitle() { return titleLabel()->text(); }

void JVLoginBaseController::setPageTitle(const std::string& title) { titleLabel()->setText(title); }

// One cover is made, at the screen size of the first use, and reused. Starts therefore do not
// nest: after two starts a single stop uncovers the window.
std::shared_ptr<UIView> JVLoginBaseController::disabelView()
{
    if (!m_disabelView) {
        m_disabelView = std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
        m_disabelView->setAccessibilityIdentifier(kCoverIdentifier);
    }
    return m_disabelView;
}

std::shared_ptr<JVLoginModuleRequestBiz> JVLoginBaseController::service()
{
    if (!m_service)
        m_service = std::make_shared<JVLoginModuleRequestBiz>();
    return m_service;
}

// A null button is allowed and gives the cover without a spinner. Without a key window the spinner
// runs but nothing is covered.
void JVLoginBaseController::startLoadingWithButton(const std::shared_ptr<JVLoginButton>& button)
{
    if (button)
        button->startLoading();
    auto app = UIApplication::sharedApplication();
    if (auto window = app ? app->keyWindow() : nullptr)
        window->addSubview(disabelView());
}

void JVLoginBaseController::stopLoadingWithButton(const std::shared_ptr<JVLoginButton>& button)
{
    if (button)
        button->stopLoading();
    disabelView()->removeFromSuperview();
}

// Swaps whichever controller is on top, which need not be this one: [A, B] with C becomes [A, C],
// and an empty stack becomes [C]. Without a navigation controller or a new controller the stack
// stays as it is.
void JVLoginBaseController::resetCurrentVC(const std::shared_ptr<UIViewController>& controller)
{
    auto nav = navigationController();
    if (!nav || !controller)
        return;
    auto stack = nav->viewControllers();
    if (!stack.empty())
        stack.pop_back();
    stack.push_back(controller);
    nav->setViewControllers(stack, false);
}

void JVLoginBaseController::endEditing()
{
    auto app = UIApplication::sharedApplication();
    auto window = app ? app->keyWindow() : nullptr;
    if (window && window->firstResponder())
        window->firstResponder()->resignFirstResponder();
}
