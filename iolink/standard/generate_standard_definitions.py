#!/usr/bin/env python3
"""Writes the built-in IO-Link standard definition resources from the standard's facts tables.

    generate_standard_definitions.py [FACTS_DIR] [OUTPUT_DIR]

FACTS_DIR defaults to ../shared/iolink-standard-facts beside the project, OUTPUT_DIR to
iolink/standard/StandardDefinitions. The tables themselves are not part of the project; the XML
written from them is, so run this again when the tables change and commit the result.

The files follow the IODD 1.1 standard-definitions schema as far as the program reads it:
every value lives in an attribute, texts live in PrimaryLanguage / Language elements.
"""

import csv
import os
import sys
import zlib

NAMESPACE = "http://www.io-link.com/IODD/2010/10"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
COPYRIGHT = "Parvella, written from the facts of the IO-Link standard definitions"
GENERATOR = "generate_standard_definitions.py"
GENERATOR_VERSION = "1"

STD_FILE = "IODD-StandardDefinitions1.1.xml"
UNIT_FILE = "IODD-StandardUnitDefinitions1.1.xml"

# Versions of the published documents whose facts the tables carry.
STD_VERSION = ("V1.1.3", "2021-01-21")
UNIT_VERSION = ("V1.1.9", "2025-07-03")

sys.dont_write_bytecode = True

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def unescape(value):
    out = []
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}.get(value[i + 1], value[i + 1]))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read_table(facts, name):
    with open(os.path.join(facts, name), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    header = rows[0]
    return [dict(zip(header, (unescape(v) for v in row))) for row in rows[1:] if row]


def attr_text(value):
    return (value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("\t", "&#9;").replace("\n", "&#10;")
            .replace("\r", "&#13;"))


class Writer:
    """Minimal pretty-printing XML writer; attribute order is kept as given."""

    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="utf-8"?>']
        self.depth = 0

    def _tag(self, name, attrs):
        parts = [name]
        for key, value in attrs:
            if value is None or value == "":
                continue
            parts.append('%s="%s"' % (key, attr_text(value)))
        return " ".join(parts)

    def comment(self, text):
        self.lines.append("  " * self.depth + "<!-- %s -->" % text)

    def empty(self, name, *attrs):
        self.lines.append("  " * self.depth + "<%s/>" % self._tag(name, attrs))

    def open(self, name, *attrs):
        self.lines.append("  " * self.depth + "<%s>" % self._tag(name, attrs))
        self.depth += 1

    def close(self, name):
        self.depth -= 1
        self.lines.append("  " * self.depth + "</%s>" % name)

    def stamp(self):
        """Ends a document the way the IODD files do. The crc is our own: CRC-32 of the text
        before the Stamp element, so a hand edit of a generated file shows."""
        crc = zlib.crc32(("\n".join(self.lines) + "\n").encode("utf-8"))
        self.open("Stamp", ("crc", str(crc)))
        self.empty("Checker", ("name", GENERATOR), ("version", GENERATOR_VERSION))
        self.close("Stamp")

    def text(self):
        return "\n".join(self.lines) + "\n"


def split_values(cell):
    """'128=A|129=B' -> [('128', 'A'), ('129', 'B')]"""
    if not cell:
        return []
    return [tuple(item.split("=", 1)) for item in cell.split("|")]


def split_ranges(cell):
    """'0..63=A|132..159=B' -> [('0', '63', 'A'), ...]"""
    result = []
    for value, text_id in split_values(cell):
        lower, upper = value.split("..", 1)
        result.append((lower, upper, text_id))
    return result


def type_spec(text):
    """'StringT fixedLength=64 encoding=UTF-8' -> ('StringT', [('fixedLength', '64'), ...])"""
    tokens = text.split()
    return tokens[0], [tuple(t.split("=", 1)) for t in tokens[1:]]


def write_values(w, single_values, value_ranges):
    for value, text_id in single_values:
        w.open("SingleValue", ("value", value))
        w.empty("Name", ("textId", text_id))
        w.close("SingleValue")
    for lower, upper, text_id in value_ranges:
        w.open("ValueRange", ("lowerValue", lower), ("upperValue", upper))
        w.empty("Name", ("textId", text_id))
        w.close("ValueRange")


def description_for(name_text_id, texts):
    """Record item descriptions follow the names: STD_TN_X is described by STD_TD_X."""
    if not name_text_id.startswith("STD_TN_"):
        return ""
    candidate = "STD_TD_" + name_text_id[len("STD_TN_"):]
    return candidate if candidate in texts else ""


def parse_record_items(cell):
    items = []
    for token in cell.split():
        fields = token.split(":")
        item = {"subindex": fields[0], "bitOffset": fields[1], "type": fields[2],
                "bitLength": fields[3], "name": fields[4], "restrict": ""}
        for extra in fields[5:]:
            key, value = extra.split("=", 1)
            if key == "restrict":
                item["restrict"] = value
            else:
                raise ValueError("unknown record item field " + extra)
        items.append(item)
    return items


def parse_record_item_infos(cell):
    infos = {}
    for token in cell.split():
        fields = token.split(":")
        if not fields[0].startswith("sub"):
            raise ValueError("bad record item info " + token)
        entry = infos.setdefault(fields[0][3:], [])
        for field in fields[1:]:
            entry.append(tuple(field.split("=", 1)))
    return infos


def write_record_item(w, item, texts):
    w.open("RecordItem", ("subindex", item["subindex"]), ("bitOffset", item["bitOffset"]),
           ("accessRightRestriction", item["restrict"]))
    if item["type"].startswith("ref="):
        w.empty("DatatypeRef", ("datatypeId", item["type"][4:]))
    else:
        attrs = [("xsi:type", item["type"])]
        if item["bitLength"]:
            attrs.append(("bitLength", item["bitLength"]))
        w.empty("SimpleDatatype", *attrs)
    w.empty("Name", ("textId", item["name"]))
    description = description_for(item["name"], texts)
    if description:
        w.empty("Description", ("textId", description))
    w.close("RecordItem")


def write_variable(w, row, texts):
    w.open("Variable", ("id", row["id"]), ("index", row["index"]),
           ("accessRights", row["accessRights"]), ("defaultValue", row["defaultValue"]),
           ("dynamic", row["dynamic"]), ("modifiesOtherVariables", row["modifiesOtherVariables"]),
           ("excludedFromDataStorage", row["excludedFromDataStorage"]),
           ("mandatory", row["mandatory"]))
    datatype = row["datatype"]
    single_values = split_values(row["single_values"])
    value_ranges = split_ranges(row["value_ranges"])
    if datatype.startswith("DatatypeRef:"):
        if single_values or value_ranges or row["record_items"] or row["array"]:
            raise ValueError(row["id"] + ": a referenced datatype cannot carry values of its own")
        w.empty("DatatypeRef", ("datatypeId", datatype[len("DatatypeRef:"):]))
    else:
        xsi_type, attrs = type_spec(datatype)
        items = parse_record_items(row["record_items"])
        if xsi_type == "ArrayT":
            array = dict(t.split("=", 1) for t in row["array"].split() if t.startswith("count="))
            if array.get("count") != dict(attrs).get("count"):
                raise ValueError(row["id"] + ": array count differs from the datatype's")
        if not (single_values or value_ranges or items or row["array"]):
            w.empty("Datatype", ("xsi:type", xsi_type), *attrs)
        else:
            w.open("Datatype", ("xsi:type", xsi_type), *attrs)
            write_values(w, single_values, value_ranges)
            for item in items:
                write_record_item(w, item, texts)
            if row["array"]:
                # "count=64 element=OctetStringT fixedLength=3": the element's own attributes follow it
                tokens = row["array"].split()
                element = [t for t in tokens if t.startswith("element=")][0][len("element="):]
                element_attrs = [tuple(t.split("=", 1)) for t in tokens[tokens.index("element=" + element) + 1:]]
                w.empty("SimpleDatatype", ("xsi:type", element), *element_attrs)
            w.close("Datatype")
    for subindex, attrs in parse_record_item_infos(row["record_item_info"]).items():
        w.empty("RecordItemInfo", ("subindex", subindex), *attrs)
    write_name_and_description(w, row)
    w.close("Variable")


def write_name_and_description(w, row):
    w.empty("Name", ("textId", row["nameTextId"]))
    if row["descriptionTextId"]:
        w.empty("Description", ("textId", row["descriptionTextId"]))


def write_named(w, tag, row, *attrs):
    w.open(tag, *attrs)
    write_name_and_description(w, row)
    w.close(tag)


def open_root(w, name):
    w.comment("Generated by iolink/standard/%s; do not edit." % GENERATOR)
    w.open(name, ("xmlns", NAMESPACE), ("xmlns:xsi", XSI))


def write_texts(w, tag, lang, texts):
    w.open(tag, ("xml:lang", lang))
    for text_id, value in texts:
        w.empty("Text", ("id", text_id), ("value", value))
    w.close(tag)


def standard_definitions(facts):
    texts = [(r["textId"], r["text"]) for r in read_table(facts, "texts-en.tsv") if r["source"] == "std"]
    known = {text_id for text_id, _ in texts}
    w = Writer()
    open_root(w, "IODDStandardDefinitions")
    w.empty("DocumentInfo", ("version", STD_VERSION[0]), ("releaseDate", STD_VERSION[1]),
            ("copyright", COPYRIGHT))
    w.open("DatatypeCollection")
    for row in read_table(facts, "datatypes.tsv"):
        attrs = [("id", row["id"]), ("xsi:type", row["xsi_type"]), ("bitLength", row["bitLength"]),
                 ("fixedLength", row["fixedLength"])]
        w.open("Datatype", *attrs)
        write_values(w, split_values(row["single_values"]), split_ranges(row["value_ranges"]))
        w.close("Datatype")
    w.close("DatatypeCollection")
    w.open("VariableCollection")
    for row in read_table(facts, "variables.tsv"):
        write_variable(w, row, known)
    w.close("VariableCollection")
    w.open("ErrorTypeCollection")
    for row in read_table(facts, "errortypes.tsv"):
        if int(row["code"]) * 256 + int(row["additionalCode"]) != int(row["code_hex"], 16):
            raise ValueError("error type %s: code and additional code disagree" % row["code_hex"])
        write_named(w, "ErrorType", row, ("code", row["code"]), ("additionalCode", row["additionalCode"]))
    w.close("ErrorTypeCollection")
    w.open("EventCollection")
    for row in read_table(facts, "events.tsv"):
        if int(row["code"]) != int(row["code_hex"], 16):
            raise ValueError("event %s: decimal and hexadecimal codes disagree" % row["code_hex"])
        write_named(w, "Event", row, ("code", row["code"]), ("type", row["type"]))
    w.close("EventCollection")
    w.open("ExternalTextCollection")
    write_texts(w, "PrimaryLanguage", "en", texts)
    w.close("ExternalTextCollection")
    w.stamp()
    w.close("IODDStandardDefinitions")
    return w.text()


def unit_definitions(facts):
    names = [(r["textId"], r["text"]) for r in read_table(facts, "texts-en.tsv") if r["source"] == "unit"]
    w = Writer()
    open_root(w, "IODDStandardUnitDefinitions")
    w.empty("DocumentInfo", ("version", UNIT_VERSION[0]), ("releaseDate", UNIT_VERSION[1]),
            ("copyright", COPYRIGHT))
    w.open("UnitCollection")
    for row in read_table(facts, "units.tsv"):
        w.empty("Unit", ("code", row["code"]), ("abbr", row["abbr"]), ("textId", row["textId"]))
    w.close("UnitCollection")
    w.open("ExternalTextCollection")
    write_texts(w, "PrimaryLanguage", "en", names)
    w.close("ExternalTextCollection")
    w.stamp()
    w.close("IODDStandardUnitDefinitions")
    return w.text()


def text_document(lang, version, texts):
    w = Writer()
    open_root(w, "ExternalTextDocument")
    w.empty("DocumentInfo", ("version", version[0]), ("releaseDate", version[1]), ("copyright", COPYRIGHT))
    write_texts(w, "Language", lang, texts)
    w.stamp()
    w.close("ExternalTextDocument")
    return w.text()


def standard_texts(facts, lang):
    return [(r["textId"], r["text"]) for r in read_table(facts, "texts-%s.tsv" % lang) if r["source"] == "std"]


def unit_texts(facts, lang):
    import unitnames
    return [(r["textId"], unitnames.translate(r["text"], lang))
            for r in read_table(facts, "texts-en.tsv") if r["source"] == "unit"]


def main(argv):
    facts = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(ROOT), "shared", "iolink-standard-facts")
    out = argv[2] if len(argv) > 2 else os.path.join(ROOT, "iolink", "standard", "StandardDefinitions")
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(out, exist_ok=True)
    files = {
        STD_FILE: standard_definitions(facts),
        UNIT_FILE: unit_definitions(facts),
    }
    for lang in ("de", "fr"):
        files["IODD-StandardDefinitions1.1-%s.xml" % lang] = text_document(lang, STD_VERSION, standard_texts(facts, lang))
        files["IODD-StandardUnitDefinitions1.1-%s.xml" % lang] = text_document(lang, UNIT_VERSION, unit_texts(facts, lang))
    for name, text in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", os.path.join(out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
