#pragma once

#include <QString>
#include <QStringList>

// The identity under which the program and its tools keep settings and data: organisation,
// program name and version, the same for all so that the tools see the program's settings.
namespace ProgramIdentity {

// Sets them on the application object; call it before anything reads settings or paths.
void apply();

// The UI languages the program carries translations and standard texts for.
QStringList languages();

// "Copyright © YEARS ORGANISATION".
QString copyright();

// What --version prints for the program or tool `name`: its name and version on the first
// line, the copyright on the second.
QString versionText(const QString &name);

} // namespace ProgramIdentity
