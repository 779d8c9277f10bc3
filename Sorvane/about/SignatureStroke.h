#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cstdint>

// The pseudo-random sequence behind the signature's scribble and underline wobble. The product is
// cut to its low 32 bits before the reduction, so from the second draw on it is not the textbook
// minimal-standard generator; the drawn shapes depend on exactly this sequence.
class SignatureRandom {
public:
    explicit SignatureRandom(std::uint32_t seed)
        : m_state(seed)
    {
    }

    // The next value in [0, 1].
    double next();
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state;
};

struct CubicSegment {
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
};

// A path of cubic curves that can be drawn up to a fraction of its length, as a pen reveals it.
class SignatureStroke {
public:
    // Progress at or below this still draws a sliver, so a round cap shows a dot at the start.
    static constexpr double minimumProgress = 0.001;

    // The scribble whose stroke uncovers the name: eight segments swinging alternately above and
    // below a base line, from seed 1337.
    static SignatureStroke ink(const QRectF& rect);
    // The gentle wave under the name, twelve segments with a small wobble from seed 2023.
    static SignatureStroke underline(const QRectF& rect);

    const QList<CubicSegment>& segments() const { return m_segments; }
    double length() const;
    QPainterPath path() const;
    // The part from the start to max(0.001, min(progress, 1)) of the length.
    QPainterPath trimmed(double progress) const;

private:
    QList<CubicSegment> m_segments;
};
