#include "features/account/me/ATGestureLockView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(ATGestureLockView);

namespace {

constexpr std::size_t kNodes = 9;
constexpr std::size_t kPerRow = 3;

std::shared_ptr<UIImage> nodeImage(const UIColorPtr& colour, bool filled)
{
    UIGraphicsBeginImageContextWithOptions({ 60, 60 }, false, 2);
    auto context = UIGraphicsGetCurrentContext();
    context->setStrokeColor(colour);
    context->setLineWidth(2);
    context->strokeEllipseInRect({ 6, 6, 48, 48 });
    if (filled) {
        context->setFillColor(colour);
        context->fillEllipseInRect({ 22, 22, 16, 16 });
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

ATGestureLockView::ATGestureLockView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
    m_lineColor = UIColor::colorWithHex(0x808080);
    m_errorLineColor = UIColor::colorWithHex(0xFF5800);
    for (std::size_t i = 0; i < kNodes; ++i) {
        auto node = std::make_shared<UIImageView>(CGRect { 0, 0, m_buttonSize.width, m_buttonSize.height });
        node->setTag(kTagBase + static_cast<int>(i));
        node->setUserInteractionEnabled(false);
        node->setAccessibilityIdentifier("gesture_password_button");
        addSubview(node);
        m_buttons.push_back(node);
    }
    setNodeColors(UIColor::colorWithHex(0xC4C6CC), UIColor::colorWithHex(0x808080), UIColor::colorWithHex(0xFF5800));
}

void ATGestureLockView::setNodeColors(UIColorPtr normal, UIColorPtr selected, UIColorPtr error)
{
    m_normalImage = nodeImage(normal, false);
    m_selectedImage = nodeImage(selected, true);
    m_errorImage = nodeImage(error, true);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        setState(i, NodeState::Idle);
}

void ATGestureLockView::setState(std::size_t index, NodeState state)
{
    m_buttons[index]->setImage(state == NodeState::Idle ? m_normalImage
            : state == NodeState::Selected                ? m_selectedImage
                                                          : m_errorImage);
}

void ATGestureLockView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    std::size_t rows = (m_buttons.size() + kPerRow - 1) / kPerRow;
    double w = m_buttonSize.width, h = m_buttonSize.height;
    double columnGap = kPerRow > 1 ? (bounds.size.width - w * kPerRow) / (kPerRow - 1) : 0;
    double rowGap = rows > 1 ? (bounds.size.height - h * rows) / (rows - 1) : 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        double x = std::floor(static_cast<float>((columnGap + w) * (i % kPerRow)));
        double y = std::floor(static_cast<float>((rowGap + h) * (i / kPerRow)));
        m_buttons[i]->setFrame({ x, y, w, h });
    }
}

CGPoint ATGestureLockView::nodeCenter(std::size_t index) const
{
    CGRect frame = m_buttons[index]->frame();
    return { frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 };
}

std::optional<std::size_t> ATGestureLockView::nodeAt(CGPoint point) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->frame().contains(point))
            return i;
    return std::nullopt;
}

std::string ATGestureLockView::passcode() const
{
    std::string text;
    for (std::size_t index : m_selected)
        text += (text.empty() ? "" : ",") + std::to_string(index);
    return text;
}

void ATGestureLockView::drawRect(const CGRect&)
{
    if (m_selected.empty())
        return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context)
        return;
    context->setStrokeColor(m_isErrorView ? m_errorLineColor : m_lineColor);
    context->setLineWidth(m_lineWidth);
    context->setLineJoin(CGLineJoin::Round);
    context->moveToPoint(nodeCenter(m_selected.front()));
    for (std::size_t i = 1; i < m_selected.size(); ++i)
        context->addLineToPoint(nodeCenter(m_selected[i]));
    if (m_tracked)
        context->addLineToPoint(*m_tracked);
    context->strokePath();
}

void ATGestureLockView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (m_isErrorView || touches.empty())
        return;
    CGPoint point = touches.front()->locationInView(this);
    if (auto node = nodeAt(point)) {
        setState(*node, NodeState::Selected);
        m_selected.push_back(*node);
        m_tracked = point;
        if (auto delegate = m_delegate.lock())
            delegate->gestureLockView_didBeginWithPasscode(*this, std::to_string(*node));
    }
}

void ATGestureLockView::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (m_isErrorView || touches.empty())
        return;
    CGPoint point = touches.front()->locationInView(this);
    if (!bounds().contains(point))
        return;
    if (auto node = nodeAt(point); node && std::find(m_selected.begin(), m_selected.end(), *node) == m_selected.end()) {
        setState(*node, NodeState::Selected);
        m_selected.push_back(*node);
        if (m_selected.size() == 1)
            if (auto delegate = m_delegate.lock())
                delegate->gestureLockView_didBeginWithPasscode(*this, std::to_string(*node));
    }
    m_tracked = point;
    setNeedsDisplay();
}

void ATGestureLockView::finish(bool cancelled)
{
    std::string code = passcode();
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        setState(i, NodeState::Idle);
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
    std::vector<std::size_t> nodes;
    std::size_t start = 0;
    while (start <= code.size()) {
        auto end = code.find(',', start);
        std::string part = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty() && part.size() < 3 && std::all_of(part.begin(), part.end(), ::isdigit)) {
            std::size_t index = std::stoul(part);
            if (index < m_buttons.size()) {
                setState(index, NodeState::Error);
                nodes.push_back(index);
            }
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    m_selected = nodes;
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
