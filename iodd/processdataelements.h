/*
 * Declares the process data elements and the user interface element that refers to them.
 * ProcessDataT describes the data itself, while ProcessDataRefT names one by id and adds display
 * settings. Members register with their element in declaration order, and the reader fills child
 * slots in that order, so moving a Slot member changes the reading order.
 */
#pragma once

#include "iodd/datatypeelements.h"
#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"
#include "iodd/userinterfaceelements.h"

// A ProcessDataIn or ProcessDataOut element.
class ProcessDataItemT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataItemT)
    AttributeDescriptor id{this, "id"};
    AttributeDescriptor bitLength{this, "bitLength"};
    Slot<TextRefT> name{this, "Name"};
    // The datatype is given inline here or by reference in the next slot. last() is never null, so
    // use isPresent() to tell which one was read.
    Slot<DatatypeT> datatype{this, "Datatype"};
    Slot<DatatypeRefT> datatypeRef{this, "DatatypeRef"};
};

class ProcessDataT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataT)
    AttributeDescriptor id{this, "id"};
    Slot<ConditionT> condition{this, "Condition"};
    // Both directions share one class; an element's tagName tells them apart.
    Slot<ProcessDataItemT> processDataIn{this, "ProcessDataIn"};
    Slot<ProcessDataItemT> processDataOut{this, "ProcessDataOut"};
};

class ProcessDataCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataCollectionT)
    Slot<ProcessDataT> processData{this, "ProcessData"};
};

class ProcessDataInfoT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataInfoT)
    AttributeDescriptor gradient{this, "gradient"};
    AttributeDescriptor offset{this, "offset"};
    AttributeDescriptor unitCode{this, "unitCode"};
    AttributeDescriptor displayFormat{this, "displayFormat"};
};

class ProcessDataRecordItemInfoT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataRecordItemInfoT)
    AttributeDescriptor gradient{this, "gradient"};
    AttributeDescriptor offset{this, "offset"};
    AttributeDescriptor unitCode{this, "unitCode"};
    AttributeDescriptor displayFormat{this, "displayFormat"};
    // Tells which record item the settings belong to; ProcessDataInfoT has no such key.
    AttributeDescriptor subindex{this, "subindex"};
};

class ProcessDataRefT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataRefT)
    AttributeDescriptor processDataId{this, "processDataId"};
    Slot<ProcessDataInfoT> processDataInfo{this, "ProcessDataInfo"};
    Slot<ProcessDataRecordItemInfoT> processDataRecordItemInfo{this, "ProcessDataRecordItemInfo"};
};

class ProcessDataRefCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(ProcessDataRefCollectionT)
    Slot<ProcessDataRefT> processDataRef{this, "ProcessDataRef"};
};

class UserInterfaceT : public IOLinkKlasse
{
    IODD_ELEMENT(UserInterfaceT)
    Slot<ProcessDataRefCollectionT> processDataRefCollection{this, "ProcessDataRefCollection"};
    Slot<MenuCollectionT> menuCollection{this, "MenuCollection"};
    Slot<MenuSetT> observerRoleMenuSet{this, "ObserverRoleMenuSet"};
    Slot<MenuSetT> maintenanceRoleMenuSet{this, "MaintenanceRoleMenuSet"};
    Slot<MenuSetT> specialistRoleMenuSet{this, "SpecialistRoleMenuSet"};
};
