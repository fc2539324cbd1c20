/*
 * Shows one scene as a card and turns its corner button into a call to the owner. setSceneModel is
 * the single way in for data: it stores the scene first, because isRecommend and cornerLabel read
 * it, then fills the shared card face, loads the cover icon and lays out. The style is fixed at
 * construction and decides with the scene whether the corner edits or adds.
 */
#include "features/scene/tab/JVSceneIndexSceneCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneLists.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVSceneIndexSceneCell);

JVSceneIndexSceneCell::JVSceneIndexSceneCell(Style style)
    : m_style(style)
    , m_face({ .nameSize = 15 })
    , m_sign(std::make_shared<UIImageView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_face.putOn(*this);
    m_sign->layer()->setCornerRadius(12);
    m_sign->setClipsToBounds(true);
    m_sign->setTintColor(UIColor::whiteColor());
    addSubview(m_sign);
    // The button lives and dies with its card.
    m_face.corner()->addTarget([this](UIControl&) { topRightButtonClick(); }, UIControlEventTouchUpInside);
}

bool JVSceneIndexSceneCell::isRecommend() const
{
    // On the recommendation sheet the scene itself decides: recommendType 0 or no scene gives
    // false. For the other styles only the style counts, so a Template card answers true even
    // while empty.
    if (m_style == Style::Recommendation)
        return m_scene && m_scene->recommendType != 0;
    return m_style == Style::Template;
}

void JVSceneIndexSceneCell::topRightButtonClick()
{
    // A card without a scene ignores its corner, as there is nothing to edit or add.
    if (m_scene && m_cornerTapped)
        m_cornerTapped();
}

void JVSceneIndexSceneCell::setSceneModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    m_scene = scene;
    m_face.show(scene.get(), scene ? JVSceneLists::sceneDeviceCount(*scene) : 0, isRecommend(),
        m_style == Style::Recommendation ? JVSceneCardFace::Corners::RecommendationSheet : JVSceneCardFace::Corners::Tab);
    m_face.corner()->setAccessibilityLabel(cornerLabel());
    std::string cover = scene ? scene->coverIcon : std::string();
    if (cover.empty()) {
        // A load begun for the card's last scene could still finish and put its icon here, so it
        // is stopped before the picture is cleared.
        jv_cancelCurrentImageLoad(m_sign);
        m_sign->setImage(nullptr);
    } else {
        std::weak_ptr<UIImageView> sign = m_sign;
        // Drawn in the view's white, whatever colours the picture has.
        jv_setImageWithURL(m_sign, cover, nullptr, 0, [sign](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
            if (auto view = sign.lock(); view && image)
                view->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
        });
    }
    setNeedsLayout();
    layoutIfNeeded();
}

// Two cards of one name (an own "All on" beside the suggested one) differ
// only by this button, so a screen reader says what it does to which.
std::string JVSceneIndexSceneCell::cornerLabel() const
{
    std::string text = jv_localized(isRecommend() ? "jv_accessibility_scene_add" : "jv_accessibility_scene_edit");
    // Only the first placeholder is replaced; a text without one is returned as it is.
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, m_scene ? m_scene->name : std::string());
    return text;
}

void JVSceneIndexSceneCell::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    m_face.layoutBackdrop(b);
    m_sign->setFrame(CGRect::make(10, 4, 36, 36));
    // The texts are stacked from the bottom up. In a card 100 high the count starts at 100 - 10 -
    // 17 = 73; a name measured at 18 is raised to 21 and starts at 52, and a taller one is held to
    // 36 and starts at 37.
    double countY = b.size.height - 10 - 17;
    m_face.count()->setFrame(CGRect::make(10, countY, b.size.width - 20, 17));
    CGSize fits = m_face.name()->sizeThatFits({ b.size.width - 20, 36 });
    double nameHeight = std::clamp(fits.height, 21.0, 36.0);
    m_face.name()->setFrame(CGRect::make(10, countY - nameHeight, b.size.width - 20, nameHeight));
}

// Defined here because turning a UIButton pointer into a UIView pointer needs the full class,
// which the header only declares.
std::shared_ptr<UIView> JVSceneIndexSceneCell::editImageView() const { return m_face.corner(); }

std::shared_ptr<UIView> JVSceneIndexSceneCell::actionView() const { return m_face.count(); }
