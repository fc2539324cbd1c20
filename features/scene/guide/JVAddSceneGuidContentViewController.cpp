#include "features/scene/guide/JVAddSceneGuidContentViewController.h"

#include "features/scene/guide/JVAddSceneGuidTableViewCell.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAddSceneGuidContentViewController);
JV_INSTANCE_VARIABLES(JVAddSceneGuidContentViewController, m_table)


std::vector<JVSceneItemTypeModel> JVAddSceneGuidContentViewController::defaultConditions()
{
    return JVSceneEditManagerHelper::sharedInstance()->getDefaultConditions();
}

std::vector<JVSceneItemTypeModel> JVAddSceneGuidContentViewController::tasks()
{
    std::vector<JVSceneItemTypeModel> items;
    JVSceneEditManagerHelper::sharedInstance()->getTaskArr([&items](const auto& got) { items = got; });
    return items;
}

bool JVAddSceneGuidContentViewController::actionCategoryAvailable(const JVSceneItemTypeModel& item)
{
    return !(JVAddSceneGuideManager::sharedInstance()->isManualCondition() && item.itemType == 9);
}

void JVAddSceneGuidContentViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double width = JV_ScreenWidth();
    m_table = std::make_shared<UIScrollView>();
    m_table->setBackgroundColor(JXKitTheme::current().app_bg_color);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setFrame(CGRect::make(25, 0, width - 50, m_tableHeight));
    view()->addSubview(m_table);
    refreshTableView();
}

std::shared_ptr<UIView> JVAddSceneGuidContentViewController::itemMainView() { return view(); }

std::shared_ptr<UIScrollView> JVAddSceneGuidContentViewController::itemScrollView()
{
    (void)view();
    return m_table;
}

void JVAddSceneGuidContentViewController::initData()
{
    if (m_type == 1) {
        m_sections.clear();
        for (const auto& t : tasks())
            m_sections.push_back({ t });
        refreshTableView();
        return;
    }
    // The cloud adds the kinds the home's devices offer: members coming
    // home (its locks) and recognised faces (its cameras).
    std::weak_ptr<JVAddSceneGuidContentViewController> weak = weakFromThis<JVAddSceneGuidContentViewController>();
    auto apply = [weak](const JVSceneEditManagerHelper::Items& items) {
        if (auto self = weak.lock())
            self->setConditionItems(items);
    };
    JVSceneEditManagerHelper::sharedInstance()->getConditionDefaultArr(apply, apply, true);
}

void JVAddSceneGuidContentViewController::setConditionItems(const std::vector<JVSceneItemTypeModel>& items)
{
    Section manual, others;
    for (const auto& i : items)
        (i.itemType == 0 ? manual : others).push_back(i);
    m_sections = { manual, others };
    refreshTableView();
}

void JVAddSceneGuidContentViewController::selectRow(std::size_t section, std::size_t row)
{
    if (section >= m_sections.size() || row >= m_sections[section].size())
        return;
    const auto& it = m_sections[section][row];
    Value info = Value::dict({ { "itemType", it.itemType }, { "entityName", it.entityName }, { "iconUrl", it.iconUrl },
        { "dpEntityType", it.dpModel.entityType }, { "dpEntitySubId", it.dpModel.entitySubId } });
    // Posted even for a dimmed row: the guide says why it opens nothing.
    if (m_type == 0)
        NSNotificationCenter::defaultCenter().post(kJVSceneGuidSelectConditionNotification, nullptr,
            Value::dict({ { "conditionCategory", info } }));
    else
        NSNotificationCenter::defaultCenter().post(kJVSceneGuidSelectActionNotification, nullptr,
            Value::dict({ { "actionCategory", info } }));
}

void JVAddSceneGuidContentViewController::refreshTableView()
{
    if (!m_table)
        return;
    for (const auto& r : m_rows)
        r->removeFromSuperview();
    m_rows.clear();
    double width = m_table->frame().size.width;
    double y = 0;
    std::weak_ptr<JVAddSceneGuidContentViewController> weak = weakFromThis<JVAddSceneGuidContentViewController>();
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& section = m_sections[s];
        for (std::size_t r = 0; r < section.size(); ++r) {
            const auto& it = section[r];
            auto row = std::make_shared<JVAddSceneGuidTableViewCell>(CGRect::make(0, y, width, kRowHeight));
            row->setAvailable(m_type == 0 || actionCategoryAvailable(it));
            row->setCategoryModel(it);
            row->setAccessibilityIdentifier("guide_item_" + std::to_string(it.itemType));
            // One card per section: only its outer corners are round.
            unsigned corners = 0;
            if (r == 0)
                corners |= kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner;
            if (r + 1 == section.size())
                corners |= kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner;
            if (corners) {
                row->layer()->setCornerRadius(16);
                row->layer()->setMaskedCorners(corners);
                row->layer()->setMasksToBounds(true);
            }
            row->addTarget(
                [weak, s, r](UIControl&) {
                    if (auto self = weak.lock())
                        self->selectRow(s, r);
                },
                UIControlEventTouchUpInside);
            m_table->addSubview(row);
            m_rows.push_back(row);
            y += kRowHeight;
        }
        if (!section.empty())
            y += kSectionGap;
    }
    m_table->setContentSize({ width, y });
}
