/*
 * Stacks rows, headers and the empty-list picture in a scroll view by keeping a running offset,
 * m_y, that each adding method places its views at and then moves down. Inside a row, the mark,
 * swatch and right text take space from the right edge inwards, the icon takes it from the left,
 * and the title and subtitle share what remains, so the order of those blocks decides the layout.
 * Frames are computed once, when a row is added; clear() removes the views and resets the offset
 * for a rebuild.
 */
#include "features/scene/action/JVSceneActionRows.h"

#include <cmath>
#include "platform/uikit/webimage/UIImageViewWebImage.h"

#include <vector>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JVSceneActionRows::JVSceneActionRows(const std::shared_ptr<UIView>& parent, double top, double bottomInset)
{
    m_scroll = std::make_shared<UIScrollView>();
    // On a screen 800 high, a top of 88 and a bottom inset of 60 leave a list 652 high.
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top - bottomInset));
    if (parent)
        parent->addSubview(m_scroll);
    // The gap above the first row; clear() goes back to the same value, so the two must stay
    // equal.
    m_y = 12;
}

void JVSceneActionRows::clear()
{
    for (const auto& v : m_views)
        v->removeFromSuperview();
    m_views.clear();
    m_y = 12;
    // Within this class only add() grows the content size again, so a list holding just the empty
    // picture keeps a content height of 0.
    m_scroll->setContentSize({ JV_ScreenWidth(), 0 });
}

std::shared_ptr<UIView> JVSceneActionRows::add(const Row& row)
{
    double width = JV_ScreenWidth();
    auto control = std::make_shared<UIControl>();
    const double inset = 12;
    control->setFrame(CGRect::make(inset, m_y, width - 2 * inset, row.height));
    control->setBackgroundColor(JV_HexColor(0xFFFFFF));
    control->layer()->setCornerRadius(8);
    control->setAccessibilityIdentifier(row.identifier);
    // The right end of the free space, in the row's own coordinates. On a screen 375 wide it
    // starts at 335; an arrow or tick brings it to 305 and a swatch to 275.
    double right = width - 2 * inset - 16;
    if (row.mark != Mark::None) {
        auto mark = std::make_shared<UIView>();
        bool tick = row.mark == Mark::Ticked;
        if (row.mark == Mark::Arrow) {
            auto arrow = std::make_shared<UILabel>();
            arrow->setText("›");
            arrow->setFont(UIFont::systemFontOfSize(22));
            arrow->setTextColor(JV_HexColor(0xA2A3AA));
            arrow->setFrame(CGRect::make(right - 10, (row.height - 24) / 2, 10, 24));
            control->addSubview(arrow);
        } else {
            mark->setFrame(CGRect::make(right - 22, (row.height - 22) / 2, 22, 22));
            mark->layer()->setCornerRadius(11);
            mark->setBackgroundColor(tick ? JV_HexColor(0xFFC400) : JV_HexColor(0xFFFFFF));
            // A ticked mark is a filled disc without a border, an unticked one a white disc with a
            // thin outline.
            mark->layer()->setBorderWidth(tick ? 0 : 1.5);
            mark->layer()->setBorderColor(JV_HexColor(0xC4C6CD));
            control->addSubview(mark);
        }
        // 22 for the mark and 8 of gap; the narrower arrow takes the same, so titles end at the
        // same place with either.
        right -= 30;
    }
    if (!row.swatch.empty()) {
        auto swatch = std::make_shared<UIView>();
        swatch->setFrame(CGRect::make(right - 22, (row.height - 22) / 2, 22, 22));
        swatch->layer()->setCornerRadius(11);
        swatch->setBackgroundColor(jv_colorWithHexString(Value(row.swatch)));
        control->addSubview(swatch);
        right -= 30;
    }
    if (!row.rightText.empty()) {
        auto value = std::make_shared<UILabel>();
        value->setText(row.rightText);
        value->setFont(UIFont::systemFontOfSize(14));
        value->setTextColor(JV_HexColor(0x81828B));
        value->setTextAlignment(NSTextAlignment::Right);
        value->setFrame(CGRect::make(right - 120, 0, 120, row.height));
        value->setAlpha(row.alpha);
        control->addSubview(value);
        right -= 128;
    }
    double left = 16;
    if (!row.iconUrl.empty() || !row.iconPlaceholder.empty()) {
        auto icon = std::make_shared<UIImageView>();
        icon->setFrame(CGRect::make(16, (row.height - 40) / 2, 40, 40));
        icon->setAlpha(row.alpha);
        icon->setAccessibilityIdentifier(row.identifier + "_icon");
        auto placeholder = row.iconPlaceholder.empty() ? nullptr : UIImage::imageNamed(row.iconPlaceholder);
        // A "://" tells a web address from the name of a bundle image.
        if (row.iconUrl.find("://") != std::string::npos)
            jv_setImageWithURL(icon, row.iconUrl, placeholder);
        else
            icon->setImage(row.iconUrl.empty() ? placeholder : UIImage::imageNamed(row.iconUrl));
        control->addSubview(icon);
        // The icon's left margin of 16, its width of 40 and a gap of 12.
        left = 68;
    }
    auto title = std::make_shared<UILabel>();
    title->setText(row.title);
    title->setFont(UIFont::systemFontOfSize(16));
    title->setTextColor(JV_HexColor(0x22242C));
    title->setAlpha(row.alpha);
    bool twoLines = !row.subtitle.empty();
    double titleWidth = right - left;
    if (!row.badge.empty()) {
        auto badge = std::make_shared<UILabel>();
        badge->setText(row.badge);
        badge->setFont(UIFont::systemFontOfSize(11));
        badge->setTextColor(JV_HexColor(0xFFFFFF));
        badge->setBackgroundColor(JV_HexColor(0xA2A3AA));
        badge->setTextAlignment(NSTextAlignment::Center);
        badge->layer()->setCornerRadius(4);
        // A label's background is not cut to the corner radius unless it clips.
        badge->setClipsToBounds(true);
        // Beside a one-line subtitle this centres the 16-high badge on the 22-high title line, 3
        // below its top.
        badge->setFrame(CGRect::make(right - 56, twoLines ? row.height / 2 - 19 : (row.height - 16) / 2, 56, 16));
        control->addSubview(badge);
        // Only the title gives way to the badge (56 and a gap of 8); the subtitle keeps the full
        // width.
        titleWidth -= 64;
    }
    std::shared_ptr<UILabel> sub;
    // Title 22, gap 2 and subtitle 20 make a block of 44, centred: in a row 56 high the title
    // starts at 6 and the subtitle ends at 50.
    double subHeight = 20, titleTop = row.height / 2 - 22;
    if (twoLines) {
        sub = std::make_shared<UILabel>();
        sub->setText(row.subtitle);
        sub->setFont(UIFont::systemFontOfSize(14));
        sub->setTextColor(row.subtitleColor.empty() ? JV_HexColor(0x81828B) : jv_colorWithHexString(Value(row.subtitleColor)));
        if (row.subtitleWraps) {
            sub->setNumberOfLines(0);
            // Measured at the final width with practically no height limit, and rounded up so that
            // a fraction cannot cut the last line.
            subHeight = std::ceil(sub->sizeThatFits({ right - left, 1e6 }).height);
            // The row does not grow with the text, so the caller must pass a height that fits it.
            // A height of 80 with 34 of subtitle puts the title at 11.
            titleTop = (row.height - 22 - 2 - subHeight) / 2;
        }
    }
    title->setFrame(CGRect::make(left, twoLines ? titleTop : 0, titleWidth, twoLines ? 22 : row.height));
    control->addSubview(title);
    if (sub) {
        sub->setFrame(CGRect::make(left, titleTop + 24, right - left, subHeight));
        control->addSubview(sub);
    }
    if (row.tap) {
        // Copied because `row` may be a temporary that is gone by the time the row is tapped.
        auto tap = row.tap;
        control->addTarget([tap](UIControl&) { tap(); }, UIControlEventTouchUpInside);
    }
    m_scroll->addSubview(control);
    m_views.push_back(control);
    m_y += row.height + 8;
    // After clear(), one row of 56 moves m_y from 12 to 76 and makes the content 92 high.
    m_scroll->setContentSize({ width, m_y + 16 });
    return control;
}

void JVSceneActionRows::addHeader(const std::string& text)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(JV_HexColor(0x81828B));
    label->setFrame(CGRect::make(16, m_y, JV_ScreenWidth() - 32, 28));
    m_scroll->addSubview(label);
    // Headers are kept with the rows so that clear() removes them too, which means count()
    // includes them.
    m_views.push_back(label);
    m_y += 32;
}

void JVSceneActionRows::addEmpty(const std::string& text)
{
    double width = JV_ScreenWidth();
    auto picture = std::make_shared<UIImageView>();
    picture->setImage(UIImage::imageNamed("jv_list_empty"));
    picture->setFrame(CGRect::make(width / 2 - 60, m_y + 80, 120, 120));
    m_scroll->addSubview(picture);
    m_views.push_back(picture);
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(JV_HexColor(0x8A8E91));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFrame(CGRect::make(0, m_y + 210, width, 20));
    m_scroll->addSubview(label);
    m_views.push_back(label);
    // Moves past the end of the text, which lies 230 below the old offset.
    m_y += 240;
}
