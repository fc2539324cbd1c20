#pragma once
// One card of the pinned-scenes strip: the scene's cover picture under its
// colour (see-through when there is a picture), its icon tinted white and
// its name. A tap plays the card press and then tells the strip.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>

#include "features/home/JVHICommonHeaderEntity.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDefaultSceneItemView;

class JVSHDefaultSceneItemViewDelegate {
public:
    virtual ~JVSHDefaultSceneItemViewDelegate() = default;
    // The scene the card showed when it was tapped.
    virtual void sceneItemViewDidTapped(JVSHDefaultSceneItemView& card, const JVHISceneItemEntity& scene) = 0;
};

class JVSHDefaultSceneItemView : public UIView {
    JV_CLASS(JVSHDefaultSceneItemView, UIView)
public:
    static std::shared_ptr<JVSHDefaultSceneItemView> create(const CGRect& frame);
    explicit JVSHDefaultSceneItemView(const CGRect& frame = CGRect::zero());

    void setDataItem(const JVHISceneItemEntity& item);
    const std::optional<JVHISceneItemEntity>& dataItem() const { return m_dataItem; }
    void setDelegate(std::weak_ptr<JVSHDefaultSceneItemViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVSHDefaultSceneItemViewDelegate> delegate() const { return m_delegate.lock(); }
    void tapped();
    void layoutSubviews() override;

    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UIImageView> backgroundView() const { return m_backgroundView; }
    std::shared_ptr<UIView> maskView() const { return m_maskView; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }

private:
    std::optional<JVHISceneItemEntity> m_dataItem;
    std::weak_ptr<JVSHDefaultSceneItemViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_contentView, m_maskView;
    std::shared_ptr<UIImageView> m_backgroundView, m_iconImageView;
    std::shared_ptr<UILabel> m_nameLabel;
};
