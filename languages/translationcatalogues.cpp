#include "languages/translationcatalogues.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerCatalogueResources()
{
    Q_INIT_RESOURCE(parvella_languages);
}

namespace TranslationCatalogues {

void registerResources()
{
    static const bool registered = (registerCatalogueResources(), true);
    Q_UNUSED(registered)
}

QString path(const QString &language)
{
    registerResources();
    return QStringLiteral(":/languages/parvella_") + language + QStringLiteral(".qm");
}

} // namespace TranslationCatalogues
