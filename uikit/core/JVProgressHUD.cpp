/*
 * Builds, shows and hides a HUD laid over a view or the key window. The show functions create a
 * HUD through initWithType(), which sets the type and builds the parts that type needs; then the
 * message is set, which remakes the constraints, and showInView() adds the HUD and fades it in.
 * Loading types stay until a caller hides them, while the others are taken down by delayed blocks
 * on the main queue. Parts are created on first use, and the type chooses both the layout and the
 * label that receives the message.
 */
#include "uikit/core/JVProgressHUD.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVProgressHUD);

namespace {

constexpr double kMinBoxWidth = 100;
constexpr double kMarkTop = 30;
constexpr double kMarkSide = 40;
constexpr double kMessageGap = 10;
constexpr double kBoxBottom = 18;
constexpr double kLabelSideInset = 25;
constexpr double kPillMinWidth = 112;
constexpr double kPillMinHeight = 40;
constexpr double kPillPadding = 32;
constexpr double kLightGap = 8;
constexpr double kLightSpinner = 12;

// Leaves 25 on each side of the text, the same as kLabelSideInset, and never goes below the
// minimum. Text 40 wide gives 100, text 90 wide gives 140.
double boxWidth(double textWidth) { return textWidth + 50 <= kMinBoxWidth ? kMinBoxWidth : textWidth + 50; }

} // namespace

// Class operations.

std::shared_ptr<UIWindow> JVProgressHUD::getKeyWindow()
{
    auto app = UIApplication::sharedApplication();
    auto key = app->keyWindow();
    // An exact class match: a key window of a UIWindow subclass is passed over for the first
    // window in the list.
    if (key && key->isMemberOfClass(UIWindow::kClassName))
        return key;
    auto windows = app->windows();
    return windows.empty() ? nullptr : windows.front();
}

// Shows the bare spinner without going through showType(), so no message is set. With a null view
// the HUD is still built, with a zero frame, and returned, but it is not added anywhere.
std::shared_ptr<JVProgressHUD> JVProgressHUD::showHUDAddedTo(const ViewPtr& view)
{
    auto hud = initWithType(JVProgressHUDTypeLoadingDefault, view);
    hud->showInView(view);
    return hud;
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showHUDToKeyWindow() { return showHUDAddedTo(getKeyWindow()); }

bool JVProgressHUD::hideHUDForKeyWindow() { return hideHUDFor(getKeyWindow()); }

std::shared_ptr<JVProgressHUD> JVProgressHUD::showType(JVProgressHUDType type, const std::string& message,
    const ViewPtr& view, Block complete)
{
    ViewPtr target = view ? view : ViewPtr(getKeyWindow());
    auto hud = initWithType(type, target);
    // Only these two types store the block, because only their endings call runCompleteBlock().
    // For other types showType() drops it.
    if ((type == JVProgressHUDTypeLoadingSuccess || type == JVProgressHUDTypeWarning) && complete)
        hud->setCompleteBlock(complete);
    // Set before the HUD is shown, so that it fades in with its final layout.
    hud->setUserMessage(message);
    hud->showInView(target);
    // The delayed hides keep the HUD until they have run.
    switch (type) {
    case JVProgressHUDTypeWarning:
        DispatchQueue::main()->after(kWarningHideDelay, [hud] {
            // hide() only starts the fade, so the complete block runs while the HUD is still
            // disappearing.
            hud->hide();
            hud->runCompleteBlock();
        });
        break;
    case JVProgressHUDTypeSimpleMessage:
        DispatchQueue::main()->after(kSimpleMessageHideDelay, [hud] { hud->hide(); });
        break;
    // Success is ended by JVSuccessAnimationViewDidFinishAnimation(), and tips by the timer in
    // showtipsMessage(). The loading types have no timer here.
    default: break;
    }
    return hud;
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showDefaultLoadingMessage(const std::string& message, const ViewPtr& view)
{
    return showType(JVProgressHUDTypeLoadingDefault, message, view, nullptr);
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showLightLoadingMessage(const std::string& message, const ViewPtr& view)
{
    return showType(JVProgressHUDTypeLoadingLight, message, view, nullptr);
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showProgressHUDToView(const ViewPtr& view)
{
    return showType(JVProgressHUDTypeLoadingProgress, "", view, nullptr);
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showSuccessMessage(const std::string& message, const ViewPtr& view, Block complete)
{
    return showType(JVProgressHUDTypeLoadingSuccess, message, view, std::move(complete));
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showWarningMessage(const std::string& message, const ViewPtr& view, Block complete)
{
    return showType(JVProgressHUDTypeWarning, message, view, std::move(complete));
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showSimpleMessage(const std::string& message, const ViewPtr& view)
{
    return showType(JVProgressHUDTypeSimpleMessage, message, view, nullptr);
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::showtipsMessage(const std::string& message, const std::string& imageStr,
    const ViewPtr& view, Block complete)
{
    ViewPtr target = view ? view : ViewPtr(getKeyWindow());
    auto hud = initWithType(JVProgressHUDTypeLoadingTips, target);
    hud->setUserMessage(message);
    hud->iconImageView()->setImage(UIImage::imageNamed(imageStr));
    hud->showInView(target);
    // The block is captured by the timer instead of being stored in the HUD, so runCompleteBlock()
    // plays no part for tips.
    DispatchQueue::main()->after(kTipsHideDelay, [hud, complete] {
        hud->hide();
        if (complete)
            complete();
    });
    return hud;
}

std::shared_ptr<JVProgressHUD> JVProgressHUD::HUDForView(const ViewPtr& view)
{
    if (!view)
        return nullptr;
    const auto& subviews = view->subviews();
    // Later subviews lie on top, so the search runs backwards and finds the topmost HUD. Only
    // direct subviews are looked at. A HUD that is fading out still counts until its fade has
    // ended and removed it.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<JVProgressHUD>(*it))
            return hud;
    return nullptr;
}

// Collects the same direct subviews as HUDForView(), topmost first, and answers an empty list for
// a null view.
std::vector<std::shared_ptr<JVProgressHUD>> JVProgressHUD::allHUDForView(const ViewPtr& view)
{
    std::vector<std::shared_ptr<JVProgressHUD>> out;
    if (!view)
        return out;
    const auto& subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<JVProgressHUD>(*it))
            out.push_back(hud);
    return out;
}

// Answers whether a HUD was found, not whether it has gone: the removal comes at the end of the
// fade.
bool JVProgressHUD::hideHUDFor(const ViewPtr& view)
{
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    hud->hide();
    return true;
}

bool JVProgressHUD::hideAllHUDFor(const ViewPtr& view)
{
    // Collected into a list of its own, so hiding a HUD cannot disturb the walk over the view's
    // subviews.
    auto huds = allHUDForView(view);
    for (auto& hud : huds)
        hud->hide();
    return !huds.empty();
}

// Life.

JVProgressHUD::JVProgressHUD() { setBackgroundColor(UIColor::clearColor()); }

std::shared_ptr<JVProgressHUD> JVProgressHUD::initWithType(JVProgressHUDType type, const ViewPtr& view)
{
    // The shared owner must exist before build(): the success and warning layouts call
    // sharedFromThis(), and their mark views take the HUD as a weak delegate.
    auto hud = std::make_shared<JVProgressHUD>();
    hud->setFrame(view ? view->bounds() : CGRect::zero());
    // Set before build(), which chooses the layout by type.
    hud->m_type = type;
    hud->build();
    return hud;
}

void JVProgressHUD::build()
{
    switch (m_type) {
    case JVProgressHUDTypeLoadingDefault: createLoadingDefault(); break;
    case JVProgressHUDTypeLoadingLight: createLoadingLight(); break;
    case JVProgressHUDTypeLoadingProgress: createLoadingProgress(); break;
    case JVProgressHUDTypeLoadingSuccess: createLoadingSuccess(); break;
    case JVProgressHUDTypeWarning: createWarning(); break;
    case JVProgressHUDTypeSimpleMessage: createSimpleMessage(); break;
    case JVProgressHUDTypeLoadingTips: createLoadingTips(); break;
    default: break;
    }
}

void JVProgressHUD::showInView(const ViewPtr& view)
{
    if (!view)
        return;
    // Added before the fade starts; from here on the superview also owns the HUD.
    view->addSubview(sharedFromThis<UIView>());
    show();
}

void JVProgressHUD::show()
{
    // Starts from transparent for every type, since the light and simple message layouts do not
    // set the alpha themselves.
    setAlpha(0);
    UIView::animateWithDuration_animations(kFadeDuration, [this] { setAlpha(1); });
}

void JVProgressHUD::hide()
{
    // Its superview keeps it while it fades: held by its own fade, a HUD whose
    // screen went before the fade ended would keep itself for good.
    std::weak_ptr<JVProgressHUD> weak = sharedFromThis<JVProgressHUD>();
    UIView::animateWithDuration_animations_completion(kFadeDuration, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}

void JVProgressHUD::runCompleteBlock()
{
    // Cleared before it runs, so a block that shows another HUD or hides
    // this one cannot run it twice.
    auto block = std::move(m_completeBlock);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    m_completeBlock = nullptr;
    if (block)
        block();
}

void JVProgressHUD::JVSuccessAnimationViewDidFinishAnimation()
{
    // A strong reference, so the HUD lives until the delayed hide and its complete block have run,
    // even if its superview lets go of it first.
    auto self = sharedFromThis<JVProgressHUD>();
    DispatchQueue::main()->after(kSuccessHideDelay, [self] {
        self->hide();
        self->runCompleteBlock();
    });
}

// Messages and figures.

void JVProgressHUD::setUserMessage(const std::string& message)
{
    m_userMessage = message;
    // The localized "loading" text counts as no message, so the default spinner box stays a plain
    // square.
    if (!message.empty() && message == jv_localized("loading"))
        m_userMessage.clear();
    // A reference to the member, read after the possible clear, so the label and the measuring
    // below see the same text.
    const std::string& text = m_userMessage;
    switch (m_type) {
    case JVProgressHUDTypeLoadingLight:
        rightLabel()->setText(text);
        remakeLightLoadingConstraintsWithTextWidth(textWidthWithText(text));
        break;
    case JVProgressHUDTypeSimpleMessage:
        simpleMessageLabel()->setText(text);
        remakeSimpleMessageWithMessage(text);
        break;
    // The types built on the black box. Their message goes to subLabel, and the box is resized for
    // it.
    default:
        subLabel()->setText(text);
        remakeBlackViewWidthWithMessage(text);
        break;
    }
}

void JVProgressHUD::setProcess(double percent)
{
    // Limits the figure to 0 to 100 before it is printed without decimals: 42.4 reads "42%" and
    // 120 reads "100%".
    percent = std::clamp(percent, 0.0, 100.0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", percent);
    processLabel()->setText(buf);
}

void JVProgressHUD::setProcessString(const Value& text)
{
    // A value that is not a string leaves the current figure in place. A string is shown as it is,
    // with no range check or percent sign added.
    if (text.isString())
        processLabel()->setText(text.stringValue());
}

double JVProgressHUD::textWidthWithText(const std::string& text)
{
    if (text.empty())
        return 0;
    // Measured in the 14-point system font that subLabel and rightLabel use, so a font change
    // there has to be made here too. Longer text wraps at a width of 150.
    return jv_boundingSizeWithFont_constrainedToSize_paragraphStyle(text, UIFont::systemFontOfSize(14), { 150, 1000 }, nullptr)
        .width;
}

// Layouts.

void JVProgressHUD::remakeBlackViewWidthWithMessage(const std::string& message)
{
    auto box = blackView();
    // The constraints refer to the HUD as the box's superview, so nothing is done until the box
    // has been added.
    if (box->superviewPointer() != this)
        return;
    // A plain spinner box keeps its square height: it has no label to size it.
    bool fixedHeight = m_type == JVProgressHUDTypeLoadingDefault;
    // Remaking drops the constraints from the build or from the previous message, so widths do not
    // pile up and conflict.
    box->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(0);
        if (message.empty()) {
            make.width().equalTo(kMinBoxWidth);
            make.height().equalTo(kMinBoxWidth);
        } else {
            // Text 90 wide gives 140 + 2 = 142. Where no height is set, the chain of constraints
            // from the box's top through subLabel to its bottom supplies one, so a wrapped message
            // makes the box taller.
            make.width().equalTo(boxWidth(textWidthWithText(message)) + 2);
            if (fixedHeight)
                make.height().equalTo(kMinBoxWidth);
        }
    });
}

void JVProgressHUD::remakeSimpleMessageWithMessage(const std::string& message)
{
    // Without text the pill keeps the size it already has.
    if (message.empty())
        return;
    auto label = simpleMessageLabel();
    if (label->superviewPointer() != this)
        return;
    // Holds the padded text to 60% of the screen width: on a screen 375 wide, 225 - 32 leaves 193
    // for the text before it wraps.
    double maxWidth = 0.6 * JV_ScreenWidth() - kPillPadding;
    CGSize measured = jv_boundingSizeWithFont_constrainedToSize_paragraphStyle(message, UIFont::systemFontOfSize(14),
        { maxWidth, std::numeric_limits<double>::max() }, nullptr);
    // The padding is the sum of the label's two 16-point insets. Text 50 wide gives 82, which is
    // raised to the minimum of 112; text 150 wide gives 182.
    double w = std::max(measured.width + kPillPadding, kPillMinWidth);
    double h = std::max(measured.height + kPillPadding, kPillMinHeight);
    label->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(0);
        make.width().equalTo(w + 2);
        make.height().equalTo(h + 2);
    });
}

void JVProgressHUD::remakeLightLoadingConstraintsWithTextWidth(double textWidth)
{
    auto spinner = smallerLoadingView();
    auto label = rightLabel();
    // The label is placed relative to the spinner, and both relative to the HUD, so both must have
    // been added.
    if (spinner->superviewPointer() != this || label->superviewPointer() != this)
        return;
    // Total width of spinner, gap and text, used to centre them as one group.
    double b = textWidth + kLightGap + kLightSpinner;
    auto key = UIApplication::sharedApplication()->keyWindow();
    double limit = (key ? key->bounds().size.width : JV_ScreenWidth()) - 50;
    // Text too wide for the window must not push the spinner off the left side, so the group is
    // cut to the window width less 50.
    if (b > limit)
        b = limit;
    spinner->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(0);
        // Puts the spinner's left edge at -b/2. For text 100 wide, b is 120 and the spinner's
        // centre lies at -54, so it covers -60 to -48; the text starts at -40 and ends at 60.
        make.centerX().equalTo(-(b - kLightSpinner) / 2);
        make.width().equalTo(spinner->width());
        make.height().equalTo(spinner->height());
    });
    label->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(spinner->mas_right()).offset(kLightGap);
        // The label's right edge is fixed to the HUD, not to the text, so a long line is limited
        // by the HUD's width.
        make.right().equalTo(-kLabelSideInset);
        make.centerY().equalTo(0);
    });
}

void JVProgressHUD::createLoadingDefault()
{
    setAlpha(0);
    auto box = blackView();
    addSubview(box);
    box->mas_makeConstraints([](ConstraintMaker& make) {
        make.center().equalTo(0);
        make.width().equalTo(kMinBoxWidth);
        make.height().equalTo(kMinBoxWidth);
    });
    auto spinner = loadingView();
    box->addSubview(spinner);
    spinner->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(0);
        // The spinner is laid out 40 high, which leaves 30 above and 30 below it in the 100-high
        // box.
        make.top().equalTo(kMarkTop);
        make.width().equalTo(spinner->width());
        make.height().equalTo(spinner->height());
    });
    spinner->beginAnimation();
}

void JVProgressHUD::createLoadingLight()
{
    auto spinner = smallerLoadingView();
    auto label = rightLabel();
    // Both are added before the constraints are made; remakeLightLoadingConstraintsWithTextWidth()
    // returns without effect otherwise.
    addSubview(spinner);
    addSubview(label);
    spinner->beginAnimation();
    // Places the pair for an empty text; setUserMessage() remakes the constraints with the
    // measured width.
    remakeLightLoadingConstraintsWithTextWidth(0);
}

void JVProgressHUD::createLoadingProgress()
{
    setAlpha(0);
    auto box = blackView();
    addSubview(box);
    box->mas_makeConstraints([](ConstraintMaker& make) {
        make.center().equalTo(0);
        // Only the width is fixed. The height follows from the figure, the gap and the label,
        // which is tied to the box's bottom below.
        make.width().equalTo(kMinBoxWidth);
    });
    auto figure = processLabel();
    // Shown until the first setProcess() or setProcessString().
    figure->setText("0%");
    box->addSubview(figure);
    figure->mas_makeConstraints([](ConstraintMaker& make) {
        make.centerX().equalTo(0);
        make.top().equalTo(32);
    });
    auto label = subLabel();
    box->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(0);
        make.top().equalTo(figure->mas_bottom()).offset(kMessageGap);
        make.bottom().equalTo(-kBoxBottom);
        make.left().equalTo(kLabelSideInset);
        make.right().equalTo(-kLabelSideInset);
    });
}

// The common layout of the success, warning and tips types: a square mark on top and the message
// under it in the black box.
void JVProgressHUD::layoutMarkBox(const std::shared_ptr<UIView>& mark)
{
    auto box = blackView();
    addSubview(box);
    box->mas_makeConstraints([](ConstraintMaker& make) {
        make.center().equalTo(0);
        make.width().equalTo(kMinBoxWidth);
    });
    box->addSubview(mark);
    // The mark takes the large spinner's size.
    double side = loadingView()->width();
    // With a side of 40, the box is 30 + 40 + 10 + 18 = 98 high plus the height of the label.
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(0);
        make.top().equalTo(kMarkTop);
        make.width().equalTo(side);
        make.height().equalTo(side);
    });
    auto label = subLabel();
    box->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(0);
        make.top().equalTo(mark->mas_bottom()).offset(kMessageGap);
        // Closes the vertical chain; without it nothing here would give the box a height.
        make.bottom().equalTo(-kBoxBottom);
        make.left().equalTo(kLabelSideInset);
        make.right().equalTo(-kLabelSideInset);
    });
}

void JVProgressHUD::createLoadingSuccess()
{
    auto mark = successAnimationView();
    layoutMarkBox(mark);
    std::weak_ptr<JVSuccessAnimationView> weakMark = mark;
    auto self = sharedFromThis<JVProgressHUD>();
    // Waits as long as the HUD's fade-in takes, so the mark is not drawn while the HUD is still
    // transparent. The block keeps the HUD alive for that time.
    DispatchQueue::main()->after(kFadeDuration, [self, weakMark] {
        if (auto m = weakMark.lock())
            m->beginAnimation();
    });
}

void JVProgressHUD::createWarning()
{
    auto mark = warningAnimationView();
    layoutMarkBox(mark);
    auto self = sharedFromThis<JVProgressHUD>();
    // Same delay as for success. The hide does not depend on this animation: showType() times it
    // separately.
    DispatchQueue::main()->after(kFadeDuration, [self] { self->warningAnimationView()->beginAnimation(); });
}

void JVProgressHUD::createSimpleMessage()
{
    auto label = simpleMessageLabel();
    addSubview(label);
    // 112 unless 60% of the screen is less: a screen 180 wide gives 108.
    double width = std::min(kPillMinWidth, 0.6 * JV_ScreenWidth());
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(width);
        make.height().equalTo(kPillMinHeight);
        make.center().equalTo(0);
    });
}

// The icon view is still empty here; showtipsMessage() sets its image afterwards. The mark's
// constraints fix its size, so the image does not affect the box.
void JVProgressHUD::createLoadingTips() { layoutMarkBox(iconImageView()); }

// Parts.

std::shared_ptr<JVLoadingAnimationView> JVProgressHUD::loadingView()
{
    // Created on first use and then kept. layoutMarkBox() also calls this, only to read the width,
    // and does not add the spinner to the view.
    if (!m_loadingView) {
        auto builder = std::make_shared<JVLoadingAnimationViewBuilder>();
        builder->setRadius(20);
        builder->setLineColor(UIColor::whiteColor());
        m_loadingView = std::make_shared<JVLoadingAnimationView>(builder);
    }
    return m_loadingView;
}

std::shared_ptr<JVLoadingAnimationView> JVProgressHUD::smallerLoadingView()
{
    if (!m_smallerLoadingView) {
        auto builder = std::make_shared<JVLoadingAnimationViewBuilder>();
        // A radius of 6 gives the width of 12 that kLightSpinner stands for in the centring, so
        // the two have to change together.
        builder->setRadius(6);
        builder->setLineColor(jv_colorWithHex(0xFFAB00));
        m_smallerLoadingView = std::make_shared<JVLoadingAnimationView>(builder);
    }
    return m_smallerLoadingView;
}

std::shared_ptr<JVSuccessAnimationView> JVProgressHUD::successAnimationView()
{
    if (!m_successAnimationView) {
        m_successAnimationView = std::make_shared<JVSuccessAnimationView>();
        // Null when no shared_ptr owns the HUD yet, and then the view is made without a delegate.
        // The delegate is weak because the HUD owns this view, and a strong one would form a
        // cycle.
        if (auto self = std::static_pointer_cast<JVProgressHUD>(weak_from_this().lock()))
            m_successAnimationView->setDelegate(std::weak_ptr<JVSuccessAnimationViewDelegate>(self));
    }
    return m_successAnimationView;
}

std::shared_ptr<JVWarningAnimationView> JVProgressHUD::warningAnimationView()
{
    if (!m_warningAnimationView) {
        m_warningAnimationView = std::make_shared<JVWarningAnimationView>();
        // The same weak link back to the HUD as for the success view.
        if (auto self = std::static_pointer_cast<JVProgressHUD>(weak_from_this().lock()))
            m_warningAnimationView->setDelegate(std::weak_ptr<JVWarningAnimationViewDelegate>(self));
    }
    return m_warningAnimationView;
}

std::shared_ptr<UIImageView> JVProgressHUD::iconImageView()
{
    if (!m_iconImageView)
        m_iconImageView = std::make_shared<UIImageView>();
    return m_iconImageView;
}

std::shared_ptr<UIView> JVProgressHUD::blackView()
{
    if (!m_blackView) {
        m_blackView = std::make_shared<UIView>();
        // The transparency is in the colour, not in the view's alpha, so the spinner and labels
        // inside the box stay opaque.
        m_blackView->setBackgroundColor(jv_colorWithHex_alpha(0x000000, 0.8));
        m_blackView->layer()->setCornerRadius(8);
    }
    return m_blackView;
}

std::shared_ptr<UILabel> JVProgressHUD::subLabel()
{
    if (!m_subLabel) {
        m_subLabel = std::make_shared<UILabel>();
        m_subLabel->setFont(UIFont::systemFontOfSize(14));
        m_subLabel->setTextColor(UIColor::whiteColor());
        m_subLabel->setTextAlignment(NSTextAlignment::Center);
        // Zero means no limit on lines, so the message wraps and the box grows with it.
        m_subLabel->setNumberOfLines(0);
    }
    return m_subLabel;
}

std::shared_ptr<UILabel> JVProgressHUD::rightLabel()
{
    if (!m_rightLabel) {
        m_rightLabel = std::make_shared<UILabel>();
        m_rightLabel->setFont(UIFont::systemFontOfSize(14));
        m_rightLabel->setTextColor(jv_colorWithHex(0x81828B));
        // One line only; the spinner and the text are centred side by side.
        m_rightLabel->setNumberOfLines(1);
        m_rightLabel->setTextAlignment(NSTextAlignment::Natural);
    }
    return m_rightLabel;
}

std::shared_ptr<UILabel> JVProgressHUD::processLabel()
{
    if (!m_processLabel) {
        m_processLabel = std::make_shared<UILabel>();
        auto font = UIFont::fontWithName("DINAlternate-Bold", 36);
        // Falls back to the bold system font when the named font cannot be loaded.
        m_processLabel->setFont(font ? font : UIFont::boldSystemFontOfSize(36));
        m_processLabel->setTextColor(UIColor::whiteColor());
        m_processLabel->setTextAlignment(NSTextAlignment::Center);
    }
    return m_processLabel;
}

std::shared_ptr<JVLabel> JVProgressHUD::simpleMessageLabel()
{
    if (!m_simpleMessageLabel) {
        m_simpleMessageLabel = std::make_shared<JVLabel>();
        m_simpleMessageLabel->setFont(UIFont::systemFontOfSize(14));
        m_simpleMessageLabel->setTextColor(UIColor::whiteColor());
        m_simpleMessageLabel->setNumberOfLines(0);
        m_simpleMessageLabel->setTextAlignment(NSTextAlignment::Center);
        // Half of kPillMinHeight, so a pill of the minimum height has fully round ends.
        m_simpleMessageLabel->layer()->setCornerRadius(20);
        // Cuts the label's background to the rounded corners.
        m_simpleMessageLabel->setClipsToBounds(true);
        m_simpleMessageLabel->setBackgroundColor(jv_colorWithHex_alpha(0x000000, 0.8));
        // 16 on two sides makes up kPillPadding, which remakeSimpleMessageWithMessage() adds to
        // the measured text. Larger insets alone would leave the text less room than was measured.
        m_simpleMessageLabel->setJv_edgeInsets({ 16, 16, 16, 16 });
    }
    return m_simpleMessageLabel;
}
