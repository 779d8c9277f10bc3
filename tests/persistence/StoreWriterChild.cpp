// Saves passed prompts into the store given as its argument, one save per row, and prints each row's
// id once its save has returned. A test kills it with SIGKILL mid-stream and checks what survived.
#include "model/Clock.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StoredPassedPrompt.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    auto container = ModelContainer::open(
        QString::fromLocal8Bit(argv[1]), SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
    if (!container) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(container.error().localizedDescription()));
        return 1;
    }
    ModelContext& context = (*container)->mainContext();
    for (;;) {
        const QUuid id = QUuid::createUuid();
        context.insert(
            std::make_shared<StoredPassedPrompt>(id, SystemClock::shared().now(), RecoveryTriggerLevel::light));
        if (!context.save())
            return 1;
        std::printf("%s\n", qPrintable(id.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    }
}
