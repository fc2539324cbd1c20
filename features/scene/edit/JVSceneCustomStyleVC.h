#pragma once
// JVSceneCustomStyleVC: the look of the rule being edited, as a panel
// 336 points high that the style row shows in a bottom sheet: a segment
// strip (colour, icon, picture; no icon for an automation not bound to a
// panel) over paged grids of the cloud's choices. A tap writes the choice
// into the edit session at once and the sheet stays; a second tap on the
// chosen picture removes it. Every new panel asks the cloud again
// ("jarvo.m.linkage.res.cover.list" 2.0) and starts on the colours.
//
//   auto chooser = std::make_shared<JVSceneCustomStyleVC>();
//   JVAlertView::initWithViewAndTitle("", "", chooser->view(), JVAlertViewStyle::ActionSheet, {}, "", nullptr)->show();
//
// A failed load is shown and the pages stay empty.
//
// Thread-safety: main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIScrollView;

class JVSceneCustomStyleVC : public UIViewController,
                             public JVTabPagingContainerDataSource,
                             public JVTabPagingContainerDelegate,
                             public JVSegmentControlDelegate {
    JV_CLASS(JVSceneCustomStyleVC, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    enum class Kind { Colors = 0, Icons = 1, Pictures = 2 };
    static constexpr double kHeight = 336;
    static constexpr double kSegmentHeight = 77;
    static constexpr double kPageHeight = kHeight - kSegmentHeight;

    // How one kind's grid is laid out on a screen this wide.
    struct Grid {
        double horizontalMargin { 0 };
        double verticalMargin { 0 };
        std::size_t perLine { 1 };
        double entryWidth { 0 };
        double entryHeight { 0 };
        double topInset { 0 };
    };
    static Grid gridOf(Kind kind, double screenWidth);

    void viewDidLoad() override;

    // The kinds offered, in page order.
    const std::vector<Kind>& kinds() const { return m_kinds; }
    std::size_t selectedIndex() const { return m_selectedIndex; }
    const std::vector<std::string>& entries(Kind kind) const;
    // As the user's taps: an entry of a page, a segment.
    void choose(Kind kind, std::size_t index);
    void selectSegment(std::size_t index);

    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container, const std::shared_ptr<NSObject>& item,
        std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;

private:
    void loadData();
    void fillPage(Kind kind);
    std::string chosen(Kind kind) const;

    std::vector<Kind> m_kinds;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_pages;
    std::vector<std::shared_ptr<UIScrollView>> m_pageViews;
    // Each page's entries, inside its scroll view.
    std::vector<std::shared_ptr<UIView>> m_grids;
    std::vector<std::string> m_colors, m_icons, m_pictures;
    std::size_t m_selectedIndex { 0 };
};
