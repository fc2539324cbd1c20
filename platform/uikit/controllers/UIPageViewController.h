#pragma once
// UIPageViewController: pages (one controller each) side by side, turned
// by a horizontal drag or from code. The data source gives the page
// before or after a page; the delegate hears when a drag starts turning
// to a page and when the turn finished (or fell back).
//
//   pager->setDataSource(source);
//   pager->setViewControllers({ first }, UIPageViewControllerNavigationDirection::Forward, false);
//
// A drag past half the width (or a quick flick) turns the page; less
// falls back. Pages get will/did appear and disappear as they turn.
// Main thread only; animations run on the platform clock.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"

class UIGestureRecognizer;
class UIPageViewController;
class UIPanGestureRecognizer;

enum class UIPageViewControllerTransitionStyle { PageCurl = 0, Scroll = 1 };
enum class UIPageViewControllerNavigationOrientation { Horizontal = 0, Vertical = 1 };
enum class UIPageViewControllerNavigationDirection { Forward = 0, Reverse = 1 };

class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual std::shared_ptr<UIViewController> pageViewController_viewControllerBeforeViewController(
        UIPageViewController& pager, const std::shared_ptr<UIViewController>& page) = 0;
    virtual std::shared_ptr<UIViewController> pageViewController_viewControllerAfterViewController(
        UIPageViewController& pager, const std::shared_ptr<UIViewController>& page) = 0;
};

class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    virtual void pageViewController_willTransitionToViewControllers(UIPageViewController& pager,
        const std::vector<std::shared_ptr<UIViewController>>& pending)
    {
        (void)pager, (void)pending;
    }
    virtual void pageViewController_didFinishAnimating_previousViewControllers_transitionCompleted(UIPageViewController& pager,
        bool finished, const std::vector<std::shared_ptr<UIViewController>>& previous, bool completed)
    {
        (void)pager, (void)finished, (void)previous, (void)completed;
    }
};

class UIPageViewController : public UIViewController {
    JV_CLASS(UIPageViewController, UIViewController)
public:
    UIPageViewController() = default;
    UIPageViewController(UIPageViewControllerTransitionStyle style, UIPageViewControllerNavigationOrientation orientation,
        double interPageSpacing = 0);

    UIPageViewControllerTransitionStyle transitionStyle() const { return m_style; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return m_orientation; }
    std::shared_ptr<UIPageViewControllerDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<UIPageViewControllerDataSource> d) { m_dataSource = std::move(d); }
    std::shared_ptr<UIPageViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIPageViewControllerDelegate> d) { m_delegate = std::move(d); }

    // The page shown (one at a time).
    std::vector<std::shared_ptr<UIViewController>> viewControllers() const;
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
        UIPageViewControllerNavigationDirection direction, bool animated, std::function<void(bool finished)> completion = nullptr);
    bool isTurning() const { return m_turning; }
    // The drag that turns pages.
    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer();

    void loadView() override;
    void viewWillAppear(bool animated) override;

protected:
    void layoutChildContent() override;

private:
    void handlePan(UIGestureRecognizer& g);
    void beginTurn(const std::shared_ptr<UIViewController>& next, bool forward);
    void endTurn(bool complete, bool animated, std::function<void(bool)> completion, bool notifyDelegate);
    void place(double offset);
    double axisLength() const;

    std::weak_ptr<UIPageViewControllerDataSource> m_dataSource;
    std::weak_ptr<UIPageViewControllerDelegate> m_delegate;
    std::shared_ptr<UIViewController> m_current;
    std::shared_ptr<UIViewController> m_pending;
    std::shared_ptr<UIPanGestureRecognizer> m_pan;
    UIPageViewControllerTransitionStyle m_style { UIPageViewControllerTransitionStyle::Scroll };
    UIPageViewControllerNavigationOrientation m_orientation { UIPageViewControllerNavigationOrientation::Horizontal };
    double m_spacing { 0 };
    double m_offset { 0 };
    bool m_forward { true };
    bool m_turning { false };
};
