#pragma once
// JVAgreementAndPrivacyView: the consent row of the login, registration
// and region screens: a tick box ("login_agree") and a sentence whose
// "service_agreement" and "privacy" names open those pages through the
// privacy service. Every change of the consent, by a tap or by the owner,
// calls the owner's block; nothing is stored.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

class JVLinkTextView;
class UIImageView;

class JVAgreementAndPrivacyView : public UIView {
    JV_CLASS(JVAgreementAndPrivacyView, UIView)
public:
    static constexpr const char* kServiceLink = "agreement://";
    static constexpr const char* kPrivacyLink = "privacy://";
    // Between the sentence's lines when it wraps.
    static constexpr double kLineSpacing = 3;

    static std::shared_ptr<JVAgreementAndPrivacyView> make();

    bool agree() const { return m_agree; }
    void setAgree(bool agree);
    void agreeButtonTapped(std::function<void()> block) { m_tappedBlock = std::move(block); }
    void handleAgree() { setAgree(!m_agree); }
    // A link of the sentence was tapped.
    void openLink(const std::string& link);

    std::shared_ptr<UIImageView> selectImageView() const { return m_selectImageView; }
    std::shared_ptr<JVLinkTextView> linkTextView() const { return m_linkTextView; }
    void layoutSubviews() override;
    CGSize intrinsicContentSize() const override;

private:
    void build();

    bool m_agree { false };
    std::function<void()> m_tappedBlock;
    std::shared_ptr<UIImageView> m_selectImageView;
    std::shared_ptr<JVLinkTextView> m_linkTextView;
};
