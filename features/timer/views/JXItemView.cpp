#include "features/timer/views/JXItemView.h"

#include "foundation/helpers/NSStringJVMeasure.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXItemView);

namespace {

constexpr const char* kArrowImage = "DURezadIviverirArovudeVir.bundle/jx_list_arrow_goto.png";

} // namespace

std::shared_ptr<JXItemView> JXItemView::itemViewWithFrame(const CGRect& frame)
{
    auto view = std::make_shared<JXItemView>(frame);
    view->build();
    return view;
}

JXItemView::JXItemView(const CGRect& frame)
    : UIView(frame)
{
}

void JXItemView::build()
{
    setBackgroundColor(UIColor::colorWithHex(0xFFFFFF));
    std::weak_ptr<JXItemView> weak = weakFromThis<JXItemView>();
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped(Part::Row);
    }));
}

void JXItemView::tapped(Part part)
{
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    bool taken = false;
    switch (part) {
    case Part::Row:
        break;
    case Part::LeftLabel:
        taken = delegate->itemViewLeftLabelTap(*this);
        break;
    case Part::CenterLabel:
        taken = delegate->itemViewCenterLabelTap(*this);
        break;
    case Part::RightLabel:
        taken = delegate->itemViewRightLabelTap(*this);
        break;
    case Part::LeftImage:
        taken = delegate->itemViewLeftImageTap(*this);
        break;
    case Part::CenterImage:
        taken = delegate->itemViewCenterImageTap(*this);
        break;
    case Part::RightImage:
        taken = delegate->itemViewRightImageTap(*this);
        break;
    }
    if (!taken)
        delegate->itemViewTap(*this);
}

std::shared_ptr<UILabel> JXItemView::makeLabel(const CGRect& containerFrame, const CGRect& frame, Part part)
{
    auto container = std::make_shared<UIView>(containerFrame);
    auto label = std::make_shared<UILabel>();
    label->setFrame(frame);
    container->addSubview(label);
    std::weak_ptr<JXItemView> weak = weakFromThis<JXItemView>();
    container->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, part](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped(part);
    }));
    addSubview(container);
    return label;
}

std::shared_ptr<UILabel> JXItemView::leftLabel()
{
    if (!m_leftLabel) {
        double h = frame().size.height;
        m_leftLabel = makeLabel(CGRect::make(0, 0.5, JV_ScreenWidth() - 80, h - 1),
            CGRect::make(15, 0, JV_ScreenWidth() - 80, h), Part::LeftLabel);
        m_leftLabel->setFont(UIFont::systemFontOfSize(17));
        m_leftLabel->setTextColor(UIColor::colorWithHex(0x22242C));
    }
    return m_leftLabel;
}

std::shared_ptr<UILabel> JXItemView::centerLabel()
{
    if (!m_centerLabel) {
        CGSize size = frame().size;
        m_centerLabel = makeLabel(CGRect::make((size.width - 150) / 2, 0.5, 150, size.height - 1),
            CGRect::make(0, 0, 150, size.height), Part::CenterLabel);
        m_centerLabel->setFont(UIFont::systemFontOfSize(18));
        m_centerLabel->setTextColor(UIColor::colorWithHex(0x303030));
        m_centerLabel->setTextAlignment(NSTextAlignment::Center);
        m_centerLabel->setAdjustsFontSizeToFitWidth(true);
    }
    return m_centerLabel;
}

std::shared_ptr<UILabel> JXItemView::rightLabel()
{
    if (!m_rightLabel) {
        CGSize size = frame().size;
        m_rightLabel = makeLabel(CGRect::make(size.width - 150, 0.5, 150, size.height - 1),
            CGRect::make(0, 0, 115, size.height), Part::RightLabel);
        m_rightLabel->setFont(UIFont::systemFontOfSize(15));
        m_rightLabel->setTextColor(UIColor::colorWithHex(0xA2A3AA));
        m_rightLabel->setTextAlignment(NSTextAlignment::Right);
        m_rightLabel->setAdjustsFontSizeToFitWidth(true);
    }
    return m_rightLabel;
}

std::shared_ptr<UIView> JXItemView::line(double x, double y, double width)
{
    auto view = std::make_shared<UIView>(CGRect::make(x, y, width, 0.5));
    view->setBackgroundColor(UIColor::colorWithHex(0xDBDBDB));
    addSubview(view);
    return view;
}

std::shared_ptr<UIView> JXItemView::topLine()
{
    if (!m_topLine)
        m_topLine = line(0, 0, frame().size.width);
    return m_topLine;
}

std::shared_ptr<UIView> JXItemView::middleLine()
{
    if (!m_middleLine)
        m_middleLine = line(15, frame().size.height - 0.5, frame().size.width - 15);
    return m_middleLine;
}

std::shared_ptr<UIView> JXItemView::bottomLine()
{
    if (!m_bottomLine)
        m_bottomLine = line(0, frame().size.height - 0.5, frame().size.width);
    return m_bottomLine;
}

std::shared_ptr<UIImageView> JXItemView::rightArrow()
{
    if (!m_rightArrow) {
        m_rightArrow = std::make_shared<UIImageView>(UIImage::imageNamed(kArrowImage));
        CGSize image = m_rightArrow->image() ? m_rightArrow->image()->size() : CGSize { 7, 12 };
        CGSize size = frame().size;
        m_rightArrow->setFrame(CGRect::make(size.width - image.width - 20, (size.height - image.height) / 2, image.width,
            image.height));
        addSubview(m_rightArrow);
    }
    return m_rightArrow;
}

void JXItemView::showRightArrow()
{
    rightArrow()->setHidden(false);
}

std::shared_ptr<UISwitch> JXItemView::showSwitchBtn()
{
    if (!m_switchBtn) {
        m_switchBtn = std::make_shared<UISwitch>();
        CGSize natural = m_switchBtn->sizeThatFits(CGSize {});
        CGSize size = frame().size;
        m_switchBtn->setFrame(CGRect::make(size.width - 15 - natural.width, (size.height - natural.height) / 2,
            natural.width, natural.height));
        addSubview(m_switchBtn);
    }
    return m_switchBtn;
}

std::shared_ptr<UIImageView> JXItemView::placeImage(const std::shared_ptr<UIImage>& image, double x, Part part)
{
    auto view = std::make_shared<UIImageView>(image);
    CGSize imageSize = image ? image->size() : CGSize {};
    view->setFrame(CGRect::make(x, (frame().size.height - imageSize.height) / 2, imageSize.width, imageSize.height));
    view->setUserInteractionEnabled(true);
    std::weak_ptr<JXItemView> weak = weakFromThis<JXItemView>();
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, part](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped(part);
    }));
    addSubview(view);
    return view;
}

void JXItemView::setLeftImage(const std::shared_ptr<UIImage>& image)
{
    m_leftImageView = placeImage(image, 20, Part::LeftImage);
}

void JXItemView::setCenterImage(const std::shared_ptr<UIImage>& image)
{
    double width = image ? image->size().width : 0;
    m_centerImageView = placeImage(image, (frame().size.width - width) / 2, Part::CenterImage);
}

void JXItemView::setRightImage(const std::shared_ptr<UIImage>& image)
{
    // The right image is placed once.
    if (m_rightImageView)
        return;
    double width = image ? image->size().width : 0;
    m_rightImageView = placeImage(image, frame().size.width - width - 20, Part::RightImage);
}

double JXItemView::widthOf(const std::string& text, const std::shared_ptr<UILabel>& label) const
{
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, label->font(), CGSize { 2000, 22 },
        NSLineBreakMode::ByWordWrapping)
        .width;
}

double JXItemView::heihtWithLeftText(const std::string& leftText, const std::string& rightText)
{
    auto right = rightLabel();
    // A text measured for wrapping keeps its size.
    right->setAdjustsFontSizeToFitWidth(false);
    auto left = leftLabel();
    left->setText(leftText);
    double leftWidth = widthOf(leftText, left), rightWidth = widthOf(rightText, right);
    double screen = JV_ScreenWidth();
    if (rightWidth > screen - leftWidth - 80)
        return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(rightText, right->font(),
                   CGSize { screen - 80, 20000 }, NSLineBreakMode::ByWordWrapping)
                   .height
            + 54;
    return 44;
}

void JXItemView::setRightTextWithLineBreak(const std::string& text)
{
    auto right = rightLabel();
    right->setAdjustsFontSizeToFitWidth(false);
    auto left = leftLabel();
    double screen = JV_ScreenWidth();
    double leftWidth = widthOf(left->text(), left);
    CGSize oneLine = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, right->font(), CGSize { 2000, 22 },
        NSLineBreakMode::ByWordWrapping);
    double available = screen - leftWidth - 80;
    auto container = right->superview();
    bool wrapped = oneLine.width > available;
    CGSize size;
    if (wrapped) {
        size = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, right->font(), CGSize { screen - 80, 20000 },
            NSLineBreakMode::ByWordWrapping);
        right->setNumberOfLines(0);
        right->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        right->setTextAlignment(NSTextAlignment::Left);
        right->setText(text);
        // Below the left text, from the row's left edge.
        CGRect leftFrame = left->superview() ? left->superview()->frame() : CGRect {};
        if (container)
            container->setFrame(CGRect::make(15, leftFrame.maxY(), size.width, size.height));
        right->setFrame(CGRect::make(0, 0, size.width, size.height));
        bottomLine()->setFrame(CGRect::make(0, size.height + 54, screen, 0.5));
    } else {
        size = CGSize { available, 44 };
        right->setNumberOfLines(1);
        right->setTextAlignment(NSTextAlignment::Right);
        right->setText(text);
        double arrowWidth = rightArrow()->frame().size.width;
        double rightEdge = screen - 30 - arrowWidth;
        if (container)
            container->setFrame(CGRect::make(rightEdge - available, 0, available, 44));
        right->setFrame(CGRect::make(0, 0, available, 44));
        bottomLine()->setFrame(CGRect::make(0, 43.5, screen, 0.5));
    }
    if (auto delegate = m_delegate.lock())
        delegate->itemViewRightLabelWithLineBreak(wrapped, size);
}

void JXItemView::setRightLabelWidth(double width)
{
    auto right = rightLabel();
    CGSize size = frame().size;
    if (auto container = right->superview()) {
        container->setFrame(CGRect::make(size.width - width, 0.5, width, size.height - 1));
        right->setFrame(CGRect::make(0, 0, width - 35, size.height - 1));
    }
}
