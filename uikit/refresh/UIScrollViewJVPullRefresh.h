#pragma once
// The app's standard pull-to-refresh on a list: the text header with the
// app's texts, fading with the pull, that calls the target's action 0.3 s
// after the refresh starts, while the target still exists. Ending the
// refresh is the target's business.
//
//   jv_addPullRefreshWithTarget_action(*tableView, self, [](Screen& s) { s.reload(); });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

class UIScrollView;

void jv_addPullRefreshWithTarget_action(UIScrollView& scrollView, std::weak_ptr<void> target,
    std::function<void()> action);

template<class Target, class Fn>
void jv_addPullRefreshWithTarget_action(UIScrollView& scrollView, const std::shared_ptr<Target>& target, Fn fn)
{
    std::weak_ptr<Target> weak = target;
    jv_addPullRefreshWithTarget_action(scrollView, std::weak_ptr<void>(target), [weak, fn] {
        if (auto t = weak.lock())
            fn(*t);
    });
}
