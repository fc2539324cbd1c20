#pragma once
// A component table to embed in another layout: its root view reports the
// table's content height as its own size, so an enclosing layout sizes it
// to fit its rows, and the owner hears the height after each load.
//
//   auto table = std::make_shared<JVTSStaticTableViewController>();
//   table->setViewSizeUpate([weak](double height) { ... });
//   container->addSubview(table->view());
//
// Thread-safety: main thread.

#include <functional>

#include "features/home/skeleton/JVTSTableViewController.h"

// The static table's root view: (its frame's width, contentHeight) is both
// its intrinsic and its fitting size.
class JVTSStaticView : public UIView {
    JV_CLASS(JVTSStaticView, UIView)
public:
    using UIView::UIView;
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double height) { m_contentHeight = height; }
    CGSize intrinsicContentSize() const override { return { frame().size.width, m_contentHeight }; }
    CGSize sizeThatFits(CGSize) const override { return intrinsicContentSize(); }

private:
    double m_contentHeight { 0 };
};

class JVTSStaticTableViewController : public JVTSTableViewController {
    JV_CLASS(JVTSStaticTableViewController, JVTSTableViewController)
public:
    void loadView() override;
    void viewDidLoad() override;

    using SizeUpdate = std::function<void(double contentHeight)>;
    void setViewSizeUpate(SizeUpdate callback) { m_viewSizeUpate = std::move(callback); }
    std::shared_ptr<JVTSStaticView> staticView() const;

protected:
    void afterRequestFinshed() override;

private:
    SizeUpdate m_viewSizeUpate;
};
