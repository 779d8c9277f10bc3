/*
 * Builds two fixed stroke shapes from seeded pseudo-random values, each a chain of cubic segments
 * that each start at the previous segment's end. Arc length is approximated by summing chords.
 * trimmed keeps whole segments until the remaining length falls inside one, then finds that
 * segment's parameter by bisection and cuts it with de Casteljau. The same rect gives the same
 * path on every call, because each shape restarts its generator from a fixed seed.
 */
#include "about/SignatureStroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Arc length is measured on this many chords per segment: far finer than a pixel at any size the
// signature is drawn.
constexpr int chordsPerSegment = 64;

QPointF pointAt(const CubicSegment& s, double t)
{
    // Cubic Bézier point in Bernstein form.
    const double u = 1 - t;
    return u * u * u * s.start + 3 * u * u * t * s.control1 + 3 * u * t * t * s.control2 + t * t * t * s.end;
}

double lengthUpTo(const CubicSegment& segment, double t)
{
    double length = 0;
    QPointF previous = segment.start;
    // Chords are sampled from 0 to t, so a partial length uses the same 64 samples as a full one.
    for (int i = 1; i <= chordsPerSegment; ++i) {
        const QPointF point = pointAt(segment, t * i / chordsPerSegment);
        length += std::hypot(point.x() - previous.x(), point.y() - previous.y());
        previous = point;
    }
    return length;
}

// The first part of the segment, up to t (de Casteljau).
CubicSegment splitAt(const CubicSegment& s, double t)
{
    const QPointF a = s.start + (s.control1 - s.start) * t;
    const QPointF b = s.control1 + (s.control2 - s.control1) * t;
    const QPointF c = s.control2 + (s.end - s.control2) * t;
    const QPointF ab = a + (b - a) * t;
    const QPointF bc = b + (c - b) * t;
    // The first half of de Casteljau's construction: start, the first lerp, the second lerp, and
    // the curve point at t.
    return { s.start, a, ab, ab + (bc - ab) * t };
}

}

double SignatureRandom::next()
{
    // The product is cut to 32 bits before the modulus. For example, seed 1337 gives 1337 × 48271
    // = 64,538,327, which fits, so the first state is 64,538,327 and next returns about 0.030.
    const auto product = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_state) * 48271u);
    m_state = product % 2147483647u;
    return m_state / 2147483647.0;
}

SignatureStroke SignatureStroke::ink(const QRectF& r)
{
    SignatureStroke stroke;
    // The base line sits 6 % of the height below the centre.
    const double y0 = r.center().y() + 0.06 * r.height();
    const double amplitude = 0.1 * r.height();
    // There are eight segments of width/8 each, so the last end lands exactly on the right edge.
    const double s = r.width() * 0.125;
    SignatureRandom random(1337);
    QPointF current(r.left(), y0);
    for (int i = 0; i < 8; ++i) {
        const double x0 = current.x();
        // The sign alternates, so control1 of even segments goes up (smaller y) and control1 of
        // odd segments goes down; control2 swings the other way.
        const double k = i % 2 == 0 ? -amplitude : amplitude;
        const double u1 = random.next();
        const double u2 = random.next();
        const double u3 = random.next();
        const double u4 = random.next();
        const double u5 = random.next();
        // Ends sit at exact x steps, with a y jitter of at most ±0.225 × amplitude.
        const QPointF end(r.left() + (i + 1) * s, y0 + (u5 - 0.5) * amplitude * 0.45);
        // control1 lies at 0.30 to 0.45 of the segment width and control2 at 0.65 to 0.80, so the
        // controls keep their left-to-right order.
        const QPointF control1(x0 + s * (0.3 + 0.15 * u1), y0 + k * (0.5 + 0.5 * u2));
        const QPointF control2(x0 + s * (0.65 + 0.15 * u3), y0 - k * (0.35 + 0.4 * u4));
        stroke.m_segments.append({ current, control1, control2, end });
        current = end;
    }
    return stroke;
}

SignatureStroke SignatureStroke::underline(const QRectF& r)
{
    SignatureStroke stroke;
    const double m = r.center().y();
    // Width is floored at 1, so the step is never zero; thickness is floored at 1.1.
    const double width = std::max(1.0, r.width());
    const double thickness = std::max(1.1, 0.28 * r.height());
    const double step = width / 12;
    SignatureRandom random(2023);
    double previousY = m;
    // x runs from 0 to the width; of r, only its width, height and vertical centre are used.
    QPointF current(0, m);
    for (int i = 0; i < 12; ++i) {
        const double a = (i / 12.0) * std::numbers::pi;
        const double u = random.next();
        // a sweeps from 0 to 11π/12. The offset from the centre line is at most 0.57 × thickness
        // (0.35 + 0.12 + 0.1).
        const double y = m + thickness * (0.35 * std::sin(2.4 * a) + 0.12 * std::sin(5 * a) + 0.2 * (u - 0.5));
        const QPointF end((i + 1) * step, y);
        // The controls sit 30 % and 80 % of the way from the previous height to the new one, so
        // each segment eases between its end heights.
        const QPointF control1(i * step + 0.4 * step, previousY + 0.3 * (y - previousY));
        const QPointF control2(i * step + 0.7 * step, previousY + 0.8 * (y - previousY));
        stroke.m_segments.append({ current, control1, control2, end });
        current = end;
        previousY = y;
    }
    return stroke;
}

double SignatureStroke::length() const
{
    double total = 0;
    for (const CubicSegment& segment : m_segments)
        total += lengthUpTo(segment, 1.0);
    return total;
}

QPainterPath SignatureStroke::path() const
{
    return trimmed(1.0);
}

QPainterPath SignatureStroke::trimmed(double progress) const
{
    QPainterPath path;
    if (m_segments.isEmpty())
        return path;
    path.moveTo(m_segments.front().start);
    // Progress at or below 0, or NaN... is clamped to [0.001, 1].
    const double fraction = std::max(minimumProgress, std::min(progress, 1.0));
    // For example, three segments of 10 at progress 0.5 leave 15: the first is drawn whole,
    // leaving 5, and the second is cut where its partial length reaches 5.
    double remaining = fraction * length();
    for (const CubicSegment& segment : m_segments) {
        const double segmentLength = lengthUpTo(segment, 1.0);
        // At full progress every segment is drawn whole, so no bisection rounding enters the
        // complete path.
        if (fraction >= 1.0 || remaining >= segmentLength) {
            path.cubicTo(segment.control1, segment.control2, segment.end);
            remaining -= segmentLength;
            continue;
        }
        // Bisection on the curve parameter for the remaining length.
        double low = 0;
        double high = 1;
        // Forty halvings shrink the parameter interval to 2⁻⁴⁰.
        for (int i = 0; i < 40; ++i) {
            const double mid = (low + high) / 2;
            (lengthUpTo(segment, mid) < remaining ? low : high) = mid;
        }
        // The cut uses the interval's midpoint, and the path ends there.
        const CubicSegment part = splitAt(segment, (low + high) / 2);
        path.cubicTo(part.control1, part.control2, part.end);
        break;
    }
    return path;
}
