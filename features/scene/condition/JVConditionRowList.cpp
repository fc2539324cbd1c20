#include "features/scene/condition/JVConditionRowList.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSNotificationCenter.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

std::shared_ptr<UILabel> label(const std::string& text, double size, unsigned colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    l->setText(text);
    return l;
}

} // namespace

JVConditionRowList::JVConditionRowList(const std::shared_ptr<UIView>& host)
    : m_scroll(std::make_shared<UIScrollView>())
{
    double top = JV_NaviBarHeight();
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    host->setBackgroundColor(JV_HexColor(0xF5F6F7));
    host->addSubview(m_scroll);
}

void JVConditionRowList::clear()
{
    for (const auto& v : m_views)
        v->removeFromSuperview();
    m_views.clear();
    m_y = 0;
}

void JVConditionRowList::place(const std::shared_ptr<UIView>& view, double height)
{
    view->setFrame(CGRect::make(0, m_y, JV_ScreenWidth(), height));
    m_scroll->addSubview(view);
    m_views.push_back(view);
    m_y += height;
    m_scroll->setContentSize({ JV_ScreenWidth(), m_y + 16 });
}

void JVConditionRowList::header(const std::string& title, double height)
{
    auto h = std::make_shared<UIView>();
    if (!title.empty()) {
        auto l = label(title, 14, 0x9B9B9B);
        l->setFrame(CGRect::make(16, height - 28, JV_ScreenWidth() - 32, 20));
        h->addSubview(l);
    }
    place(h, height);
}

std::shared_ptr<UIControl> JVConditionRowList::baseRow(const std::string& title, const std::string& identifier,
    std::function<void()> tap, double height, double titleTop)
{
    auto row = std::make_shared<UIControl>();
    row->setBackgroundColor(JV_HexColor(0xFFFFFF));
    row->setAccessibilityIdentifier(identifier);
    auto t = label(title, 16, 0x22242C);
    t->setFrame(CGRect::make(16, titleTop, JV_ScreenWidth() - 100, 22));
    row->addSubview(t);
    if (tap)
        row->addTarget([tap](UIControl&) { tap(); }, UIControlEventTouchUpInside);
    place(row, height);
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::arrowRow(const std::string& title, const std::string& detail,
    const std::string& identifier, std::function<void()> tap, double height)
{
    auto row = baseRow(title, identifier, std::move(tap), height, (height - 22) / 2);
    double width = JV_ScreenWidth();
    auto arrow = std::make_shared<UIImageView>();
    arrow->setImage(UIImage::imageNamed("cell_view_arrow"));
    arrow->setFrame(CGRect::make(width - 16 - 8, (height - 24) / 2, 8, 24));
    row->addSubview(arrow);
    // The title keeps its whole text; the value takes what is left up to
    // the arrow and is shortened there.
    auto t = std::dynamic_pointer_cast<UILabel>(row->subviews().front());
    double titleWidth = std::min(std::ceil(t->sizeThatFits({ width, 22 }).width), width - 16 - 8 - 5 - 6 - 16);
    t->setFrame(CGRect::make(16, (height - 22) / 2, titleWidth, 22));
    double left = 16 + titleWidth + 6, right = arrow->frame().origin.x - 5;
    auto d = label(detail, 14, 0x9B9B9B);
    d->setTextAlignment(NSTextAlignment::Right);
    d->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    d->setFrame(CGRect::make(left, (height - 20) / 2, std::max(0.0, right - left), 20));
    row->addSubview(d);
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::tickRow(const std::string& title, const std::string& detail, bool ticked,
    const std::string& identifier, std::function<void()> tap, double height)
{
    // With a subtitle, the title sits 8 points above the middle and the subtitle 8 below.
    auto row = baseRow(title, identifier, std::move(tap), height, detail.empty() ? (height - 22) / 2 : height / 2 - 8 - 11);
    double width = JV_ScreenWidth();
    if (!detail.empty()) {
        auto d = label(detail, 12, 0xA2A3AA);
        d->setFrame(CGRect::make(16, height / 2 + 8 - 8, width - 72, 16));
        row->addSubview(d);
    }
    auto tick = std::make_shared<UIImageView>();
    tick->setFrame(CGRect::make(width - 40, (height - 24) / 2, 24, 24));
    if (ticked) {
        auto image = UIImage::imageNamed("jv_device_selection_2");
        tick->setImage(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
        tick->setTintColor(JV_HexColor(0xFFC400));
    } else if (auto ring = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected")) {
        tick->setImage(ring);
    } else {
        // The empty ring of a day or kind not chosen.
        tick->layer()->setBorderWidth(1.5);
        tick->layer()->setBorderColor(JV_HexColor(0xC8C8C8));
        tick->layer()->setCornerRadius(12);
    }
    tick->setAccessibilityIdentifier(identifier + (ticked ? "_on" : "_off"));
    row->addSubview(tick);
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::switchRow(const std::string& title, bool enable, const std::string& identifier,
    double height)
{
    auto row = baseRow(title, identifier, nullptr, height, (height - 22) / 2);
    double width = JV_ScreenWidth();
    auto sw = std::make_shared<UISwitch>();
    sw->setOnTintColor(JV_HexColor(0x00CC99));
    sw->setOn(enable, false);
    CGSize size = sw->frame().size;
    sw->setFrame(CGRect::make(width - 16 - size.width, (height - size.height) / 2, size.width, size.height));
    sw->setAccessibilityIdentifier(identifier + "_switch");
    sw->addTarget(
        [](UIControl& control) {
            auto* on = dynamic_cast<UISwitch*>(&control);
            NSNotificationCenter::defaultCenter().post(kSimpleSwitchValueChanged, nullptr,
                Value::dict({ { "switchOn", on && on->isOn() } }));
        },
        UIControlEventValueChanged);
    row->addSubview(sw);
    auto t = std::dynamic_pointer_cast<UILabel>(row->subviews().front());
    t->setFrame(CGRect::make(16, (height - 22) / 2, std::max(0.0, sw->frame().origin.x - 8 - 16), 22));
    return row;
}

void JVConditionRowList::view(const std::shared_ptr<UIView>& view, double height) { place(view, height); }

void JVConditionRowList::markRefused(UIControl& row, const std::string& identifier)
{
    const auto subviews = row.subviews();
    for (const auto& v : subviews) {
        if (auto arrow = std::dynamic_pointer_cast<UIImageView>(v)) {
            arrow->setHidden(true);
            auto warn = std::make_shared<UIImageView>();
            warn->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon"));
            CGRect at = arrow->frame();
            warn->setFrame(CGRect::make(at.maxX() - 16, at.origin.y + (at.size.height - 16) / 2, 16, 16));
            warn->setAccessibilityIdentifier(identifier + "_warn");
            row.addSubview(warn);
            continue;
        }
        if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && v == subviews.front())
            label->setAlpha(0.4);
    }
}
