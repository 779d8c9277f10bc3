#pragma once

#include <QPointer>
#include <QWidget>

class PointingHandCursorModifier;

// Tracks whether the pointer is over its content and hands that flag to the content: the label of a
// button is built inside the scope, and its hover icon and any other hover styling follow the
// scope's hoveringChanged. The whole rectangle counts, transparent parts included, and the pointer
// turns into the pointing hand over it.
class InteractiveHoverScope final : public QWidget {
    Q_OBJECT
public:
    explicit InteractiveHoverScope(QWidget* parent = nullptr);

    // Takes ownership of content and lays it out to fill the scope.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    bool isHovering() const { return m_isHovering; }

signals:
    void hoveringChanged(bool hovering);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovering(bool hovering);

    QPointer<QWidget> m_content;
    bool m_isHovering { false };
};
