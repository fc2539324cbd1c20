/*
 * Provides the view hierarchies that the scene animators move between, with fixed frames so that
 * tests can calculate where things land. The list shows a card and the editor shows a header; each
 * screen hands its main view to the animator through animationView(), and the card and header
 * controls expose their parts through protocol accessors. Those accessors return the live views,
 * so whatever an animator changes on them is visible to the test afterwards.
 */
#pragma once
// The two screens of the card-to-editor transitions, as small as the
// animators need them: a scene list with one card, and an editor whose
// header carries (or not) its controls. The list sits in a navigation
// controller that is the one tab of the app's tab bar.

#include <memory>

#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneIndexAnimationProtocol.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

namespace scenetest {

// A card placed 16 points in from both sides of a 375-point screen (16 + 343 + 16). Its parts use
// the card's own coordinates, so the name at (16, 16) shows at (32, 136) in the list.
class CardView : public UIView, public JVSceneCardAnimationViewProtocol {
public:
    CardView() : UIView(CGRect::make(16, 120, 343, 120))
    {
        // bounds() is already 343 by 120 because the base constructor has run, so the picture
        // fills the card exactly.
        m_background = std::make_shared<UIImageView>(bounds());
        m_background->setImage(UIImage::imageWithColor(UIColor::orangeColor(), { 343, 120 }));
        m_background->layer()->setCornerRadius(12);
        m_name = std::make_shared<UILabel>(CGRect::make(16, 16, 200, 22));
        m_name->setText("Good night");
        m_name->setFont(UIFont::systemFontOfSize(17));
        m_edit = std::make_shared<UIView>(CGRect::make(300, 16, 24, 24));
        m_edit->setBackgroundColor(UIColor::whiteColor());
        m_action = std::make_shared<UIView>(CGRect::make(16, 80, 120, 28));
        m_action->setBackgroundColor(UIColor::blueColor());
        m_dim = std::make_shared<UIView>(bounds());
        // A black layer at 10% opacity; it darkens only the picture, as the next step puts it
        // beneath the other parts.
        m_dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
        // Later views lie on top: the picture, then the dimming, then name, edit mark and action.
        // The list type is spelled out because the members are pointers to different classes.
        for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_background, m_dim, m_name, m_edit, m_action })
            addSubview(v);
    }
    std::shared_ptr<UILabel> nameLabel() const override { return m_name; }
    std::shared_ptr<UIImageView> backgroundImageView() const override { return m_background; }
    std::shared_ptr<UIView> editImageView() const override { return m_edit; }
    std::shared_ptr<UIView> actionView() const override { return m_action; }
    std::shared_ptr<UIView> dimView() const override { return m_dim; }

private:
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIView> m_edit, m_action, m_dim;
};

// The starting screen of a push: it takes part in transitions and offers its card as the view to
// animate.
class ListScreen : public UIViewController, public JVTransitionProtocol, public JVSceneIndexAnimationProtocol {
public:
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::whiteColor());
        // The card is created with the screen and not here, so it can be reached before the view
        // loads, but it has no superview until this line runs.
        view()->addSubview(card);
    }
    std::optional<bool> disableAnimation() const override { return disabled; }
    std::shared_ptr<UIView> animationView() const override { return card; }

    std::shared_ptr<CardView> card { std::make_shared<CardView>() };
    // Empty means the screen gives no answer about disabling, which differs from an explicit
    // false.
    std::optional<bool> disabled;
};

// The controls sit at the bottom of the editor's header: 100 + 160 = 260, the header's full
// height.
class HeaderControls : public UIView, public JVSceneEditAnimationViewProtocol {
public:
    HeaderControls() : UIView(CGRect::make(0, 100, 375, 160))
    {
        m_name = std::make_shared<UILabel>(CGRect::make(20, 20, 240, 30));
        // The text equals the card's name, but at 24 points instead of 17, so the two labels
        // differ in size as well as in place.
        m_name->setText("Good night");
        m_name->setFont(UIFont::systemFontOfSize(24));
        m_subName = std::make_shared<UILabel>(CGRect::make(20, 56, 240, 18));
        m_subName->setText("Tap to run");
        m_editName = std::make_shared<UIButton>(CGRect::make(270, 20, 30, 30));
        m_editImage = std::make_shared<UIButton>(CGRect::make(320, 20, 30, 30));
        m_indicator = std::make_shared<UIView>(CGRect::make(20, 100, 60, 4));
        for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_name, m_subName, m_editName, m_editImage, m_indicator })
            addSubview(v);
    }
    std::shared_ptr<UILabel> nameLabel() const override { return m_name; }
    std::shared_ptr<UILabel> subNameLabel() const override { return m_subName; }
    std::shared_ptr<UIView> editNameButton() const override { return m_editName; }
    std::shared_ptr<UIView> editImageButton() const override { return m_editImage; }
    std::shared_ptr<UIView> sceneInfoIndicator() const override { return m_indicator; }

private:
    std::shared_ptr<UILabel> m_name, m_subName;
    // The buttons are held as plain views, since the protocol's accessors return them as such.
    std::shared_ptr<UIView> m_editName, m_editImage, m_indicator;
};

// The target of a push, offering its header, its background picture and, when present, the
// controls inside the header.
class EditorScreen : public UIViewController, public JVTransitionProtocol, public JVSceneEditAnimationProtocol {
public:
    // With false, controls stays null and animateMainView() returns null, while the header is
    // still there, only empty. The header can be used in this body because member initialisers run
    // before it.
    explicit EditorScreen(bool withControls = true)
    {
        header->setBackgroundColor(UIColor::orangeColor());
        if (withControls) {
            controls = std::make_shared<HeaderControls>();
            header->addSubview(controls);
        }
    }
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::lightGrayColor());
        // Background and header share the same 375 by 260 frame. The header is added second, so
        // its opaque colour covers the picture.
        view()->addSubview(background);
        view()->addSubview(header);
    }
    std::optional<bool> disableAnimation() const override { return disabled; }
    std::shared_ptr<UIView> animationView() const override { return header; }
    std::shared_ptr<UIView> bgImageView() const override { return background; }
    std::shared_ptr<UIView> animateMainView() const override { return controls; }

    std::shared_ptr<UIView> header { std::make_shared<UIView>(CGRect::make(0, 0, 375, 260)) };
    // Check for null before use when the screen was built without controls.
    std::shared_ptr<HeaderControls> controls;
    std::shared_ptr<UIImageView> background { std::make_shared<UIImageView>(CGRect::make(0, 0, 375, 260)) };
    // A test sets this before the transition; left empty, the screen gives no answer.
    std::optional<bool> disabled;
};

// Takes part, but is neither a list nor an editor.
class PlainScreen : public UIViewController, public JVTransitionProtocol {};

} // namespace scenetest
