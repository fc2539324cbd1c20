#pragma once
// JVLinkTextView: a read-only text with tappable links, as the login
// screens' agreement and privacy sentences. Links are placed on the first
// occurrence of a part of the full text; a single tap on one runs the
// tapped block with the link's value. Changes are applied once, at the
// next layout, however many come in a row.
//
//   auto text = std::make_shared<JVLinkTextView>();
//   text->setFullText("Read the terms", UIFont::systemFontOfSize(12), grey);
//   text->addLinkAtSubString("terms", "agreement://");
//   text->urlTapped([](const std::string& link) { ... });
//
// A part that does not occur in the full text adds nothing.
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/account/login/JVReadOnlyTextView.h"

class JVLinkTextView : public JVReadOnlyTextView {
    JV_CLASS(JVLinkTextView, JVReadOnlyTextView)
public:
    struct Link {
        NSRange range;
        std::string value;
    };

    explicit JVLinkTextView(const CGRect& frame = {});

    void setFullText(const std::string& text, UIFontPtr font, UIColorPtr colour,
        const std::optional<NSTextAttributes>& attributes = std::nullopt);
    void addLinkAtSubString(const std::string& part, const std::string& link,
        const std::optional<NSTextAttributes>& otherAttributes = std::nullopt);
    void addAttributes(const NSTextAttributes& attributes, const std::string& part);
    void setLinkTextColor(UIColorPtr colour);
    void urlTapped(std::function<void(const std::string&)> block) { m_tappedBlock = std::move(block); }

    const NSAttributedString& attStr() const { return m_attStr; }
    const std::vector<Link>& links() const { return m_links; }
    UIColorPtr linkTextColor() const { return m_linkTextColor; }
    bool needRefresh() const { return m_needRefresh; }
    // The link under a point of the view, if any.
    std::optional<std::string> linkAtPoint(CGPoint point) const;

    void layoutSubviews() override;
    // Measures the text as it will show, pending changes included.
    CGSize sizeThatFits(CGSize size) const override;
    // The text's size under constraints, wrapped at the laid-out width.
    CGSize intrinsicContentSize() const override;

private:
    void applyPendingChanges();
    std::optional<NSRange> firstRangeOf(const std::string& part) const;
    void refreshLater();

    NSAttributedString m_attStr;
    std::vector<Link> m_links;
    UIFontPtr m_fullTextFont;
    UIColorPtr m_fullTextColor;
    UIColorPtr m_linkTextColor;
    std::function<void(const std::string&)> m_tappedBlock;
    bool m_needRefresh { false };
};
