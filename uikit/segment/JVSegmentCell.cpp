/*
 * Renders one segment from a JVSegmentCellModel that it shares with the control through a shared
 * pointer. reloadData is the entry point: it applies fonts, text, colours and image, and for a
 * selection that may animate it collects blocks in m_animationBlocks that blend zoom, stroke and
 * colour. startSelectedAnimationIfNeeded then lets a JVSegmentAnimator run those blocks on
 * progress and clear them on completion. The blocks write the current values back into the model,
 * so a later reload draws what was last shown. layoutSubviews places the views from the sizes that
 * reloadData has set.
 */
#include "uikit/segment/JVSegmentCell.h"

#include <cmath>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVSegmentCell);

JVSegmentCell::JVSegmentCell()
{
    initViews();
}

// animator() hands out shared ownership, so the animator can outlive the cell. Dropping the
// complete callback releases the model it captured; the progress callback needs no such step
// because it holds the cell weakly.
JVSegmentCell::~JVSegmentCell()
{
    if (m_animator)
        m_animator->setCompleteCallback(nullptr);
}

// Runs from the constructor, so it must not call sharedFromThis; weak references to the cell are
// taken later, when the animation blocks are built. The mask label is added last so that it lies
// above the title.
void JVSegmentCell::initViews()
{
    setAccessibilityIdentifier("jv_segment");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setClipsToBounds(true);
    m_maskTitleLabel = std::make_shared<UILabel>();
    m_maskTitleLabel->setTextAlignment(NSTextAlignment::Center);
    m_maskTitleLabel->setHidden(true);
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    // The corner radius is half the side, which makes the 6 by 6 square a circle; change both
    // together.
    m_redPoint = std::make_shared<UIView>(CGRectMake(0, 0, 6, 6));
    m_redPoint->layer()->setCornerRadius(3);
    m_redPoint->setClipsToBounds(true);
    m_redPoint->setBackgroundColor(UIColor::redColor());
    m_redPoint->setHidden(true);
    auto content = contentView();
    content->addSubview(m_titleLabel);
    content->addSubview(m_imageView);
    content->addSubview(m_redPoint);
    content->addSubview(m_maskTitleLabel);
}

// Stops a running animation so that its blocks do not go on drawing the old segment's values into
// a cell that is about to show another one.
void JVSegmentCell::prepareForReuse()
{
    UICollectionViewCell::prepareForReuse();
    if (m_animator)
        m_animator->stop();
}

// A new model has selectedType 0, which is JVSegmentSelectedTypeCode, so it passes this check
// until the control stores another kind in it.
bool JVSegmentCell::checkCanStartSelectedAnimation(const JVSegmentCellModel& model)
{
    return model.selectedType == JVSegmentSelectedTypeCode || model.selectedType == JVSegmentSelectedTypeClick;
}

void JVSegmentCell::reloadData(const std::shared_ptr<JVSegmentCellModel>& model)
{
    if (!model)
        return;
    m_model = model;
    setBackgroundColor(model->selected ? model->cellBackgroundSelectedColor : model->cellBackgroundUnselectedColor);
    layer()->setCornerRadius(model->cellLayerRadius > 0 ? model->cellLayerRadius : 0);
    if (model->cellLayerRadius > 0)
        layer()->setMasksToBounds(true);

    const bool animate = model->selectedAnimationEnabled && checkCanStartSelectedAnimation(*model);
    if (model->selectedAnimationEnabled) {
        if (!m_animationBlocks.empty())
            m_animationBlocks.pop_back();
        if (animate) {
            // The old complete callback clears m_animationBlocks, and this reload is about to fill
            // that list for the new run. It is therefore detached before the old animator is
            // stopped.
            if (m_animator)
                m_animator->setCompleteCallback(nullptr), m_animator->stop();
            m_animator = std::make_shared<JVSegmentAnimator>();
            m_animator->setDuration(model->selectedAnimationDuration);
        } else if (m_animator) {
            m_animator->stop();
        }
    }
    m_redPoint->setHidden(!model->showRedPoint);

    // Title size.
    if (model->titleLabelZoomEnabled && model->titleFont) {
        // The label gets the font at its selected size and is scaled down by a transform, so
        // zooming needs no new font per frame. With a 15 point font and a selected scale of 1.2
        // the font is 18 points and baseScale about 0.83; the normal scale 1 then gives a
        // transform of 0.83, and the selected scale 1.2 gives about 1.
        auto large = model->titleFont->fontWithSize(model->titleFont->pointSize() * model->titleLabelSelectedZoomScale);
        const double baseScale = large->lineHeight() > 0 ? model->titleFont->lineHeight() / large->lineHeight() : 1;
        m_titleLabel->setFont(large);
        m_maskTitleLabel->setFont(large);
        if (animate) {
            m_animationBlocks.push_back(preferredTitleZoomAnimationBlock(model, baseScale));
        } else {
            const double s = baseScale * model->titleLabelCurrentZoomScale;
            m_titleLabel->setTransform(CGAffineTransform::makeScale(s, s));
            m_maskTitleLabel->setTransform(CGAffineTransform::makeScale(s, s));
        }
    } else {
        auto font = model->selected && model->titleSelectedFont ? model->titleSelectedFont : model->titleFont;
        m_titleLabel->setFont(font);
        m_maskTitleLabel->setFont(font);
        // A reload with zoom enabled may have left a scale on the labels, so it is reset here.
        m_titleLabel->setTransform(CGAffineTransform::identity());
        m_maskTitleLabel->setTransform(CGAffineTransform::identity());
    }

    // Title text.
    if (model->titleLabelStrokeWidthEnabled && animate)
        m_animationBlocks.push_back(preferredTitleStrokeWidthAnimationBlock(model));
    // The text must be set before applyTitleStroke, which reads it back from the labels.
    m_titleLabel->setText(model->title);
    m_maskTitleLabel->setText(model->title);
    if (model->titleLabelStrokeWidthEnabled)
        applyTitleStroke(model->titleLabelCurrentStrokeWidth);

    // Title colour.
    if (model->titleLabelMaskEnabled) {
        m_maskTitleLabel->setHidden(false);
        m_titleLabel->setTextColor(model->titleNormalColor);
        m_maskTitleLabel->setTextColor(model->titleSelectedColor);
        // applyMask reads this label's frame width, so the label has to be sized to the new text
        // and font first.
        m_maskTitleLabel->sizeToFit();
        applyMask(*model);
    } else {
        m_maskTitleLabel->setHidden(true);
        m_titleLabel->layer()->setMask(nullptr);
        if (animate)
            m_animationBlocks.push_back(preferredTitleColorAnimationBlock(model));
        else
            m_titleLabel->setTextColor(model->titleCurrentColor);
    }

    // Image.
    if (model->imageName != m_currentImageName) {
        // The image is looked up again only when the name changes. As a template image it is drawn
        // in the tint colour, which is why the tint set below is enough to show the selected
        // state.
        auto image = model->imageName.empty() ? nullptr : UIImage::imageNamed(model->imageName);
        m_imageView->setImage(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
        m_currentImageName = model->imageName;
    }
    m_imageView->setTintColor(model->selected ? model->titleSelectedColor : model->titleNormalColor);

    // Started after all blocks have been pushed and the fixed values applied.
    startSelectedAnimationIfNeeded(model);
    m_titleLabel->sizeToFit();
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsLayout();
}

// Splits the title between two labels: the mask label shows the part under the mask frame, the
// normal title the part beside it. With a mask frame of zero width the mask label shows nothing
// and the title stays unmasked.
void JVSegmentCell::applyMask(const JVSegmentCellModel& model)
{
    // The selected colour shows only inside the mask frame; the rest of the
    // title keeps the normal colour.
    const double L = m_maskTitleLabel->frame().size.width;
    const double C = bounds().size.width;
    const CGRect& M = model.backgroundViewMaskFrame;
    const double d = L >= C ? L - C : C - L;
    const double bottomWidth = L >= C ? L : C;
    const double start = L >= C ? -(L - C) / 2 : 0;
    const double topX = M.origin.x - d / 2;
    // The title keeps the side that the mask frame does not cover. For a label 40 wide in a cell
    // 60 wide, a mask at x 30 with width 20 gives topX 20 and bottomX -40, so the title is kept
    // from -40 to 20. With the mask at x 10, topX is 0 and the title is kept from 20 onwards.
    const double bottomX = topX > start ? topX - bottomWidth : topX + M.size.width;
    auto maskLayer = std::make_shared<CALayer>();
    maskLayer->setBackgroundColor(UIColor::redColor());
    auto titleMask = std::make_shared<CALayer>();
    titleMask->setBackgroundColor(UIColor::redColor());
    maskLayer->setFrame(CGRectMake(topX, 0, M.size.width, M.size.height));
    m_maskTitleLabel->layer()->setMask(maskLayer);
    if (M.size.width > 0 && CGRectMake(topX, 0, M.size.width, M.size.height).intersects(m_maskTitleLabel->frame())) {
        titleMask->setFrame(CGRectMake(bottomX, 0, bottomWidth, M.size.height));
        m_titleLabel->layer()->setMask(titleMask);
    } else {
        m_titleLabel->layer()->setMask(nullptr);
    }
}

// The selected flag is read on each step, so the same block zooms in a segment being selected and
// zooms out one being left.
JVSegmentCell::AnimationBlock JVSegmentCell::preferredTitleZoomAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model,
    double baseScale)
{
    std::weak_ptr<JVSegmentCell> weak = sharedFromThis<JVSegmentCell>();
    return [weak, model, baseScale](double p) {
        auto self = weak.lock();
        if (!self)
            return;
        model->titleLabelCurrentZoomScale = model->selected
            ? JVSegmentAnimator::interpolationFrom_to_percent(model->titleLabelNormalZoomScale, model->titleLabelSelectedZoomScale, p)
            : JVSegmentAnimator::interpolationFrom_to_percent(model->titleLabelSelectedZoomScale, model->titleLabelNormalZoomScale, p);
        const double s = baseScale * model->titleLabelCurrentZoomScale;
        self->m_titleLabel->setTransform(CGAffineTransform::makeScale(s, s));
        self->m_maskTitleLabel->setTransform(CGAffineTransform::makeScale(s, s));
    };
}

JVSegmentCell::AnimationBlock JVSegmentCell::preferredTitleStrokeWidthAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model)
{
    std::weak_ptr<JVSegmentCell> weak = sharedFromThis<JVSegmentCell>();
    return [weak, model](double p) {
        model->titleLabelCurrentStrokeWidth = model->selected
            ? JVSegmentAnimator::interpolationFrom_to_percent(model->titleLabelNormalStrokeWidth, model->titleLabelSelectedStrokeWidth, p)
            : JVSegmentAnimator::interpolationFrom_to_percent(model->titleLabelSelectedStrokeWidth, model->titleLabelNormalStrokeWidth, p);
        if (auto self = weak.lock())
            self->applyTitleStroke(model->titleLabelCurrentStrokeWidth);
    };
}

// Replaces the text of both labels with an attributed copy that carries the stroke width.
void JVSegmentCell::applyTitleStroke(double width)
{
    // Both labels: the mask's selected colour shows the same glyphs.
    for (const auto& label : { m_titleLabel, m_maskTitleLabel })
        label->setAttributedText(NSAttributedString(label->text(), { .strokeWidth = width }));
}

JVSegmentCell::AnimationBlock JVSegmentCell::preferredTitleColorAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model)
{
    std::weak_ptr<JVSegmentCell> weak = sharedFromThis<JVSegmentCell>();
    return [weak, model](double p) {
        model->titleCurrentColor = model->selected
            ? JVSegmentAnimator::interpolationColorFrom_to_percent(model->titleNormalColor, model->titleSelectedColor, p)
            : JVSegmentAnimator::interpolationColorFrom_to_percent(model->titleSelectedColor, model->titleNormalColor, p);
        if (auto self = weak.lock())
            self->m_titleLabel->setTextColor(model->titleCurrentColor);
    };
}

void JVSegmentCell::startSelectedAnimationIfNeeded(const std::shared_ptr<JVSegmentCellModel>& model)
{
    if (!model->selectedAnimationEnabled || !checkCanStartSelectedAnimation(*model) || !m_animator)
        return;
    model->transitionAnimating = true;
    std::weak_ptr<JVSegmentCell> weak = sharedFromThis<JVSegmentCell>();
    m_animator->setProgressCallback([weak](double p) {
        if (auto self = weak.lock()) {
            // Iterates over a copy, so a block that leads to a change of m_animationBlocks cannot
            // invalidate the loop.
            auto blocks = self->m_animationBlocks;
            for (auto& block : blocks)
                block(p);
        }
    });
    // The cell is captured weakly because it owns the animator, which holds this callback; a
    // strong capture would keep both alive in a cycle. Until transitionAnimating is cleared here,
    // the control ignores taps on its segments.
    m_animator->setCompleteCallback([weak, model] {
        model->transitionAnimating = false;
        if (auto self = weak.lock())
            self->m_animationBlocks.clear();
    });
    m_animator->start();
}

// Positions views by centre, because the labels may carry a zoom transform. Before the first
// reloadData there is no model and nothing to place.
void JVSegmentCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    if (!m_model)
        return;
    const bool image = m_model->hasImage();
    const bool title = !m_model->title.empty();
    auto content = contentView();
    const CGRect b = content->bounds();
    if (image && title) {
        m_imageView->setBounds(CGRectMake(0, 0, m_model->imageSize.width, m_model->imageSize.height));
        const double th = m_titleLabel->bounds().size.height;
        // Centres image, gap and title as one block. In a height of 44 with an image of 20, a
        // spacing of 4 and a title of 16, top is 2, the image centre is at 12 and the title centre
        // at 34.
        const double top = (b.size.height - m_model->imageSize.height - m_model->titleImageSpacing - th) / 2;
        m_imageView->setCenter(CGPointMake(b.size.width / 2, top + m_model->imageSize.height / 2));
        m_titleLabel->setCenter(CGPointMake(b.size.width / 2, top + m_model->imageSize.height + m_model->titleImageSpacing + th / 2));
    } else if (image) {
        m_imageView->setBounds(CGRectMake(0, 0, m_model->imageSize.width, m_model->imageSize.height));
        m_imageView->setCenter(CGPointMake(b.size.width / 2, b.size.height / 2));
        const CGRect f = m_imageView->frame();
        m_redPoint->setCenter(CGPointMake(f.maxX() + 1.5, f.origin.y + 1.5));
    } else if (title) {
        m_titleLabel->setCenter(CGPointMake(b.size.width / 2, b.size.height / 2));
        m_maskTitleLabel->setCenter(CGPointMake(b.size.width / 2, b.size.height / 2));
        // The frame, unlike the bounds, includes the zoom transform, so the dot sits at the corner
        // of the title as it is seen.
        const CGRect f = m_titleLabel->frame();
        m_redPoint->setCenter(CGPointMake(f.maxX() + 3, f.origin.y));
    }
}
