#pragma once
// JVSceneRecomDescView: the head of a recommended template's page: its
// name and description on its colour (a gradient, its picture under it),
// its rating as a score and five stars (JVSceneRecomStarView), and the
// add button that hands the template to the editor.
//
//   auto head = JVSceneRecomDescView::make(*template, [] { openEditor(); });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"

struct JarvoSmartSceneModel;
class UIButton;
class UIImageView;
class UILabel;

class JVSceneRecomStarView : public UIView {
    JV_CLASS(JVSceneRecomStarView, UIView)
public:
    static constexpr int kStars = 5;
    // The score shown for a coefficient's whole part: "1.0" to "5.0".
    static std::string pointText(long long score);
    // How many of the five stars are lit.
    static int litStars(long long score);

    JVSceneRecomStarView();
    void setPoint(long long score);
    const std::shared_ptr<UILabel>& pointLabel() const { return m_point; }
    // The stars, left to right: true for a lit one.
    const std::vector<bool>& stars() const { return m_lit; }

private:
    std::shared_ptr<UILabel> m_point;
    std::vector<std::shared_ptr<UIImageView>> m_stars;
    std::vector<bool> m_lit;
};

class JVSceneRecomDescView : public UIView {
    JV_CLASS(JVSceneRecomDescView, UIView)
public:
    static constexpr double kMinHeight = 200;
    static constexpr const char* kDefaultColor = "63A993";

    // The head's height for a template on this screen: the name and the
    // description at the screen's width less 48, and the fixed parts.
    static double heightFor(const JarvoSmartSceneModel& scene);
    // The add button: its title in the regular 16-point font, and 16 on each side.
    static double buttonWidthFor(const std::string& title);
    static std::shared_ptr<JVSceneRecomDescView> make(const JarvoSmartSceneModel& scene, std::function<void()> onAdd);

    // The template's picture under the colour.
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_picture; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UILabel>& detailDescLabel() const { return m_desc; }
    const std::shared_ptr<JVSceneRecomStarView>& starView() const { return m_stars; }
    const std::shared_ptr<UIButton>& addButton() const { return m_add; }

private:
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UILabel> m_name, m_desc;
    std::shared_ptr<JVSceneRecomStarView> m_stars;
    std::shared_ptr<UIButton> m_add;
};
