#pragma once
// JVSceneEditSceneBaseTableViewCell: the base of the editor's rows that
// show one condition or one action. It gives each the same trailing arrow
// (8 x 13, 22 points from the right edge, centred), the default height of
// 72 that the row plan asks before a row exists, and the one layout of the
// family: a 36-point icon 16 in (in the two-line rows, inside an unseen
// round frame, but for a rule's cover), then the title over a second line, 12
// after the icon and 8 before the arrow (and before the reorder handle,
// which stands between the text and the arrow while actions are reordered).
//
//   class JVSceneDelayActionTableViewCell : public JVSceneEditSceneBaseTableViewCell { ... };
//   double h = JVSceneDelayActionTableViewCell::calculateHeightWithActionModel(action.get(), width);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"

class UIImage;
class UIImageView;
class UILabel;
class UIStackView;
struct JarvoSmartSceneActionModel;
struct JarvoSmartSceneConditionModel;

struct JarvoSmartSceneModel;

// What the item of a condition or an action row carries as its rawModel:
// the entry and its place in the rule (-1: none); for a device action the
// actionDisplayNew key its row stands for ("" for the action as a whole),
// for a run-scene action the target rule when the cache holds it.
struct JVSceneEditConditionEntry {
    std::shared_ptr<JarvoSmartSceneConditionModel> conditionModel;
    std::int64_t index { -1 };
};
struct JVSceneEditActionEntry {
    std::shared_ptr<JarvoSmartSceneActionModel> actionModel;
    std::string actionShowKey;
    std::int64_t index { -1 };
    std::shared_ptr<JarvoSmartSceneModel> sceneModel;
};

class JVSceneEditSceneBaseTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneEditSceneBaseTableViewCell, JVTableViewCell)
public:
    static constexpr double kArrowWidth = 8, kArrowHeight = 13, kArrowInset = 22;
    static constexpr double kMinimumHeight = 72;
    // The icon's left inset and side, and the gaps after it and before the arrow.
    static constexpr double kIconLeft = 16, kIconSide = 36, kIconGap = 12, kArrowGap = 8;
    static constexpr const char* kArrowImage = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";

    // The trailing arrow, made on first use.
    const std::shared_ptr<UIImageView>& arrowImageView();

    // The heights the row plan asks before any row exists: 72 for any
    // model, none included. A subclass measures its own texts, wrapped at
    // `textWidth` (by default the width a row of the screen leaves them).
    static double calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* condition,
        double textWidth = defaultTextWidth());
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth());
    // The screen less its table's margins, the icon with its insets, the gap
    // before the arrow, the arrow and its inset.
    static double defaultTextWidth();

    // The room the reorder handle takes between the text and the arrow
    // while the actions are reordered.
    void setEditingRoom(double room);
    double editingRoom() const { return m_editingRoom; }

    void initView() override;
    void layoutSubviews() override;

protected:
    // A two-line row's height: its wrapped title and second line, 30 points
    // of margins, `gap` between them and `below` under them; never below 72.
    static double twoLineHeight(const std::string& title, const std::string& second, double gap, double textWidth,
        double below = 0);
    // Where the texts start and how wide they may run in this row now.
    double textLeft() const { return kIconLeft + kIconSide + kIconGap; }
    double textWidth() const;
    // The family's layout: the icon centred 16 in; the title 15 from the top
    // over the second line 6 below it (`secondRoom` kept after it, for a
    // swatch), or the title alone centred in the row.
    void layoutIcon(UIView& icon) const;
    void layoutTexts(UILabel& title, UILabel* second, double secondRoom = 0) const;
    // A text label of the family: unlimited lines, the system font of `size`.
    static std::shared_ptr<UILabel> makeLabel(double size, unsigned rgb);
    // Shows `icon`: a URL loaded over the device placeholder (or the one
    // given, none included), else a bundle picture.
    static void showIcon(const std::shared_ptr<UIImageView>& icon, const std::string& urlOrImage);
    static void showIcon(const std::shared_ptr<UIImageView>& icon, const std::string& urlOrImage,
        const std::shared_ptr<UIImage>& placeholder);

private:
    std::shared_ptr<UIImageView> m_arrowImageView;
    double m_editingRoom { 0 };
};

// A row of the family showing an icon, a title and a second line (every
// condition and action row but a device's).
class JVSceneEditTwoLineTableViewCell : public JVSceneEditSceneBaseTableViewCell {
    JV_CLASS(JVSceneEditTwoLineTableViewCell, JVSceneEditSceneBaseTableViewCell)
public:
    // The unseen round frame the icon sits in (none in a row whose icon
    // is a cover picture).
    const std::shared_ptr<UIView>& circleView();
    const std::shared_ptr<UIImageView>& iconImageview();
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& subTitleLabel();
    // The title over the second line (which drops out while empty); not
    // shown in a title-only row.
    const std::shared_ptr<UIStackView>& textContainerView();

    void initView() override;
    void layoutSubviews() override;

protected:
    virtual bool showsIconInCircle() const { return true; }
    // Whether the title stands over a second line in the text stack; a
    // title-only row lays its title on the content itself.
    virtual bool stacksTexts() const { return true; }
    // What shows while a picture's URL loads, and stays when it fails.
    virtual std::shared_ptr<UIImage> iconPlaceholder() const;
    // Fills the row: its picture (a URL or a bundle image), its texts, the
    // second line in the warning red or not, and 0.4 for a dimmed row.
    void show(const std::string& icon, const std::string& title, const std::string& subTitle, double alpha = 1.0,
        bool subTitleWarns = false);

private:
    std::shared_ptr<UIView> m_circle;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_subTitle;
    std::shared_ptr<UIStackView> m_textContainer;
};
