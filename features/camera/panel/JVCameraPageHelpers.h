#pragma once
// What the camera pages share besides their base class: a block that runs
// only while its page lives, the clear navigation bar with a white back
// item and title, the question before a recording is ended, the day's
// time bar as the playback pages style it, the missing card's cover, and the background and
// foreground observers a playing page keeps.
//
//   button->addTarget(jv_camera_weakly(self, [](Page& page, UIControl&) { page.snap(); }), UIControlEventTouchUpInside);
//   m_lifecycle.observe(self, [weak] { ... background ... }, [weak] { ... foreground ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

// `f(page, args...)` while the page lives; nothing once it is gone.
template<class Page, class F> auto jv_camera_weakly(const std::shared_ptr<Page>& page, F f)
{
    std::weak_ptr<Page> weak = page;
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

// A clear bar without separator, a white back item and a white title.
void jv_camera_setClearNavigationBar(UIViewController& page, const std::string& title);
// The page's plain back item, tinted: kept in `kept` at the first call,
// before the page sets another (a selection's "Cancel"), and set again at
// each call, since the bar keeps a page's back item until it is replaced.
void jv_camera_restoreBackItem(UIViewController& page, JVNavigationBarItemPtr& kept, UIColorPtr tint);
// Runs `decided(true)` at once unless `recording`; otherwise asks first,
// the localised `titleKey` as the alert's title and no message: "Confirm" runs `stopRecording` and
// `decided(true)` once it calls back that the file is closed (a page that
// goes before may release the camera under the file), "cancel"
// `decided(false)`.
using JVCameraStopRecording = std::function<void(std::function<void()> closed)>;
void jv_camera_askBeforeEndingRecording(bool recording, const std::string& titleKey, JVCameraStopRecording stopRecording,
    std::function<void(bool)> decided);
// A function button of a camera page's bar: the panel bundle's picture, or
// the localised title where the bundle has none; `identifier` for tests and
// the title read aloud either way.
std::shared_ptr<JVCameraFuncLoadingButton> jv_camera_funcButton(const char* image, const char* title, const char* identifier);
// The playback pages' bar: clear, held within the day, 24 pt bar with short
// marks, times 6 pt from the top, 90 pt per mark.
void jv_camera_styleDayTimeBar(JVCameraTimeLineScrollView& bar, const std::string& identifier);

// The application's background and foreground notifications for one page,
// and the audio session's interruptions: one that begins as the background,
// one that ends as the foreground.
class JVCameraAppLifecycle {
public:
    ~JVCameraAppLifecycle() { stop(); }
    void observe(const std::shared_ptr<NSObject>& owner, std::function<void()> background, std::function<void()> foreground);
    void stop();

private:
    std::vector<NSNotificationCenter::Token> m_tokens;
};
