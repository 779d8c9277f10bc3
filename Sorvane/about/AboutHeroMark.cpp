#include "about/AboutHeroMark.h"

#include "design/HeroMarkGraphic.h"

AboutHeroMark::AboutHeroMark(bool isPulsing, QWidget* parent)
    : QWidget(parent)
{
    m_graphic = new HeroMarkGraphic(markFrameSize, isPulsing, HeroMarkStyle::flat, this);
    m_graphic->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Sorvane"));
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

void AboutHeroMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mark is centred on the frame, whatever its size; what does not fit draws past it.
    if (m_graphic)
        m_graphic->setGeometry(rect());
}
