/*
 * Cross-fades a wrapping label from its old text to its new one. setText snapshots the widget as
 * it stands, swaps the label's text and animates a progress value from 0 to 1. The label draws
 * through FadeIn at that progress, while paintEvent draws the snapshot beneath it at one minus
 * that progress. An AnimationDriver supplies the clock and is told whether the progress is still
 * animating.
 */
#include "settings/CrossfadeText.h"

#include "about/WrappingText.h"
#include "design/Environment.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

// Paints the new text at the opacity of the moment it is drawn, so every frame (and a render
// between frames) shows the transition as it stands.
class CrossfadeText::FadeIn final : public QGraphicsEffect {
public:
    FadeIn(std::function<double()> opacity, QObject* parent)
        : QGraphicsEffect(parent)
        , m_opacity(std::move(opacity))
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        // Read at draw time rather than stored, so the effect follows the animation with no
        // updates of its own.
        const double opacity = m_opacity();
        // Fully in: drawn directly, with no offscreen pixmap.
        if (opacity >= 1.0) {
            drawSource(painter);
            return;
        }
        if (opacity <= 0.0)
            return;
        QPoint offset;
        // Logical coordinates plus the offset put the pixmap where the label would have drawn
        // itself.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        painter->save();
        // Multiplied rather than replaced, so an opacity already set on the painter still applies.
        painter->setOpacity(painter->opacity() * opacity);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    std::function<double()> m_opacity;
};

CrossfadeText::CrossfadeText(WrappingText* text, QWidget* parent)
    : QWidget(parent)
    , m_label(text)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    // The wrapper takes the label's size policy, so layouts treat it as they would the label.
    setSizePolicy(m_label->sizePolicy());
    m_label->setGraphicsEffect(new FadeIn([this] { return progress(now()); }, m_label));
    m_driver = new AnimationDriver(this, [this](double time) { return m_progress.isAnimating(time); });
}

QString CrossfadeText::text() const
{
    return m_label->text();
}

void CrossfadeText::setText(const QString& text)
{
    if (text == m_label->text())
        return;
    // Hidden or under Reduce Motion, there is no snapshot and progress jumps straight to 1.
    const bool animated = isVisible() && !Environment::reduceMotion(this);
    // The snapshot must be taken before setText, while the old text is still drawn.
    m_outgoing = animated ? snapshot() : QPixmap();
    m_label->setText(text);
    // A change made mid-fade starts again from 0, with a snapshot of whatever was showing.
    m_progress.set(animated ? 0.0 : 1.0);
    if (animated)
        m_progress.animateTo(1.0, now(), Animation::easeOut(transitionDuration));
    m_driver->kick();
}

bool CrossfadeText::isTransitioning() const
{
    return m_progress.isAnimating(now());
}

double CrossfadeText::now() const
{
    return m_driver->now();
}

QPixmap CrossfadeText::snapshot()
{
    // Rendered over transparency rather than grabbed, so the backdrop below stays out of it.
    const double ratio = devicePixelRatioF();
    // Sized in device pixels: 200 × 40 at ratio 2 gives 400 × 80, so the snapshot stays sharp on
    // dense screens.
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

void CrossfadeText::paintEvent(QPaintEvent*)
{
    const double shown = progress(now());
    if (shown >= 1.0) {
        // Once the fade is complete the snapshot is dropped.
        m_outgoing = QPixmap();
        return;
    }
    if (m_outgoing.isNull())
        return;
    QPainter painter(this);
    // The new text sets the height, so a taller old snapshot is cut off at the bottom.
    painter.setClipRect(rect());
    painter.setOpacity(1.0 - shown);
    painter.drawPixmap(0, 0, m_outgoing);
}
