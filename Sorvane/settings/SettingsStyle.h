#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;
class QVBoxLayout;
class WrappingText;

// Colours, type and the two containers every settings section is built from. Sizes are layout
// pixels, the unit every view of the program uses.
namespace SettingsStyle {

QColor lime();
QColor amber();
QColor blue();
QColor teal();
// Button text on the lime accent: black 0.82.
QColor ink();
// The settings window's gradient, top-left to bottom-right.
QColor windowTop();
QColor windowBottom();

QFont font(double pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);
// A one-line plain-text label.
QLabel* label(
    const QString& text, double pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);
// Plain text that wraps onto as many lines as it needs.
WrappingText* wrapping(const QString& text, double pixelSize, const QColor& color, QWidget* parent = nullptr,
    QFont::Weight weight = QFont::Normal);

// The widget inside a transparent frame with these margins (padding that layouts respect).
QWidget* padded(QWidget* widget, int left, int top, int right, int bottom);

// A section header: 10 px semibold, tracked 0.3, upper case, white 0.40.
QLabel* sectionTitle(const QString& text, QWidget* parent = nullptr);

// The rounded option background of the preset, personality and sound cards: lime wash and border
// when selected (1), faint glass otherwise (0), blended in between while the selection moves.
void paintOptionBackground(QPainter& painter, const QRectF& rect, double cornerRadius, double selected);

// The name on an option: white 0.94 when selected (1), 0.58 otherwise (0), blended in between.
QColor optionNameColor(double selected);
// The subtitle under it: white 0.58 when selected, 0.40 otherwise.
QColor optionSubtitleColor(double selected);
// The hover icon of a preset or personality card: lime when selected, white 0.58 otherwise.
QColor optionIconColor(double selected);

}

// The glass card the sections sit on: rounded 16, padded 14, its content in a column spaced 8.
class SettingsCard final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCard(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column { nullptr };
};

// A titled section: the plain title (shown as given, not translated) over a card holding content.
// Without a title only the card shows.
class SettingsSection final : public QWidget {
    Q_OBJECT
public:
    SettingsSection(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    SettingsCard* card() const { return m_card; }

private:
    QLabel* m_title { nullptr };
    SettingsCard* m_card { nullptr };
};
