#include "uikit/dialog/JVActionDialogView.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActionDialogView);

JVActionDialogView::JVActionDialogView() = default;

std::shared_ptr<UIView> JVActionDialogView::topContentView()
{
    if (!m_topContent)
        m_topContent = std::make_shared<UIView>();
    return m_topContent;
}

std::shared_ptr<UIView> JVActionDialogView::centerContentView()
{
    if (!m_centerContent)
        m_centerContent = std::make_shared<UIView>();
    return m_centerContent;
}

std::shared_ptr<UIView> JVActionDialogView::bottomContentView()
{
    if (!m_bottomContent)
        m_bottomContent = std::make_shared<UIView>();
    return m_bottomContent;
}

void JVActionDialogView::initView()
{
    layer()->setCornerRadius(JV_ScreenAdaptionLength(16));
    setClipsToBounds(true);
    setBackgroundColor(UIColor::whiteColor());
    setupTopView();
    setupBottomView();
    setupCenterView();
}

std::shared_ptr<JVActionDialogView> JVActionDialogView::initDFViewWithTopView(const std::shared_ptr<UIView>& top,
    const std::shared_ptr<UIView>& center, const std::shared_ptr<UIView>& bottom)
{
    auto sheet = std::make_shared<JVActionDialogView>();
    sheet->initView();
    auto pin = [](const std::shared_ptr<UIView>& part, const std::shared_ptr<UIView>& area) {
        area->addSubview(part);
        part->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(area); });
    };
    if (top)
        pin(top, sheet->topContentView());
    if (center)
        sheet->centerContentView()->addSubview(center);
    if (bottom)
        pin(bottom, sheet->bottomContentView());
    sheet->sendSubviewToBack(sheet->centerContentView().get());
    return sheet;
}

void JVActionDialogView::setupTopView()
{
    auto area = topContentView();
    if (area->superviewPointer() != this)
        addSubview(area);
    area->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(sharedFromThis<UIView>());
        make.height().equalTo(m_topViewHeight);
    });
}

void JVActionDialogView::setupBottomView()
{
    if (m_bottomViewHeight == 0)
        m_bottomViewHeight = JV_ScreenAdaptionLength(40);
    auto area = bottomContentView();
    if (area->superviewPointer() != this)
        addSubview(area);
    area->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().right().width().bottom().equalTo(sharedFromThis<UIView>());
        make.height().equalTo(m_bottomViewHeight);
    });
}

void JVActionDialogView::setupCenterView()
{
    auto area = centerContentView();
    if (area->superviewPointer() != this)
        addSubview(area);
    area->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(topContentView()->mas_bottom());
        make.left().right().equalTo(sharedFromThis<UIView>());
        make.bottom().equalTo(bottomContentView()->mas_top());
    });
}

void JVActionDialogView::setTopViewHeight(double height)
{
    m_topViewHeight = height;
    setupTopView();
}

void JVActionDialogView::setBottomViewHeight(double height)
{
    m_bottomViewHeight = height;
    auto area = bottomContentView();
    if (area->superviewPointer() != this)
        addSubview(area);
    area->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().right().width().bottom().equalTo(sharedFromThis<UIView>());
        make.height().equalTo(m_bottomViewHeight);
    });
}
