/*
 * Lays out the scene editor's condition and action rows and works out how tall they must be.
 * Heights are asked through static functions before a cell exists, so the measuring there and the
 * frames set at layout have to agree on fonts, margins and width. A cell is built in initView,
 * filled by show, which marks it for layout, and placed in layoutSubviews from the content view's
 * bounds at that moment. Views are made on first use through their accessors, so building, filling
 * and layout can ask for them in any order.
 */
#include "features/scene/edit/JVSceneEditSceneBaseTableViewCell.h"

#include <algorithm>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneEditSceneBaseTableViewCell);
JV_REGISTER_CLASS(JVSceneEditTwoLineTableViewCell);

namespace {

// The height of a text wrapped at `width` in the system font of `size`.
double wrappedHeight(const std::string& text, double size, double width)
{
    // No text takes no height, so a missing second line adds nothing to the row.
    if (text.empty())
        return 0;
    UILabel label;
    label.setNumberOfLines(0);
    label.setFont(UIFont::systemFontOfSize(size));
    label.setText(text);
    // 1e6 stands for no limit on the height, so the width alone makes the text wrap.
    return label.sizeThatFits({ width, 1e6 }).height;
}

} // namespace

const std::shared_ptr<UIImageView>& JVSceneEditSceneBaseTableViewCell::arrowImageView()
{
    if (!m_arrowImageView) {
        m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kArrowImage));
        m_arrowImageView->setFrame(CGRect::make(0, 0, kArrowWidth, kArrowHeight));
    }
    return m_arrowImageView;
}

// Static, so the class named in the call decides: a subclass with taller rows declares its own
// version, and a call that names this base gets 72. The model is not read, so null is fine.
double JVSceneEditSceneBaseTableViewCell::calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel*, double)
{
    return kMinimumHeight;
}

double JVSceneEditSceneBaseTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel*, double)
{
    return kMinimumHeight;
}

double JVSceneEditSceneBaseTableViewCell::defaultTextWidth()
{
    // On a 375-point screen this is 375 - 32 - 16 - 36 - 12 - 8 - 8 - 22 = 241. textWidth() gives
    // the same for a content view 343 wide with no editing room; change one without the other and
    // measured heights stop fitting the rows.
    return JV_ScreenWidth() - 32 - kIconLeft - kIconSide - kIconGap - kArrowGap - kArrowWidth - kArrowInset;
}

double JVSceneEditSceneBaseTableViewCell::twoLineHeight(const std::string& title, const std::string& second, double gap,
    double textWidth, double below)
{
    // `gap` counts even when the second line is empty: a title 20 high alone with a gap of 6 gives
    // 20 + 30 + 6 = 56, raised to 72. A title 60 high over a second line of 17 gives 60 + 30 + 6 +
    // 17 = 113.
    return std::max(kMinimumHeight,
        wrappedHeight(title, 16, textWidth) + 30 + gap + wrappedHeight(second, 14, textWidth) + below);
}

// The room takes effect at the next layout pass, where textWidth() subtracts it. It stays on the
// cell until set again, so a cell reused after reordering needs 0.
void JVSceneEditSceneBaseTableViewCell::setEditingRoom(double room)
{
    m_editingRoom = room;
    setNeedsLayout();
}

void JVSceneEditSceneBaseTableViewCell::initView()
{
    // The kit's row look stays (clear content on the theme's row colour,
    // grey while pressed); the arrow is in place before a subclass builds.
    contentView()->addSubview(arrowImageView());
}

void JVSceneEditSceneBaseTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // The rightmost element of every row, whatever its height.
    arrowImageView()->setFrame(CGRect::make(b.size.width - kArrowInset - kArrowWidth, (b.size.height - kArrowHeight) / 2,
        kArrowWidth, kArrowHeight));
}

double JVSceneEditSceneBaseTableViewCell::textWidth() const
{
    // Works inwards from the right edge: 343 - 22 - 8 - 8 = 305, less the 64 of textLeft(), leaves
    // 241, and 40 of editing room makes it 201. The floor of 0 covers a cell that has no bounds
    // yet.
    const double right = contentView()->bounds().size.width - kArrowInset - kArrowWidth - kArrowGap - m_editingRoom;
    return std::max(0.0, right - textLeft());
}

void JVSceneEditSceneBaseTableViewCell::layoutIcon(UIView& icon) const
{
    const double height = contentView()->bounds().size.height;
    icon.setFrame(CGRect::make(kIconLeft, (height - kIconSide) / 2, kIconSide, kIconSide));
}

void JVSceneEditSceneBaseTableViewCell::layoutTexts(UILabel& title, UILabel* second, double secondRoom) const
{
    const double width = textWidth(), height = contentView()->bounds().size.height;
    // Without a second line the title gets the full row height, and the label centres its text in
    // it. The empty second label is flattened at the bottom edge so that no frame from an earlier
    // text remains.
    if (!second || second->text().empty()) {
        title.setFrame(CGRect::make(textLeft(), 0, width, height));
        if (second)
            second->setFrame(CGRect::make(textLeft(), height, width, 0));
        return;
    }
    // With both labels at their floors of 19 and 17, the rows' smallest height is filled exactly:
    // 15 + 19 + 6 + 17 + 15 = 72.
    const double titleHeight = std::max(19.0, title.sizeThatFits({ width, 1e6 }).height);
    title.setFrame(CGRect::make(textLeft(), 15, width, titleHeight));
    const double secondWidth = width - secondRoom;
    const double secondHeight = std::max(17.0, second->sizeThatFits({ secondWidth, 1e6 }).height);
    second->setFrame(CGRect::make(textLeft(), 15 + titleHeight + 6, secondWidth, secondHeight));
}

std::shared_ptr<UILabel> JVSceneEditSceneBaseTableViewCell::makeLabel(double size, unsigned rgb)
{
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(rgb));
    return label;
}

void JVSceneEditSceneBaseTableViewCell::showIcon(const std::shared_ptr<UIImageView>& icon, const std::string& urlOrImage)
{
    showIcon(icon, urlOrImage, UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
}

void JVSceneEditSceneBaseTableViewCell::showIcon(const std::shared_ptr<UIImageView>& icon, const std::string& urlOrImage,
    const std::shared_ptr<UIImage>& placeholder)
{
    // The string itself picks the source: one containing "://" is loaded as a URL, and the rest
    // are looked up as bundle pictures, for which the placeholder goes unused.
    if (urlOrImage.find("://") != std::string::npos)
        jv_setImageWithURL(icon, urlOrImage, placeholder);
    else
        icon->setImage(UIImage::imageNamed(urlOrImage));
}

std::shared_ptr<UIImage> JVSceneEditTwoLineTableViewCell::iconPlaceholder() const
{
    return UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon");
}

const std::shared_ptr<UIView>& JVSceneEditTwoLineTableViewCell::circleView()
{
    if (!m_circle) {
        m_circle = std::make_shared<UIView>();
        m_circle->layer()->setBorderWidth(0.5);
        m_circle->layer()->setBorderColor(UIColor::clearColor());
        m_circle->layer()->setCornerRadius(21);
    }
    return m_circle;
}

const std::shared_ptr<UIStackView>& JVSceneEditTwoLineTableViewCell::textContainerView()
{
    if (!m_textContainer) {
        // Asking for the stack also creates both labels, through their accessors.
        m_textContainer = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>> { titleLabel(), subTitleLabel() });
        m_textContainer->setAxis(UILayoutConstraintAxis::Vertical);
        m_textContainer->setAlignment(UIStackViewAlignment::Leading);
        m_textContainer->setDistribution(UIStackViewDistribution::EqualSpacing);
    }
    return m_textContainer;
}

const std::shared_ptr<UIImageView>& JVSceneEditTwoLineTableViewCell::iconImageview()
{
    if (!m_icon) {
        m_icon = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
        m_icon->layer()->setCornerRadius(6);
        m_icon->setClipsToBounds(true);
    }
    return m_icon;
}

const std::shared_ptr<UILabel>& JVSceneEditTwoLineTableViewCell::titleLabel()
{
    if (!m_title)
        m_title = makeLabel(16, 0x22242C);
    return m_title;
}

const std::shared_ptr<UILabel>& JVSceneEditTwoLineTableViewCell::subTitleLabel()
{
    if (!m_subTitle)
        m_subTitle = makeLabel(14, 0x495054);
    return m_subTitle;
}

// The two hooks choose the view tree here and are read again in layoutSubviews to place it, so a
// subclass must give the same answers for the cell's whole life.
void JVSceneEditTwoLineTableViewCell::initView()
{
    JVSceneEditSceneBaseTableViewCell::initView();
    if (showsIconInCircle()) {
        contentView()->addSubview(circleView());
        circleView()->addSubview(iconImageview());
    } else {
        contentView()->addSubview(iconImageview());
    }
    if (stacksTexts()) {
        contentView()->addSubview(textContainerView());
    } else {
        // In a title-only row this label gets no superview, so it stays unseen even when show()
        // unhides it.
        subTitleLabel()->setHidden(true);
        contentView()->addSubview(titleLabel());
    }
}

void JVSceneEditTwoLineTableViewCell::layoutSubviews()
{
    JVSceneEditSceneBaseTableViewCell::layoutSubviews();
    if (showsIconInCircle()) {
        layoutIcon(*circleView());
        // The frame is in the circle's own coordinates, hence the zero origin.
        iconImageview()->setFrame(CGRect::make(0, 0, kIconSide, kIconSide));
    } else {
        layoutIcon(*iconImageview());
    }
    // The stack wraps its lines at the text's width, 15 in from the top and
    // the bottom: the title on top, the second line at the foot (6 under the
    // title in a row measured for them), or the title alone, centred.
    const double width = textWidth(), height = contentView()->bounds().size.height;
    // The labels inside the stack need this width to know where to wrap and so how tall they are.
    titleLabel()->setPreferredMaxLayoutWidth(width);
    subTitleLabel()->setPreferredMaxLayoutWidth(width);
    // A row of 72 leaves a block of 42, just the 19 + 6 + 17 of two single lines. The clamp keeps
    // a height under 30 from going negative.
    const CGRect block = CGRect::make(textLeft(), 15, width, std::max(0.0, height - 30));
    if (stacksTexts())
        textContainerView()->setFrame(block);
    else
        titleLabel()->setFrame(block);
}

// Alpha, colour and hidden state are written on each call, defaults included, because a reused
// cell still carries those of its last row. An arrow alpha of 0 marks a row without an arrow, so
// passing 0 here would keep the arrow hidden on later calls too.
void JVSceneEditTwoLineTableViewCell::show(const std::string& icon, const std::string& title, const std::string& subTitle,
    double alpha, bool subTitleWarns)
{
    showIcon(iconImageview(), icon, iconPlaceholder());
    for (UIView* view : { static_cast<UIView*>(iconImageview().get()), static_cast<UIView*>(titleLabel().get()),
             static_cast<UIView*>(subTitleLabel().get()) })
        view->setAlpha(alpha);
    // The whole row dims, its arrow too (a row that shows none keeps none).
    if (arrowImageView()->alpha() > 0)
        arrowImageView()->setAlpha(alpha);
    titleLabel()->setText(title);
    subTitleLabel()->setText(subTitle);
    subTitleLabel()->setTextColor(JV_HexColor(subTitleWarns ? 0xFF584F : 0x495054));
    // A stack view gives a hidden arranged view no space, so the title then has the block to
    // itself.
    subTitleLabel()->setHidden(subTitle.empty());
    setNeedsLayout();
}
