#include "features/camera/face/screens/JVAIRecordDetailViewController.h"

#include <algorithm>

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAIRecordDetailViewController);
JV_INSTANCE_VARIABLES(JVAIRecordDetailViewController, m_picture, m_strip)

double JVAIRecordDetailViewController::pictureHeight(CGSize image, double screenWidth)
{
    if (image.width <= 0)
        return screenWidth;
    return std::min(screenWidth, screenWidth * image.height / image.width);
}

void JVAIRecordDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F5F5));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr_record_list_title")).userInteractionEnabled(false);
    }));
    m_placeholder = jvFacePlaceholder();
    setUpUI();
    initData();
}

void JVAIRecordDetailViewController::setUpUI()
{
    setUpAvatarView();
    setUpTitleView();
    setUpInfoCellView();
    placeRows();
}

void JVAIRecordDetailViewController::setUpAvatarView()
{
    double W = JV_ScreenWidth();
    m_picture = std::make_shared<UIImageView>(CGRect { 0, JV_NaviBarHeight() + 9, W, W });
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setClipsToBounds(true);
    view()->addSubview(m_picture);
    if (m_model) {
        std::weak_ptr<JVAIRecordDetailViewController> weak = sharedFromThis<JVAIRecordDetailViewController>();
        if (!m_model->encryption.empty()) {
            // The picture's own shape sets its height, up to a square.
            jv_setAESImageWithPath_encryptKey_completed(m_picture, m_model->path, m_model->encryption,
                [weak](UIImagePtr image, const std::string&, int, int, const std::optional<NSError>&) {
                    auto self = weak.lock();
                    if (!self || !image)
                        return;
                    CGRect f = self->m_picture->frame();
                    f.size.height = pictureHeight(image->size(), JV_ScreenWidth());
                    self->m_picture->setFrame(f);
                    self->m_picture->setImage(image);
                    self->placeRows();
                });
        } else {
            jv_setImageWithURL(m_picture, m_model->path, m_placeholder);
        }
    }
}

void JVAIRecordDetailViewController::setUpTitleView()
{
    double W = JV_ScreenWidth();
    m_strip = std::make_shared<UIView>();
    m_strip->setBackgroundColor(JV_HexColor(0xF5F5F5));
    auto stripLabel = jvFaceLabel(13, 0x989898, jv_localized("ipc_ai_fr_record_detail"));
    CGSize s = stripLabel->sizeThatFits({ W - 30, 44 });
    stripLabel->setFrame({ 15, (44 - std::min(s.height, 44.0)) / 2, std::min(s.width, W - 30), std::min(s.height, 44.0) });
    m_strip->addSubview(stripLabel);
    view()->addSubview(m_strip);
}

void JVAIRecordDetailViewController::setUpInfoCellView()
{
    double W = JV_ScreenWidth();
    const char* names[3] = { "ipc_ai_fr_tagged_name", "ipc_ai_fr_detect_device", "ipc_ai_fr_detect_time" };
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = std::make_shared<UIView>();
        m_rows[i]->setBackgroundColor(UIColor::whiteColor());
        m_names[i] = jvFaceLabel(15, 0x303030, jv_localized(names[i]));
        m_values[i] = jvFaceLabel(15, 0x303030);
        m_rows[i]->addSubview(m_names[i]);
        m_rows[i]->addSubview(m_values[i]);
        if (i < 2) {
            auto line = std::make_shared<UIView>(CGRect { 15, 49, W - 15, 1 });
            line->setBackgroundColor(JV_HexColor(0xDDDFEB));
            m_rows[i]->addSubview(line);
        }
        view()->addSubview(m_rows[i]);
    }
}

void JVAIRecordDetailViewController::placeRows()
{
    double W = JV_ScreenWidth();
    double bottom = m_picture->frame().origin.y + m_picture->frame().size.height;
    m_strip->setFrame({ 0, bottom + 8, W, 44 });
    for (int i = 0; i < 3; ++i) {
        m_rows[i]->setFrame({ 0, bottom + 52 + 50.0 * i, W, 50 });
        jvFaceLayOutNameValue(*m_rows[i], *m_names[i], *m_values[i]);
    }
}

void JVAIRecordDetailViewController::initData()
{
    m_values[0]->setText(jvFaceNameOrUnnamed(m_presenter ? m_presenter->faceName() : std::string()));
    m_values[1]->setText(m_model ? m_model->positionStr : std::string());
    m_values[2]->setText(jvFaceTime(m_model ? m_model->timeStr : std::string(), "yyyy-MM-dd HH:mm:ss"));
    placeRows();
}
