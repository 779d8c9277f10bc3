/*
 * Shows one prompt card at a time with an eased 0.4 s entrance or exit, and grows or shrinks this
 * slot's own height in step with it. setCard and removeCard only set the target of m_shown and
 * start the driver. Each frame, step turns the eased value into the slot's fixed height, and
 * placeCard turns it into the card's geometry and opacity. A card that is leaving is deleted by
 * step once the animation has ended. placeCard also runs when the slot moves or resizes, so the
 * card, a sibling in the content, follows the layout.
 */
#include "menubar/DashboardPromptSlot.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <algorithm>
#include <cmath>

DashboardPromptSlot::DashboardPromptSlot(QWidget* content)
    : QWidget(content)
{
    setObjectName(QStringLiteral("promptSlot"));
    // The slot itself takes no clicks; the card above it, a sibling, gets them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(0);
    // When the frame callback finds the animation over, it queues one more step for the next turn
    // of the event loop, so the final value (height, deletion of a leaving card) is applied.
    m_driver = new AnimationDriver(this, [this](double now) {
        const bool animating = m_shown.isAnimating(now);
        if (!animating)
            QTimer::singleShot(0, this, &DashboardPromptSlot::step);
        return animating;
    });
    m_driver->setRepaint([this] { step(); });
}

void DashboardPromptSlot::setCard(QWidget* card)
{
    // A previous card goes at once, even one still on its way out; its opacity effect goes with
    // it.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = card;
    m_leaving = false;
    m_opacity = nullptr;
    if (!card)
        return;
    // Each new card starts from fully hidden, whatever point a previous card had reached.
    m_shown.set(0);
    m_shown.animateTo(1, m_driver->now(), Animation::easeInOut(duration));
    card->show();
    card->raise();
    m_driver->kick();
}

void DashboardPromptSlot::removeCard()
{
    // Repeated calls, or a call with no card, do nothing; the first call decides the exit.
    if (!m_card || m_leaving)
        return;
    m_leaving = true;
    // A card on its way out no longer answers: its prompt is settled.
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shown.animateTo(0, m_driver->now(), Animation::easeInOut(duration));
    m_driver->kick();
}

double DashboardPromptSlot::shown() const
{
    return m_shown.value(m_driver->now());
}

bool DashboardPromptSlot::isAnimating() const
{
    return m_shown.isAnimating(m_driver->now());
}

int DashboardPromptSlot::cardHeight() const
{
    if (!m_card)
        return 0;
    // Before the slot has a width of its own, the card's width stands in, so the height-for-width
    // still has something to measure.
    const int width = this->width() > 0 ? this->width() : m_card->width();
    const int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    return std::clamp(wanted, m_card->minimumHeight(), m_card->maximumHeight());
}

void DashboardPromptSlot::step()
{
    const double shown = this->shown();
    if (m_leaving && !isAnimating()) {
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
        }
        m_card = nullptr;
        m_opacity = nullptr;
        m_leaving = false;
    }
    // For example, a 100 px card with a 32 px gap at shown 0.5 gives round(0.5 × 132) = 66 px;
    // with no card the height is 0.
    const int height = m_card ? std::max(0, int(std::lround(shown * (cardHeight() + gap)))) : 0;
    if (height != this->height() || maximumHeight() != height)
        setFixedHeight(height);
    placeCard();
}

void DashboardPromptSlot::placeCard()
{
    if (!m_card)
        return;
    const double shown = this->shown();
    const int height = cardHeight();
    // At 0 the card's bottom edge lies on the content's top edge.
    const double offset = -(y() + height) * (1 - shown);
    m_card->setGeometry(x(), int(std::lround(y() + offset)), width(), height);
    // The fade needs an effect only while it runs; a card at rest draws as it is.
    if (shown < 1 || isAnimating()) {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(m_card);
            m_card->setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(shown);
    } else if (m_opacity) {
        // Setting a null effect lets Qt delete the old one, so the pointer is only cleared.
        m_card->setGraphicsEffect(nullptr);
        m_opacity = nullptr;
    }
}

void DashboardPromptSlot::moveEvent(QMoveEvent*)
{
    placeCard();
}

void DashboardPromptSlot::resizeEvent(QResizeEvent*)
{
    placeCard();
}
