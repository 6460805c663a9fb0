#pragma once

#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"

class ProductRefT : public IOLinkKlasse
{
    IODD_ELEMENT(ProductRefT)
    AttributeDescriptor productId{this, "productId"};
};

class WireT : public IOLinkKlasse
{
    IODD_ELEMENT(WireT)
    AttributeDescriptor color{this, "color"};
    AttributeDescriptor function{this, "function"};
    Slot<TextRefT> name{this, "Name"};
};

// The wire slot carries the literal tag "WireX", which the numbered wires of a document
// never match.
class ConnectionT : public IOLinkKlasse
{
    IODD_ELEMENT(ConnectionT)
    AttributeDescriptor connectionSymbol{this, "connectionSymbol"};
    Slot<ProductRefT> productRef{this, "ProductRef"};
    Slot<TextRefT> description{this, "Description"};
    Slot<WireT> wireX{this, "WireX"};
};

class IOLinkPhysicalLayerT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkPhysicalLayerT)
    AttributeDescriptor bitrate{this, "bitrate"};
    AttributeDescriptor minCycleTime{this, "minCycleTime"};
    AttributeDescriptor sioSupported{this, "sioSupported"};
    AttributeDescriptor mSequenceCapability{this, "mSequenceCapability"};
    Slot<ConnectionT> connection{this, "Connection"};
};

class IOLinkTransportLayersT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkTransportLayersT)
    Slot<IOLinkPhysicalLayerT> physicalLayer{this, "PhysicalLayer"};
};

class IOLinkTestConfigT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkTestConfigT)
    AttributeDescriptor index{this, "index"};
    AttributeDescriptor testValue{this, "testValue"};
};

class IOLinkTestEventT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkTestEventT)
    AttributeDescriptor appearValue{this, "appearValue"};
    AttributeDescriptor disappearValue{this, "disappearValue"};
};

class IOLinkTestConfig7T : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkTestConfig7T)
    AttributeDescriptor index{this, "index"};
    Slot<IOLinkTestEventT> eventTrigger{this, "EventTrigger"};
};

class IOLinkTestT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkTestT)
    Slot<IOLinkTestConfigT> config1{this, "Config1"};
    Slot<IOLinkTestConfigT> config2{this, "Config2"};
    Slot<IOLinkTestConfigT> config3{this, "Config3"};
    Slot<IOLinkTestConfig7T> config7{this, "Config7"};
};

class IOLinkCommNetworkProfileT : public IOLinkKlasse
{
    IODD_ELEMENT(IOLinkCommNetworkProfileT)
    AttributeDescriptor iolinkRevision{this, "iolinkRevision"};
    AttributeDescriptor compatibleWith{this, "compatibleWith"};
    Slot<IOLinkTransportLayersT> transportLayers{this, "TransportLayers"};
    Slot<IOLinkTestT> test{this, "Test"};
};
