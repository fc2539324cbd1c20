/*
 * Switches one page between the setting wheel and the running countdown, both of which it owns and
 * keeps for its lifetime. A start on the wheel comes in through onStart, which updates the model
 * and calls setModel to swap the views. Events of the countdown come in through onCountdownEvent,
 * which can bring the wheel back. The model's hasSetTimer decides in setModel which view shows.
 */
#include "features/panel/actiondialog/JVSmartActionDialogTimerContentView.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogTimerContentView);

std::shared_ptr<JVSmartActionDialogTimerContentView> JVSmartActionDialogTimerContentView::timerViewWithModel(
    const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    auto v = std::make_shared<JVSmartActionDialogTimerContentView>();
    // Comes first because the inner views are made on first use from m_model, and a wheel made
    // without a model stays unbuilt until it gets one.
    v->setModel(model);
    v->initBaseView();
    v->initView();
    return v;
}

std::shared_ptr<JVSmartActionDialogTimerView> JVSmartActionDialogTimerContentView::timerView()
{
    if (!m_timerView)
        m_timerView = JVSmartActionDialogTimerView::timerViewWithModel(m_model);
    return m_timerView;
}

std::shared_ptr<JVSmartActionDialogTimerSetView> JVSmartActionDialogTimerContentView::timerSetView()
{
    if (!m_timerSetView)
        m_timerSetView = JVSmartActionDialogTimerSetView::timerViewWithModel(m_model);
    return m_timerSetView;
}

void JVSmartActionDialogTimerContentView::initView()
{
    bottomBtn()->setHidden(true); // each inner view has its own
    addSubview(timerView());
    addSubview(timerSetView());
    // This page owns both inner views and they own these blocks, so a strong capture would keep
    // all three alive.
    auto weak = weakFromThis<JVSmartActionDialogTimerContentView>();
    m_timerSetView->setClickStartBlock([weak](double s) {
        if (auto self = weak.lock())
            self->onStart(s);
    });
    m_timerView->setBottomEventBlock([weak](const Value& e) {
        if (auto self = weak.lock())
            self->onCountdownEvent(e);
    });
}

void JVSmartActionDialogTimerContentView::layoutSubviews()
{
    JVSmartActionDialogTimerBaseView::layoutSubviews();
    const CGRect b = bounds();
    const double top = JV_ScreenAdaptionLength(58);
    // The countdown starts 58 scaled points down and its height stops at 0 on a shorter page; the
    // wheel takes the whole page.
    timerView()->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top)));
    timerSetView()->setFrame(b);
}

void JVSmartActionDialogTimerContentView::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& m)
{
    JVSmartActionDialogTimerBaseView::setModel(m);
    if (!m)
        return;
    const bool running = m->hasSetTimer();
    // The hidden flags are set before the models are handed over, because the wheel rebuilds
    // itself for a new model only while it is not hidden.
    timerSetView()->setHidden(running);
    timerView()->setHidden(!running);
    m_timerSetView->setModel(m);
    m_timerView->setModel(m);
    // The hidden countdown would count the wheel's maximum down and end
    // with a report nobody started; it counts only while it shows.
    if (!running)
        m_timerView->cancelCountdown();
}

void JVSmartActionDialogTimerContentView::setCenterEventBlock(JVSmartActionDialogEventBlock b)
{
    JVSmartActionDialogTimerBaseView::setCenterEventBlock(b);
    // Just the view on show gets the block, so onCountdownEvent calls this again after it may have
    // swapped the views.
    if (timerView()->isHidden())
        timerSetView()->setCenterEventBlock(std::move(b));
    else
        timerView()->setCenterEventBlock(std::move(b));
}

void JVSmartActionDialogTimerContentView::onStart(double s)
{
    if (m_bottomEventBlock) {
        // The seconds go into the model before the block runs, so the block can read them there.
        m_timer = m_timerSetView->timer();
        if (m_model)
            m_model->setDialogTimer(m_timer);
        m_bottomEventBlock(Value());
    }
    // The report precedes the swap, so the block still finds hasSetTimer as it was. A pick of 90
    // then sets it and setModel shows the countdown; a pick of 0 leaves the wheel on show.
    if (s != 0 && m_model) {
        m_model->setHasSetTimer(true);
        setModel(m_model);
    }
}

void JVSmartActionDialogTimerContentView::onCountdownEvent(const Value& e)
{
    if (m_bottomEventBlock)
        m_bottomEventBlock(e);
    // Events not marked as the end are done once reported; the end alone goes on to the swap.
    if (!e["isTimerOver"].boolValue())
        return;
    // An unset needTimerCycle counts as no, and the countdown view then stays on show.
    if (m_model && m_model->needTimerCycle().value_or(false)) {
        m_timerSetView->setHidden(false);
        m_timerView->setHidden(true);
    }
    setCenterEventBlock(m_centerEventBlock);
}
