/*
 * Rebuilds the whole card whenever the row is about to appear and the row names a scene. The left
 * column is laid out first, from the number of conditions, then one item row is added per
 * condition and per action. The rows and their texts are filled side by side, so the same index
 * names the same entry in both lists. The height formula and the rows' positions rest on the same
 * 76 and 36 points and must change together.
 */
#include "features/scene/tab/JVSceneRecomDetailTableViewCell.h"

#include <algorithm>

#include "features/scene/run/JVSceneActionView.h"
#include "features/scene/tab/JVSceneRecomDetailItemCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneRecomDetailTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneRecomDetailTableViewCell, m_card)

double JVSceneRecomDetailTableViewCell::calculateCellHeightWithScene(const JarvoSmartSceneModel& scene)
{
    // Two conditions and one action give 3 x 76 + 36 = 264. The actions then start at 188 and the
    // last row ends at 264, the card's bottom edge.
    return double(scene.conditions.size() + scene.actions.size()) * JVSceneRecomDetailItemCell::kHeight + 36;
}

void JVSceneRecomDetailTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
}

void JVSceneRecomDetailTableViewCell::cellWillAppear()
{
    auto scene = item() ? item()->rawModelAs<std::shared_ptr<JarvoSmartSceneModel>>() : nullptr;
    if (!scene)
        return;
    if (m_card)
        m_card->removeFromSuperview();
    // These rows belonged to the card just removed; kept, they would shift the indexes of the new
    // ones.
    m_rows.clear();
    m_rowTexts.clear();
    const double width = JV_ScreenWidth();
    // The entries' white tiles stand on the list's grey, in a rounded card.
    m_card = std::make_shared<UIView>();
    m_card->setFrame(CGRect::make(0, 0, width, calculateCellHeightWithScene(*scene)));
    m_card->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_card->layer()->setCornerRadius(16);
    m_card->setClipsToBounds(true);
    contentView()->addSubview(m_card);
    // The left column names the two groups and joins them with a line;
    // the entries stand on the right, conditions first.
    constexpr double kRow = JVSceneRecomDetailItemCell::kHeight;
    auto left = std::make_shared<UIView>();
    left->setFrame(CGRect::make(0, 0, kLeftColumn, m_card->frame().size.height));
    left->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_card->addSubview(left);
    double actionsTop = double(scene->conditions.size()) * kRow + 36;
    // Centred on the given height, hence half of the label's 15 points. The label is returned
    // because the line below is placed from both labels' frames.
    auto groupLabel = [&](const char* key, double centreY) {
        auto label = std::make_shared<UILabel>();
        label->setText(jv_localized(key));
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(JV_HexColor(0x81828B));
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFrame(CGRect::make(8, centreY - 7.5, kLeftColumn - 16, 15));
        left->addSubview(label);
        return label;
    };
    // Both groups are named whether or not they hold entries; the actions
    // start below their 36-point header, under the conditions.
    auto conditions = groupLabel("scene_condition", 38);
    // Level with the middle of the first action's row, as 38 is the middle of the first
    // condition's.
    auto tasks = groupLabel("scene_task", actionsTop + kRow / 2);
    auto lineImage = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_recom_down_line");
    // Only the part between the 20-point caps stretches, so the ends of the line keep their shape.
    // A missing picture leaves the view empty.
    auto line = std::make_shared<UIImageView>(
        lineImage ? lineImage->resizableImageWithCapInsets(UIEdgeInsets { 20, 0, 20, 0 }) : nullptr);
    // The line keeps 8 points from each label. With two conditions it runs from 53.5 to 210.5;
    // with none it is only 5 points long.
    double top = conditions->frame().maxY() + 8, bottom = tasks->frame().origin.y - 8;
    line->setFrame(CGRect::make(kLeftColumn / 2 - 4, top, 8, std::max(0.0, bottom - top)));
    left->addSubview(line);
    // The entries' list starts where the column ends.
    const double rowWidth = width - kLeftColumn;
    double y = 0;
    for (const auto& c : scene->conditions) {
        // A null entry gets no row and y stays put, so the next one closes up. The counts used for
        // the heights still include it.
        if (!c)
            continue;
        auto row = std::make_shared<JVSceneRecomDetailItemCell>(rowWidth);
        row->setFrame(CGRect::make(kLeftColumn, y, rowWidth, kRow));
        row->setConditionModel(*c);
        m_card->addSubview(row);
        m_rows.push_back(row);
        // Tap-to-run has no state to add. For the rest the name comes first and the state follows
        // after a colon, also for weather, whose row shows them the other way round.
        m_rowTexts.push_back(c->entityType == JarvoSmartSceneConditionModel::kTapToRun
                ? jv_localized("scene_click_execute")
                : c->entityName + (c->exprDisplay.empty() ? "" : ": " + c->exprDisplay));
        y += kRow;
    }
    // Set from the count and not carried on from the last condition, which keeps the 36-point gap
    // and the match with the left column's label.
    y = actionsTop;
    for (const auto& a : scene->actions) {
        if (!a)
            continue;
        auto row = std::make_shared<JVSceneRecomDetailItemCell>(rowWidth);
        row->setFrame(CGRect::make(kLeftColumn, y, rowWidth, kRow));
        row->setActionModel(*a);
        m_card->addSubview(row);
        m_rows.push_back(row);
        std::string detail = JVSceneRecomDetailItemCell::actionDetail(*a);
        // An action without detail is named alone, with no trailing colon.
        m_rowTexts.push_back(JVSceneActionView::displayName(*a) + (detail.empty() ? "" : ": " + detail));
        y += kRow;
    }
}
