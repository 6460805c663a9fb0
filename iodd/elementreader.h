#pragma once

class IOLinkKlasse;
class QByteArray;
class QString;

// Fills element trees from XML in one streaming pass, without namespace processing (names are
// compared as written). Each element fills every declared child slot, in slot order, from the
// child elements with exactly the slot's tag; an xsi:type attribute gives a datatype element
// its typed object on the way. The pass refuses what would take absurd memory or nesting (see
// xmlguard.h) and anything that is not well-formed; a refused read leaves the tree as it was.

// Reads the one element named like root's tagName (at any depth) into root's child slots;
// root's own attributes are not read. False, with the reason in error, when content is refused
// or holds that element not exactly once.
bool readXml(const QByteArray &content, IOLinkKlasse *root, QString *error);

// readXml of the file at path (at most maxXmlFileSize octets), with a warning logged when it
// reads nothing.
bool readXmlFile(const QString &path, IOLinkKlasse *root, QString *error);

// Like readXml, and reads the element's own attributes too: one element on its own.
bool readXmlElement(const QByteArray &content, IOLinkKlasse *object, QString *error);
