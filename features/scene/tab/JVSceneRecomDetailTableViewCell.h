#pragma once
// JVSceneRecomDetailTableViewCell: the template page's second card: what
// the template watches and what it does. A grey left column names the two
// groups ("If" above a joining line, "Then"); each condition, then each
// action, is a 76-pt JVSceneRecomDetailItemCell on the right with its
// picture and, for a product still to choose, the shop. Its row names the
// template (rawModel, a std::shared_ptr<JarvoSmartSceneModel>).
//
//   m.cell("recom_detail").rawModel(scene).height(JVSceneRecomDetailTableViewCell::calculateCellHeightWithScene(*scene));
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class JVSceneRecomDetailItemCell;
struct JarvoSmartSceneModel;

class JVSceneRecomDetailTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneRecomDetailTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kLeftColumn = 90;

    // (conditions + actions) x 76 + 36.
    static double calculateCellHeightWithScene(const JarvoSmartSceneModel& scene);

    void initView() override;
    void cellWillAppear() override;

    // The entry rows, conditions first, and what each says.
    const std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>>& rows() const { return m_rows; }
    const std::vector<std::string>& rowTexts() const { return m_rowTexts; }

private:
    std::shared_ptr<UIView> m_card;
    std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>> m_rows;
    std::vector<std::string> m_rowTexts;
};
