/*
 * Shows the cover, name and local badge of the scene being edited and lets the user change the
 * first two. The scene comes from the edit session, while flags such as "is_auto" come from the
 * item's custom data. cellWillAppear copies the session's state into the views; edits go the other
 * way, through updateNameLabel and updateCoverWithUrl, which keep view and session in step. A new
 * scene without a cover gets a random one, which is written to the session like a choice of the
 * user's.
 */
#include "features/scene/edit/JVSceneDetailHeaderTableViewCell.h"

#include <algorithm>

#include "features/scene/edit/JVSceneCoverViewController.h"
#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableViewCellItem.h"

namespace {

// Asked for again at each use and may be null, so callers test it before reading a field.
std::shared_ptr<JarvoSmartSceneModel> editedScene() { return JVSceneEditManager::sharedInstance()->currentSceneModel(); }

} // namespace

JV_REGISTER_CLASS(JVSceneDetailHeaderTableViewCell);

// A row without an item reads as false for each flag.
bool JVSceneDetailHeaderTableViewCell::flag(const char* key) const
{
    return item() && item()->customData()[key].boolValue();
}

void JVSceneDetailHeaderTableViewCell::setCornerRadius()
{
    // Only the top corners: the card sits on the rows below it.
    layer()->setCornerRadius(8);
    layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
}

// Creates the views in drawing order: the cover at the back, the dimming layer over it, then the
// texts and buttons. Texts and frames come later, from cellWillAppear and layoutSubviews.
void JVSceneDetailHeaderTableViewCell::initView()
{
    setClipsToBounds(true);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setCornerRadius();
    auto addSubview = [this](const std::shared_ptr<UIView>& view) { contentView()->addSubview(view); };

    m_background = std::make_shared<UIImageView>();
    m_background->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_background->setClipsToBounds(true);
    // Stands in until a cover is loaded, and stays if none is found.
    m_background->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_empty_item"));
    m_background->setAccessibilityIdentifier("setscene_cover");
    addSubview(m_background);
    // Darkens a 16:9 card so the white type stays readable.
    m_dim = std::make_shared<UIView>();
    m_dim->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.2));
    // The layer covers the picture, so it must let touches through.
    m_dim->setUserInteractionEnabled(false);
    addSubview(m_dim);

    auto weakSelf = [this] { return std::weak_ptr<JVSceneDetailHeaderTableViewCell>(weakFromThis<JVSceneDetailHeaderTableViewCell>()); };
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::boldSystemFontOfSize(20));
    m_name->setTextColor(JV_HexColor(0xFFFFFF));
    // A label ignores touches by default, so without this its tap recogniser would not fire. The
    // badge below needs the same.
    m_name->setUserInteractionEnabled(true);
    m_name->setAccessibilityIdentifier("setscene_name");
    m_name->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this, weakSelf](UIGestureRecognizer&) {
        if (auto self = weakSelf().lock())
            self->editName();
    }));
    addSubview(m_name);

    m_editName = std::make_shared<UIButton>();
    m_editName->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_edit_icon"), UIControlStateNormal);
    m_editName->setAccessibilityIdentifier("setscene_editname");
    m_editName->addTarget(
        [this, weakSelf](UIControl&) {
            if (auto self = weakSelf().lock())
                self->editName();
        },
        UIControlEventTouchUpInside);
    addSubview(m_editName);

    m_subName = std::make_shared<UILabel>();
    m_subName->setFont(UIFont::systemFontOfSize(14));
    m_subName->setTextColor(JV_HexColor(0xFFFFFF));
    m_subName->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
    addSubview(m_subName);

    auto badge = std::make_shared<JVLabel>();
    badge->setJv_edgeInsets({ 0, 10, 0, 10 });
    badge->setFont(UIFont::boldSystemFontOfSize(12));
    badge->setTextAlignment(NSTextAlignment::Center);
    badge->setTextColor(JV_HexColor(0xFFFFFF));
    badge->setBackgroundColor(JV_HexColor(0x00CC99));
    // Half of the 22 points that layoutSubviews gives the badge, so its ends are round. Change the
    // two together.
    badge->layer()->setCornerRadius(11);
    badge->setClipsToBounds(true);
    // Hidden until cellWillAppear knows whether there is a text for it.
    badge->setHidden(true);
    badge->setUserInteractionEnabled(true);
    badge->setAccessibilityIdentifier("setscene_local_badge");
    badge->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this, weakSelf](UIGestureRecognizer&) {
        if (auto self = weakSelf().lock())
            self->showSceneInfoDetail();
    }));
    m_badge = badge;
    addSubview(m_badge);

    m_editImage = std::make_shared<UIButton>();
    m_editImage->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_image_icon"), UIControlStateNormal);
    m_editImage->setAccessibilityIdentifier("setscene_picture");
    m_editImage->addTarget(
        [this, weakSelf](UIControl&) {
            if (auto self = weakSelf().lock())
                self->editBackground();
        },
        UIControlEventTouchUpInside);
    addSubview(m_editImage);
}

std::shared_ptr<UIView> JVSceneDetailHeaderTableViewCell::editNameButton() const { return m_editName; }

std::shared_ptr<UIView> JVSceneDetailHeaderTableViewCell::editImageButton() const { return m_editImage; }

std::shared_ptr<UIView> JVSceneDetailHeaderTableViewCell::sceneInfoIndicator() const { return m_badge; }

// Places everything from the measured size of the name, so a changed name needs a new layout pass
// before the pencil moves.
void JVSceneDetailHeaderTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_background->setFrame(b);
    double cardWidth = JV_ScreenWidth() - 32;
    // 0.5625 is 9 / 16: on a 375 point screen the card is 343 wide and the dimmed part about 193
    // high.
    m_dim->setFrame(CGRect::make(0, 0, cardWidth, cardWidth * 0.5625));
    // A long name is cut before it pushes the pencil out.
    CGSize fit = m_name->sizeThatFits({ b.size.width, 30 });
    // Keeps room for the left margin, the gap, the pencil and the right margin. In a card 343 wide
    // the name gets at most 290, so the pencil starts at 309 and ends at 327. The inner max stops
    // a very narrow card from giving a negative width.
    double nameWidth = std::min(fit.width, std::max(0.0, b.size.width - 16 - 3 - 18 - 16));
    m_name->setFrame(CGRect::make(16, 25, nameWidth, fit.height));
    // Centred on the name's height: a label 24 high puts the 18 point pencil at y = 25 + 3 = 28.
    m_editName->setFrame(CGRect::make(16 + nameWidth + 3, 25 + (fit.height - 18) / 2, 18, 18));
    m_subName->setFrame(CGRect::make(16, 25 + fit.height + 4, std::max(0.0, b.size.width - 32), 22));
    m_editImage->setFrame(CGRect::make(b.size.width - 5 - 40, b.size.height - 9 - 40, 40, 40));
    double badgeWidth = m_badge->sizeThatFits({ b.size.width, 22 }).width + 20;
    // Centred on the picture button, 9 points below its top, since (40 - 22) / 2 = 9.
    m_badge->setFrame(CGRect::make(16, m_editImage->frame().origin.y + (40 - 22) / 2, badgeWidth, 22));
}

// An empty result means the scene is not local, and cellWillAppear then hides the badge. The local
// scene is tested first and wins if both tests hold.
std::string JVSceneDetailHeaderTableViewCell::sceneInfoIndicatorString() const
{
    if (isLocalScene())
        return jv_localized("scene_local_manual");
    if (isLocalLinkage())
        return jv_localized("scene_local_smart");
    return {};
}

// Tests in the same order as sceneInfoIndicatorString, so the explanation belongs to the badge on
// show. Keep the two in step.
std::string JVSceneDetailHeaderTableViewCell::sceneInfoDetailString() const
{
    if (isLocalScene())
        return jv_localized("scene_local_manual_info");
    if (isLocalLinkage())
        return jv_localized("scene_local_smart_info");
    return {};
}

// Brings the row up to date with the session each time it appears. A scene with a background shows
// it; otherwise a default is looked for, and if none applies the image view keeps what it has.
void JVSceneDetailHeaderTableViewCell::cellWillAppear()
{
    auto scene = editedScene();
    std::string name = scene ? scene->name : std::string();
    std::string background = scene ? scene->background : std::string();
    updateNameLabel(name);
    if (!background.empty())
        jv_setImageWithURL(m_background, background);
    else
        loadDefaultBackgroundIfNeeded();
    std::string badge = sceneInfoIndicatorString();
    m_badge->setText(badge);
    m_badge->setHidden(badge.empty());
    setCornerRadius();
    // The name and the badge may have a new width, and their frames depend on it.
    setNeedsLayout();
}

// Changes the labels only; saving the name is up to the caller. An empty name shows the prompt to
// enter one. An automation returns early, so its second line is left alone.
void JVSceneDetailHeaderTableViewCell::updateNameLabel(const std::string& name)
{
    m_name->setText(name.empty() ? jv_localized("jv_edit_scene") : name);
    if (isAuto())
        return;
    std::string text = jv_localized("jv_manual_tips");
    // Puts the name in quotes where the translated text has its placeholder: Movie becomes
    // "Movie", and an empty name removes the placeholder without leaving bare quotes. Only the
    // first placeholder is replaced, and a translation without one is shown as it is.
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, name.empty() ? std::string() : "\"" + name + "\"");
    m_subName->setText(text);
}

// Applies only to a scene being added that has no background, so opening an existing scene does
// not change its cover. Once the session's scene has one, later appearances use it and no new
// cover is drawn.
void JVSceneDetailHeaderTableViewCell::loadDefaultBackgroundIfNeeded()
{
    auto scene = editedScene();
    if (!isAdd() || !scene || !scene->background.empty())
        return;
    std::weak_ptr<JVSceneDetailHeaderTableViewCell> weak = weakFromThis<JVSceneDetailHeaderTableViewCell>();
    auto source = JVSceneStyleDataSource::sharedInstance();
    // The block holds the source, which it needs for the random pick, but holds the row only
    // weakly, as the answer may come after the row is gone.
    source->reloadCovers([weak, source](const std::vector<std::string>& covers, const std::optional<NSError>& error) {
        auto self = weak.lock();
        // A card without covers keeps its placeholder, and says nothing.
        if (!self || error || covers.empty())
            return;
        self->updateCoverWithUrl(source->getRandomCover(covers));
    });
}

// Used for both the random cover and the user's choice. The session and the picture are set
// together, so what is shown is what will be saved.
void JVSceneDetailHeaderTableViewCell::updateCoverWithUrl(const std::string& url)
{
    JVSceneEditManager::sharedInstance()->setBackground(url);
    jv_setImageWithURL(m_background, url);
}

void JVSceneDetailHeaderTableViewCell::editName()
{
    // A shared box for the text field: the set-up block fills it and the confirm action reads it
    // later. The pointer inside is weak, so the dialog's own action does not keep its field alive.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto scene = editedScene();
    std::string current = scene ? scene->name : std::string();
    std::weak_ptr<JVSceneDetailHeaderTableViewCell> weak = weakFromThis<JVSceneDetailHeaderTableViewCell>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("jv_update_name"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            textField->setAccessibilityIdentifier("scene_name");
            textField->setFont(UIFont::systemFontOfSize(14));
            textField->setClearButtonMode(UITextFieldViewMode::Never);
            textField->setPlaceholder(jv_localized("jv_enter_scene_name"));
            textField->setText(current);
            textField->setSelectsAllOnBeginEditing(true);
            *field = textField;
        },
        {}, "", [](const JVAlertView::Ptr&, long) {});
    if (alert) {
        auto cancel = JVAlertAction::actionWithTitle_alertAciton(jv_localized("cancel"), nullptr);
        cancel->setAccessibilityIdentifier("dialog_cancel");
        auto confirm = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_confirm"), [field, weak] {
            auto textField = field->lock();
            auto self = weak.lock();
            // Checked here as well as by the disabled button, so an empty name cannot reach the
            // session.
            if (!textField || !self || textField->text().empty())
                return;
            // Taken as typed: neither trimmed nor cut.
            std::string name = textField->text();
            // The notification comes last, so whoever checks on it whether the scene can be saved
            // finds the new name in the session.
            self->updateNameLabel(name);
            JVSceneEditManager::sharedInstance()->setName(name);
            NSNotificationCenter::defaultCenter().post(kNotificationSceneCheckCanAutoSave);
        });
        confirm->setAccessibilityIdentifier("dialog_confirm");
        alert->addAlertAction(cancel);
        alert->addAlertAction(confirm);
        alert->setDisableButtonIfNoText(true);
        alert->show();
    }
    // Counted as the dialog opens, whatever the user then does.
    jv_usageEvent(isAuto() ? JVSceneEditEvents::kRenameAutomation : JVSceneEditEvents::kRenameScene);
}

// Opens the cover chooser and leaves the change to its callback; going back without a choice
// changes nothing. Without a navigation controller nothing is pushed, but both events are still
// counted.
void JVSceneDetailHeaderTableViewCell::editBackground()
{
    auto chooser = std::make_shared<JVSceneCoverViewController>();
    std::weak_ptr<JVSceneDetailHeaderTableViewCell> weak = weakFromThis<JVSceneDetailHeaderTableViewCell>();
    // The chooser keeps this block, so the block holds the row weakly and does not extend its
    // life.
    chooser->setSelectedCover([weak](const std::string& url) {
        if (auto self = weak.lock())
            self->updateCoverWithUrl(url);
    });
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(chooser, true);
    jv_usageEvent(flag("is_auto") ? JVSceneEditEvents::kCoverAutomation : JVSceneEditEvents::kCoverScene);
    jv_usageEvent(JVSceneEditEvents::kCoverImage);
}

// The explanation is passed as the alert's title and the message stays empty. It is reached by a
// tap on the badge, which is visible only when sceneInfoIndicatorString has a text, so there is an
// explanation to show.
void JVSceneDetailHeaderTableViewCell::showSceneInfoDetail()
{
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(sceneInfoDetailString(), "",
        jv_localized("jv_alert_confirm"), {}, nullptr);
}
