/*
 * Declares the event and error-type elements of an IODD, plus the flat EventEntry record. The
 * element classes hold raw attribute strings that the reader fills; IODeviceT::buildEventList()
 * converts the events into EventEntry objects. The reference classes carry codes without texts, so
 * type and texts of a referenced event come from the standard definitions.
 */
#pragma once

#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"

#include <QString>

class EventDescT : public IOLinkKlasse
{
    IODD_ELEMENT(EventDescT)
    AttributeDescriptor code{this, "code"};
    AttributeDescriptor type{this, "type"};
    Slot<TextRefT> name{this, "Name"};
    Slot<TextRefT> description{this, "Description"};
};

class StdEventRefT : public IOLinkKlasse
{
    IODD_ELEMENT(StdEventRefT)
    AttributeDescriptor code{this, "code"};
};

class EventCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(EventCollectionT)
    Slot<StdEventRefT> stdEventRef{this, "StdEventRef"};
    Slot<EventDescT> event{this, "Event"};
};

class ErrorType129T : public IOLinkKlasse
{
    IODD_ELEMENT(ErrorType129T)
    AttributeDescriptor code{this, "code"};
    AttributeDescriptor additionalCode{this, "additionalCode"};
    Slot<TextRefT> name{this, "Name"};
    Slot<TextRefT> description{this, "Description"};
};

class StdErrorTypeRefT : public IOLinkKlasse
{
    IODD_ELEMENT(StdErrorTypeRefT)
    AttributeDescriptor code{this, "code"};
    AttributeDescriptor additionalCode{this, "additionalCode"};
};

class ErrorTypeCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(ErrorTypeCollectionT)
    Slot<StdErrorTypeRefT> stdErrorTypeRef{this, "StdErrorTypeRef"};
    Slot<ErrorType129T> errorType{this, "ErrorType"};
};

// One event the document can name: the device's own events first, then the standard events
// it references.
struct EventEntry
{
    // Parsed from the decimal attribute text; text that is no number gives 0.
    quint16 code = 0;
    QString type;
    // Text ids, not texts: pass them to IODeviceT::translate() for the current language.
    QString nameTextId;
    QString descriptionTextId;
};
