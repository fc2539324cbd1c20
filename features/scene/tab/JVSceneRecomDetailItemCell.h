#pragma once
// JVSceneRecomDetailItemCell: one entry of a recommended template's page:
// the condition's or action's icon on a white tile, its title and
// subtitle, and, while the entry names a product the user has no device
// of yet, the shop button that opens the product's page in the mall
// (JVSceneShopLink).
//
//   auto row = std::make_shared<JVSceneRecomDetailItemCell>(width);
//   row->setConditionModel(*condition);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class UIButton;
class UIImageView;
class UILabel;

class JVSceneRecomDetailItemCell : public UIView {
    JV_CLASS(JVSceneRecomDetailItemCell, UIView)
public:
    static constexpr double kHeight = 76;

    explicit JVSceneRecomDetailItemCell(double width = 285);

    void setConditionModel(const JarvoSmartSceneConditionModel& condition);
    void setActionModel(const JarvoSmartSceneActionModel& action);
    void shopClick();
    // What an action does as its second line; a delay reads "1 h 30 min".
    static std::string actionDetail(const JarvoSmartSceneActionModel& action);

    // 0 a condition, 1 an action.
    std::int64_t cellType() const { return m_type; }
    const std::string& productId() const { return m_productId; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subtitle; }
    const std::shared_ptr<UIButton>& shopButton() const { return m_shop; }

private:
    void showTexts(const std::string& title, const std::string& subtitle);

    std::int64_t m_type { 0 };
    std::string m_productId;
    std::shared_ptr<UIView> m_back;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title, m_subtitle;
    std::shared_ptr<UIButton> m_shop;
};
