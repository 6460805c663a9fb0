#include "commands.h"

#include "base/programidentity.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>

namespace {

// Every command of the tool, in the order the help shows them.
const Command commands[] = {
    {"scan", "scan FOLDER",
     "    Prints the IODD catalogue that the program builds from FOLDER: one JSON object per\n"
     "    IODD file, in scan order (the subfolders in descending name order, then FOLDER\n"
     "    itself; every *.xml in any letter case), and before the first one of each folder an\n"
     "    object with that folder and its files (every file in it). Keys of an IODD's object:\n"
     "    path, folder, valid (the quick scan found the whole device identity, a product name\n"
     "    and the document's version and release date, as the catalogue needs them), readable\n"
     "    (the file could be opened), vendorName, productName, vendorId, deviceId,\n"
     "    ioddVersion, ioddReleaseDate, vendorLogo (as written in the file), vendorLogoFile\n"
     "    (the picture found for it), variants (a list of productId, icon and symbol) and the\n"
     "    file's stamp: stamp (intact: the CRC-32 of the file with the Stamp's crc value\n"
     "    emptied equals that value; line-ends-changed: it does once the line ends are turned\n"
     "    back into CRLF, or into LF; modified: in neither way; none: no stamp), stampCrc\n"
     "    (stored and computed, null where there is none) and stampChecker (name and version\n"
     "    of the checker that stamped it, or null).",
     runScan},
    {"match", "match FOLDER PRODUCTID",
     "    Prints which IODD of FOLDER the program takes for a sensor with PRODUCTID, as one\n"
     "    JSON object: path (null when none matches) and matchCount. Of several matches the\n"
     "    one with the newest release date wins.",
     runMatch},
    {"show", "show FILE [--lang en|de|fr]",
     "    Loads one IODD with the standard definitions as the program does for a connected\n"
     "    sensor (texts in the given language, English by default) and prints one JSON\n"
     "    object: version, language, loadMs, variables (resolved, in the device model's\n"
     "    order), menus (references in document order), menuSets, processData,\n"
     "    processDataRefs, events (device events first) and the file's stamp, stampCrc and\n"
     "    stampChecker as scan gives them.",
     runShow},
    {"decode", "decode FILE HEXFRAME [--set VARIABLE_ID[:SUBINDEX]=VALUE ...] [--lang en|de|fr]",
     "    Decodes one process data input frame (octets in hexadecimal, \"00 12 34 05\" or\n"
     "    \"00123405\") with the IODD as the program does. The --set values are stored first,\n"
     "    so that conditions such as V_ProcessDataMapping hold; conditions on variables\n"
     "    without a value do not apply. Prints one JSON object: frame, language and\n"
     "    processData, one entry per ProcessData with id, applies and, when it applies,\n"
     "    recordItems of its input: subindex, nameTextId, name, type (0 Boolean, 1 UInteger,\n"
     "    2 Integer, 3 Float32, 255 unsupported), raw (integers exactly, a Float32 that is\n"
     "    no number as \"NaN\", \"Infinity\" or \"-Infinity\", null when it cannot be\n"
     "    decoded), singleValue (text id or \"\") with singleValueText, outOfRange and, where\n"
     "    a process data reference shows the item, value (raw times the gradient, rounded to\n"
     "    digits decimals), unitCode, unit and digits. A frame must have the length of each\n"
     "    input that applies; names without text are null.",
     runDecode},
    {"encode", "encode FILE [--set PROCESSDATA_ID:SUBINDEX=VALUE ...]",
     "    Prints the process data output frame in hexadecimal: the record items of the\n"
     "    output named by the --set options (by the ProcessData id or its output's id) with\n"
     "    the given values, all others 0; without --set that of the first process data with\n"
     "    an output, as the program sends it. A value must fit its record item's bits.",
     runEncode},
    {"menus", "menus FILE [--lang en|de|fr] [--set VARIABLE_ID[:SUBINDEX]=VALUE ...]",
     "    Builds the parameter menus of one IODD as the program does for a connected sensor\n"
     "    and prints them as one JSON object: language and menus, one per Menu of the\n"
     "    MenuCollection in document order, with id, textId, name and entries in the order\n"
     "    the views list them. Each entry has kind (the class that shows it), qmlFileName,\n"
     "    id, textId, name, index (null for sub-menus), subindex, visible, valid (a value\n"
     "    has arrived), value (shown: numbers times the gradient; null for none), unit,\n"
     "    unitText, digits and gradient, and by kind: textIds and currentIndex (selections,\n"
     "    record displays, selection or number), lowerLimit, upperLimit and step (slider,\n"
     "    number edit, selection or number), maxLength\n"
     "    (text edit), nameId and buttonValue (system command), elements (array display)\n"
     "    and menuId (sub-menu). tabs gives, for each menu id the views ask for\n"
     "    (M_Identification, M_Parameter, M_Diagnosis, M_Quickstart, M_SmartAdjust), the id\n"
     "    of the menu they show (the IODD's own, else the one its role menu sets name), or\n"
     "    null; syncReads the reads that synchronising with the sensor starts, in order, each\n"
     "    with id, index and subindex (0: the whole variable). The --set values are stored\n"
     "    as if read from the device.",
     runMenus},
    {"sensorfile", "sensorfile IODD [--out FILE]",
     "    Writes the sensor file with which the simulated adapter (mavrosim --sensor FILE)\n"
     "    plays a sensor of the IODD, to FILE or standard output: vendor name, product name\n"
     "    and product id of its first variant and fallbacks for serial number and revisions;\n"
     "    every variable at its index and subindexes with the IODD's default (zero without\n"
     "    one) encoded as the sensor sends it, and its access rights; the system commands of\n"
     "    V_SystemCommand; the process data input of the first ProcessData whose condition\n"
     "    holds for the defaults, every number a ramp or a sine over its octets (over the\n"
     "    low octets that stay within a valid range that ends below its width), and the\n"
     "    length of its output. A record the simulator cannot rebuild from its subindexes\n"
     "    (bit fields, gaps) also answers subindex 0 with the whole record.",
     runSensorFile},
    {"import", "import ZIP... [--into DIR]",
     "    Imports IODD packages (zip files as makers ship them) into DIR, by default the\n"
     "    program's stored IODD folder: each IODD with its language files and the pictures\n"
     "    it names goes into a subfolder named after the IODD file; every IODD of a package\n"
     "    and every zip inside a zip is imported as a package of its own. An IODD whose bytes\n"
     "    the folder holds already is not copied again, and nothing that exists is\n"
     "    overwritten. A package is refused before anything is written when an entry leaves\n"
     "    the folder (\"..\", an absolute path, a drive), is a link, a device file or\n"
     "    encrypted, or passes a limit: an entry unpacking to more than 64 MiB, all entries\n"
     "    to more than 256 MiB, an entry above 1 MiB compressed 100 to 1 or more, a file over\n"
     "    128 MiB, more than 10000 entries, zips nested more than 2 deep. Prints one JSON\n"
     "    object per package: package, status (imported, already there, not imported,\n"
     "    refused, holds packages), reason, iodds (file, status, reason, folder, files,\n"
     "    missingPictures), skipped (entry, reason) and packages (the zips inside). Exits\n"
     "    with 2 when a package was refused or not imported.",
     runImport},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's identity, so that import finds the program's stored IODD folder.
    ProgramIdentity::apply();

    const CommandLine::Tool tool{
        "parvella-iodd",
        "Reads IODD files (IO-Link device descriptions) with the same code as the Parvella\n"
        "program and prints what it finds as JSON.",
        "Exit codes: 0 success, 1 usage error, 2 a file or folder that cannot be read or\n"
        "does not fit the request (the reason is printed on standard error).",
        commands, std::size(commands)};
    return CommandLine::runTool(tool, QCoreApplication::arguments().mid(1));
}
