/*
 * Declares the menus of the user interface: conditions, buttons, references to variables, record
 * items and menus, and the sets that choose menus. References hold ids as plain text, not
 * pointers, so whoever follows one has to look up the target and handle an id that matches
 * nothing.
 */
#pragma once

#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"

class ConditionT : public IOLinkKlasse
{
    IODD_ELEMENT(ConditionT)
    AttributeDescriptor variableId{this, "variableId"};
    AttributeDescriptor subindex{this, "subindex"};
    AttributeDescriptor value{this, "value"};
};

class ButtonT : public IOLinkKlasse
{
    IODD_ELEMENT(ButtonT)
    AttributeDescriptor buttonValue{this, "buttonValue"};
    Slot<TextRefT> description{this, "Description"};
    Slot<TextRefT> actionStartedMessage{this, "ActionStartedMessage"};
};

class UIVariableRefT : public IOLinkKlasse
{
    IODD_ELEMENT(UIVariableRefT)
    AttributeDescriptor variableId{this, "variableId"};
    AttributeDescriptor gradient{this, "gradient"};
    AttributeDescriptor offset{this, "offset"};
    AttributeDescriptor unitCode{this, "unitCode"};
    AttributeDescriptor accessRightRestriction{this, "accessRightRestriction"};
    AttributeDescriptor displayFormat{this, "displayFormat"};
    // Can hold several buttons: go through items(), as last() would show just the final one.
    Slot<ButtonT> button{this, "Button"};
};

class UIRecordItemRefT : public IOLinkKlasse
{
    IODD_ELEMENT(UIRecordItemRefT)
    AttributeDescriptor variableId{this, "variableId"};
    // Together with variableId this picks one item inside a record; UIVariableRefT names the
    // variable as a whole.
    AttributeDescriptor subindex{this, "subindex"};
    AttributeDescriptor gradient{this, "gradient"};
    AttributeDescriptor offset{this, "offset"};
    AttributeDescriptor unitCode{this, "unitCode"};
    AttributeDescriptor accessRightRestriction{this, "accessRightRestriction"};
    AttributeDescriptor displayFormat{this, "displayFormat"};
    Slot<ButtonT> button{this, "Button"};
};

class UIMenuRefT : public IOLinkKlasse
{
    IODD_ELEMENT(UIMenuRefT)
    AttributeDescriptor menuId{this, "menuId"};
    // Check isPresent() first: the prototype of an absent condition has an empty variableId and
    // looks like a condition on nothing.
    Slot<ConditionT> condition{this, "Condition"};
};

class UIMenuRefSimpleT : public IOLinkKlasse
{
    IODD_ELEMENT(UIMenuRefSimpleT)
    AttributeDescriptor menuId{this, "menuId"};
};

// The variable, record-item and menu references live in three slots; their position gives
// their order within the menu.
class MenuT : public IOLinkKlasse
{
    IODD_ELEMENT(MenuT)
    AttributeDescriptor id{this, "id"};
    Slot<TextRefT> name{this, "Name"};
    // For the children VariableRef, MenuRef, VariableRef this slot holds the first and third and
    // menuRef the second, so going slot by slot would show the menu reference last.
    Slot<UIVariableRefT> variableRef{this, "VariableRef"};
    Slot<UIRecordItemRefT> recordItemRef{this, "RecordItemRef"};
    Slot<UIMenuRefT> menuRef{this, "MenuRef"};
};

class MenuCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(MenuCollectionT)
    Slot<MenuT> menu{this, "Menu"};
};

class MenuSetT : public IOLinkKlasse
{
    // A menu left out of the set reads through last() as a reference with an empty menuId.
    IODD_ELEMENT(MenuSetT)
    Slot<UIMenuRefSimpleT> identificationMenu{this, "IdentificationMenu"};
    Slot<UIMenuRefSimpleT> parameterMenu{this, "ParameterMenu"};
    Slot<UIMenuRefSimpleT> observationMenu{this, "ObservationMenu"};
    Slot<UIMenuRefSimpleT> diagnosisMenu{this, "DiagnosisMenu"};
};
