#include "platform/uikit/lists/UITableViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UITableViewCell);

namespace {

constexpr double kMargin = 15;
constexpr double kEditControlWidth = 38;
constexpr double kReorderWidth = 38;

} // namespace

// The chevron, checkmark or info button at the trailing edge.
class UITableViewCell::AccessoryView : public UIView {
public:
    explicit AccessoryView(UITableViewCellAccessoryType type) : m_type(type)
    {
        setOpaque(false);
        setBackgroundColor(UIColor::clearColor());
        double w = type == UITableViewCellAccessoryType::DetailDisclosureButton ? 44 : type == UITableViewCellAccessoryType::DisclosureIndicator ? 10 : 22;
        setFrame(CGRectMake(0, 0, w, 22));
    }
    UITableViewCellAccessoryType type() const { return m_type; }

    void drawRect(const CGRect&) override
    {
        auto* ctx = UIGraphicsGetCurrentContext();
        if (!ctx)
            return;
        CGRect b = bounds();
        ctx->setLineWidth(2);
        ctx->setLineCap(CGLineCap::Round);
        ctx->setLineJoin(CGLineJoin::Round);
        auto chevron = [&](double x) {
            ctx->setStrokeColor(UIColor::colorWithWhite(0.78));
            ctx->beginPath();
            ctx->moveToPoint({ x + 2, b.midY() - 6 });
            ctx->addLineToPoint({ x + 8, b.midY() });
            ctx->addLineToPoint({ x + 2, b.midY() + 6 });
            ctx->strokePath();
        };
        auto info = [&](double x) {
            ctx->setStrokeColor(tintColor());
            ctx->setLineWidth(1.5);
            ctx->beginPath();
            ctx->addEllipseInRect(CGRectMake(x + 1, b.midY() - 10, 20, 20));
            ctx->strokePath();
            ctx->beginPath();
            ctx->moveToPoint({ x + 11, b.midY() - 2 });
            ctx->addLineToPoint({ x + 11, b.midY() + 5 });
            ctx->moveToPoint({ x + 11, b.midY() - 6 });
            ctx->addLineToPoint({ x + 11, b.midY() - 5 });
            ctx->strokePath();
        };
        switch (m_type) {
        case UITableViewCellAccessoryType::DisclosureIndicator: chevron(0); break;
        case UITableViewCellAccessoryType::Checkmark:
            ctx->setStrokeColor(tintColor());
            ctx->beginPath();
            ctx->moveToPoint({ 3, b.midY() });
            ctx->addLineToPoint({ 9, b.midY() + 6 });
            ctx->addLineToPoint({ 19, b.midY() - 7 });
            ctx->strokePath();
            break;
        case UITableViewCellAccessoryType::DetailButton: info(0); break;
        case UITableViewCellAccessoryType::DetailDisclosureButton:
            info(0);
            chevron(32);
            break;
        case UITableViewCellAccessoryType::None: break;
        }
    }

    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override
    {
        bool button = m_type == UITableViewCellAccessoryType::DetailButton || m_type == UITableViewCellAccessoryType::DetailDisclosureButton;
        auto* cell = dynamic_cast<UITableViewCell*>(superviewPointer());
        auto* table = cell ? cell->tableView() : nullptr;
        if (button && table)
            table->cellAccessoryButtonTapped(*cell);
        else
            UIView::touchesEnded(touches, event);
    }

private:
    UITableViewCellAccessoryType m_type;
};

// The red minus or green plus at the leading edge in edit mode.
class UITableViewCell::EditingControl : public UIView {
public:
    EditingControl()
    {
        setOpaque(false);
        setBackgroundColor(UIColor::clearColor());
        setAccessibilityLabel("editing control");
    }
    void drawRect(const CGRect&) override
    {
        auto* ctx = UIGraphicsGetCurrentContext();
        auto* cell = dynamic_cast<UITableViewCell*>(superviewPointer());
        if (!ctx || !cell)
            return;
        bool insert = cell->editingStyleShown() == UITableViewCellEditingStyle::Insert;
        CGRect b = bounds();
        CGPoint c { kMargin + 11, b.midY() };
        ctx->setFillColor(insert ? UIColor::colorWithHex(0x34C759) : UIColor::colorWithHex(0xFF3B30));
        ctx->beginPath();
        ctx->addEllipseInRect(CGRectMake(c.x - 11, c.y - 11, 22, 22));
        ctx->fillPath();
        ctx->setStrokeColor(UIColor::whiteColor());
        ctx->setLineWidth(2);
        ctx->beginPath();
        ctx->moveToPoint({ c.x - 6, c.y });
        ctx->addLineToPoint({ c.x + 6, c.y });
        if (insert) {
            ctx->moveToPoint({ c.x, c.y - 6 });
            ctx->addLineToPoint({ c.x, c.y + 6 });
        }
        ctx->strokePath();
    }
    bool excludesAncestorGesture(const UIGestureRecognizer&) const override { return true; }
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) override {}
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) override
    {
        auto* cell = dynamic_cast<UITableViewCell*>(superviewPointer());
        if (auto* table = cell ? cell->tableView() : nullptr)
            table->cellEditingControlTapped(*cell);
    }
};

// Three lines at the trailing edge; dragging them moves the row.
class UITableViewCell::ReorderControl : public UIView {
public:
    ReorderControl()
    {
        setOpaque(false);
        setBackgroundColor(UIColor::clearColor());
        setAccessibilityLabel("reorder control");
        // Journeys and tests find the handle of a row by it.
        setAccessibilityIdentifier("reorder_control");
    }
    void attach()
    {
        auto pan = std::make_shared<UIPanGestureRecognizer>();
        pan->addTarget([](UIGestureRecognizer& g) {
            auto* control = g.view();
            auto* cell = control ? dynamic_cast<UITableViewCell*>(control->superviewPointer()) : nullptr;
            if (auto* table = cell ? cell->tableView() : nullptr)
                table->cellReorderPan(*cell, static_cast<UIPanGestureRecognizer&>(g));
        });
        addGestureRecognizer(pan);
    }
    void setImage(const UIImagePtr& image)
    {
        if (!image) {
            if (m_picture)
                m_picture->removeFromSuperview(), m_picture.reset();
        } else {
            if (!m_picture) {
                m_picture = std::make_shared<UIImageView>();
                m_picture->setContentMode(UIViewContentMode::Center);
                m_picture->setUserInteractionEnabled(false);
                m_picture->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
                m_picture->setFrame(bounds());
                addSubview(m_picture);
            }
            m_picture->setImage(image);
        }
        setNeedsDisplay();
    }
    void drawRect(const CGRect&) override
    {
        auto* ctx = UIGraphicsGetCurrentContext();
        if (!ctx || m_picture)
            return;
        CGRect b = bounds();
        ctx->setStrokeColor(UIColor::colorWithWhite(0.6));
        ctx->setLineWidth(1.5);
        ctx->beginPath();
        for (int i = -1; i <= 1; ++i) {
            ctx->moveToPoint({ b.midX() - 9, b.midY() + i * 5 });
            ctx->addLineToPoint({ b.midX() + 9, b.midY() + i * 5 });
        }
        ctx->strokePath();
    }
    bool excludesAncestorGesture(const UIGestureRecognizer& g) const override { return g.view() != this; }

private:
    std::shared_ptr<UIImageView> m_picture;
};

UITableViewCell::UITableViewCell() { build(); }

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : m_style(style), m_reuseIdentifier(std::move(reuseIdentifier))
{
    build();
}

UITableViewCell::~UITableViewCell() = default;

void UITableViewCell::build()
{
    setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().width(), 44));
    setBackgroundColor(UIColor::whiteColor());
    setClipsToBounds(true);
    m_contentView = std::make_shared<UIView>(bounds());
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void UITableViewCell::prepareForReuse()
{
    setHighlighted_animated(false, false);
    setSelected_animated(false, false);
    setSwipeOffset(0);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<UILabel>();
        m_textLabel->setFont(UIFont::systemFontOfSize(m_style == UITableViewCellStyle::Value2 ? 15 : 17));
        if (m_style == UITableViewCellStyle::Value2) {
            m_textLabel->setTextColor(UIColor::systemBlueColor());
            m_textLabel->setTextAlignment(NSTextAlignment::Right);
        }
        m_contentView->addSubview(m_textLabel);
        m_textLabel->setPlacedByLayoutOf(this);
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel()
{
    if (m_style == UITableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = std::make_shared<UILabel>();
        switch (m_style) {
        case UITableViewCellStyle::Value1:
            m_detailTextLabel->setFont(UIFont::systemFontOfSize(17));
            m_detailTextLabel->setTextColor(UIColor::grayColor());
            m_detailTextLabel->setTextAlignment(NSTextAlignment::Right);
            break;
        case UITableViewCellStyle::Subtitle:
            m_detailTextLabel->setFont(UIFont::systemFontOfSize(12));
            m_detailTextLabel->setTextColor(UIColor::grayColor());
            break;
        default: m_detailTextLabel->setFont(UIFont::systemFontOfSize(15)); break;
        }
        m_contentView->addSubview(m_detailTextLabel);
        m_detailTextLabel->setPlacedByLayoutOf(this);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = std::make_shared<UIImageView>();
        m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_contentView->addSubview(m_imageView);
        m_imageView->setPlacedByLayoutOf(this);
        setNeedsLayout();
    }
    return m_imageView;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type)
{
    m_accessoryType = type;
    updateAccessory();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view)
{
    if (m_accessoryView && m_accessoryView != view)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    updateAccessory();
}

void UITableViewCell::setEditingAccessoryType(UITableViewCellAccessoryType type)
{
    m_editingAccessoryType = type;
    updateAccessory();
}

void UITableViewCell::updateAccessory()
{
    std::shared_ptr<UIView> want = m_editing ? nullptr : m_accessoryView;
    auto type = m_editing ? m_editingAccessoryType : m_accessoryType;
    if (m_editing && m_reorderShown)
        type = UITableViewCellAccessoryType::None;
    if (m_builtinAccessory) {
        m_builtinAccessory->removeFromSuperview();
        m_builtinAccessory.reset();
    }
    if (m_accessoryView && m_accessoryView != want)
        m_accessoryView->removeFromSuperview();
    if (want) {
        if (want->superviewPointer() != this)
            addSubview(want);
    } else if (type != UITableViewCellAccessoryType::None) {
        m_builtinAccessory = std::make_shared<AccessoryView>(type);
        addSubview(m_builtinAccessory);
    }
    setNeedsLayout();
}

void UITableViewCell::setSelected_animated(bool selected, bool animated)
{
    (void)animated;
    m_selected = selected;
    updateBackgrounds();
}

void UITableViewCell::setHighlighted_animated(bool highlighted, bool animated)
{
    (void)animated;
    m_highlighted = highlighted;
    updateBackgrounds();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

std::shared_ptr<UIView> UITableViewCell::selectedBackgroundView()
{
    if (!m_selectedBackgroundView) {
        m_selectedBackgroundView = std::make_shared<UIView>();
        m_selectedBackgroundView->setBackgroundColor(UIColor::colorWithHex(0xD9D9D9));
    }
    return m_selectedBackgroundView;
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    updateBackgrounds();
}

void UITableViewCell::updateBackgrounds()
{
    bool show = (m_selected || m_highlighted) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    if (show) {
        auto v = selectedBackgroundView();
        if (v->superviewPointer() != this)
            insertSubview_belowSubview(v, m_contentView.get());
        v->setFrame(bounds());
    } else if (m_selectedBackgroundView) {
        m_selectedBackgroundView->removeFromSuperview();
    }
}

void UITableViewCell::setEditing_animated(bool editing, bool animated)
{
    (void)animated;
    if (editing == m_editing)
        return;
    m_editing = editing;
    if (!editing) {
        m_editingStyle = UITableViewCellEditingStyle::None;
        m_reorderShown = false;
    }
    updateAccessory();
    setNeedsLayout();
}

void UITableViewCell::setShowsReorderControl(bool v)
{
    m_showsReorderControl = v;
    setNeedsLayout();
}

void UITableViewCell::setSeparatorInset(const UIEdgeInsets& inset)
{
    m_separatorInset = inset;
    setNeedsLayout();
}

void UITableViewCell::setEditingStyleShown(UITableViewCellEditingStyle style)
{
    m_editingStyle = style;
    if (style != UITableViewCellEditingStyle::None && !m_editingControl) {
        m_editingControl = std::make_shared<EditingControl>();
        addSubview(m_editingControl);
    }
    if (m_editingControl)
        m_editingControl->setNeedsDisplay();
    setNeedsLayout();
}

void UITableViewCell::setReorderShown(bool shown)
{
    m_reorderShown = shown;
    if (shown && !m_reorderControl) {
        auto control = std::make_shared<ReorderControl>();
        control->attach();
        control->setImage(m_reorderControlImage);
        if (!m_reorderControlIdentifier.empty())
            control->setAccessibilityIdentifier(m_reorderControlIdentifier);
        m_reorderControl = control;
        addSubview(m_reorderControl);
    }
    updateAccessory();
}

void UITableViewCell::setReorderControlImage(UIImagePtr image)
{
    m_reorderControlImage = std::move(image);
    if (auto control = std::dynamic_pointer_cast<ReorderControl>(m_reorderControl))
        control->setImage(m_reorderControlImage);
}

void UITableViewCell::setReorderControlIdentifier(std::string id)
{
    m_reorderControlIdentifier = std::move(id);
    if (m_reorderControl)
        m_reorderControl->setAccessibilityIdentifier(m_reorderControlIdentifier.empty() ? "reorder_control" : m_reorderControlIdentifier);
}

void UITableViewCell::setReorderControlPlacement(std::optional<ReorderControlPlacement> placement)
{
    if (placement == m_reorderControlPlacement)
        return;
    m_reorderControlPlacement = placement;
    setNeedsLayout();
}

void UITableViewCell::setSeparatorShown(bool shown, UIColorPtr color)
{
    if (!shown) {
        if (m_separator)
            m_separator->setHidden(true);
        return;
    }
    if (!m_separator) {
        m_separator = std::make_shared<UIView>();
        m_separator->setUserInteractionEnabled(false);
        addSubview(m_separator);
    }
    m_separator->setHidden(false);
    m_separator->setBackgroundColor(color ? color : UIColor::colorWithWhite(0.78));
    setNeedsLayout();
}

void UITableViewCell::setSwipeOffset(double offset)
{
    if (offset == m_swipeOffset)
        return;
    m_swipeOffset = offset;
    setNeedsLayout();
    layoutIfNeeded();
}

double UITableViewCell::leadingEditWidth() const
{
    return m_editing && m_editingStyle != UITableViewCellEditingStyle::None ? kEditControlWidth : 0;
}

double UITableViewCell::trailingEditWidth() const
{
    return m_editing && m_reorderShown && !m_reorderControlPlacement ? kReorderWidth : 0;
}

void UITableViewCell::layoutSubviews()
{
    CGRect b = bounds();
    double w = b.width(), h = b.height();
    double lead = leadingEditWidth(), trail = trailingEditWidth();
    double shift = m_swipeOffset;

    if (m_backgroundView)
        m_backgroundView->setFrame(CGRectMake(shift, 0, w, h));
    if (m_selectedBackgroundView && m_selectedBackgroundView->superviewPointer() == this)
        m_selectedBackgroundView->setFrame(CGRectMake(shift, 0, w, h));
    if (m_editingControl) {
        m_editingControl->setHidden(lead == 0);
        m_editingControl->setFrame(CGRectMake(shift, 0, kEditControlWidth + kMargin, h));
    }
    if (m_reorderControl) {
        bool shown = m_editing && m_reorderShown;
        m_reorderControl->setHidden(!shown);
        if (const auto& at = m_reorderControlPlacement) {
            m_reorderControl->setFrame(CGRectMake(w - at->trailingInset - at->size.width + shift,
                std::round((h - at->size.height) / 2), at->size.width, at->size.height));
        } else {
            m_reorderControl->setFrame(CGRectMake(w - kReorderWidth + shift, 0, kReorderWidth, h));
        }
    }

    UIView* accessory = m_builtinAccessory ? m_builtinAccessory.get() : (m_accessoryView && m_accessoryView->superviewPointer() == this ? m_accessoryView.get() : nullptr);
    double right = w - trail;
    if (accessory) {
        CGSize s = accessory->frame().size;
        accessory->setFrame(CGRectMake(right - kMargin - s.width + shift, std::round((h - s.height) / 2), s.width, s.height));
        right -= kMargin + s.width;
    }
    m_contentView->setFrame(CGRectMake(lead + shift, 0, std::max(0.0, right - lead), h));

    if (m_separator && !m_separator->isHidden()) {
        double line = 1 / UIScreen::mainScreen()->scale();
        double left = m_separatorInset.left + lead;
        m_separator->setFrame(CGRectMake(left, h - line, std::max(0.0, w - left - m_separatorInset.right), line));
        bringSubviewToFront(m_separator.get());
    }

    // The standard styles place their own views in the content.
    CGSize cs = m_contentView->bounds().size;
    double x = kMargin;
    if (m_imageView && m_imageView->image()) {
        CGSize is = m_imageView->intrinsicContentSize();
        double side = std::min(is.height, cs.height);
        double iw = is.height > 0 ? is.width * side / is.height : 0;
        m_imageView->setFrame(CGRectMake(x, std::round((cs.height - side) / 2), iw, side));
        x += iw + kMargin;
    }
    double avail = std::max(0.0, cs.width - x - kMargin);
    auto fit = [](const std::shared_ptr<UILabel>& l, double width) {
        return l ? l->sizeThatFits({ width, 0 }) : CGSize {};
    };
    switch (m_style) {
    case UITableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, 0, avail, cs.height));
        break;
    case UITableViewCellStyle::Value1: {
        CGSize ds = m_detailTextLabel ? fit(m_detailTextLabel, avail) : CGSize {};
        double dw = std::min(ds.width, avail);
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(CGRectMake(cs.width - kMargin - dw, 0, dw, cs.height));
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, 0, std::max(0.0, avail - dw - (dw > 0 ? 8 : 0)), cs.height));
        break;
    }
    case UITableViewCellStyle::Value2: {
        double tw = std::min(67.0, avail);
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, 0, tw, cs.height));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(CGRectMake(x + tw + 6, 0, std::max(0.0, avail - tw - 6), cs.height));
        break;
    }
    case UITableViewCellStyle::Subtitle: {
        CGSize ts = fit(m_textLabel, avail), ds = fit(m_detailTextLabel, avail);
        double total = ts.height + ds.height;
        double y = std::round((cs.height - total) / 2);
        if (m_textLabel)
            m_textLabel->setFrame(CGRectMake(x, y, avail, ts.height));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(CGRectMake(x, y + ts.height, avail, ds.height));
        break;
    }
    }
}

CGSize UITableViewCell::sizeThatFits(CGSize size) const
{
    double width = size.width > 0 ? size.width : bounds().width();
    double avail = std::max(0.0, width - 2 * kMargin);
    double text = 0;
    auto add = [&](const std::shared_ptr<UILabel>& l) {
        if (l && !l->visibleText().empty())
            text += l->sizeThatFits({ avail, 0 }).height;
    };
    add(m_textLabel);
    if (m_style == UITableViewCellStyle::Subtitle)
        add(m_detailTextLabel);
    return { width, std::max(44.0, std::ceil(text + 22)) };
}

UITableView* UITableViewCell::tableView() const
{
    for (UIView* v = superviewPointer(); v; v = v->superviewPointer())
        if (auto* t = dynamic_cast<UITableView*>(v))
            return t;
    return nullptr;
}

std::string UITableViewCell::description() const
{
    CGRect f = frame();
    char buf[200];
    std::snprintf(buf, sizeof buf, "<%s '%s' frame=(%g %g; %g %g)%s>", className(), m_reuseIdentifier.c_str(), f.origin.x,
        f.origin.y, f.size.width, f.size.height, m_selected ? " selected" : "");
    return buf;
}
