#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationDomain(QStringLiteral("sorvane.app"));
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    // The process entry and bootstrap are not built yet; the binary only proves that the
    // targets link.
    return 0;
}
