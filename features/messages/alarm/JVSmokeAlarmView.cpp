#include "features/messages/alarm/JVSmokeAlarmView.h"

#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmokeAlarmView);

namespace {

constexpr double kCardWidth = 311;
constexpr double kRowHeight = 36;
const char* const kRowTitles[] = { "push_alarm_device", "push_alarm_event_type", "push_alarm_family", "push_alarm_time" };

std::string formatCount(const std::string& format, int count)
{
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, std::to_string(count));
    return out;
}

} // namespace

JVSmokeAlarmModel JVSmokeAlarmModel::fromValue(const Value& payload)
{
    auto text = [&](const char* key) {
        const Value& v = payload[key];
        return v.isString() ? v.stringValue() : v.isNil() ? std::string() : v.toJSON();
    };
    return JVSmokeAlarmModel { text("title"), text("dn"), text("et"), text("gn"), text("t"), text("link"),
        text("devId"), text("bizType") };
}

JVSmokeAlarmView::JVSmokeAlarmView()
{
    m_cover = std::make_shared<UIView>();
    m_cover->setBackgroundColor(JV_HexColor(0x333333));
    m_cover->setAlpha(0.7);
    addSubview(m_cover);
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(16);
    m_card->setClipsToBounds(true);
    addSubview(m_card);

    auto header = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/loop_bg_icon"));
    header->setBackgroundColor(JV_HexColor(0xFF584F));
    header->setTag(1);
    m_card->addSubview(header);
    m_bell = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/bell_icon"));
    m_bell->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_card->addSubview(m_bell);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(17));
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setNumberOfLines(0);
    m_card->addSubview(m_title);
    for (const char* key : kRowTitles) {
        auto title = std::make_shared<UILabel>();
        title->setFont(UIFont::systemFontOfSize(15));
        title->setTextColor(JV_HexColor(0x495054));
        title->setText(jv_localized(key));
        auto content = std::make_shared<UILabel>();
        content->setFont(UIFont::systemFontOfSize(13));
        content->setTextColor(JV_HexColor(0x81828B));
        content->setTextAlignment(NSTextAlignment::Right);
        m_card->addSubview(title);
        m_card->addSubview(content);
        m_rows.push_back({ title, content });
    }
    m_fadeView = std::make_shared<UIView>();
    m_fadeView->setUserInteractionEnabled(false);
    m_card->addSubview(m_fadeView);
    m_doneBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_doneBtn->setBackgroundColor(JV_HexColor(0xFF584F));
    m_doneBtn->setTitle(jv_localized("push_alarm_view"), UIControlStateNormal);
    m_doneBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_doneBtn->layer()->setCornerRadius(23);
    m_doneBtn->setAccessibilityIdentifier("alarm_view");
    m_card->addSubview(m_doneBtn);
    m_moreBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_moreBtn->setTitleColor(JV_HexColor(0x666666), UIControlStateNormal);
    m_moreBtn->setAccessibilityIdentifier("alarm_more");
    m_moreBtn->setHidden(true);
    m_card->addSubview(m_moreBtn);
    m_cancelBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancelBtn->setImage(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/close"), UIControlStateNormal);
    m_cancelBtn->setAccessibilityLabel(jv_localized("jv_accessibility_close"));
    m_cancelBtn->setAccessibilityIdentifier("alarm_close");
    addSubview(m_cancelBtn);
}

void JVSmokeAlarmView::setModel(const JVSmokeAlarmModel& model)
{
    m_model = model;
    m_title->setText(model.title);
    const std::string* values[] = { &model.dn, &model.et, &model.gn, &model.t };
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].second->setText(*values[i]);
}

void JVSmokeAlarmView::setNums(int nums)
{
    m_nums = nums;
    m_moreBtn->setHidden(nums == 0);
    m_moreBtn->setTitle(nums == 0 ? std::string() : formatCount(jv_localized("push_alarm_more"), nums) + "  \u203A",
        UIControlStateNormal);
    setNeedsLayout();
}

void JVSmokeAlarmView::setGradient()
{
    if (!m_fadeGradient) {
        m_fadeGradient = CAGradientLayer::layer();
        m_fadeGradient->setColors({ UIColor::whiteColor()->colorWithAlphaComponent(0), UIColor::whiteColor() });
        m_fadeGradient->setLocations({ 0, 1 });
        m_fadeGradient->setStartPoint(CGPoint { 0.5, 0 });
        m_fadeGradient->setEndPoint(CGPoint { 0.5, 1 });
        m_fadeView->layer()->insertSublayerAtIndex(m_fadeGradient, 0);
    }
    m_fadeGradient->setFrame(m_fadeView->bounds());
}

void JVSmokeAlarmView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_cover->setFrame(b);
    double scale = b.size.width / 375.0;
    double width = kCardWidth * scale;
    double height = 120 + 20 + 4 * kRowHeight + 20 + 46 + (m_nums ? 44 : 20);
    double x = (b.size.width - width) / 2;
    double y = std::max(40.0, (b.size.height - height - 74) / 2);
    m_card->setFrame({ x, y, width, height });
    for (const auto& v : m_card->subviews())
        if (v->tag() == 1)
            v->setFrame({ 0, 0, width, 120 });
    // The bell over the title, both in the header's 120 points.
    const CGSize bell = m_bell->image() ? m_bell->image()->size() : CGSize {};
    m_bell->setFrame({ (width - bell.width) / 2, 14, bell.width, bell.height });
    m_title->setFrame({ 20, 14 + bell.height + 4, width - 40, 120 - 14 - bell.height - 4 - 10 });
    double rowY = 140;
    for (const auto& [title, content] : m_rows) {
        title->setFrame({ 20, rowY, 102, kRowHeight });
        content->setFrame({ 132, rowY, width - 152, kRowHeight });
        rowY += kRowHeight;
    }
    // The rows fade out under a band of white at their foot.
    const double fade = 20 * scale;
    m_fadeView->setFrame({ 0, rowY - fade, width, fade });
    setGradient();
    m_doneBtn->setFrame({ (width - 186) / 2, rowY + 20, 186, 46 });
    m_moreBtn->setFrame({ 20, rowY + 80, width - 40, 24 });
    m_cancelBtn->setFrame({ (b.size.width - 34) / 2, y + height + 40, 34, 34 });
}

void JVSmokeAlarmView::showInView(const std::shared_ptr<UIView>& view, std::function<void()> viewBlock)
{
    if (m_isShow || !view)
        return;
    m_block = std::move(viewBlock);
    setFrame(view->bounds());
    view->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    std::weak_ptr<JVSmokeAlarmView> weak = weakFromThis<JVSmokeAlarmView>();
    if (!m_wired) {
    m_wired = true;
    m_doneBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_block)
            self->m_block();
    }, UIControlEventTouchUpInside);
    m_cancelBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->dismissFromSuperview();
    }, UIControlEventTouchUpInside);
    m_moreBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->moreLblClick();
    }, UIControlEventTouchUpInside);
    }
    setAlpha(1);
    m_isShow = true;
    setNeedsLayout();
    layoutIfNeeded();
    // Pops in past its size and settles while the cover darkens.
    m_cover->setAlpha(0);
    m_card->setTransform(CGAffineTransform::makeScale(0, 0));
    UIView::animateWithDuration_animations_completion(kPopSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->m_card->setTransform(CGAffineTransform::makeScale(1.2, 1.2));
            self->m_cover->setAlpha(0.35);
        }
    }, [weak](bool) {
        UIView::animateWithDuration_animations_completion(kPopSeconds, [weak] {
            if (auto self = weak.lock()) {
                self->m_card->setTransform(CGAffineTransform::identity());
                self->m_cover->setAlpha(0.7);
            }
        }, nullptr);
    });
}

void JVSmokeAlarmView::dismissFromSuperview()
{
    if (!m_isShow || m_closing)
        return;
    auto finish = [weak = weakFromThis<JVSmokeAlarmView>()] {
        auto self = weak.lock();
        if (!self)
            return;
        self->setNums(0);
        self->removeFromSuperview();
        self->m_isShow = false;
        self->m_closing = false;
        if (self->m_onClosed)
            self->m_onClosed();
    };
    if (!superview()) {
        finish();
        return;
    }
    m_closing = true;
    UIView::animateWithDuration_animations_completion(kCloseSeconds, [weak = weakFromThis<JVSmokeAlarmView>()] {
        if (auto self = weak.lock()) {
            self->m_card->setTransform(CGAffineTransform::makeScale(0, 0));
            self->m_cover->setAlpha(0);
        }
    }, [finish](bool) { finish(); });
}

void JVSmokeAlarmView::moreLblClick()
{
    dismissFromSuperview();
    if (auto routes = JVModule::routeService())
        routes->openRoute("messageCenter?category=0", Value::dict({}));
}
