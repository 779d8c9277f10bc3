#include "about/AboutHeroMark.h"

#include "design/HeroMarkGraphic.h"

#include <QEvent>

AboutHeroMark::AboutHeroMark(bool isPulsing, QWidget* parent)
    : QWidget(parent)
{
    m_graphic = new HeroMarkGraphic(markFrameSize, isPulsing, HeroMarkStyle::flat, this);
    m_graphic->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Sorvane"));
    adoptParent();
}

AboutHeroMark::~AboutHeroMark()
{
    delete m_graphic;
}

bool AboutHeroMark::isPulsing() const
{
    return m_graphic && m_graphic->isPulsing();
}

void AboutHeroMark::setPulsing(bool pulsing)
{
    if (m_graphic)
        m_graphic->setPulsing(pulsing);
}

bool AboutHeroMark::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        adoptParent();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        placeGraphic();
        break;
    default:
        break;
    }
    return handled;
}

// The mark lives in the parent, a sibling of this frame, so that a parent larger than the frame
// shows the glow that a child of the frame would lose to clipping.
void AboutHeroMark::adoptParent()
{
    if (!m_graphic)
        return;
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (m_graphic->parentWidget() != host)
        m_graphic->setParent(host);
    m_graphic->lower();
    placeGraphic();
}

void AboutHeroMark::placeGraphic()
{
    if (!m_graphic)
        return;
    const bool sibling = m_graphic->parentWidget() != this;
    const QRectF frame = sibling ? QRectF(geometry()) : QRectF(rect());
    const QSize size = m_graphic->sizeHint();
    const QPointF topLeft = frame.center() - QPointF(size.width() / 2.0, size.height() / 2.0);
    m_graphic->setGeometry(QRect(topLeft.toPoint(), size));
    if (sibling) {
        m_graphic->setVisible(!isHidden());
        m_graphic->lower();
    }
}
