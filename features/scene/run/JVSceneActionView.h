#pragma once
// JVSceneActionView: the run card that floats above the app while a
// tap-to-run scene runs: the scene's name, one line per action with its
// state from the run sheet (JVSceneRunSheet), and the button that closes
// it. It lies in a window of its own at alert level over a dimming layer
// that swallows taps, and lets the window go when it closes; closing stops
// the sheet's clock and tells the rating prompt.
//
//   JVSceneActionView::show(sheet);      // the run card of a run
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"

struct JarvoSmartSceneActionModel;
class JVSceneRunSheet;
class UIButton;
class UIControl;
class UILabel;
class UIWindow;

inline constexpr const char* kJVSceneCommentCheckNotification = "JVAPPCommentCheckNotification";

class JVSceneActionView : public UIView {
    JV_CLASS(JVSceneActionView, UIView)
public:
    static std::shared_ptr<JVSceneActionView> show(const std::shared_ptr<JVSceneRunSheet>& sheet);
    // The card currently up, nullptr when none.
    static std::shared_ptr<JVSceneActionView> current();

    void hide();
    void reload();
    // The texts of the rows as shown (tests).
    std::vector<std::string> rowTexts() const;
    const std::shared_ptr<UIButton>& knownButton() const { return m_button; }
    bool isShowing() const { return m_window != nullptr; }
    // What a row calls its action: the device's or group's name, else the kind.
    static std::string displayName(const JarvoSmartSceneActionModel& action);
    // The text of a row's state.
    static std::string statusText(std::int64_t status);

private:
    void build();

    std::shared_ptr<JVSceneRunSheet> m_sheet;
    std::shared_ptr<UIWindow> m_window;
    std::weak_ptr<UIWindow> m_previousKey;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UILabel> m_title;
    std::vector<std::shared_ptr<UILabel>> m_rows;
    std::shared_ptr<UIButton> m_button;
};
