#pragma once
// UICollectionViewCell: one item of a collection view. Subclasses put their
// views into contentView; the collection view drives selection and
// highlighting, and shows selectedBackgroundView behind the content while
// either is on.

#include <memory>

#include "platform/uikit/lists/UICollectionReusableView.h"

class UICollectionViewCell : public UICollectionReusableView {
    JV_CLASS(UICollectionViewCell, UICollectionReusableView)
public:
    UICollectionViewCell();
    explicit UICollectionViewCell(const CGRect& frame);

    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UIView> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();
    void updateBackground();

    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_backgroundView;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    bool m_selected { false };
    bool m_highlighted { false };
};
