/*
 * Builds a section's header or footer from a content view that is always present, a title label
 * made on first use and an optional background behind both. The label sits inside the content
 * view, but layoutSubviews of the outer view sets its frame. The grouped flag chooses the label's
 * font, colour and vertical place, and it can be set before or after the label exists. Changes to
 * the label, background or flag request a new layout.
 */
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"

#include <cmath>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(UITableViewHeaderFooterView);

UITableViewHeaderFooterView::UITableViewHeaderFooterView() { build(); }

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string reuseIdentifier)
    : m_reuseIdentifier(std::move(reuseIdentifier))
{
    build();
}

void UITableViewHeaderFooterView::build()
{
    setBackgroundColor(UIColor::colorWithWhite(0.97));
    m_contentView = std::make_shared<UIView>();
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

// Asking for the label creates it, so layoutSubviews tests the member directly and a view without
// a title never gains an empty label.
std::shared_ptr<UILabel> UITableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<UILabel>();
        m_textLabel->setFont(m_grouped ? UIFont::systemFontOfSize(13) : UIFont::boldSystemFontOfSize(15));
        m_textLabel->setTextColor(m_grouped ? UIColor::grayColor() : UIColor::labelColor());
        m_contentView->addSubview(m_textLabel);
        m_textLabel->setPlacedByLayoutOf(this);
        setNeedsLayout();
    }
    return m_textLabel;
}

void UITableViewHeaderFooterView::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    // Index 0 puts the background behind the content view. Passing null just removes the old one.
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

void UITableViewHeaderFooterView::setGroupedAppearance(bool grouped)
{
    m_grouped = grouped;
    if (grouped)
        setBackgroundColor(UIColor::clearColor());
    // A label that already exists, as in a reused view, is restyled here; one made later picks its
    // style from m_grouped.
    if (m_textLabel) {
        m_textLabel->setFont(grouped ? UIFont::systemFontOfSize(13) : UIFont::boldSystemFontOfSize(15));
        m_textLabel->setTextColor(grouped ? UIColor::grayColor() : UIColor::labelColor());
    }
    setNeedsLayout();
}

void UITableViewHeaderFooterView::layoutSubviews()
{
    CGRect b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    m_contentView->setFrame(b);
    if (!m_textLabel)
        return;
    // The label keeps 15 points free on each side, and a view narrower than 30 gives it zero width
    // rather than a negative one.
    double width = std::max(0.0, b.width() - 30);
    CGSize s = m_textLabel->sizeThatFits({ width, 0 });
    // Grouped text rests 7 points above the bottom: height 38 and text 16 give y = 15. Plain text
    // is centred: height 28 and text 18 give y = 5. Text taller than the view starts at 0.
    double y = m_grouped ? b.height() - s.height - 7 : std::round((b.height() - s.height) / 2);
    m_textLabel->setFrame(CGRectMake(15, std::max(0.0, y), width, s.height));
}
