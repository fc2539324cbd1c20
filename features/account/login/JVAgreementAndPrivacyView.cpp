#include "features/account/login/JVAgreementAndPrivacyView.h"

#include <algorithm>
#include <cmath>

#include "features/account/login/JVLinkTextView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAgreementAndPrivacyView);

namespace {

constexpr const char* kSelected = "JVLoginModule.bundle/login/jv_reg_ privacy_selected";
constexpr const char* kUnselected = "JVLoginModule.bundle/login/jv_reg_ privacy_unselected";
constexpr double kTick = 18;
constexpr double kGap = 5;
constexpr double kHeight = 30;

} // namespace

std::shared_ptr<JVAgreementAndPrivacyView> JVAgreementAndPrivacyView::make()
{
    auto view = std::make_shared<JVAgreementAndPrivacyView>();
    view->build();
    return view;
}

void JVAgreementAndPrivacyView::build()
{
    std::weak_ptr<JVAgreementAndPrivacyView> weak = sharedFromThis<JVAgreementAndPrivacyView>();
    m_selectImageView = std::make_shared<UIImageView>();
    m_selectImageView->setUserInteractionEnabled(true);
    m_selectImageView->setAccessibilityIdentifier("login_agree");
    m_selectImageView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleAgree();
    }));
    const std::string service = jv_localized("service_agreement");
    const std::string privacy = jv_localized("privacy");
    m_linkTextView = std::make_shared<JVLinkTextView>();
    m_linkTextView->setAccessibilityIdentifier("login_agreement_text");
    m_linkTextView->setTextContainerInset(UIEdgeInsets::zero());
    m_linkTextView->textContainer()->lineFragmentPadding = 0;
    m_linkTextView->setBackgroundColor(nullptr);
    auto paragraph = std::make_shared<NSParagraphStyle>();
    paragraph->setLineSpacing(kLineSpacing);
    m_linkTextView->setFullText(jv_localized("jv_private_user_agree_tip") + " " + service + " " + jv_localized("login_and")
            + " " + privacy,
        UIFont::systemFontOfSize(13), JV_HexColor(0x666666), NSTextAttributes { .paragraphStyle = paragraph });
    m_linkTextView->setLinkTextColor(JV_HexColor(0x22242C));
    m_linkTextView->addLinkAtSubString(service, kServiceLink);
    m_linkTextView->addLinkAtSubString(privacy, kPrivacyLink);
    m_linkTextView->urlTapped([weak](const std::string& link) {
        if (auto self = weak.lock())
            self->openLink(link);
    });
    addSubview(m_selectImageView);
    addSubview(m_linkTextView);
    m_agree = false;
    m_selectImageView->setImage(UIImage::imageNamed(kUnselected));
}

void JVAgreementAndPrivacyView::setAgree(bool agree)
{
    m_agree = agree;
    m_selectImageView->setImage(UIImage::imageNamed(agree ? kSelected : kUnselected));
    if (m_tappedBlock)
        m_tappedBlock();
}

void JVAgreementAndPrivacyView::openLink(const std::string& link)
{
    auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
    if (!privacy)
        return;
    if (link == kServiceLink)
        privacy->pushServiceVC();
    else if (link == kPrivacyLink)
        privacy->pushPrivacyVC();
}

CGSize JVAgreementAndPrivacyView::intrinsicContentSize() const
{
    CGSize text = m_linkTextView->sizeThatFits(CGSize { 0, kHeight });
    // Laid out narrower than one line, the sentence wraps: the row is as
    // high as its lines, so none of them sits outside it, out of reach.
    double given = bounds().width() - kTick - kGap;
    double height = given > 0 && given < text.width ? m_linkTextView->sizeThatFits(CGSize { given, 0 }).height : text.height;
    // A whole point more than measured, so the sentence never wraps at the
    // width it asked for.
    return CGSize { kTick + kGap + std::ceil(text.width) + 1, std::max(kHeight, std::ceil(height)) };
}

void JVAgreementAndPrivacyView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    m_selectImageView->setFrame(CGRect::make(0, (h - kTick) / 2, kTick, kTick));
    double textWidth = std::max(0.0, w - kTick - kGap);
    // A narrow screen wraps the sentence; both lines show, centred on the tick.
    double textHeight = m_linkTextView->sizeThatFits(CGSize { textWidth, 0 }).height;
    if (std::ceil(textHeight) > h)
        invalidateIntrinsicContentSize();
    m_linkTextView->setFrame(CGRect::make(kTick + kGap, (h - textHeight) / 2, textWidth, textHeight));
}
