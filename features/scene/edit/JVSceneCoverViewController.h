#pragma once
// JVSceneCoverViewController: a pushed screen of the cloud's default cover
// pictures, two a line. A tap marks the picture, hands its URL to the
// opener and goes back. It asks the cloud at every opening; a failed load
// leaves the grid empty.
//
//   auto chooser = std::make_shared<JVSceneCoverViewController>();
//   chooser->setSelectedCover([](const std::string& url) { session->setBackground(url); });
//   nav->pushViewController(chooser, true);
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "uikit/base/JXBaseViewController.h"

class UIScrollView;
class UIView;

class JVSceneCoverViewController : public JXBaseViewController {
    JV_CLASS(JVSceneCoverViewController, JXBaseViewController)
public:
    void setSelectedCover(std::function<void(const std::string&)> selected) { m_selected = std::move(selected); }
    void viewDidLoad() override;

    // A picture's size on a screen `screenWidth` wide: half the width the
    // margins leave, at the covers' 375:66 proportion.
    static CGSize cellSize(double screenWidth);
    const std::vector<std::string>& covers() const { return m_covers; }

private:
    void loadData();
    void layoutCovers();
    void choose(std::size_t index);

    std::function<void(const std::string&)> m_selected;
    std::shared_ptr<UIScrollView> m_grid;
    std::vector<std::string> m_covers;
    std::vector<std::shared_ptr<UIView>> m_marks;
};
