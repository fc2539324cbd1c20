/*
 * Lays out the search card once from the screen size, then drives its ring from a repeating timer.
 * timerStart notes the start time, and each tick turns the time passed into a fraction of the
 * countdown; at 1 the timer stops and the failure callback runs. The success path is the owner's:
 * it stops the timer, fills the ring and turns the status rows green, as these are separate calls
 * that don't trigger one another.
 */
#include "features/pairing/flow/JVAActivatorSearchDeviceView.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAActivatorSearchDeviceView);

namespace {

// A label as wide as its text needs, at most `widthMax`, on as many lines.
std::shared_ptr<UILabel> wrappedLabel(const std::string& text, const UIFontPtr& font, UIColorPtr colour, double widthMax)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(std::move(colour));
    label->setNumberOfLines(0);
    // Height is practically unbounded here, so only the width limit makes the text wrap.
    CGSize fit = label->sizeThatFits({ widthMax, 10000 });
    // Rounded up because a frame a fraction too small could cut or rewrap the text: 100.2 becomes
    // 101. The origin is a placeholder; build moves the label and keeps the size.
    label->setFrame(CGRect::make(0, 0, std::min(widthMax, std::ceil(fit.width)), std::ceil(fit.height)));
    return label;
}

} // namespace

std::shared_ptr<JVAActivatorSearchDeviceView> JVAActivatorSearchDeviceView::make()
{
    auto view = std::make_shared<JVAActivatorSearchDeviceView>();
    view->build();
    return view;
}

// Frames are computed here only, in order from top to bottom, since the subtitle hangs off the
// title's measured bottom. A later change of the view's size does not lay the card out again.
void JVAActivatorSearchDeviceView::build()
{
    const double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    // Scales a length drawn for a 375 point wide screen: at 390 wide, s(50) is 52. Plain numbers,
    // such as the 26 point side margin, stay fixed.
    auto s = [width](double n) { return width * n / 375; };
    auto theme = JVTheme::theme();
    setFrame(CGRect::make(0, 0, width, height));

    m_content = std::make_shared<UIView>();
    m_content->setFrame(CGRect::make(15, 4, width - 30, std::max(0.0, height - JV_NaviBarHeight() - 40)));
    m_content->setBackgroundColor(UIColor::whiteColor());
    m_content->layer()->setCornerRadius(8);
    m_content->setClipsToBounds(true);
    m_content->layer()->setShadowColor(UIColor::blackColor()->colorWithAlphaComponent(0.1));
    m_content->layer()->setShadowOffset({ 0, 10 });
    m_content->layer()->setShadowOpacity(1);
    m_content->layer()->setShadowRadius(20);
    addSubview(m_content);
    const double cw = m_content->frame().size.width, ch = m_content->frame().size.height;

    m_title = wrappedLabel(jv_localized("device_connect"), UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold), JV_HexColor(0x22242C), cw - 52);
    m_title->setFrame(CGRect::make(26, s(50), m_title->frame().size.width, m_title->frame().size.height));
    m_subtitle = wrappedLabel(jv_localized("jv_ez_connecting_device_note2"), UIFont::systemFontOfSize(s(16)), JV_HexColor(0x666666), cw - 60);
    m_subtitle->setFrame(CGRect::make(26, m_title->frame().maxY() + s(20), m_subtitle->frame().size.width, m_subtitle->frame().size.height));

    double ring = s(145);
    m_ring = std::make_shared<JVACircularProgressView>(CGRect::make((cw - ring) / 2, m_subtitle->frame().maxY() + s(75), ring, ring));
    // Overrides the vertical place given just above: the ring ends up in the middle of the card
    // whatever the height of the texts, and only its x and size remain from the frame.
    m_ring->setCenter({ m_ring->center().x, ch / 2 });
    m_ring->setTrackTintColor(JV_HexColor(0xDFDFDF));
    m_ring->setProgressTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_ring->setInnerTintColor(UIColor::whiteColor());
    m_ring->setThicknessRatio(0.075);
    auto din = UIFont::fontWithName("DIN Alternate", 30);
    // The named font may not be installed, so a bold system font stands in.
    m_ring->progressLabel()->setFont(din ? din : UIFont::boldSystemFontOfSize(30));
    m_ring->progressLabel()->setTextColor(JV_HexColor(0x3B3B3B));

    static constexpr const char* kTexts[] = { "jv_add_device_find_dev", "jv_add_device_reg_cloud", "jv_add_device_initialize" };
    UIColorPtr grey = theme ? theme->list_secondary_color() : JV_HexColor(0x999999);
    double widest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The middle row sits at 83% of the card's height with the others 18 points either side: a
        // card 600 high gives 480, 498 and 516.
        double top = ch * 0.83 + 18 * (double(i) - 1);
        m_statusIcons[i] = std::make_shared<UIImageView>(UIImage::imageNamed("jv_adddevice_icon_none"));
        m_statusIcons[i]->setFrame(CGRect::make(0, top, 10, 10));
        m_statusLabels[i] = std::make_shared<UILabel>();
        m_statusLabels[i]->setText(jv_localized(kTexts[i]));
        m_statusLabels[i]->setFont(UIFont::systemFontOfSize(s(14)));
        m_statusLabels[i]->setTextColor(grey);
        m_statusLabels[i]->setFrame(CGRect::make(0, top - 2, cw, 16));
        m_statusLabels[i]->setAccessibilityIdentifier(std::string("activator_search_status_") + std::to_string(i + 1));
        // Measured at 12 pt, as the rows are placed as one block.
        auto probe = std::make_shared<UILabel>();
        probe->setText(m_statusLabels[i]->text());
        probe->setFont(UIFont::systemFontOfSize(12));
        widest = std::max(widest, std::min(cw, probe->sizeThatFits({ cw, 16 }).width));
    }
    // Needs a second pass, because the shared left edge depends on the widest of all three texts.
    // With a card 345 wide and a widest text of 85, icons start at 130 - 15 = 115, end at 125, and
    // labels start at 129.
    for (std::size_t i = 0; i < 3; ++i) {
        CGRect icon = m_statusIcons[i]->frame();
        icon.origin.x = (cw - widest) / 2 - 15;
        m_statusIcons[i]->setFrame(icon);
        double left = icon.maxX() + 4;
        CGRect label = m_statusLabels[i]->frame();
        m_statusLabels[i]->setFrame(CGRect::make(left, label.origin.y, std::max(0.0, cw - left), label.size.height));
    }
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_subtitle, m_ring })
        m_content->addSubview(v);
    for (const auto& label : m_statusLabels)
        m_content->addSubview(label);
    for (const auto& icon : m_statusIcons)
        m_content->addSubview(icon);
}

// The timer is stopped here because it can outlive this view's pointer to it.
JVAActivatorSearchDeviceView::~JVAActivatorSearchDeviceView()
{
    if (m_timer)
        m_timer->invalidate();
    JVLOG(0, "JVActivatorModule", "JVSearchDeviceView dealloc");
}

void JVAActivatorSearchDeviceView::timerStart()
{
    // Drops any timer still running, so two never feed the same ring and the start time always
    // belongs to the live one.
    timerStop();
    m_started = Clock::current().monotonicNow();
    setProgress(0);
    // The timer holds its block, so a strong pointer here would keep the view alive for as long as
    // it ticks.
    std::weak_ptr<JVAActivatorSearchDeviceView> weak = weakFromThis<JVAActivatorSearchDeviceView>();
    m_timer = NSTimer::scheduledTimer(kTick, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void JVAActivatorSearchDeviceView::timerStop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVAActivatorSearchDeviceView::tick()
{
    // Progress comes from the clock, not from counting ticks, so late or missed ticks don't
    // stretch the countdown. After 51 s of 102 the ring shows 0.5. The countdown is read on each
    // tick and must be above 0.
    double elapsed = std::abs(Clock::current().monotonicNow() - m_started);
    setProgress(std::min(1.0, elapsed / m_countdown));
    if (progress() < 1)
        return;
    // Stopped before the callback, so the failure is reported once per start, and a callback that
    // calls timerStart again keeps its new timer.
    timerStop();
    // Runs a copy, so the callback may replace or clear the stored handler without destroying the
    // function being run.
    if (auto failure = m_onFailure)
        failure();
}

void JVAActivatorSearchDeviceView::setProgress(double progress) { m_ring->setProgress(progress); }

// Changes only the rows and the done flag. The timer and ring are left alone, so the owner must
// stop the countdown itself or it can still end in a failure.
void JVAActivatorSearchDeviceView::updateStatusContent()
{
    m_done = true;
    for (const auto& icon : m_statusIcons)
        icon->setImage(UIImage::imageNamed("Activator.bundle/jv_adddevice_icon_ok"));
    for (const auto& label : m_statusLabels)
        label->setTextColor(JV_HexColor(0x61BA00));
}
