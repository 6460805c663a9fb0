#pragma once

#include "iodd/datatypekind.h"

#include <QString>

class AbstractVariableT;
class ComplexDatatypeT;
struct DatatypeValue;
class IODDStandardDefinitionsT;
class IODeviceT;
class SimpleDatatypeT;
class StdVariableRefT;
class Variable;
class myRecordItem;
struct DatatypeInfo;

// Fills element's Variable from the element, its datatype (looked up in the device and then
// the standard DatatypeCollection when it is named by DatatypeRef) and its texts.
void resolveVariable(AbstractVariableT *element, IODeviceT *document,
                     IODDStandardDefinitionsT *standard);
// Resolves a reference to a standard variable; without standard definitions, or for an id they
// do not define, the Variable stays fresh.
void resolveStdVariableRef(StdVariableRefT *element, IODeviceT *document,
                           IODDStandardDefinitionsT *standard);

// Gives the target its kind, its datatype code and, for Boolean and Float32, its bit length;
// typeText is the xsi:type as written.
void setType(Variable *variable, DatatypeKind kind, const QString &typeText);
void setType(myRecordItem *item, DatatypeKind kind, const QString &typeText);
// defaultHolder (variables only) receives every numeric single value and range lower bound.
void fillDatatypeInfo(const SimpleDatatypeT *simple, DatatypeInfo *target, IODeviceT *document,
                      DatatypeValue *defaultHolder = nullptr);
void resolveComplexDatatype(const ComplexDatatypeT *complex, Variable *variable,
                            IODeviceT *document);
