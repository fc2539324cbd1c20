#pragma once
// JVAddSmartViewController: the full-screen chooser the tab's add button
// presents: a title, a short instruction, a card for a tap-to-run scene,
// one for an automation, and a round close button. Both cards open the
// add-smart guide through their routes (which check that the user
// administers the current home); the close button dismisses the
// presented stack.
//
//   JVSceneScreens::present(std::make_shared<JVAddSmartViewController>());
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "uikit/base/JXBaseViewController.h"

class UIButton;
class UIControl;
class UILabel;

// The page's one row: everything the page shows, and its taps.
class JVAddSmartViewTableViewCell : public UIView {
    JV_CLASS(JVAddSmartViewTableViewCell, UIView)
public:
    static constexpr double kViewTitleOffset = 197;
    static constexpr double kCardHeight = 137;
    static constexpr double kLineSpace = 6;

    explicit JVAddSmartViewTableViewCell(const CGRect& frame = CGRect::zero());

    // 10 on a 320 pt wide screen, else 13.
    static double subTitleFontSize();
    // Where a card's title centre sits from the card's centre (negative:
    // above) for a description `h` points high.
    static double titleCenterYOffset(double descriptionHeight);
    // How high a description is laid out on a card.
    static double descriptionHeight(const std::string& text);
    // How far the close button's bottom sits above the row's bottom.
    static double closeButtonBottomGap(bool notch, double screenHeight);

    const std::shared_ptr<UIControl>& sceneCard() const { return m_sceneCard; }
    const std::shared_ptr<UIControl>& autoCard() const { return m_autoCard; }
    const std::shared_ptr<UIButton>& closeButton() const { return m_close; }

private:
    std::shared_ptr<UIControl> makeCard(double y, const char* background, const char* icon, const char* title,
        const char* description, const char* identifier);

    std::shared_ptr<UIControl> m_sceneCard, m_autoCard;
    std::shared_ptr<UIButton> m_close;
};

class JVAddSmartViewController : public JXBaseViewController {
    JV_CLASS(JVAddSmartViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Screen height less the status and home-indicator strips.
    static double viewHeight();
    const std::shared_ptr<JVAddSmartViewTableViewCell>& row() const { return m_row; }

private:
    void loadData();

    // The page's one-row table: a plain view, the row never scrolls.
    std::shared_ptr<UIView> m_table;
    std::shared_ptr<JVAddSmartViewTableViewCell> m_row;
};
