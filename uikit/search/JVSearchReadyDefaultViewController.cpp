/*
 * Dims the list while the search field waits for text, and turns a tap or downward swipe into a
 * cancel. The view loads fully transparent; the appear and disappear hooks just set its alpha.
 */
#include "uikit/search/JVSearchReadyDefaultViewController.h"

#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/search/JVSearchController.h"

JV_REGISTER_CLASS(JVSearchReadyDefaultViewController);

void JVSearchReadyDefaultViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    v->setAlpha(0);
    auto self = sharedFromThis<JVSearchReadyDefaultViewController>();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [](JVSearchReadyDefaultViewController& s, UIGestureRecognizer&) { s.cancel(); });
    v->addGestureRecognizer(tap);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->setDirection(UISwipeGestureRecognizerDirectionDown);
    swipe->addTarget(self, [](JVSearchReadyDefaultViewController& s, UIGestureRecognizer&) { s.cancel(); });
    v->addGestureRecognizer(swipe);
}

void JVSearchReadyDefaultViewController::cancel()
{
    // Goes through the same handler as the cancel button, so a search ends one way. Does nothing
    // once the controller is gone.
    if (auto c = searchController(); c && c->searchBar())
        c->searchBarCancelButtonClicked(*c->searchBar());
}

void JVSearchReadyDefaultViewController::viewControllerWillAppearWithAnimation(bool)
{
    // Multiplies with the background's own 0.3, so the black covers at 0.24.
    view()->setAlpha(0.8);
}

void JVSearchReadyDefaultViewController::viewControllerWillDisappearWithAnimation(bool)
{
    view()->setAlpha(0);
}
