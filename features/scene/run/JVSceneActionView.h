#pragma once
// JVSceneActionView: the run card that floats above the app while a
// tap-to-run scene runs: the scene's name, a scrolling list of one row
// per action (JVActionTableViewCell) with its state from the run sheet
// (JVSceneRunSheet), however many there are, and the button that closes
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

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIView.h"

struct JarvoSmartSceneActionModel;
class JVActionTableViewCell;
class JVSceneRunSheet;
class UIButton;
class UIControl;
class UILabel;
class UITableView;
class UIWindow;

inline constexpr const char* kJVSceneCommentCheckNotification = "JVAPPCommentCheckNotification";

class JVSceneActionView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVSceneActionView, UIView)
public:
    static std::shared_ptr<JVSceneActionView> show(const std::shared_ptr<JVSceneRunSheet>& sheet);
    // The card currently up, nullptr when none.
    static std::shared_ptr<JVSceneActionView> current();

    void hide();
    void reload();
    // The texts of the rows on screen, title, subtitle and error text
    // joined by newlines (tests).
    std::vector<std::string> rowTexts() const;
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    // The cell of a row on screen; nullptr when it is scrolled away.
    std::shared_ptr<JVActionTableViewCell> cellAt(std::size_t row) const;
    const std::shared_ptr<UIButton>& knownButton() const { return m_button; }
    bool isShowing() const { return m_window != nullptr; }
    // What a row calls its action: the device's or group's name, else the kind.
    static std::string displayName(const JarvoSmartSceneActionModel& action);
    // The text of a row's state.
    static std::string statusText(std::int64_t status);

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void build();

    std::shared_ptr<JVSceneRunSheet> m_sheet;
    std::shared_ptr<UIWindow> m_window;
    std::weak_ptr<UIWindow> m_previousKey;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_button;
};
