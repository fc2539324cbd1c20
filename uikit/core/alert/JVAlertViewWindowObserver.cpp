/*
 * Turns the visible and hidden notifications of alert windows into a stack in which the newest
 * live window wins. Both handlers pass through one filter, so other windows do not reach the list.
 * Becoming visible adds a window or pushes a covered one back; becoming hidden restores the newest
 * survivor once the hidden window has been freed. The list holds weak containers, so entries die
 * with their windows and are swept whenever lastWindow runs.
 */
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

JV_REGISTER_CLASS(JVAlertViewWindowContainer);
JV_REGISTER_CLASS(JVAlertViewWindowObserver);

namespace {

std::shared_ptr<UIWindow> alertWindowOf(const NSNotification& note)
{
    // A note whose object is null or not a UIWindow casts to null and is ignored.
    auto window = std::dynamic_pointer_cast<UIWindow>(note.object);
    if (!window || std::string_view(window->className()).find("Alert") == std::string_view::npos)
        return nullptr;
    return window;
}

} // namespace

std::shared_ptr<JVAlertViewWindowContainer> JVAlertViewWindowContainer::containerWithWindow(
    const std::shared_ptr<UIWindow>& window)
{
    auto container = std::make_shared<JVAlertViewWindowContainer>();
    container->m_window = window;
    return container;
}

std::shared_ptr<JVAlertViewWindowObserver> JVAlertViewWindowObserver::sharedInstance()
{
    // The heap object behind this reference is never deleted, so the observer outlives static
    // destruction at exit.
    static auto& instance = *new auto(std::make_shared<JVAlertViewWindowObserver>());
    return instance;
}

void JVAlertViewWindowObserver::startObserving()
{
    if (m_observing)
        return;
    m_observing = true;
    auto self = sharedFromThis<JVAlertViewWindowObserver>();
    std::weak_ptr<JVAlertViewWindowObserver> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIWindowDidBecomeVisibleNotification, [weak](const NSNotification& note) {
        if (auto s = weak.lock())
            if (auto window = alertWindowOf(note))
                s->windowDidBecomeVisible(window);
    });
    center.addObserver(self, UIWindowDidBecomeHiddenNotification, [weak](const NSNotification& note) {
        if (auto s = weak.lock())
            if (auto window = alertWindowOf(note))
                s->windowDidBecomeHidden(window);
    });
}

std::shared_ptr<UIWindow> JVAlertViewWindowObserver::lastWindow()
{
    // Sweeping first makes back() a container whose window is still alive.
    std::erase_if(m_windowsArray, [](const auto& c) { return c->window() == nullptr; });
    return m_windowsArray.empty() ? nullptr : m_windowsArray.back()->window();
}

bool JVAlertViewWindowObserver::isWindowsArrayContains(const UIWindow* window) const
{
    return std::any_of(m_windowsArray.begin(), m_windowsArray.end(),
        [window](const auto& c) { return c->window().get() == window; });
}

void JVAlertViewWindowObserver::windowDidBecomeVisible(const std::shared_ptr<UIWindow>& window)
{
    // Read before the push below; afterwards lastWindow would return the new window itself.
    auto last = lastWindow();
    if (!isWindowsArrayContains(window.get())) {
        // An alert window of another kind covers ours.
        if (last && !window->isKindOfClass(JVAlertViewWindow::kClassName))
            last->setHidden(true);
        m_windowsArray.push_back(JVAlertViewWindowContainer::containerWithWindow(window));
        return;
    }
    // Only the newest alert window may show.
    if (last && last != window) {
        // With A then B listed, A turning visible is hidden again and B becomes key.
        window->setHidden(true);
        last->makeKeyAndVisible();
    }
}

void JVAlertViewWindowObserver::windowDidBecomeHidden(const std::shared_ptr<UIWindow>& window)
{
    std::weak_ptr<UIWindow> weakWindow = window;
    std::weak_ptr<JVAlertViewWindowObserver> weak = sharedFromThis<JVAlertViewWindowObserver>();
    // The caller still holds the window during this call, so whether it is gone can only be judged
    // on a later turn.
    DispatchQueue::main()->async([weakWindow, weak] {
        auto self = weak.lock();
        // A window still held elsewhere is only covered, not gone.
        if (!self || !weakWindow.expired())
            return;
        if (auto last = self->lastWindow())
            last->makeKeyAndVisible();
    });
}
