#pragma once
// The room tab strip over the device pages: one item, the skin's tab view
// under "TabHoverViewIdentifier", fed by the tab provider. The home screen
// talks to the strip only through this view; each operation reaches the
// skin's view when that view answers it and is dropped otherwise.
//
//   auto strip = JVHITabHoverView::create(listHandler->tabHoverDataProvider(), self, width);
//   strip->setTabDidChangeCallback([weak](std::size_t index) { ... });
//
// Thread-safety: main thread.

#include <functional>

#include "features/home/skeleton/JVTSBaseCombineView.h"

class JVSHTabHoverOperations;
class UIScrollView;

class JVHITabHoverView : public JVTSBaseCombineView {
    JV_CLASS(JVHITabHoverView, JVTSBaseCombineView)
public:
    static constexpr const char* kIdentifier = "TabHoverViewIdentifier";

    static std::shared_ptr<JVTSViewConfig> tabHoverConfig();
    static std::shared_ptr<JVHITabHoverView> create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
        std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width = 0);

    std::shared_ptr<UIView> tabView() const { return getViewByViewIndentify(kIdentifier); }

    void setTabDidChangeCallback(std::function<void(std::size_t)> callback);
    std::function<void(std::size_t)> tabDidChangeCallback() const;
    void updateCurrentTabIndex(std::size_t index);
    void setTopLineHidden(bool hidden);
    void fitWithOffsetPercent(double percent);
    void setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView);
    void contentViewBeginRefreshing();
    void contentViewEndRefreshing();

private:
    std::shared_ptr<JVSHTabHoverOperations> operations() const;
};
