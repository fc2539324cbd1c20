#pragma once
// JVDefaultSceneIndexEmptyCell: what a scene page shows with nothing of
// the user's own on it: a picture and a tip under it. It first says there
// is nothing; setType names the page (0 tap-to-run, 1 automations) and
// its own picture and tip. It takes no touches.
//
//   auto empty = std::make_shared<JVDefaultSceneIndexEmptyCell>(CGRect::make(16, 9, 343, 317));
//   empty->setType(JVDefaultSceneIndexEmptyCell::kAutomations);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVDefaultSceneIndexEmptyCell : public UIView {
    JV_CLASS(JVDefaultSceneIndexEmptyCell, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr int kScenes = 0, kAutomations = 1;
    static constexpr double kImageTop = 50, kTipGap = 10, kTipSide = 16;

    explicit JVDefaultSceneIndexEmptyCell(const CGRect& frame = CGRect());

    // Any other type changes nothing.
    void setType(int type);
    int type() const { return m_type; }
    const std::shared_ptr<UIImageView>& emptyImageView() const { return m_emptyImageView; }
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tipLabel; }

    void layoutSubviews() override;

private:
    int m_type { -1 };
    std::shared_ptr<UIImageView> m_emptyImageView;
    std::shared_ptr<UILabel> m_tipLabel;
};
