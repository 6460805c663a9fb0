#pragma once

#include "commandline.h"

#include <QString>
#include <QStringList>

#include <memory>

class IOLinkWrapper;

// The device model of the IODD at path, built as the program builds it, with texts in
// language; null with the reason in error when nothing could be read.
std::unique_ptr<IOLinkWrapper> loadDeviceModel(const QString &path, const QString &language,
                                               QString *error);

// Stores VARIABLE_ID[:SUBINDEX]=VALUE, converted to the datatype of that subindex, as if the
// device had given it; false with the reason in error.
bool applySetting(const IOLinkWrapper &model, const QString &setting, QString *error);

// The device model with the --set values stored; null with failure filled (an unreadable file,
// or a setting that does not fit the IODD).
std::unique_ptr<IOLinkWrapper> loadDeviceModel(const QString &path, const QString &language,
                                               const QStringList &settings,
                                               CommandLine::Failure *failure);
