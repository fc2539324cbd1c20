/*
 * Builds pango font descriptions from a family, size, weight and slant, and measures them on
 * demand. Every factory ends in the same constructor, which bounds the size before the description
 * is filled in. Ascender, descender and line height come from the shared FontRegistry context when
 * one of them is first asked for, and are then kept in mutable members. Lookup by name compares
 * against the installed families with spaces and case ignored.
 */
#include "platform/uikit/graphics/UIFont.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/uikit/graphics/FontRegistry.h"
#include "platform/uikit/graphics/FontWorkUnwatched.h"

JV_REGISTER_CLASS(UIFont);

namespace {

constexpr const char* kSystemFamily = "DejaVu Sans";

// Pango keeps sizes and extents in int units of 1/1024 point: a size beyond
// this wraps its arithmetic and a label measures negative or garbage.
constexpr double kLargestSize = 1024;

double usableSize(double size)
{
    // Written as a negation so that NaN, which fails every comparison, falls back to 17 along with
    // zero and negative sizes.
    if (!(size > 0))
        return 17;
    return std::min(size, kLargestSize);
}

// "DejaVuSans" and "DejaVu Sans" name the same family.
std::string normalise(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

UIFont::UIFont(std::string family, double size, bool bold, bool italic)
    : m_family(std::move(family)), m_size(usableSize(size)), m_bold(bold), m_italic(italic)
{
    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description, m_family.c_str());
    // An absolute size is in device units and ignores the resolution setting: 17 is passed as 17 *
    // 1024 = 17408.
    pango_font_description_set_absolute_size(m_description, m_size * PANGO_SCALE);
    pango_font_description_set_weight(m_description, m_bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(m_description, m_italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
}

UIFont::~UIFont()
{
    if (m_description)
        pango_font_description_free(m_description);
}

UIFontPtr UIFont::systemFontOfSize(double size) { return std::make_shared<UIFont>(kSystemFamily, size, false); }
UIFontPtr UIFont::boldSystemFontOfSize(double size) { return std::make_shared<UIFont>(kSystemFamily, size, true); }
UIFontPtr UIFont::italicSystemFontOfSize(double size) { return std::make_shared<UIFont>(kSystemFamily, size, false, true); }
UIFontPtr UIFont::monospacedSystemFontOfSize(double size) { return std::make_shared<UIFont>("DejaVu Sans Mono", size, false); }

UIFontPtr UIFont::systemFontOfSize_weight(double size, UIFontWeight weight)
{
    // The pinned family has two weights: semibold and up reads as bold.
    return std::make_shared<UIFont>(kSystemFamily, size, weight >= UIFontWeight::Semibold);
}

UIFontPtr UIFont::fontWithName(std::string_view name, double size)
{
    std::string family(name), style;
    // Splits at the last dash: "PingFangSC-Medium" gives family "PingFangSC" and style "medium".
    // Without a dash the style stays empty and means regular.
    if (auto dash = name.rfind('-'); dash != std::string_view::npos) {
        family = std::string(name.substr(0, dash));
        style = normalise(name.substr(dash + 1));
    }
    std::string wanted = normalise(family);
    for (const auto& installed : FontRegistry::shared().familyNames()) {
        if (normalise(installed) != wanted)
            continue;
        bool bold = style == "bold" || style == "semibold" || style == "heavy" || style == "black";
        bool italic = style == "italic" || style == "oblique";
        // An unknown style fails the lookup instead of falling back to the plain face. Medium and
        // book are accepted but get the normal weight.
        if (!style.empty() && !bold && !italic && style != "regular" && style != "medium" && style != "book")
            return nullptr;
        // Passes on the installed spelling, so asking for "dejavusans-bold" still hands pango
        // "DejaVu Sans".
        return std::make_shared<UIFont>(installed, size, bold, italic);
    }
    return nullptr;
}

UIFontPtr UIFont::fontWithSize(double size) const { return std::make_shared<UIFont>(m_family, size, m_bold, m_italic); }

std::string UIFont::fontName() const
{
    std::string name;
    for (char c : m_family)
        if (c != ' ')
            name += c;
    if (m_bold)
        return name + (m_italic ? "-BoldOblique" : "-Bold");
    return m_italic ? name + "-Oblique" : name;
}

void UIFont::loadMetrics() const
{
    FontWorkUnwatched unwatched;
    if (m_metricsLoaded)
        return;
    // Set before the query, so a null result is not retried and the metrics stay 0.
    m_metricsLoaded = true;
    PangoFontMetrics* metrics = pango_context_get_metrics(FontRegistry::shared().context(), m_description, nullptr);
    if (!metrics)
        return;
    m_ascender = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    // Pango gives the descent as a positive distance. With ascent 12 and descent 3 this stores -3,
    // and the line height is 12 - (-3) = 15.
    m_descender = -double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    m_lineHeight = m_ascender - m_descender;
    pango_font_metrics_unref(metrics);
}

double UIFont::ascender() const
{
    loadMetrics();
    return m_ascender;
}

double UIFont::descender() const
{
    loadMetrics();
    return m_descender;
}

double UIFont::lineHeight() const
{
    loadMetrics();
    return m_lineHeight;
}

bool UIFont::isEqual(const UIFont& o) const
{
    // Compares the bounded sizes, so fonts asked for at 2000 and 3000 are equal: both hold 1024.
    return m_family == o.m_family && m_size == o.m_size && m_bold == o.m_bold && m_italic == o.m_italic;
}

std::string UIFont::description() const
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s %gpt", fontName().c_str(), m_size);
    return buf;
}
