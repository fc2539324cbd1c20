/*
 * Shows how to reset the device before pairing, and lets the user go on only after ticking a
 * confirmation. Title, text, picture and help row scroll, while the confirmation row and Next stay
 * fixed at the card's bottom. setPrepareModel fills the texts and starts the picture load; both it
 * and the finished load ask for a new layout, because layoutSubviews places everything from
 * measured heights. Next and help are passed to the owner's callbacks, while the video is played
 * from here.
 */
#include "features/pairing/flow/JVAActivatorSimplePrepareView.h"

#include <algorithm>

#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/model/JVPairingText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/video/JVVideoPlayerView.h"

JV_REGISTER_CLASS(JVAActivatorSimplePrepareView);
JV_REGISTER_STEP_VIEW(JVAActivatorSimplePrepareView);

namespace {

constexpr const char* kHelpEvent = "551194ee14a2c54185b0d579b5550d3c";

// One design unit, for a layout drawn 375 points wide: on a 414 point screen it is 1.104, so a 48
// unit button is about 53 points high.
double unit() { return JV_ScreenWidth() / 375.0; }

// Labels ignore touches by default, so interaction has to be switched on or the recognizer would
// never fire. The view ends up owning the action, so callers must capture themselves weakly.
void onTap(const std::shared_ptr<UIView>& view, std::function<void()> action)
{
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([action](UIGestureRecognizer&) { action(); }));
}

} // namespace

std::shared_ptr<JVAActivatorSimplePrepareView> JVAActivatorSimplePrepareView::make()
{
    auto view = std::make_shared<JVAActivatorSimplePrepareView>();
    view->build();
    return view;
}

JVAActivatorSimplePrepareView::~JVAActivatorSimplePrepareView()
{
    JVLOG(0, "JVActivatorModule", "JVAActivatorSimplePrepareView ---- dealloc");
}

void JVAActivatorSimplePrepareView::build()
{
    setBackgroundColor(UIColor::clearColor());
    // Shared by the tap handlers below. Their controls belong to this view, so a strong capture
    // would form a cycle and the destructor would never run.
    std::weak_ptr<JVAActivatorSimplePrepareView> weak = weakFromThis<JVAActivatorSimplePrepareView>();
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(8);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_scroll = std::make_shared<UIScrollView>();
    m_card->addSubview(m_scroll);

    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize_weight(18, UIFontWeight::Semibold));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setNumberOfLines(0);
    m_title->setText(jv_localized("jv_activator_reset_device"));
    m_intro = std::make_shared<UILabel>();
    m_intro->setFont(UIFont::systemFontOfSize(16));
    m_intro->setTextColor(JV_HexColor(0x495054));
    m_intro->setNumberOfLines(0);
    m_image = std::make_shared<AnimatedImageView>();
    m_image->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Hidden until a picture has loaded; layoutSubviews reads this flag to decide whether the
    // picture takes any room.
    m_image->setHidden(true);
    m_image->setAccessibilityIdentifier("activator_prepare_picture");
    m_helpRow = std::make_shared<UIView>();
    m_helpLabel = std::make_shared<UILabel>();
    m_helpLabel->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Semibold));
    m_helpLabel->setTextColor(JV_HexColor(0x81828B));
    m_helpLabel->setNumberOfLines(0);
    onTap(m_helpLabel, [weak] {
        if (auto self = weak.lock())
            self->helpAction();
    });
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_activator_small_arrowRight"));
    m_play = UIButton::buttonWithType(UIButtonType::Custom);
    m_play->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_play_icon"), UIControlStateNormal);
    m_play->setContentMode(UIViewContentMode::Center);
    m_play->setAccessibilityLabel(jv_localized("jv_activator_play_video"));
    m_play->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->playBtnClicked();
    }, UIControlEventTouchUpInside);
    // The element type is spelled out because the views are of different classes and no common
    // type could be deduced.
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_helpLabel, m_arrow, m_play })
        m_helpRow->addSubview(v);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_intro, m_image, m_helpRow })
        m_scroll->addSubview(v);

    m_sureRow = std::make_shared<UIView>();
    m_sure = UIButton::buttonWithType(UIButtonType::Custom);
    m_sure->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_sureTips_littleIcon_nor"), UIControlStateNormal);
    m_sure->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_sureTips_littleIcon_sel"), UIControlStateSelected);
    m_sure->setAccessibilityLabel(jv_localized("jv_activator_confirm_box"));
    setJv_hitExtend(*m_sure, { 20, 40, 10, 40 });
    m_sure->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->sureTipsBtnClick();
    }, UIControlEventTouchUpInside);
    m_sureLabel = std::make_shared<UILabel>();
    m_sureLabel->setFont(UIFont::systemFontOfSize(15));
    m_sureLabel->setTextColor(JV_HexColor(0x81828B));
    m_sureLabel->setTextAlignment(NSTextAlignment::Center);
    m_sureLabel->setNumberOfLines(0);
    // The sentence does the same as the box, so a tap on either one toggles the confirmation.
    onTap(m_sureLabel, [weak] {
        if (auto self = weak.lock())
            self->sureTipsBtnClick();
    });
    m_sureRow->addSubview(m_sure);
    m_sureRow->addSubview(m_sureLabel);
    m_card->addSubview(m_sureRow);

    m_next = JVActivityIndicatorButton::make(jv_localized("go_next"), "light_confirm", 24 * unit());
    m_next->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    // Pictures per state: grey whenever it is off, also while its spinner turns.
    m_next->applyThemeBackgroundImages();
    m_next->setBackgroundImage(
        jv_imageWithColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF)->colorWithAlphaComponent(0.9)),
        UIControlStateHighlighted);
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->nextTapped();
    }, UIControlEventTouchUpInside);
    m_card->addSubview(m_next);
    // The box starts unticked, so Next has to start disabled to agree with it.
    syncNext(false);
}

void JVAActivatorSimplePrepareView::syncNext(bool enabled) { m_next->setEnabled(enabled); }

// Can be called again with another model: texts, picture, play button and help line are all set
// anew. The confirmation box and the state of Next are left as they are.
void JVAActivatorSimplePrepareView::setPrepareModel(const JVActivatorPrepareModel& model)
{
    m_model = model;
    m_sureLabel->setText(model.btnTitle);
    m_intro->setAttributedText(jv_pairingText(model.detailText, UIFont::systemFontOfSize(16), 1));
    // Takes away the former picture and its height first, so a model without a picture, or one
    // whose load fails, leaves no gap.
    m_image->setHidden(true);
    m_imageHeight = 0;
    if (!model.iconUrl.empty()) {
        std::weak_ptr<JVAActivatorSimplePrepareView> weak = weakFromThis<JVAActivatorSimplePrepareView>();
        // The load can finish after the view is gone, hence the weak pointer in its completion.
        jv_setImageWithURL(m_image, model.iconUrl, nullptr, 0,
            [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
                auto self = weak.lock();
                // A failed load leaves the picture hidden. The width is checked because it is the
                // divisor below.
                if (!self || !image || image->size().width <= 0)
                    return;
                // Must match the picture width used in layoutSubviews, or the height no longer
                // fits the proportions. On a 375 point screen it is 375 - 30 - 44 = 301, so a 602
                // by 400 picture gets a height of 200.
                double width = JV_ScreenWidth() - 30 - 44 * unit();
                self->m_imageHeight = width * image->size().height / image->size().width;
                self->m_image->setHidden(false);
                // The help row sits below the picture, so it and the scrolling height have to be
                // worked out again.
                self->setNeedsLayout();
            });
    }
    m_play->setHidden(model.videoUrl.empty());
    // Without lead entries the line offers help with resetting; with them it shows the switch tip
    // instead.
    m_helpLabel->setText(jv_localized(model.leadList.empty() ? "jv_activator_reset_device_help" : "config_reset_full_page_switch_tip"));
    setNeedsLayout();
}

void JVAActivatorSimplePrepareView::sureTipsBtnClick()
{
    // The box's selected state is the only record of the confirmation; Next is set from it right
    // after, so the two can't drift apart.
    m_sure->setSelected(!m_sure->isSelected());
    syncNext(m_sure->isSelected());
}

// A tap on Next does not start the spinner by itself: the owner brackets its own work with this
// call and endActivityIndicator.
void JVAActivatorSimplePrepareView::startActivityIndicator() { m_next->startActivityIndicating(); }

void JVAActivatorSimplePrepareView::endActivityIndicator() { m_next->endActivityIndicating(); }

void JVAActivatorSimplePrepareView::nextTapped()
{
    // The enabled state is tested here too, so the callback is reached only while Next is on,
    // however this method comes to be called.
    if (m_next->isEnabled() && m_onNext)
        m_onNext();
}

void JVAActivatorSimplePrepareView::playBtnClicked()
{
    if (m_model.videoUrl.empty())
        return;
    // Created on the first tap and kept, so later taps reuse the same player and change just its
    // address.
    if (!m_player) {
        m_player = JVVideoPlayerView::jv_viewWithFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
        m_player->setShouldautoPlay(true);
    }
    m_player->setVideoUrl(m_model.videoUrl);
    // The player goes over the top controller's view, so it is not confined to this card. With no
    // such controller nothing is shown.
    if (auto top = JV_TopViewController())
        m_player->showInView(top->view());
}

void JVAActivatorSimplePrepareView::helpAction()
{
    // The use is counted even when no help callback is set. The callback gets the whole current
    // model.
    jv_usageEvent(kHelpEvent);
    if (m_onHelp)
        m_onHelp(m_model);
}

// Works from two ends: the fixed rows are placed upward from the card's bottom, the scroll view
// takes what is left above, and its content is then stacked downward.
void JVAActivatorSimplePrepareView::layoutSubviews()
{
    UIView::layoutSubviews();
    double u = unit();
    double W = JV_ScreenWidth();
    double cardWidth = bounds().size.width - 30;
    double cardHeight = std::max(0.0, bounds().size.height - 4);
    m_card->setFrame(CGRect::make(15, 4, cardWidth, cardHeight));
    // From the card's bottom up: 32, Next, 10, the confirmation row, 30.
    double nextTop = cardHeight - 32 * u - 48 * u;
    // At 375 points wide and a card 600 high, Next starts at 520, this row at 520 - 10 - 48 = 462,
    // and the scrolling area ends at 432.
    double sureTop = nextTop - 10 * u - 48 * u;
    double scrollBottom = sureTop - 30 * u;
    m_next->setFrame(CGRect::make((cardWidth - 200 * u) / 2, nextTop, 200 * u, 48 * u));
    // Leaves 26 units on each side of the card, 293 points on a 375 point screen. It is taken from
    // the screen, not from the bounds, so it fits when the view is as wide as the screen.
    double textWidth = W - 30 - 52 * u;
    CGSize sentence = m_sureLabel->sizeThatFits(CGSize { textWidth - 18 * u, 48 * u });
    // 18 units are the 14 unit box and a 4 unit gap. The row hugs its sentence so that both can be
    // centred together: a sentence 150 wide gives a row of 168, starting at 88.5 in a 345 wide
    // card.
    double rowWidth = std::min(textWidth, 18 * u + sentence.width);
    m_sureRow->setFrame(CGRect::make((cardWidth - rowWidth) / 2, sureTop, rowWidth, 48 * u));
    m_sure->setFrame(CGRect::make(0, (48 * u - 14 * u) / 2, 14 * u, 14 * u));
    m_sureLabel->setFrame(CGRect::make(18 * u, 0, rowWidth - 18 * u, 48 * u));
    // On a very short view the fixed rows use up the height, and the scroll view gets 0 instead of
    // a negative value.
    m_scroll->setFrame(CGRect::make(0, 0, cardWidth, std::max(0.0, scrollBottom)));
    // Running top edge of the next item; each block adds its own height and gap, so the order of
    // the blocks below is their order on screen.
    double y = 32 * u;
    double titleHeight = m_title->sizeThatFits(CGSize { textWidth, 1e4 }).height;
    m_title->setFrame(CGRect::make(26 * u, y, textWidth, titleHeight));
    y += titleHeight + 10 * u;
    double introHeight = m_intro->sizeThatFits(CGSize { textWidth, 1e4 }).height;
    m_intro->setFrame(CGRect::make(26 * u, y, textWidth, introHeight));
    y += introHeight + 14 * u;
    // A hidden picture adds no height; just the gaps around it remain, 14 and 10 units.
    if (!m_image->isHidden()) {
        double width = W - 30 - 44 * u;
        m_image->setFrame(CGRect::make((cardWidth - width) / 2, y, width, m_imageHeight));
        y += m_imageHeight;
    }
    y += 10 * u;
    CGSize help = m_helpLabel->sizeThatFits(CGSize { textWidth - 80 * u, 20 * u });
    // 44 units are the 20 unit gap and the 24 unit play icon. With a text 100 wide at unit 1, the
    // row is 100 + 2 + 8 + 44 = 154 with a video and 110 without, so it stays centred either way.
    double trail = m_play->isHidden() ? 0 : 44 * u;
    double helpWidth = std::min(textWidth, help.width + 2 * u + 8 * u + trail);
    m_helpRow->setFrame(CGRect::make((cardWidth - helpWidth) / 2, y, helpWidth, 20 * u));
    m_helpLabel->setFrame(CGRect::make(0, 0, help.width, 20 * u));
    m_arrow->setFrame(CGRect::make(help.width + 2 * u, (20 * u - 9 * u) / 2, 8 * u, 9 * u));
    // Starts 20 units after the arrow and must end where the row does: 130 + 24 = 154 in the same
    // example.
    m_play->setFrame(CGRect::make(help.width + 2 * u + 8 * u + 20 * u, (20 * u - 18 * u) / 2, 24 * u, 18 * u));
    // Set last, as it needs the help row's final place. Content taller than the scroll view's
    // frame can then be scrolled, with 16 units free below the help row.
    m_scroll->setContentSize(CGSize { cardWidth, m_helpRow->frame().maxY() + 16 * u });
}
