#include "features/account/me/ATGestureLockView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(ATGestureLockView);

namespace {

constexpr const char* kNodeIdentifier = "gesture_password_button";

CGRect insetRect(const CGRect& rect, const UIEdgeInsets& insets)
{
    return { rect.origin.x + insets.left, rect.origin.y + insets.top,
        std::max(0.0, rect.size.width - insets.left - insets.right),
        std::max(0.0, rect.size.height - insets.top - insets.bottom) };
}

} // namespace

ATGestureLockView::ATGestureLockView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
    m_lineColor = UIColor::colorWithWhite(0, 0.3);
    m_contentView = std::make_shared<UIView>(insetRect(bounds(), m_contentInsets));
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setUserInteractionEnabled(false);
    addSubview(m_contentView);
    m_normalImage = imageWithColor(UIColor::greenColor(), m_buttonSize);
    m_selectedImage = imageWithColor(UIColor::redColor(), m_buttonSize);
    setNumberOfGestureNodes(9);
    setGestureNodesPerRow(3);
}

std::shared_ptr<UIImage> ATGestureLockView::imageWithColor(const UIColorPtr& colour, CGSize size)
{
    return UIImage::imageWithColor(colour, size, 1.0);
}

void ATGestureLockView::setNumberOfGestureNodes(std::uint64_t count)
{
    if (count == m_numberOfNodes)
        return;
    for (auto& node : m_buttons)
        node->removeFromSuperview();
    m_selected.clear();
    m_tracked.reset();
    std::vector<std::shared_ptr<UIButton>> nodes;
    nodes.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto node = UIButton::buttonWithType(UIButtonType::Custom);
        node->setFrame({ 0, 0, m_buttonSize.width, m_buttonSize.height });
        node->setTag(kTagBase + static_cast<int>(i));
        node->setUserInteractionEnabled(false);
        node->setBackgroundColor(UIColor::clearColor());
        node->setAdjustsImageWhenHighlighted(false);
        node->setAccessibilityIdentifier(kNodeIdentifier);
        if (m_normalImage)
            node->setImage(m_normalImage, UIControlStateNormal);
        if (m_selectedImage)
            node->setImage(m_selectedImage, UIControlStateSelected);
        m_contentView->addSubview(node);
        nodes.push_back(std::move(node));
    }
    m_buttons = std::move(nodes);
    m_numberOfNodes = count;
    setNeedsLayout();
    setNeedsDisplay();
}

void ATGestureLockView::setGestureNodesPerRow(std::uint64_t perRow)
{
    m_perRow = perRow;
    setNeedsLayout();
}

void ATGestureLockView::growButtonSize(const std::shared_ptr<UIImage>& image)
{
    if (!image)
        return;
    CGSize size = image->size();
    m_buttonSize = { std::max(m_buttonSize.width, size.width), std::max(m_buttonSize.height, size.height) };
    setNeedsLayout();
}

void ATGestureLockView::setNormalGestureNodeImage(std::shared_ptr<UIImage> image)
{
    if (image == m_normalImage)
        return;
    m_normalImage = std::move(image);
    growButtonSize(m_normalImage);
    for (auto& node : m_buttons)
        node->setImage(m_normalImage, UIControlStateNormal);
}

void ATGestureLockView::setSelectedGestureNodeImage(std::shared_ptr<UIImage> image)
{
    if (image == m_selectedImage)
        return;
    m_selectedImage = std::move(image);
    growButtonSize(m_selectedImage);
    for (auto& node : m_buttons)
        node->setImage(m_selectedImage, UIControlStateSelected);
}

void ATGestureLockView::setErrorGestureNodeImage(std::shared_ptr<UIImage> image)
{
    if (image == m_errorImage)
        return;
    m_errorImage = std::move(image);
    growButtonSize(m_errorImage);
    for (auto& node : m_buttons)
        node->setImage(m_errorImage, UIControlStateHighlighted);
}

void ATGestureLockView::setLineColor(UIColorPtr colour)
{
    m_lineColor = std::move(colour);
    setNeedsDisplay();
}

void ATGestureLockView::setErrorLineColor(UIColorPtr colour)
{
    m_errorLineColor = std::move(colour);
    setNeedsDisplay();
}

void ATGestureLockView::setLineWidth(double width)
{
    m_lineWidth = width;
    setNeedsDisplay();
}

void ATGestureLockView::setContentInsets(UIEdgeInsets insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

void ATGestureLockView::setButtonSize(CGSize size)
{
    m_buttonSize = size;
    setNeedsLayout();
}

void ATGestureLockView::setState(UIButton& node, NodeState state)
{
    node.setSelected(state == NodeState::Selected);
    node.setHighlighted(state == NodeState::Error);
}

void ATGestureLockView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_contentView->setFrame(insetRect(bounds(), m_contentInsets));
    const std::uint64_t n = m_buttons.size();
    if (n == 0)
        return;
    const std::uint64_t perRow = std::max<std::uint64_t>(m_perRow, 1);
    const std::uint64_t rows = (n + perRow - 1) / perRow;
    CGSize area = m_contentView->bounds().size;
    double w = m_buttonSize.width, h = m_buttonSize.height;
    double columnGap = perRow > 1 ? (area.width - w * static_cast<double>(perRow)) / static_cast<double>(perRow - 1) : 0;
    double rowGap = rows > 1 ? (area.height - h * static_cast<double>(rows)) / static_cast<double>(rows - 1) : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        double x = std::floor(static_cast<float>((columnGap + w) * static_cast<double>(i % perRow)));
        double y = std::floor(static_cast<float>((rowGap + h) * static_cast<double>(i / perRow)));
        m_buttons[i]->setFrame({ x, y, w, h });
        m_buttons[i]->setAccessibilityIdentifier(kNodeIdentifier);
    }
}

CGPoint ATGestureLockView::nodeCenter(std::size_t index) const
{
    CGRect frame = m_buttons[index]->frame();
    CGPoint centre { frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 };
    return m_contentView->convertPoint_toView(centre, this);
}

std::shared_ptr<UIButton> ATGestureLockView::buttonContainsThePoint(CGPoint point) const
{
    for (const auto& node : m_buttons)
        if (node->frame().contains(point))
            return node;
    return nullptr;
}

CGPoint ATGestureLockView::pointInContent(const std::vector<std::shared_ptr<UITouch>>& touches) const
{
    return touches.front()->locationInView(m_contentView.get());
}

std::string ATGestureLockView::passcode() const
{
    std::string text;
    for (const auto& node : m_selected)
        text += (text.empty() ? "" : ",") + std::to_string(node->tag() - kTagBase);
    return text;
}

void ATGestureLockView::drawRect(const CGRect&)
{
    if (m_selected.empty())
        return;
    auto context = UIGraphicsGetCurrentContext();
    UIColorPtr colour = m_isErrorView ? m_errorLineColor : m_lineColor;
    if (!context || !colour)
        return;
    auto centreOf = [this](const UIButton& node) {
        CGRect frame = node.frame();
        return m_contentView->convertPoint_toView(
            { frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 }, this);
    };
    context->setStrokeColor(colour);
    context->setLineWidth(m_lineWidth);
    context->setLineJoin(CGLineJoin::Round);
    context->moveToPoint(centreOf(*m_selected.front()));
    for (std::size_t i = 1; i < m_selected.size(); ++i)
        context->addLineToPoint(centreOf(*m_selected[i]));
    if (m_tracked)
        context->addLineToPoint(m_contentView->convertPoint_toView(*m_tracked, this));
    context->strokePath();
}

void ATGestureLockView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (m_isErrorView || touches.empty())
        return;
    CGPoint point = pointInContent(touches);
    if (auto node = buttonContainsThePoint(point)) {
        setState(*node, NodeState::Selected);
        m_selected.push_back(node);
        m_tracked = point;
        if (auto delegate = m_delegate.lock())
            delegate->gestureLockView_didBeginWithPasscode(*this, std::to_string(node->tag() - kTagBase));
    }
}

void ATGestureLockView::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (m_isErrorView || touches.empty())
        return;
    CGPoint point = pointInContent(touches);
    if (!m_contentView->bounds().contains(point))
        return;
    if (auto node = buttonContainsThePoint(point); node && std::find(m_selected.begin(), m_selected.end(), node) == m_selected.end()) {
        setState(*node, NodeState::Selected);
        m_selected.push_back(node);
        if (m_selected.size() == 1)
            if (auto delegate = m_delegate.lock())
                delegate->gestureLockView_didBeginWithPasscode(*this, std::to_string(node->tag() - kTagBase));
    }
    m_tracked = point;
    setNeedsDisplay();
}

void ATGestureLockView::finish(bool cancelled)
{
    std::string code = passcode();
    for (auto& node : m_buttons)
        setState(*node, NodeState::Idle);
    m_selected.clear();
    m_tracked.reset();
    setNeedsDisplay();
    if (code.empty())
        return;
    if (auto delegate = m_delegate.lock()) {
        if (cancelled)
            delegate->gestureLockView_didCanceledWithPasscode(*this, code);
        else
            delegate->gestureLockView_didEndWithPasscode(*this, code);
    }
}

void ATGestureLockView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    if (!m_isErrorView)
        finish(false);
}

void ATGestureLockView::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    finish(true);
}

void ATGestureLockView::showErrorView(const std::string& code)
{
    std::vector<std::shared_ptr<UIButton>> nodes;
    std::size_t start = 0;
    while (start <= code.size()) {
        auto end = code.find(',', start);
        std::string_view part = std::string_view(code).substr(start, end == std::string::npos ? std::string::npos : end - start);
        int value = 0;
        auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error == std::errc() && rest == part.data() + part.size() && value >= 0
            && static_cast<std::uint64_t>(value) < m_buttons.size()) {
            auto node = m_buttons[static_cast<std::size_t>(value)];
            setState(*node, NodeState::Error);
            nodes.push_back(node);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    m_selected = std::move(nodes);
    m_tracked.reset();
    m_isErrorView = true;
    setNeedsDisplay();
    std::weak_ptr<ATGestureLockView> weak = weakFromThis<ATGestureLockView>();
    DispatchQueue::main()->after(kErrorSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->m_isErrorView = false;
            self->finish(true);
        }
    });
}
