#include "features/diagnostics/netdiag/JVNetworkDiagnoPanels.h"

#include <algorithm>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNetworkDiagnoStartView);
JV_REGISTER_CLASS(JVNetworkDiagnoEndView);
JV_INSTANCE_VARIABLES(JVNetworkDiagnoStartView, iconView, tipLabel, button)
JV_INSTANCE_VARIABLES(JVNetworkDiagnoEndView, iconView, doneLabel, tipLabel, button)
JV_INSTANCE_VARIABLES(JVNetworkDiagnoProgressView, titleLabel, tipLabel, domainLabel, typeLabel, line, progressBackView, progressView)

namespace {

constexpr std::uint32_t kBackground = 0xF6F6F6, kGrey = 0x95969E, kLine = 0xE9E9E9;

std::shared_ptr<UILabel> label(const std::string& text, double size, std::uint32_t color, bool wraps)
{
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::colorWithHex(color));
    l->setTextAlignment(NSTextAlignment::Center);
    if (wraps)
        l->setNumberOfLines(0);
    return l;
}

double fittedHeight(const std::shared_ptr<UILabel>& l, double width) { return l->sizeThatFits({ width, 10000 }).height; }

double fittedWidth(const std::shared_ptr<UILabel>& l) { return l->sizeThatFits({ 10000, 10000 }).width; }

std::shared_ptr<UIImageView> icon(const char* name)
{
    auto view = std::make_shared<UIImageView>();
    view->setImage(UIImage::imageNamed(name));
    view->setUserInteractionEnabled(true);
    return view;
}

} // namespace

JVNetworkDiagnoStartView::JVNetworkDiagnoStartView()
{
    setBackgroundColor(UIColor::colorWithHex(kBackground));
    iconView = icon("ReleaseDebugger.bundle/jv_network_disgno_icon");
    tipLabel = label(jv_localized("network_diagnosis_tip"), 15, kGrey, true);
    button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(jv_localized("network_diagnosis_begin"), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::colorWithHex(0xA2A3AA));
    button->layer()->setCornerRadius(5);
    button->setAccessibilityIdentifier("netdiag_start");
    // The panel owns its button, so the button never outlives it.
    button->addTarget([this](UIControl&) { buttonTapped(); }, UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { iconView, tipLabel, button })
        addSubview(v);
}

void JVNetworkDiagnoStartView::layoutSubviews()
{
    const CGRect b = bounds();
    const double width = std::max(0.0, b.size.width - 144);
    const double tipHeight = fittedHeight(tipLabel, width);
    // The tip is centred; the icon and the button hang off it.
    const double tipTop = (b.size.height - tipHeight) / 2;
    tipLabel->setFrame({ 72, tipTop, width, tipHeight });
    iconView->setFrame({ (b.size.width - 86) / 2, tipTop - 33 - 86, 86, 86 });
    button->setFrame({ 72, tipTop + tipHeight + 53, width, 50 });
}

JVNetworkDiagnoEndView::JVNetworkDiagnoEndView()
{
    setBackgroundColor(UIColor::colorWithHex(kBackground));
    iconView = icon("ReleaseDebugger.bundle/jv_network_disgno_done_icon");
    doneLabel = label(jv_localized("network_diagnosis_complete"), 25, kGrey, false);
    tipLabel = label(jv_localized("upload_log_tip"), 15, kGrey, true);
    button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(jv_localized("action_upload_log"), UIControlStateNormal);
    auto theme = JVTheme::theme();
    button->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundColor(theme ? theme->primary_button_bg_color() : UIColor::colorWithHex(0xFFC400));
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->layer()->setCornerRadius(5);
    button->setAccessibilityIdentifier("netdiag_upload");
    button->addTarget([this](UIControl&) { buttonTapped(); }, UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { iconView, doneLabel, tipLabel, button })
        addSubview(v);
}

void JVNetworkDiagnoEndView::layoutSubviews()
{
    const CGRect b = bounds();
    const double width = std::max(0.0, b.size.width - 144);
    const double tipHeight = fittedHeight(tipLabel, width);
    const double tipTop = (b.size.height - tipHeight) / 2;
    tipLabel->setFrame({ 72, tipTop, width, tipHeight });
    const double doneHeight = fittedHeight(doneLabel, b.size.width);
    const double doneWidth = fittedWidth(doneLabel);
    doneLabel->setFrame({ (b.size.width - doneWidth) / 2, tipTop - 6 - doneHeight, doneWidth, doneHeight });
    iconView->setFrame({ (b.size.width - 86) / 2, tipTop - 6 - doneHeight - 20 - 86, 86, 86 });
    button->setFrame({ 72, tipTop + tipHeight + 38, width, 50 });
}

JVNetworkDiagnoProgressView::JVNetworkDiagnoProgressView(std::int64_t domainCount)
    : m_domainCount(domainCount)
{
    setBackgroundColor(UIColor::colorWithHex(kBackground));
    titleLabel = label(jv_localized("network_diagnosis_going"), 25, 0x000000, false);
    tipLabel = label(jv_localized("network_diagnosis_going_tip"), 15, 0x000000, true);
    domainLabel = label("", 13, kGrey, false);
    typeLabel = label("", 13, kGrey, false);
    line = std::make_shared<UIView>();
    line->setBackgroundColor(UIColor::colorWithHex(kLine));
    progressBackView = std::make_shared<UIView>();
    progressBackView->setBackgroundColor(UIColor::colorWithHex(kLine));
    progressBackView->layer()->setCornerRadius(3);
    progressView = std::make_shared<UIView>();
    progressView->setBackgroundColor(UIColor::colorWithHex(0xFFC400));
    progressView->layer()->setCornerRadius(3);
    progressBackView->addSubview(progressView);
    for (const std::shared_ptr<UIView>& v :
        std::initializer_list<std::shared_ptr<UIView>> { titleLabel, line, tipLabel, progressBackView, domainLabel, typeLabel })
        addSubview(v);
}

double JVNetworkDiagnoProgressView::progressWidth() const
{
    if (m_domainCount <= 0 || m_index <= 0)
        return 0;
    const float share = float(m_index) / float(m_domainCount);
    return (JV_ScreenWidth() - 48) * double(share);
}

void JVNetworkDiagnoProgressView::nextdomain(const std::string& alias, JVNetDiagnoStep step)
{
    ++m_index;
    char counter[64];
    std::snprintf(counter, sizeof counter, "(%lld/%lld)", (long long)m_index, (long long)m_domainCount);
    domainLabel->setText(jv_localized("network_diagnosis_log_domain") + " " + alias + counter);
    setTypeToLabel(step);
    setNeedsLayout();
    UIView::animateWithDuration_animations(0.7, [this] { layoutIfNeeded(); });
}

void JVNetworkDiagnoProgressView::currentdomainWithNextSetp(JVNetDiagnoStep step) { setTypeToLabel(step); }

void JVNetworkDiagnoProgressView::setTypeToLabel(JVNetDiagnoStep step)
{
    const char* key = nullptr;
    switch (step) {
    case JVNetDiagnoStep::Lookup:
        key = "network_diagnosis_log_nslookup";
        break;
    case JVNetDiagnoStep::Ping:
        key = "network_diagnosis_log_ping";
        break;
    case JVNetDiagnoStep::TraceRoute:
        key = "network_diagnosis_log_traceroute";
        break;
    }
    if (key) {
        typeLabel->setText(jv_localized(key) + "...");
        setNeedsLayout();
    }
}

void JVNetworkDiagnoProgressView::layoutSubviews()
{
    const CGRect b = bounds();
    const double inner = std::max(0.0, b.size.width - 48);
    const double titleHeight = fittedHeight(titleLabel, b.size.width);
    const double titleWidth = fittedWidth(titleLabel);
    titleLabel->setFrame({ (b.size.width - titleWidth) / 2, 46, titleWidth, titleHeight });
    const double lineTop = 46 + titleHeight + 45;
    line->setFrame({ 24, lineTop, inner, 1 });
    const double tipHeight = fittedHeight(tipLabel, inner);
    tipLabel->setFrame({ 24, lineTop + 1 + 26, inner, tipHeight });
    const double barTop = lineTop + 1 + 26 + tipHeight + 32;
    progressBackView->setFrame({ 24, barTop, inner, 6 });
    progressView->setFrame({ 0, 0, std::min(inner, progressWidth()), 6 });
    for (const auto& [l, top] : { std::pair { domainLabel, barTop + 6 + 32 }, std::pair { typeLabel, 0.0 } }) {
        const double width = fittedWidth(l), height = fittedHeight(l, b.size.width);
        const double y = l == typeLabel ? domainLabel->frame().origin.y + domainLabel->frame().size.height + 10 : top;
        l->setFrame({ (b.size.width - width) / 2, y, width, height });
    }
}
