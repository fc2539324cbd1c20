#include "uikit/empty/JVEmptyView.h"

#include <algorithm>
#include <limits>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVEmptyView);

JVEmptyView::JVEmptyView() : JVEmptyView(CGRect()) {}

JVEmptyView::JVEmptyView(const CGRect& frame)
    : JVEmptyBaseView(frame)
    , m_titleColor(UIColor::colorWithRed(163 / 255.0, 163 / 255.0, 170 / 255.0, 1))
    , m_titleFont(UIFont::systemFontOfSize(13))
{
}

void JVEmptyView::jv_emptyViewShouldLayout()
{
    auto* host = superviewPointer();
    CGSize hostSize = host ? host->bounds().size : CGSize {};
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), hostSize.width, f.height()));
    const double width = hostSize.width;
    double bottom = 0;

    if (m_image) {
        if (!m_imageView)
            m_imageView = std::make_shared<UIImageView>();
        if (m_imageView->superviewPointer() != this)
            addSubview(m_imageView);
        m_imageView->setImage(m_image);
        CGSize size = (m_imageViewSize.width == 0 && m_imageViewSize.height == 0) ? m_image->size() : m_imageViewSize;
        m_imageView->setFrame(CGRect::make(width / 2 + m_imageOffset.x - size.width / 2, m_imageOffset.y, size.width, size.height));
        bottom = m_imageView->frame().maxY();
    } else if (m_imageView) {
        m_imageView->removeFromSuperview();
    }

    auto placeLabel = [&](std::shared_ptr<UILabel>& label, const std::string& text, const UIFontPtr& font,
                          const UIColorPtr& color, CGPoint offset, double sign) {
        if (text.empty()) {
            if (label)
                label->removeFromSuperview();
            return;
        }
        if (!label) {
            label = std::make_shared<UILabel>();
            if (font)
                label->setFont(font);
            if (color)
                label->setTextColor(color);
            label->setNumberOfLines(0);
        }
        if (label->superviewPointer() != this)
            addSubview(label);
        label->setText(text);
        CGSize fit = label->sizeThatFits({ width - 20, std::numeric_limits<double>::max() });
        label->setFrame(CGRect::make(width / 2 + sign * offset.x - fit.width / 2, bottom + offset.y, fit.width, fit.height));
        bottom = label->frame().maxY();
    };
    placeLabel(m_titleLabel, m_title, m_titleFont, m_titleColor, m_titleOffset, 1);
    placeLabel(m_subtitleLabel, m_subtitle, m_subtitleFont, m_subtitleColor, m_subtitleOffset, -1);

    if (m_actions) {
        if (!m_actionContainer)
            m_actionContainer = std::make_shared<UIView>();
        if (m_actionContainer->superviewPointer() != this) {
            for (auto sub : std::vector(m_actionContainer->subviews()))
                sub->removeFromSuperview();
            addSubview(m_actionContainer);
        }
        // The row is as tall as its tallest view and lies inside the empty
        // view, so every part of each action takes a tap.
        double tallest = 0;
        for (auto& action : *m_actions)
            tallest = std::max(tallest, action->frame().height());
        double containerHeight = tallest > 0 ? tallest : 8;
        double right = 0;
        UIView* previous = nullptr;
        for (auto& action : *m_actions) {
            if (action->superviewPointer() != m_actionContainer.get())
                m_actionContainer->addSubview(action);
            CGRect a = action->frame();
            double left = previous ? previous->frame().maxX() + m_actionSpace : 0;
            action->setFrame(CGRect::make(left, containerHeight / 2 - a.height() / 2, a.width(), a.height()));
            right = action->frame().maxX();
            previous = action.get();
        }
        double top = bottom + tallest / 2 - containerHeight / 2 + m_actionOffset.y;
        m_actionContainer->setFrame(CGRect::make(width / 2 - right / 2, top, right, containerHeight));
        bottom = std::max(bottom, m_actionContainer->frame().maxY());
    } else if (m_actionContainer) {
        m_actionContainer->removeFromSuperview();
        m_actionContainer.reset();
    }

    f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), width, bottom));
    setCenter({ hostSize.width * m_centerLocation.x, hostSize.height * m_centerLocation.y });
}
