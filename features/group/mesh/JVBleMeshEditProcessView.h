#pragma once
// JVBleMeshEditProcessView: the card a mesh group run shows while it works
// node after node: a dimmed layer that takes every touch (a run cannot be
// interrupted), the step counter ("2 / 3") and the tip to keep the phone
// near the devices.
//
//   auto progress = std::make_shared<JVBleMeshEditProcessView>();
//   progress->showIn(*page->view());
//   progress->progressLabel()->setText("1 / 3");
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UILabel;

class JVBleMeshEditProcessView : public UIView {
    JV_CLASS(JVBleMeshEditProcessView, UIView)
public:
    // Covers `parent` whole and builds the card.
    void showIn(UIView& parent);
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }

private:
    std::shared_ptr<UILabel> m_progressLabel;
};
