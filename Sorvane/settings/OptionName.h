#pragma once

#include <QLabel>

class SelectionLook;

// The name on an option, 12 px semibold, drawn in the colour of the option's look at the moment it
// paints (white 0.94 selected, 0.58 plain), so that it eases along with the rest of the look.
class OptionName final : public QLabel {
    Q_OBJECT
public:
    OptionName(const SelectionLook& look, const QString& text, QWidget* parent = nullptr);

    // The colour the name is drawn in now.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SelectionLook& m_look;
};
