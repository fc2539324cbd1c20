#pragma once
// The home screen's top bar: one item, the skin's top-bar view, fed by the
// header's common entity. It keeps the navigation bar's frame (screen
// width, status bar plus 44 points) whatever its data reports, over a clear
// background the home screen whitens as the header scrolls away.
//
//   auto bar = JVHITopBarView::create(loader->getDataProvider(), self);
//
// Thread-safety: main thread.

#include "features/home/skeleton/JVTSBaseCombineView.h"

class JVHITopBarView : public JVTSBaseCombineView {
    JV_CLASS(JVHITopBarView, JVTSBaseCombineView)
public:
    static std::shared_ptr<JVTSViewConfig> topBarViewConfig();
    static std::shared_ptr<JVHITopBarView> create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
        std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate);

    std::shared_ptr<UIView> barView() const;
    // Handed on when the skin's bar answers it.
    void fitWithOffsetPercent(double percent);
};
