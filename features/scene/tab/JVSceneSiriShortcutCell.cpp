/*
 * Shows a scene as a table card and passes taps on to the voice shortcut service. build makes the
 * fixed views once, and setSceneModel fills them at each use, asking the service for the scene's
 * phrase. A phrase brings up the quoted line and the arrow, while no phrase brings up the
 * service's add button, made on first need. Both the card's tap and the button end in
 * addButtonClicked. layoutSubviews reads the phrase line's hidden flag to choose between one and
 * two lines of text, so each fill asks for a new layout.
 */
#include "features/scene/tab/JVSceneSiriShortcutCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/tab/JVSiriShortcutProtocol.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneSiriShortcutCell);
JV_INSTANCE_VARIABLES(JVSceneSiriShortcutCell, m_shadowView, m_backImageView, m_dimView, m_nameLabel, m_subLabel,
    m_arrowImageView, m_addSiriButton)

namespace {

// The name and phrase lines are centred 11 above and below the card's middle. In a 76 high card
// the name spans 16 to 38 and the phrase 39 to 59; a name alone spans 27 to 49.
constexpr double kNameHeight = 22, kSubHeight = 20, kLineShift = 11, kGap = 8;
// The provider's button when it gives one without a size of its own.
constexpr CGSize kButtonSize { 96, 36 };

// Looked up at each use and not kept, so callers have to check for null every time.
std::shared_ptr<JVSiriShortcutProtocol> provider() { return JVModule::serviceOfProtocol<JVSiriShortcutProtocol>(); }

} // namespace

JVSceneSiriShortcutCell::JVSceneSiriShortcutCell()
    : JVSceneSiriShortcutCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
}

JVSceneSiriShortcutCell::JVSceneSiriShortcutCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    build();
}

void JVSceneSiriShortcutCell::build()
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);

    // The shadow needs a view of its own: the picture view clips to its bounds to round the image,
    // and that would cut off a shadow of its own.
    m_shadowView = std::make_shared<UIView>();
    m_shadowView->layer()->setCornerRadius(8);
    m_shadowView->layer()->setShadowColor(JV_HexAlphaColor(0x000000, 0.15));
    m_shadowView->layer()->setShadowOffset({ 0, 4 });
    m_shadowView->layer()->setShadowRadius(8);
    m_shadowView->layer()->setShadowOpacity(1);
    contentView()->addSubview(m_shadowView);

    m_backImageView = std::make_shared<UIImageView>();
    m_backImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_backImageView->layer()->setCornerRadius(8);
    m_backImageView->setClipsToBounds(true);
    // Image views ignore touches by default in UIKit. Without this neither the tap recognizer nor
    // the add button inside the picture would get any.
    m_backImageView->setUserInteractionEnabled(true);
    // The cell owns the picture, which holds this recognizer: the cell outlives it.
    m_backImageView->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { addButtonClicked(); }));
    m_changeColorLayer = CAGradientLayer::layer();
    m_changeColorLayer->setCornerRadius(8);
    // The gradient runs from the right edge to the left, so the first colour lies on the right.
    m_changeColorLayer->setStartPoint({ 1, 0.5 });
    m_changeColorLayer->setEndPoint({ 0, 0.5 });
    m_changeColorLayer->setLocations({ 0, 1 });
    // This frame is set once here and not in layoutSubviews. It matches the card when the cell is
    // as wide as the screen and kRowHeight high: at 375 wide both are 343 by 76. A change to the
    // insets or heights has to keep the two in step.
    m_changeColorLayer->setFrame(CGRect::make(0, 0, JV_ScreenWidth() - 2 * kInset, kCardHeight));
    m_backImageView->layer()->addSublayer(m_changeColorLayer);
    m_shadowView->addSubview(m_backImageView);

    m_dimView = std::make_shared<UIView>();
    m_dimView->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    m_dimView->setUserInteractionEnabled(false);
    m_backImageView->addSubview(m_dimView);

    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_nameLabel->setTextColor(UIColor::whiteColor());
    m_backImageView->addSubview(m_nameLabel);

    m_subLabel = std::make_shared<UILabel>();
    m_subLabel->setFont(UIFont::systemFontOfSize(14));
    m_subLabel->setTextColor(UIColor::whiteColor());
    m_subLabel->setAlpha(0.6);
    // The phrase line and the arrow start hidden, and setSceneModel shows them together once there
    // is a phrase.
    m_subLabel->setHidden(true);
    m_backImageView->addSubview(m_subLabel);

    m_arrowImageView = std::make_shared<UIImageView>();
    m_arrowImageView->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_white_arrow"));
    m_arrowImageView->setHidden(true);
    m_backImageView->addSubview(m_arrowImageView);
}

const std::shared_ptr<UIButton>& JVSceneSiriShortcutCell::addSiriButton()
{
    if (m_addSiriButton)
        return m_addSiriButton;
    auto voice = provider();
    // The result is stored within the condition. When the service or its button is missing the
    // member stays null, and the next call tries again.
    if (!voice || !(m_addSiriButton = voice->getDefaultAddToSiriButton()))
        return m_addSiriButton;
    m_addSiriButton->setContentHuggingPriority(1000, UILayoutConstraintAxis::Horizontal);
    m_addSiriButton->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Horizontal);
    m_addSiriButton->addTarget([this](UIControl&) { addButtonClicked(); }, UIControlEventTouchUpInside);
    // Below the arrow, since both are placed against the same right inset.
    m_backImageView->insertSubview_belowSubview(m_addSiriButton, m_arrowImageView.get());
    setNeedsLayout();
    return m_addSiriButton;
}

// A null scene clears the model and leaves the card's looks as they were; taps then do nothing,
// because addButtonClicked needs a model.
void JVSceneSiriShortcutCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    m_sceneModel = scene;
    if (!scene)
        return;
    m_nameLabel->setText(scene->name);
    // A card filled again with its own scene keeps its picture, loaded or loading.
    if (jv_imageURL(*m_backImageView) != scene->background) {
        // The running load is cancelled before the picture is cleared, so that a late image of the
        // previous scene does not land on a reused card. A scene without a picture address stays
        // cleared.
        jv_cancelCurrentImageLoad(m_backImageView);
        m_backImageView->setImage(nullptr);
        if (!scene->background.empty())
            jv_setImageWithURL(m_backImageView, scene->background);
    }
    auto voice = provider();
    std::optional<std::string> phrase = voice ? voice->getSiriPhraseWithSceneId(scene->sceneId) : std::nullopt;
    // An empty phrase counts as none, which avoids showing a bare pair of quotation marks.
    const bool hasPhrase = phrase && !phrase->empty();
    m_subLabel->setText(hasPhrase ? "\"" + *phrase + "\"" : std::string());
    m_subLabel->setHidden(!hasPhrase);
    m_arrowImageView->setHidden(!hasPhrase);
    if (const auto& add = addSiriButton())
        add->setHidden(hasPhrase);
    // The colours depend on whether there is a picture as well as on the scene's own colour.
    m_changeColorLayer->setColors(JVSceneCardLook::gradientColours(scene->displayColor, !scene->background.empty()));
    setNeedsLayout();
}

void JVSceneSiriShortcutCell::addButtonClicked()
{
    auto voice = provider();
    if (!voice || !m_sceneModel)
        return;
    voice->handleSiriShortcutWithScene_cantainerController(m_sceneModel, JV_TopViewController());
}

void JVSceneSiriShortcutCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView()->bounds();
    // A 375 by 92 row gives a card of 343 by 76 at (16, 8). The clamps keep the sizes from going
    // negative before the cell has its real size.
    const CGRect card = CGRect::make(kInset, kGap, std::max(0.0, content.size.width - 2 * kInset),
        std::max(0.0, content.size.height - 2 * kGap));
    m_shadowView->setFrame(card);
    const CGRect inside = CGRect::make(0, 0, card.size.width, card.size.height);
    m_backImageView->setFrame(inside);
    m_dimView->setFrame(inside);
    const double middle = inside.size.height / 2;

    auto image = m_arrowImageView->image();
    const CGSize arrow = image ? image->size() : CGSize { 8, 14 };
    m_arrowImageView->setFrame(
        CGRect::make(inside.size.width - kInset - arrow.width, middle - arrow.height / 2, arrow.width, arrow.height));
    // The name ends 8 before the arrow's place. At 343 wide with an 8 wide arrow that is 343 - 16
    // - 8 - 8 = 311, leaving 295 for the name.
    double nameRight = m_arrowImageView->frame().origin.x - kGap;
    if (m_addSiriButton) {
        CGSize size = m_addSiriButton->sizeThatFits(kButtonSize);
        if (size.width <= 0 || size.height <= 0)
            size = kButtonSize;
        m_addSiriButton->setFrame(
            CGRect::make(inside.size.width - kInset - size.width, middle - size.height / 2, size.width, size.height));
        // Once the button exists it bounds the name instead: a 96 wide one starts at 231, so the
        // name ends at 223 and is 207 wide.
        nameRight = m_addSiriButton->frame().origin.x - kGap;
    }
    const bool phrase = !m_subLabel->isHidden();
    const double nameMiddle = phrase ? middle - kLineShift : middle;
    m_nameLabel->setFrame(
        CGRect::make(kInset, nameMiddle - kNameHeight / 2, std::max(0.0, nameRight - kInset), kNameHeight));
    m_subLabel->setFrame(CGRect::make(kInset, middle + kLineShift - kSubHeight / 2,
        std::max(0.0, m_arrowImageView->frame().origin.x - kGap - kInset), kSubHeight));
}
