/*
 * Builds the how-it-works strip and keeps its lit state animated. The strip makes one step view
 * for each entry of HowItWorksStep::all() and puts a connector between each pair of neighbours.
 * setActiveStep sends the new index to every view, which is lit only on a match, and to every
 * connector, which is lit when its index is below the active one. Each view and connector eases an
 * AnimatedValue toward 0 or 1, and an AnimationDriver keeps repainting while it moves. Painting
 * reads that value at the current steady time and blends the rest colours toward the accent. The
 * disc is a child widget that asks its owner for the progress.
 */
#include "about/HowItWorksStepView.h"

#include "about/AboutStyle.h"
#include "about/WrappingText.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

Animation litTransition(const QWidget* widget)
{
    // With reduced motion the lit change takes effect at once instead of easing over
    // transitionDuration (0.5 s).
    return Environment::reduceMotion(widget) ? Animation::none()
                                             : Animation::easeInOut(HowItWorksStepView::transitionDuration);
}

}

class HowItWorksStepView::Disc final : public QWidget {
public:
    explicit Disc(HowItWorksStepView* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setFixedSize(discSize, discSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Progress is read at paint time, so each repaint the driver triggers shows the eased
        // value: 0 gives the glass fill and secondary symbol colour, 1 the accent tones.
        const double lit = m_owner->litProgress(m_owner->now());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(0, 0, discSize, discSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mix(Palette::glassFill(), withOpacity(Palette::accent(), 0.18), lit));
        painter.drawEllipse(bounds);
        // The ring is inset by half the pen width, so the 0.8 stroke stays inside the 44 × 44
        // square and is not clipped at the edges.
        const double line = 0.8;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(mix(Palette::hairline(), withOpacity(Palette::accent(), 0.55), lit), line));
        painter.drawEllipse(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        // The symbol grows with the lit value, from 18 unlit to 18 × 1.08 = 19.44 fully lit.
        const double side = 18 * (1.0 + 0.08 * lit);
        const QRectF symbol(bounds.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        SymbolCatalog::paint(
            painter, m_owner->step().symbol, symbol, mix(Palette::textSecondary(), Palette::accent(), lit));
    }

private:
    HowItWorksStepView* m_owner;
};

HowItWorksStepView::HowItWorksStepView(const HowItWorksStep& step, bool isActive, QWidget* parent)
    : QWidget(parent)
    , m_step(step)
    , m_isActive(isActive)
    , m_lit(isActive ? 1.0 : 0.0)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_disc = new Disc(this);
    column->addWidget(m_disc, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QLabel(step.title);
    title->setTextFormat(Qt::PlainText);
    title->setFont(AboutStyle::systemFont(12, QFont::DemiBold));
    title->setAlignment(Qt::AlignHCenter);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::textPrimary());
    title->setPalette(palette);
    texts->addWidget(title);
    auto* detail = new WrappingText(step.detail, AboutStyle::systemFont(10), Palette::textSecondary());
    detail->setAlignment(Qt::AlignHCenter);
    texts->addWidget(detail);
    column->addLayout(texts);
    column->addStretch(0);

    // The driver sits on the disc, the widget that paints the lit state; its predicate reports
    // whether m_lit is still moving at time t.
    m_driver = new AnimationDriver(m_disc, [this](double t) { return m_lit.isAnimating(t); });
}

void HowItWorksStepView::setActive(bool active)
{
    // A repeated call with the same state returns early, so a running transition is not restarted.
    if (m_isActive == active)
        return;
    m_isActive = active;
    // The animation starts at now(), which reads the same clock that paintEvent later reads.
    m_lit.animateTo(active ? 1.0 : 0.0, now(), litTransition(this));
    m_driver->kick();
}

double HowItWorksStepView::now() const
{
    // Steady seconds from the widget's environment time source; every start time and paint time in
    // this file uses this clock.
    return Environment::timeSource(this).steadySeconds();
}

HowItWorksConnector::HowItWorksConnector(bool isActive, QWidget* parent)
    : QWidget(parent)
    , m_isActive(isActive)
    , m_lit(isActive ? 1.0 : 0.0)
{
    // The connector paints its own fill, so its driver is bound to itself.
    m_driver = new AnimationDriver(this, [this](double t) { return m_lit.isAnimating(t); });
}

void HowItWorksConnector::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    m_lit.animateTo(active ? 1.0 : 0.0, now(), litTransition(this));
    m_driver->kick();
}

QColor HowItWorksConnector::color(double now) const
{
    return mix(Palette::hairline(), withOpacity(Palette::accent(), 0.5), m_lit.value(now));
}

double HowItWorksConnector::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void HowItWorksConnector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole rect takes the blended colour; at the strip's 18 × 1 frame this draws a short
    // line.
    painter.fillRect(rect(), color(now()));
}

HowItWorksStrip::HowItWorksStrip(int activeStep, QWidget* parent)
    : QWidget(parent)
    , m_activeStep(activeStep)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<HowItWorksStep>& steps = HowItWorksStep::all();
    for (int index = 0; index < steps.size(); ++index) {
        auto* view = new HowItWorksStepView(steps[index], index == activeStep);
        // An ignored horizontal size hint combined with stretch 1 gives every column an equal
        // share of the width, whatever the length of its text.
        view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_steps.append(view);
        row->addWidget(view, 1, Qt::AlignTop);
        // Connectors go only between steps, so n steps get n − 1 of them. Connector i sits between
        // steps i and i + 1 and is lit when i < activeStep; with activeStep 2, connectors 0 and 1
        // are lit.
        if (index + 1 < steps.size()) {
            auto* connector = new HowItWorksConnector(index < activeStep);
            connector->setFixedSize(connectorWidth, 1);
            m_connectors.append(connector);
            auto* slot = new QVBoxLayout;
            // The connector is pushed down 22, half the 44 disc, so the line meets the discs at
            // their centres.
            slot->setContentsMargins(0, connectorTopPadding, 0, 0);
            slot->addWidget(connector);
            // The stretch below holds the connector at the top of its slot instead of letting it
            // centre vertically.
            slot->addStretch(1);
            row->addLayout(slot);
        }
    }
}

void HowItWorksStrip::setActiveStep(int activeStep)
{
    if (m_activeStep == activeStep)
        return;
    m_activeStep = activeStep;
    // Views and connectors are updated on every change, so the strip's state and the children's
    // states stay equal.
    for (int index = 0; index < m_steps.size(); ++index)
        m_steps[index]->setActive(index == activeStep);
    for (int index = 0; index < m_connectors.size(); ++index)
        m_connectors[index]->setActive(index < activeStep);
}
