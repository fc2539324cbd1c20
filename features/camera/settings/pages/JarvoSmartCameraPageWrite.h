#pragma once
// JarvoSmartCameraPageWrite: one data-point write on behalf of a settings
// page: the progress indicator on the page's view while it runs, the
// camera's reported value to `done`, and on a failure the settings toast
// with the error's description (which takes the indicator away) before
// `failed`.
// Both blocks hold the page weakly: a page that is gone hears nothing.
//
//   JarvoSmartCameraPageWrite::write(*this, Value(true), "134",
//       [](Page& p, const Value& reported) { ... }, [](Page& p, const NSError&) { p.tableView()->reloadData(); });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/JXProgressUtils.h"

namespace JarvoSmartCameraPageWrite {

using Send = std::function<void(JarvoSmartCameraDPManager&, JarvoSmartCameraDPManager::Success, JarvoSmartCameraDPManager::Failure)>;

// `hudPage`: the page whose view shows the indicator and that says the
// failure (the selector page over the writer, say); the writer's own when
// null.
template<class Page>
void run(Page& page, Send send, std::function<void(Page&, const Value&)> done, std::function<void(Page&, const NSError&)> failed,
    JarvoSmartCameraBaseSettingViewController* hudPage)
{
    std::weak_ptr<Page> weak = page.template weakFromThis<Page>();
    JarvoSmartCameraBaseSettingViewController& shown = hudPage ? *hudPage : static_cast<JarvoSmartCameraBaseSettingViewController&>(page);
    std::weak_ptr<JarvoSmartCameraBaseSettingViewController> weakShown = shown.weakFromThis<JarvoSmartCameraBaseSettingViewController>();
    std::weak_ptr<UIView> weakView = shown.view();
    JXProgressUtils::showMessag("", shown.view());
    send(*page.dpManager(),
        [weak, weakView, done](const Value& reported) {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, false);
            if (auto self = weak.lock(); self && done)
                done(*self, reported);
        },
        [weak, weakView, weakShown, failed](const NSError& error) {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, false);
            if (auto s = weakShown.lock())
                s->jv_showToast(error.localizedDescription());
            if (auto self = weak.lock(); self && failed)
                failed(*self, error);
        });
}

// A point by its id ("134").
template<class Page>
void write(Page& page, const Value& value, const std::string& dp, std::function<void(Page&, const Value&)> done,
    std::function<void(Page&, const NSError&)> failed = nullptr, JarvoSmartCameraBaseSettingViewController* hudPage = nullptr)
{
    run<Page>(page, [value, dp](JarvoSmartCameraDPManager& m, auto ok, auto bad) { m.setValue_forDP(value, dp, ok, bad); },
        std::move(done), std::move(failed), hudPage);
}

// A point by its code ("ipc_flip").
template<class Page>
void writeCode(Page& page, const Value& value, const std::string& code, std::function<void(Page&, const Value&)> done,
    std::function<void(Page&, const NSError&)> failed = nullptr, JarvoSmartCameraBaseSettingViewController* hudPage = nullptr)
{
    run<Page>(page, [value, code](JarvoSmartCameraDPManager& m, auto ok, auto bad) { m.setValue_forDPCode(value, code, ok, bad); },
        std::move(done), std::move(failed), hudPage);
}

} // namespace JarvoSmartCameraPageWrite
