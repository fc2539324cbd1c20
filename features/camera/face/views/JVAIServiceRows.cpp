/*
 * Turns a service instance into the texts of two table rows. Both cells pass their model and the
 * current time to jvAIServiceStateKey, which picks a localisation key from the served status and,
 * for a running instance, the time left. Each setModel then requests a layout, because the new
 * texts may have other widths.
 */
#include "features/camera/face/views/JVAIServiceRows.h"

#include <algorithm>
#include <cstdlib>

#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"

JV_REGISTER_CLASS(JVAIServiceDetailTableViewCell);
JV_REGISTER_CLASS(JVAIServiceStateTableViewCell);

namespace {
// In seconds, the unit of both the end time and `now`.
constexpr double kExpiringWindow = 259200;
}

std::int64_t jvAIServiceEndSeconds(const JVAIServiceDetailModel& model)
{
    // strtoll gives 0 for text that doesn't start with a number. The division drops the
    // milliseconds: "1700000259999" becomes 1700000259.
    return std::strtoll(model.gmtServedEnd.c_str(), nullptr, 10) / 1000;
}

std::string jvAIServiceStateKey(const JVAIServiceDetailModel* model, double now)
{
    if (!model)
        return "ipc_ai_fr_service_inactive";
    // The comparison is strict: at 1700000000, an end of 1700259200 leaves exactly 259200 and
    // reads as expiring, while one second more reads as activated. An end of 0, from empty text,
    // also counts as expiring.
    if (model->servedStatus == "running")
        return double(jvAIServiceEndSeconds(*model)) - now > kExpiringWindow ? "ipc_ai_fr_service_activated"
                                                                             : "ipc_ai_fr_service_expiring";
    // Here the status alone decides; the end time isn't looked at.
    if (model->servedStatus == "expire")
        return "ipc_ai_fr_service_expried";
    return "ipc_ai_fr_service_inactive";
}

JVAIServiceDetailTableViewCell::JVAIServiceDetailTableViewCell()
    : JVAIServiceDetailTableViewCell(UITableViewCellStyle::Default, {})
{
}

JVAIServiceDetailTableViewCell::JVAIServiceDetailTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setUpUI();
}

void JVAIServiceDetailTableViewCell::setUpUI()
{
    // The order fixes the meaning of each index: setModel writes the values, and the header's
    // accessors read the labels, by the same 0, 1, 2.
    const char* names[3] = { "ipc_ai_fr_service_name", "ipc_ai_fr_service_status", "ipc_ai_fr_expried_date" };
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = std::make_shared<UIView>();
        m_names[i] = jvFaceLabel(15, 0x303030, jv_localized(names[i]));
        m_values[i] = jvFaceLabel(15, 0x303030);
        m_rows[i]->addSubview(m_names[i]);
        m_rows[i]->addSubview(m_values[i]);
        contentView()->addSubview(m_rows[i]);
    }
}

void JVAIServiceDetailTableViewCell::setModel(const std::shared_ptr<JVAIServiceDetailModel>& model)
{
    m_model = model;
    // A null model leaves the three values as they were, unlike the state row below, which shows
    // the inactive text.
    if (!model)
        return;
    m_values[0]->setText(model->commodityName);
    // The clock is read here, once per model, so showing a later state takes another setModel
    // call.
    m_values[1]->setText(jv_localized(jvAIServiceStateKey(model.get(), NSDate::now().timeIntervalSince1970())));
    m_values[2]->setText(jvFaceTime(jvAIServiceEndSeconds(*model), "yyyy/MM/dd"));
    setNeedsLayout();
}

void JVAIServiceDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;
    for (int i = 0; i < 3; ++i) {
        // The rows start at 0, 50 and 100, so the cell needs a height of 150 to show them all.
        m_rows[i]->setFrame({ 0, 50.0 * i, w, 50 });
        jvFaceLayOutNameValue(*m_rows[i], *m_names[i], *m_values[i]);
    }
}

JVAIServiceStateTableViewCell::JVAIServiceStateTableViewCell()
    : JVAIServiceStateTableViewCell(UITableViewCellStyle::Default, {})
{
}

JVAIServiceStateTableViewCell::JVAIServiceStateTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setUpUI();
}

void JVAIServiceStateTableViewCell::setUpUI()
{
    m_name = jvFaceLabel(15, 0x303030, jv_localized("ipc_ai_fr_service_status"));
    m_state = jvFaceLabel(12, 0x22242C);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_name, m_state, m_arrow })
        contentView()->addSubview(part);
}

void JVAIServiceStateTableViewCell::setModel(const std::shared_ptr<JVAIServiceDetailModel>& model)
{
    m_model = model;
    // No null check is needed: the model is only passed on as a pointer, and a null one gives the
    // inactive key.
    m_state->setText(jv_localized(jvAIServiceStateKey(model.get(), NSDate::now().timeIntervalSince1970())));
    setNeedsLayout();
}

void JVAIServiceStateTableViewCell::setShowRightArrow(bool show)
{
    m_showRightArrow = show;
    // Only visibility changes, so no layout is requested: the state text keeps its distance from
    // the edge with or without the arrow.
    m_arrow->setHidden(!show);
}

void JVAIServiceStateTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double w = b.size.width, h = b.size.height;
    CGSize n = m_name->sizeThatFits({ w, h });
    m_name->setFrame({ 15, (h - n.height) / 2, n.width, n.height });
    m_arrow->setFrame({ w - 16 - 8, (h - 14) / 2, 8, 14 });
    CGSize s = m_state->sizeThatFits({ w, h });
    // The state ends 10 points left of the arrow's place, at 286 in a row 320 wide.
    double right = w - 16 - 8 - 10;
    // The name keeps its full width and the state gives way. With a name 60 wide in that row, the
    // state may take 286 - 90 = 196; if the name leaves no room, the width is 0 instead of
    // negative.
    double width = std::min(s.width, std::max(0.0, right - (15 + n.width + 15)));
    m_state->setFrame({ right - width, (h - s.height) / 2, width, s.height });
}
