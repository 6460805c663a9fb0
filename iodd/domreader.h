#pragma once

class IOLinkKlasse;
class QDomNode;
class QString;

// Parses the file at path (guarded, see parseGuarded) and reads its one element named like
// root's tagName into root. False, with the reason in error and a warning logged, when the
// file cannot be parsed or holds that element not exactly once; root is then untouched.
bool readXmlFile(const QString &path, IOLinkKlasse *root, QString *error);

// Reads a whole document into root (see readElement), serving pending events first.
void readDocument(IOLinkKlasse *root, const QDomNode &node);

// Fills object (its tagName already set) from the DOM element it stands for: every declared
// child slot, in slot order, from the child elements with exactly its tag.
void readElement(IOLinkKlasse *object, const QDomNode &node);

// Reads the declared attributes of object from node; false (and object untouched) for a null
// node. An xsi:type attribute gives a datatype element its typed object on the way.
bool readAttributes(IOLinkKlasse *object, const QDomNode &node);
