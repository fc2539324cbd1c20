/*
 * Flies a snapshot's layer between two stored states and, separately, plays card-to-editor pushes
 * and pops from overlapping timed animations. For a flight, the snapshot and both states must be
 * set before startAnimations(), which pairs their values in m_stateDict and adds one layer
 * animation per key. For navigation, the delegate method records the direction in m_isPush, which
 * animateTransition() reads later to pick the push or the pop. Both build on
 * JVSceneTransitionScene::prepare() and fall back to crossFade() when it gives nothing or the
 * editor has no controls.
 */
#include "modulekit/transition/JVTransitionAnimation.h"

#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "modulekit/transition/JVSceneTransitionScene.h"
#include "modulekit/transition/JVTransitionAnimationHelpers.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CASpringAnimation.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVTransitionAnimation);

namespace {

using namespace jv_transition;

std::shared_ptr<CAMediaTimingFunction> flightCurve()
{
    // Built on first use and deliberately never destroyed, so no destructor runs at program exit
    // while an animation may still hold the curve.
    static const auto& curve = *new auto(std::make_shared<CAMediaTimingFunction>(0.4, 0, 0.2, 1));
    return curve;
}

// The card background's frame stretched up to the header controls' top.
CGRect headerStartRect(const JVSceneTransitionScene& scene)
{
    CGRect rect = scene.cardRect;
    if (scene.controls) {
        // The bottom edge stays put: a card at y 200, 80 high, with controls starting at y 30
        // gives y 170 and height 110, still ending at 280.
        double offset = scene.controls->frame().minY();
        rect.origin.y -= offset;
        rect.size.height += offset;
    }
    return rect;
}

} // namespace

// State role.

JVTransitionAnimation::KeyValues JVTransitionAnimation::getAnimationKeyValue(const JVTransitionViewState& state)
{
    // The keys double as layer key paths for both setting and animating, so a new state property
    // must be entered under its animatable path.
    KeyValues values;
    values["position"] = state.position;
    values["bounds.size"] = state.size;
    if (state.backgroundColor)
        values["backgroundColor"] = state.backgroundColor;
    values["cornerRadius"] = state.cornerRadius;
    return values;
}

void JVTransitionAnimation::startAnimations()
{
    // Without a snapshot nothing happens, and m_stateDict keeps the pairs of an earlier flight.
    if (!m_snapShot)
        return;
    auto layer = m_snapShot->layer();
    KeyValues begin = getAnimationKeyValue(m_beginState);
    KeyValues final = getAnimationKeyValue(m_finalState);
    for (const auto& [key, value] : begin)
        layer->setValueForKeyPath(key, value);
    m_stateDict.clear();
    // The final state decides what is animated. If only it has a background colour, that animation
    // starts from the layer's current colour; a colour only in the begin state is set but not
    // animated.
    for (const auto& [key, value] : final) {
        auto from = begin.find(key);
        m_stateDict[key] = { from != begin.end() ? from->second : layer->valueForKeyPath(key), value };
    }
    // One clock reading is shared by all keys, so that the properties start together.
    double now = CACurrentMediaTime();
    for (const auto& [key, pair] : m_stateDict)
        animateWithKey(key, now, kElementDuration, pair.first, pair.second);
}

// The corner radius ignores `duration` and runs for kCornerRadiusDuration, so in a flight it ends
// 0.025 s before the 0.375 s of the others. The duration is answered even when there is no
// snapshot to animate.
double JVTransitionAnimation::animateWithKey(const std::string& key, double beginTime, double duration,
    const AnimatableValue& fromValue, const AnimatableValue& toValue)
{
    std::shared_ptr<CABasicAnimation> animation;
    if (key == "cornerRadius") {
        auto spring = CASpringAnimation::animationWithKeyPath(key);
        spring->setStiffness(0.35);
        spring->setDamping(0.3);
        spring->setDuration(kCornerRadiusDuration);
        animation = spring;
    } else {
        animation = CABasicAnimation::animationWithKeyPath(key);
        animation->setDuration(duration);
        animation->setTimingFunction(flightCurve());
    }
    animation->setFromValue(fromValue);
    animation->setToValue(toValue);
    // Filling backwards shows fromValue already while a later beginTime is still ahead.
    animation->setFillMode(CAAnimation::FillMode::Both);
    animation->setRemovedOnCompletion(true);
    animation->setBeginTime(beginTime);
    if (m_snapShot)
        addAnimation(animation, key, *m_snapShot->layer());
    return beginTime + animation->duration() - beginTime;
}

void JVTransitionAnimation::addAnimation(const std::shared_ptr<CAPropertyAnimation>& animation, const std::string& key,
    CALayer& layer)
{
    // A layer holds one animation per name, so restarting a flight replaces the running animation
    // of that key; the prefix keeps it apart from animations added under the bare key.
    layer.addAnimation(animation, "jv_transition_" + key);
}

// Navigation role.

std::shared_ptr<UIViewControllerAnimatedTransitioning>
JVTransitionAnimation::navigationController_animationControllerForOperation_fromViewController_toViewController(
    UINavigationController&, UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to)
{
    // A null screen fails its cast, so it declines the transition as well. m_isPush then keeps its
    // previous value.
    m_shouldAnimation = operation != UINavigationControllerOperation::None && dynamic_cast<JVTransitionProtocol*>(from.get())
        && dynamic_cast<JVTransitionProtocol*>(to.get());
    if (!m_shouldAnimation)
        return nullptr;
    m_isPush = operation == UINavigationControllerOperation::Push;
    // The delegate is also the animator, so the direction stored above belongs to one transition
    // at a time.
    return sharedFromThis<JVTransitionAnimation>();
}

double JVTransitionAnimation::transitionDuration(UIViewControllerContextTransitioning*) { return kDuration; }

void JVTransitionAnimation::animateTransition(UIViewControllerContextTransitioning& context)
{
    if (!context.isAnimated()) {
        jv_completeWithoutAnimation(context, m_isPush);
        return;
    }
    if (m_isPush)
        animatePush(context);
    else
        animatePop(context);
}

void JVTransitionAnimation::crossFade(UIViewControllerContextTransitioning& context)
{
    // Captured by the completion block, so that a context that can be shared lives until it is
    // completed.
    auto ctx = jv_retainTransitionContext(context);
    auto to = context.viewForKey(UITransitionContextToViewKey);
    auto from = context.viewForKey(UITransitionContextFromViewKey);
    if (!to) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    context.containerView()->addSubview(to);
    // Set outside the animation block to give the fade its starting value.
    to->setAlpha(0);
    UIView::animateWithDuration_animations_completion(0.35, [to, from] {
        to->setAlpha(1);
        setAlpha(from, 0);
    }, [ctx, from](bool) {
        // The source becomes opaque again because its view may be shown later, for example when
        // the user navigates back.
        setAlpha(from, 1);
        ctx->completeTransition(!ctx->transitionWasCancelled());
    });
}

void JVTransitionAnimation::animatePush(UIViewControllerContextTransitioning& context)
{
    auto prepared = JVSceneTransitionScene::prepare(context, true);
    // The scene treats controls as optional, but this movement places its label and snapshots
    // inside them, so it requires them.
    if (!prepared || !prepared->controls) {
        crossFade(context);
        return;
    }
    auto s = *prepared;
    auto ctx = jv_retainTransitionContext(context);
    auto* card = s.cardParts;
    auto* parts = s.controlParts;
    // Layout must run before the header's frame is read, or headerFinal could hold a frame from
    // before the editor was sized.
    s.editorView->layoutIfNeeded();
    CGRect headerFinal = s.header->frame();
    CGRect headerStart = headerStartRect(s);

    auto imageShot = jv_snapshotAtFrame(card->editImageView());
    auto actionShot = jv_snapshotAtFrame(card->actionView());
    auto controls = s.controls;
    // Insertion order sets the stacking: the label lies above the action snapshot and the image
    // snapshot above both. They keep the card's frame numbers inside the controls, so they start
    // out laid out as on the card.
    controls->addSubview(actionShot);
    controls->addSubview(s.label);
    controls->addSubview(imageShot);
    for (const auto& view : { parts->editNameButton(), parts->editImageButton(), std::shared_ptr<UIView>(parts->nameLabel()),
             std::shared_ptr<UIView>(parts->subNameLabel()), parts->sceneInfoIndicator() })
        setAlpha(view, 0);

    auto editorView = s.editorView;
    editorView->setAlpha(0);
    // Touches stay off until the completion block turns them on again.
    editorView->setUserInteractionEnabled(false);
    setHidden(s.tabBar, true);
    auto header = s.header;
    header->setFrame(headerStart);
    auto cardBackground = card->backgroundImageView();
    // Hidden so that the card does not show a second background behind the growing header; the
    // completion restores it.
    cardBackground->setHidden(true);
    s.container->addSubview(editorView);
    // This takes the header out of its current parent and puts it above the editor's view, so that
    // it stays visible while that view is still transparent. The tab bar image goes on top of
    // both.
    s.container->addSubview(header);
    s.container->addSubview(s.tabBarImage);

    auto label = s.label;
    auto tabBarImage = s.tabBarImage;
    auto editor = s.editor;
    auto targetName = parts->nameLabel();
    CGRect nameFrame = targetName->frame();
    auto nameFont = targetName->font();
    spring(0.3, 0, 0.8, 0, 0, [header] { header->setTransform(CGAffineTransform::makeScale(0.96, 0.96)); });
    // The flying label reaches the editor's name frame at 0.5 s, well before the real label
    // replaces it at completion.
    plain(0.5, 0, [label, nameFrame, nameFont] {
        label->setFont(nameFont);
        label->setFrame(nameFrame);
    });
    spring(0.85, 0.15, 0.68, 0.5, UIViewAnimationOptionCurveEaseOut,
        [=] {
            tabBarImage->setAlpha(0);
            editorView->setAlpha(1);
            // Only the top edge is aligned here, with the height unchanged: for a final top of 0
            // and a height of 110 the centre goes to y 55. Bounds are used because the frame would
            // include the 0.96 scale.
            header->setCenter({ header->center().x, headerFinal.minY() + header->bounds().height() / 2 });
            header->setTransform(CGAffineTransform::identity());
            imageShot->setAlpha(0);
            actionShot->setAlpha(0);
            setAlpha(parts->editImageButton(), 1);
            setAlpha(parts->subNameLabel(), 1);
            jv_refreshNavigationItems(editor);
        },
        [=](bool) {
            // The copy goes and the real name label appears in the same step, so the name is
            // neither doubled nor missing.
            label->removeFromSuperview();
            imageShot->removeFromSuperview();
            actionShot->removeFromSuperview();
            tabBarImage->removeFromSuperview();
            targetName->setAlpha(1);
            editorView->setUserInteractionEnabled(true);
            cardBackground->setHidden(false);
            ctx->completeTransition(true);
        });
    // Starts at 0.5 s and ends at 0.75 s, inside the main spring that runs from 0.15 s to 1.0 s
    // and completes the transition.
    plain(0.25, 0.5, [=] {
        setAlpha(parts->editNameButton(), 1);
        header->setFrame(headerFinal);
    });
}

void JVTransitionAnimation::animatePop(UIViewControllerContextTransitioning& context)
{
    auto prepared = JVSceneTransitionScene::prepare(context, false);
    if (!prepared || !prepared->controls) {
        crossFade(context);
        return;
    }
    auto s = *prepared;
    auto ctx = jv_retainTransitionContext(context);
    auto* card = s.cardParts;
    auto* parts = s.controlParts;
    auto controls = s.controls;
    auto header = s.header;
    auto listView = s.listView;
    auto tabBar = s.tabBar;
    auto tabBarImage = s.tabBarImage;
    auto list = s.list;
    CGRect headerStart = headerStartRect(s);

    auto name = parts->nameLabel();
    auto label = s.label;
    // The copy prepared from the card is overwritten with the editor's name, colour, font and
    // frame, so the flight starts from what the editor shows now.
    label->setText(name->text());
    label->setTextColor(name->textColor());
    label->setFont(name->font());
    label->setFrame(name->frame());
    controls->addSubview(label);
    name->setAlpha(0);
    auto cardBackground = card->backgroundImageView();
    cardBackground->setHidden(true);
    listView->setAlpha(0);
    auto imageRender = JVSceneTransitionAnimation::screenShotView(card->editImageView());
    auto actionRender = JVSceneTransitionAnimation::screenShotView(card->actionView());
    imageRender->setAlpha(0);
    actionRender->setAlpha(0);
    controls->addSubview(imageRender);
    controls->addSubview(actionRender);
    CGRect bar = tabBarImage->frame();
    // The image starts one bar height lower and slides up: a bar at y 734, 83 high, starts at y
    // 817. `bar` keeps the resting frame for the animation.
    tabBarImage->setFrame(CGRect::make(0, bar.minY() + bar.height(), bar.width(), bar.height()));
    setHidden(tabBar, true);
    // Index 0 puts the list beneath everything in the container, so it appears behind the editor
    // as it fades in.
    s.container->insertSubviewAtIndex(listView, 0);
    s.container->addSubview(header);
    s.container->addSubview(tabBarImage);

    spring(0.2, 0, 0.8, 0.3, 0, [parts] { setAlpha(parts->editNameButton(), 0); });
    // A delay of 0.25 s plus 0.85 s gives the 1.1 s of kDuration. This is the last block to end,
    // so its completion does the cleanup, swapping the tab bar image for the real bar in one step.
    spring(0.85, 0.25, 0.7, 0.3, UIViewAnimationOptionCurveEaseOut,
        [=] {
            header->setFrame(headerStart);
            setAlpha(parts->editImageButton(), 0);
            setAlpha(parts->subNameLabel(), 0);
            tabBarImage->setFrame(bar);
            imageRender->setAlpha(1);
            actionRender->setAlpha(1);
            jv_refreshNavigationItems(list);
        },
        [=](bool) {
            setHidden(tabBar, false);
            tabBarImage->removeFromSuperview();
            label->removeFromSuperview();
            imageRender->removeFromSuperview();
            actionRender->removeFromSuperview();
            cardBackground->setHidden(false);
            header->removeFromSuperview();
            ctx->completeTransition(true);
        });
    double cardFontSize = card->nameLabel()->font() ? card->nameLabel()->font()->pointSize() : 0;
    double labelFontSize = label->font() ? label->font()->pointSize() : 0;
    // Scaling stands in for a font change: a 17 point card font and a 34 point editor font give
    // 0.5. A missing font or zero size gives 1, which leaves the label's size alone and avoids
    // dividing by zero.
    double ratio = cardFontSize > 0 && labelFontSize > 0 ? cardFontSize / labelFontSize : 1;
    plain(0.3, 0.2, [label, ratio] { label->setTransform(CGAffineTransform::makeScale(ratio, ratio)); });
    CGRect cardName = card->nameLabel()->frame();
    plain(0.3, 0.4, [label, cardName] {
        // Moves the centre, not the frame, because the label already carries the scale and a frame
        // is not reliable under a transform.
        label->setCenter({ cardName.midX(), cardName.midY() });
    });
    // The list is opaque by 0.75 s, before the header is removed at completion.
    plain(0.25, 0.5, [listView] { listView->setAlpha(1); });
}
