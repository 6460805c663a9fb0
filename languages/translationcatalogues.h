#pragma once

#include <QString>

// The program's translation catalogues, built in as ":/languages/parvella_<code>.qm".
namespace TranslationCatalogues {

// Makes the catalogues readable; any number of times.
void registerResources();

// The catalogue of a language code ("de", "fr"); registers the catalogues first.
QString path(const QString &language);

} // namespace TranslationCatalogues
