#pragma once

#include <QJsonArray>
#include <QJsonObject>

class IOLinkWrapper;
class ProcessDataWrapper;

// The model as the commands print it, shared with parvella-device.

// The menus of the MenuCollection in document order, each with its entries and their values.
QJsonArray menusJson(const IOLinkWrapper &model);
// One ProcessData with whether it applies and, when it does, the record items of its input.
QJsonObject processDataJson(const ProcessDataWrapper *processData, const IOLinkWrapper &model);
