#pragma once
// A tile's status badge: one status item as a glyph and a text (a warning
// as two lines, title over time), or two items as two glyph-and-text lines;
// a fade at the right edge when the text reaches it. Colours come from the
// tile data.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVJXHomeDataEntity.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIView.h"

class JVHomeIndexDeivceStatusView : public UIView {
    JV_CLASS(JVHomeIndexDeivceStatusView, UIView)
public:
    static constexpr CGFloat kHeight = 35, kFadeWidth = 15;

    explicit JVHomeIndexDeivceStatusView(const CGRect& frame = CGRect::zero());

    void refreshWithCellData(const std::shared_ptr<JVJXHomeDataEntity>& data);
    void layoutSubviews() override;

    std::shared_ptr<UILabel> textLabel1() const { return m_textLabel1; }
    std::shared_ptr<UILabel> textLabel2() const { return m_textLabel2; }
    bool fadeShown() const { return !m_gradeView->isHidden(); }

private:
    void singleLayout(const JVSHDeviceStatusItemEntity& item);
    void twoLineLayout(const std::vector<JVSHDeviceStatusItemEntity>& items);

    std::shared_ptr<JVJXHomeDataEntity> m_cellData;
    std::shared_ptr<UIView> m_gradeView;
    std::shared_ptr<CAGradientLayer> m_gradeLayer;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_textLabel1, m_textLabel2;
    bool m_centred { false };
};
