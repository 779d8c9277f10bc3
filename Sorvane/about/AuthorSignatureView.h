#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class AnimationDriver;

// The author's name written in the handwriting face as if by a pen, then a wavy underline drawn
// under it. A thick round stroke along a fixed scribble uncovers the name from left to right; the
// whole signature is tilted 2 degrees so that its right end rises. It writes itself once, the first
// time it comes on screen, and appears complete at once under Reduce Motion.
class AuthorSignatureView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double writeDelay = 0.12;
    static constexpr double rotationDegrees = -2.0;

    explicit AuthorSignatureView(const QString& name, double fontSize = 30, double writeDuration = 1.55,
        double underlineDuration = 0.55, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    double fontSize() const { return m_fontSize; }

    // The name's size (w, h), rounded up to whole pixels, in the handwriting font or, when that is
    // not available, the system font of the same size.
    QSize nameSize() const;
    static QSize measureName(const QString& name, const QFont& font);
    // The font the name is drawn and measured in.
    QFont nameFont() const;

    bool didStart() const { return m_startTime.has_value() || m_complete; }
    // Progress of the writing and of the underline, 0 to 1, at an animation time.
    double revealProgress(double now) const;
    double underlineProgress(double now) const;
    double now() const;

    // Starts the writing now, unless it has started before.
    void start();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_name;
    double m_fontSize { 30 };
    double m_writeDuration { 1.55 };
    double m_underlineDuration { 0.55 };
    std::optional<double> m_startTime;
    bool m_complete { false };
    AnimationDriver* m_driver { nullptr };
};
