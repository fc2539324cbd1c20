#include "features/camera/face/views/JVFaceConfirmView.h"

#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVFaceConfirmView);

JVFaceConfirmView::JVFaceConfirmView(const CGRect& frame)
    : UIView(frame)
{
    m_progress = std::make_shared<UIProgressView>();
    m_progress->setProgressTintColor(UIColor::whiteColor());
    m_progress->setTrackTintColor(UIColor::blackColor());
    m_progressLabel = jvFaceLabel(12, UIColor::whiteColor());
    m_progressLabel->setTextAlignment(NSTextAlignment::Center);
    m_tip = jvFaceLabel(26, UIColor::whiteColor(), jv_localized("ipc_ai_fr_tag_tip2"));
    m_tip->setTextAlignment(NSTextAlignment::Center);
    m_reject = std::make_shared<UIButton>();
    m_reject->setImage(UIImage::imageNamed("jv_aiface_reject"), UIControlStateNormal);
    m_reject->setAccessibilityIdentifier("jarvo_ai_face_reject");
    // The answers to the tip's question, said as such by a screen reader.
    m_reject->setAccessibilityLabel(jv_localized("scene_auto_status_no"));
    m_accept = std::make_shared<UIButton>();
    m_accept->setImage(UIImage::imageNamed("jv_aiface_accept"), UIControlStateNormal);
    m_accept->setAccessibilityIdentifier("jarvo_ai_face_accept");
    m_accept->setAccessibilityLabel(jv_localized("scene_auto_status_yes"));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_progress, m_progressLabel, m_tip, m_reject, m_accept })
        addSubview(part);
    updateProgress();
}

void JVFaceConfirmView::addTarget_forReject(std::function<void()> action)
{
    m_reject->addTarget([action = std::move(action)](UIControl&) { action(); }, UIControlEventTouchUpInside);
}

void JVFaceConfirmView::addTarget_forAccept(std::function<void()> action)
{
    m_accept->addTarget([action = std::move(action)](UIControl&) { action(); }, UIControlEventTouchUpInside);
}

void JVFaceConfirmView::setTotalCount(std::int64_t count)
{
    m_total = count;
    updateProgress();
}

void JVFaceConfirmView::setConfirmedCount(std::int64_t count)
{
    m_confirmed = count;
    updateProgress();
}

void JVFaceConfirmView::setCurrentIndex(std::int64_t index)
{
    m_current = index;
    updateProgress();
}

void JVFaceConfirmView::updateProgress()
{
    m_progressLabel->setText(jvFaceFill(jv_localized("ipc_ai_fr_tag_tip1"), { std::to_string(m_total), std::to_string(m_current) }));
    m_progressLabel->sizeToFit();
    m_progressLabel->setCenter({ bounds().size.width / 2, m_progressLabel->center().y });
    m_progress->setProgress(m_total != 0 ? float(double(m_current) / double(m_total)) : 0.f);
    setNeedsLayout();
}

void JVFaceConfirmView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_progress->setFrame({ (w - 100) / 2, 8, 100, 4 });
    m_progressLabel->sizeToFit();
    CGSize p = m_progressLabel->frame().size;
    m_progressLabel->setFrame({ (w - p.width) / 2, 12 + 8, p.width, p.height });
    m_tip->sizeToFit();
    CGSize t = m_tip->frame().size;
    double tipTop = 12 + 8 + p.height + 15;
    m_tip->setFrame({ (w - t.width) / 2, tipTop, t.width, t.height });
    double buttons = tipTop + t.height + 36;
    double left = (w - 231) / 2;
    m_reject->setFrame({ left, buttons, 66, 66 });
    m_accept->setFrame({ w - left - 66, buttons, 66, 66 });
}
