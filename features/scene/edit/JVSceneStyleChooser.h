#pragma once
// JVSceneStyleChooser: the look of the rule being edited: its card colour
// and icon from the cloud's choices (JVSceneStyleDataSource), and, with
// setCovers(true), its cover picture. A choice is written into the edit
// session at once; the page then goes back to the editor.
//
//   auto chooser = std::make_shared<JVSceneStyleChooser>();
//   chooser->setCovers(false);
//   nav->pushViewController(chooser, true);
//
// The page shows the choices held and asks the cloud again at every
// opening; a failed load is shown and the page stays with what it has.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "uikit/base/JXBaseViewController.h"

class UIScrollView;
class UIView;

class JVSceneStyleChooser : public JXBaseViewController {
    JV_CLASS(JVSceneStyleChooser, JXBaseViewController)
public:
    // true: the cover chooser; false: colours and icons.
    void setCovers(bool covers) { m_covers = covers; }
    bool covers() const { return m_covers; }

    void viewDidLoad() override;
    void chooseColor(std::size_t index);
    void chooseIcon(std::size_t index);
    void chooseCover(std::size_t index);

private:
    void layout();
    void back();

    bool m_covers { false };
    std::shared_ptr<UIScrollView> m_scroll;
    std::vector<std::shared_ptr<UIView>> m_views;
};
