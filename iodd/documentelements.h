#pragma once

#include "iodd/commprofileelements.h"
#include "iodd/datatypeelements.h"
#include "iodd/eventelements.h"
#include "iodd/iolinkklasse.h"
#include "iodd/processdataelements.h"
#include "iodd/textelements.h"
#include "iodd/userinterfaceelements.h"
#include "iodd/variableelements.h"

class DocumentInfoT : public IOLinkKlasse
{
    IODD_ELEMENT(DocumentInfoT)
    AttributeDescriptor version{this, "version"};
    AttributeDescriptor releaseDate{this, "releaseDate"};
    AttributeDescriptor copyright{this, "copyright"};
};

class IOS15745ReferenceT : public IOLinkKlasse
{
    IODD_ELEMENT(IOS15745ReferenceT)
    AttributeDescriptor iso15745Part{this, "ISO15745Part"};
    AttributeDescriptor iso15745Edition{this, "ISO15745Edition"};
    AttributeDescriptor profileTechnology{this, "ProfileTechnology"};
};

// The profile header's child elements are declared as attributes, so a conforming document
// leaves them empty.
class ProfileHeaderT : public IOLinkKlasse
{
    IODD_ELEMENT(ProfileHeaderT)
    AttributeDescriptor profileIdentification{this, "ProfileIdentification"};
    AttributeDescriptor profileRevision{this, "ProfileRevision"};
    AttributeDescriptor profileName{this, "ProfileName"};
    AttributeDescriptor profileSource{this, "ProfileSource"};
    AttributeDescriptor profileClassID{this, "ProfileClassID"};
    Slot<IOS15745ReferenceT> iso15745Reference{this, "ISO15745Reference"};
};

class DeviceVariantT : public IOLinkKlasse
{
    IODD_ELEMENT(DeviceVariantT)
    AttributeDescriptor productId{this, "productId"};
    AttributeDescriptor deviceSymbol{this, "deviceSymbol"};
    AttributeDescriptor deviceIcon{this, "deviceIcon"};
    Slot<TextRefT> name{this, "Name"};
    Slot<TextRefT> description{this, "Description"};
    Slot<TextRefT> productName{this, "ProductName"};
    Slot<TextRefT> productText{this, "ProductText"};
};

class DeviceVariantCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(DeviceVariantCollectionT)
    Slot<DeviceVariantT> deviceVariant{this, "DeviceVariant"};
};

class DeviceIdentityT : public IOLinkKlasse
{
    IODD_ELEMENT(DeviceIdentityT)
    AttributeDescriptor vendorId{this, "vendorId"};
    AttributeDescriptor vendorName{this, "vendorName"};
    AttributeDescriptor deviceId{this, "deviceId"};
    AttributeDescriptor additionalDeviceIds{this, "additionalDeviceIds"};
    Slot<TextRefT> vendorText{this, "VendorText"};
    Slot<TextRefT> vendorUrl{this, "VendorUrl"};
    Slot<TextRefT> deviceName{this, "DeviceName"};
    Slot<TextRefT> deviceFamily{this, "DeviceFamily"};
    Slot<DeviceVariantCollectionT> deviceVariantCollection{this, "DeviceVariantCollection"};
};

class SupportedAccessLocksT : public IOLinkKlasse
{
    IODD_ELEMENT(SupportedAccessLocksT)
    AttributeDescriptor parameter{this, "parameter"};
    AttributeDescriptor dataStorage{this, "dataStorage"};
    AttributeDescriptor localParameterization{this, "localParameterization"};
    AttributeDescriptor localUserInterface{this, "localUserInterface"};
};

class FeaturesT : public IOLinkKlasse
{
    IODD_ELEMENT(FeaturesT)
    AttributeDescriptor blockParameter{this, "blockParameter"};
    AttributeDescriptor dataStorage{this, "dataStorage"};
    AttributeDescriptor profileCharacteristic{this, "profileCharacteristic"};
    Slot<SupportedAccessLocksT> supportedAccessLocks{this, "SupportedAccessLocks"};
};

class DeviceFunctionT : public IOLinkKlasse
{
    IODD_ELEMENT(DeviceFunctionT)
    Slot<FeaturesT> features{this, "Features"};
    Slot<DatatypeCollectionT> datatypeCollection{this, "DatatypeCollection"};
    Slot<VariableCollectionT> variableCollection{this, "VariableCollection"};
    Slot<ProcessDataCollectionT> processDataCollection{this, "ProcessDataCollection"};
    Slot<ErrorTypeCollectionT> errorTypeCollection{this, "ErrorTypeCollection"};
    Slot<EventCollectionT> eventCollection{this, "EventCollection"};
    Slot<UserInterfaceT> userInterface{this, "UserInterface"};
};

class ProfileBodyT : public IOLinkKlasse
{
    IODD_ELEMENT(ProfileBodyT)
    Slot<DeviceIdentityT> deviceIdentity{this, "DeviceIdentity"};
    Slot<DeviceFunctionT> deviceFunction{this, "DeviceFunction"};
};

class UnitT : public IOLinkKlasse
{
    IODD_ELEMENT(UnitT)
    AttributeDescriptor code{this, "code"};
    AttributeDescriptor abbr{this, "abbr"};
    AttributeDescriptor textId{this, "textId"};
};

class UnitCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(UnitCollectionT)
    Slot<UnitT> unit{this, "Unit"};
};

class CheckerT : public IOLinkKlasse
{
    IODD_ELEMENT(CheckerT)
    AttributeDescriptor name{this, "name"};
    AttributeDescriptor version{this, "version"};
};

class StampT : public IOLinkKlasse
{
    IODD_ELEMENT(StampT)
    AttributeDescriptor crc{this, "crc"};
    Slot<CheckerT> checker{this, "Checker"};
};

class IODDStandardDefinitionsT : public IOLinkKlasse
{
    IODD_ELEMENT(IODDStandardDefinitionsT)
    IODDStandardDefinitionsT() { tagName = QStringLiteral("IODDStandardDefinitions"); }

    Slot<DocumentInfoT> documentInfo{this, "DocumentInfo"};
    Slot<DatatypeCollectionT> datatypeCollection{this, "DatatypeCollection"};
    Slot<VariableCollectionT> variableCollection{this, "VariableCollection"};
    Slot<ErrorTypeCollectionT> errorTypeCollection{this, "ErrorTypeCollection"};
    Slot<EventCollectionT> eventCollection{this, "EventCollection"};
    Slot<ExternalTextCollectionT> externalTextCollection{this, "ExternalTextCollection"};
    Slot<StampT> stamp{this, "Stamp"};
};

class IODDStandardUnitDefinitionsT : public IOLinkKlasse
{
    IODD_ELEMENT(IODDStandardUnitDefinitionsT)
    IODDStandardUnitDefinitionsT() { tagName = QStringLiteral("IODDStandardUnitDefinitions"); }

    Slot<DocumentInfoT> documentInfo{this, "DocumentInfo"};
    Slot<UnitCollectionT> unitCollection{this, "UnitCollection"};
    Slot<ExternalTextCollectionT> externalTextCollection{this, "ExternalTextCollection"};
    Slot<StampT> stamp{this, "Stamp"};
};

class ExternalTextDocumentT : public IOLinkKlasse
{
    IODD_ELEMENT(ExternalTextDocumentT)
    ExternalTextDocumentT() { tagName = QStringLiteral("ExternalTextDocument"); }

    Slot<DocumentInfoT> documentInfo{this, "DocumentInfo"};
    Slot<PrimaryLanguageT> language{this, "Language"};
    Slot<StampT> stamp{this, "Stamp"};
};
