#pragma once

#include <QStringList>
#include <QWidget>

class AuthorSignatureView;

// A short personal note on why the application exists, signed by hand. The About page shows it
// with its "A note from me" header; the tour without.
class AuthorNoteCard final : public QWidget {
    Q_OBJECT
public:
    explicit AuthorNoteCard(bool showsTitle, QWidget* parent = nullptr);

    bool showsTitle() const { return m_showsTitle; }
    AuthorSignatureView* signature() const { return m_signature; }

    static const QStringList& paragraphs();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showsTitle { true };
    AuthorSignatureView* m_signature { nullptr };
};
