#pragma once
// UIFont: a typeface at a size in points. The system font is DejaVu Sans
// (see FontRegistry); named fonts are found only among the installed
// families, so a name the machine lacks gives null, as on the platform.
//
//   auto f = UIFont::systemFontOfSize(13);
//   auto bold = UIFont::boldSystemFontOfSize(17);
//   auto named = UIFont::fontWithName("PingFangSC-Medium", 15);  // null here
//
// Thread-safety: immutable.

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"

typedef struct _PangoFontDescription PangoFontDescription;

// The platform's weights, as numbers.
enum class UIFontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

class UIFont;
using UIFontPtr = std::shared_ptr<UIFont>;

class UIFont : public NSObject {
    JV_CLASS(UIFont, NSObject)
public:
    UIFont() : UIFont("DejaVu Sans", 17, false) {}
    UIFont(std::string family, double size, bool bold, bool italic = false);
    ~UIFont() override;

    static UIFontPtr systemFontOfSize(double size);
    static UIFontPtr boldSystemFontOfSize(double size);
    static UIFontPtr systemFontOfSize_weight(double size, UIFontWeight weight);
    static UIFontPtr italicSystemFontOfSize(double size);
    // "Family" or "Family-Style" (Bold, Regular, Medium...): null when the
    // family is not installed.
    static UIFontPtr fontWithName(std::string_view name, double size);
    static UIFontPtr monospacedSystemFontOfSize(double size);

    UIFontPtr fontWithSize(double size) const;
    const std::string& familyName() const { return m_family; }
    std::string fontName() const;
    double pointSize() const { return m_size; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }

    double ascender() const;
    double descender() const; // negative, as the platform's
    double lineHeight() const;

    // The pango description (owned by the font).
    const PangoFontDescription* pangoDescription() const { return m_description; }
    bool isEqual(const UIFont& other) const;
    std::string description() const override;

private:
    void loadMetrics() const;

    std::string m_family { "DejaVu Sans" };
    double m_size { 17 };
    bool m_bold { false };
    bool m_italic { false };
    PangoFontDescription* m_description { nullptr };
    mutable bool m_metricsLoaded { false };
    mutable double m_ascender { 0 };
    mutable double m_descender { 0 };
    mutable double m_lineHeight { 0 };
};
