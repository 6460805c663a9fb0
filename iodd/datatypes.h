#pragma once

#include "iodd/datatypekind.h"

#include <QString>

struct AttributeDescriptor;
class ComplexDatatypeT;
class DatatypeCollectionT;
class IODDStandardDefinitionsT;
class IODeviceT;
class IOLinkKlasse;
class SimpleDatatypeT;

// The typed-datatype step: gives a Datatype or SimpleDatatype element being read its kind and
// the typed object its xsi:type names, whose attributes and slots the element then reads.
void applyDatatypeType(IOLinkKlasse *element, AttributeDescriptor *typeDescriptor,
                       const QString &typeText);

void copySimpleDatatype(const SimpleDatatypeT *source, SimpleDatatypeT *target);
// Record items that name their datatype by DatatypeRef are looked up in collection. With a
// budget document, every record item looked up or copied takes one from its item budget.
void copyComplexDatatype(const ComplexDatatypeT *source, ComplexDatatypeT *target,
                         const DatatypeCollectionT *collection, IODeviceT *budget = nullptr);

// Gives the standard variables' record items and DatatypeRef variables datatypes of their own.
void resolveDatatypeReferences(IODDStandardDefinitionsT *standard);
// Gives process data inputs that use DatatypeRef (and their record items) their datatypes.
void resolveProcessDataTypes(IODeviceT *device);
// Gives record items and array elements of the device's records and arrays (inline in a
// Variable or in its DatatypeCollection) that name their simple datatype by DatatypeRef a copy
// of it, from the device collection or else from standard.
void resolveDeviceItemTypes(IODeviceT *device, const IODDStandardDefinitionsT *standard);
