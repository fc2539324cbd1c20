#pragma once
// One process-wide observer told after every controller's viewDidAppear:
// the page a user now sees (the analytics page view; the platform's
// method exchange on viewDidAppear:). Called on the main thread; observers
// are kept for the life of the process.

#include <functional>
#include <string>

class UIViewController;

void addViewControllerAppearanceObserver(std::function<void(UIViewController& controller)> observer);
// The same after every viewDidDisappear: how long a page was seen.
void addViewControllerDisappearanceObserver(std::function<void(UIViewController& controller)> observer);
