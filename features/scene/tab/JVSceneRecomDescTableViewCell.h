#pragma once
// JVSceneRecomDescTableViewCell: the template page's first card: the
// template's picture, name, description, rating and its add button
// (JVSceneRecomDescView). Its row names the template (rawModel, a
// std::shared_ptr<JarvoSmartSceneModel>); the add button raises the
// screen action "addTemplate".
//
//   m.cell("recom_header").rawModel(scene).height(JVSceneRecomDescTableViewCell::calculateHeightWithScene(*scene));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class JVSceneRecomDescView;
struct JarvoSmartSceneModel;

class JVSceneRecomDescTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneRecomDescTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kAddAction = "addTemplate";

    static double calculateHeightWithScene(const JarvoSmartSceneModel& scene);

    void initView() override;
    void cellWillAppear() override;
    const std::shared_ptr<JVSceneRecomDescView>& descView() const { return m_descView; }

private:
    std::shared_ptr<JVSceneRecomDescView> m_descView;
};
