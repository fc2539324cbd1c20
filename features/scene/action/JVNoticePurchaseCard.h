#pragma once
// JVNoticePurchaseCard: the card that offers a paid notice way (1 phone
// call, 2 SMS) once its quota is used up: a picture of the way, its title,
// what it is for and a buy button on a white card over a dimmed window,
// with a close button below the card. It fades in over the key window and
// out again; the same card serves every showing.
//
//   card->setBuyAction([] { ... }); card->showInView(window, 1);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVNoticePurchaseCard : public UIView {
    JV_CLASS(JVNoticePurchaseCard, UIView)
public:
    static constexpr double kCardWidth = 276, kCardHeight = 363, kFadeSeconds = 0.3;

    JVNoticePurchaseCard();
    void setBuyAction(std::function<void()> action) { m_buy = std::move(action); }
    void setCloseAction(std::function<void()> action) { m_close = std::move(action); }
    // Fills the host, shows the way's title and picture and fades in.
    void showInView(const std::shared_ptr<UIView>& host, unsigned way);
    // Fades out, then leaves its host.
    void dismiss();

    std::shared_ptr<UIView> card() const { return m_card; }
    std::shared_ptr<UIImageView> pictureView() const { return m_picture; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> lineLabel() const { return m_line; }
    std::shared_ptr<UIButton> buyButton() const { return m_buyButton; }
    std::shared_ptr<UIButton> closeButton() const { return m_closeButton; }

    void layoutSubviews() override;

private:
    std::function<void()> m_buy, m_close;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UILabel> m_title, m_line;
    std::shared_ptr<UIButton> m_buyButton, m_closeButton;
    bool m_leaving { false };
};
