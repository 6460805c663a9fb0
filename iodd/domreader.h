#pragma once

#include <QString>

class IOLinkKlasse;
class QDomNode;

// Fills object (its tagName already set) from the DOM element it stands for: every declared
// child slot, in slot order, from the child elements with exactly its tag. Always returns true.
// The walk keeps no diagnostics, so parentPath (the path of the parent element) goes unused.
bool readElement(IOLinkKlasse *object, const QDomNode &node, const QString &parentPath);

// Reads the declared attributes of object from node; false (and object untouched) for a null
// node. An xsi:type attribute gives a datatype element its typed object on the way.
bool readAttributes(IOLinkKlasse *object, IOLinkKlasse *parent, const QDomNode &node,
                    const QString &parentPath);
