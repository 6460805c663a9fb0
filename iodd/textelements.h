#pragma once

#include "iodd/iolinkklasse.h"

// Any reference to a text: Name, Description, VendorText ...
class TextRefT : public IOLinkKlasse
{
    IODD_ELEMENT(TextRefT)
    AttributeDescriptor textId{this, "textId"};
};

// A Text or TextRedefine element.
class TextDefinitionT : public IOLinkKlasse
{
    IODD_ELEMENT(TextDefinitionT)
    AttributeDescriptor id{this, "id"};
    AttributeDescriptor value{this, "value"};
};

// A PrimaryLanguage or Language element.
class PrimaryLanguageT : public IOLinkKlasse
{
    IODD_ELEMENT(PrimaryLanguageT)
    AttributeDescriptor xmlLang{this, "xml:lang"};
    Slot<TextDefinitionT> text{this, "Text"};
    Slot<TextDefinitionT> textRedefine{this, "TextRedefine"};

    // The value of the first Text with this id; empty when there is none.
    QString findText(const QString &id) const;

private:
    SlotIndex<TextDefinitionT> m_textsById{&TextDefinitionT::id};
};

class ExternalTextCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(ExternalTextCollectionT)
    Slot<PrimaryLanguageT> primaryLanguage{this, "PrimaryLanguage"};
    Slot<PrimaryLanguageT> language{this, "Language"};
};
