#pragma once
// JVAddSmartRecommendCardCell<Card>: what the add guide's two kinds of
// recommendation cell share: the tab's template card (Card, in its
// recommendation style) filling a collection cell; a tap on the card's
// body plays the card's tap and then calls the body block, one on its "+"
// the add block.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

struct JarvoSmartSceneModel;

template<class Card> class JVAddSmartRecommendCardCell : public UICollectionViewCell {
public:
    JVAddSmartRecommendCardCell()
        : m_card(std::make_shared<Card>(Card::Style::Recommendation))
    {
        setBackgroundColor(UIColor::clearColor());
        contentView()->addSubview(m_card);
        // The cell owns the card, which holds these blocks: the cell outlives it.
        m_card->setCornerTapped([this] {
            if (m_addTapped)
                m_addTapped();
        });
        m_card->addTarget(
            [this](UIControl& card) {
                jv_cardClickedAnimatedWithStart(card, nullptr, [this](UIView&) {
                    if (m_bodyTapped)
                        m_bodyTapped();
                });
            },
            UIControlEventTouchUpInside);
    }

    void setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
    {
        m_card->setSceneModel(scene);
        setNeedsLayout();
    }
    void setAddTapped(std::function<void()> tapped) { m_addTapped = std::move(tapped); }
    void setBodyTapped(std::function<void()> tapped) { m_bodyTapped = std::move(tapped); }
    const std::shared_ptr<Card>& card() const { return m_card; }

    void layoutSubviews() override
    {
        UICollectionViewCell::layoutSubviews();
        m_card->setFrame(contentView()->bounds());
    }

private:
    std::shared_ptr<Card> m_card;
    std::function<void()> m_addTapped, m_bodyTapped;
};
