<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../qml/desktop/AboutDialog.qml" line="+23"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>ApplicationSettings</name>
    <message>
        <location filename="../base/applicationsettings.cpp" line="+80"/>
        <source>The settings could not be stored in %1: %2. Your changes last until the program ends.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2. Ihre Änderungen gelten bis zum Ende des Programms.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>the disk did not take the whole file (is it full?)</source>
        <translation>der Datenträger hat die Datei nicht ganz aufgenommen (ist er voll?)</translation>
    </message>
</context>
<context>
    <name>BottomPanel</name>
    <message>
        <location filename="../qml/desktop/BottomPanel.qml" line="+87"/>
        <source>Events (%1, %2 active)</source>
        <translation>Ereignisse (%1, %2 aktiv)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Events (%1)</source>
        <translation>Ereignisse (%1)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Communication log</source>
        <translation>Kommunikationsprotokoll</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>Copied %n event(s).</source>
        <translation>
            <numerusform>%n Ereignis kopiert.</numerusform>
            <numerusform>%n Ereignisse kopiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Copied %n line(s).</source>
        <translation>
            <numerusform>%n Zeile kopiert.</numerusform>
            <numerusform>%n Zeilen kopiert.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Export the events to a file</source>
        <translation>Ereignisse in eine Datei exportieren</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Clear the events</source>
        <translation>Ereignisse löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear the communication log</source>
        <translation>Kommunikationsprotokoll löschen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Export the events</source>
        <translation>Ereignisse exportieren</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Tab-separated text (*.tsv *.txt)</source>
        <translation>Tabulatorgetrennter Text (*.tsv *.txt)</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Saved %n event(s).</source>
        <translation>
            <numerusform>%n Ereignis gespeichert.</numerusform>
            <numerusform>%n Ereignisse gespeichert.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommunicationHandler</name>
    <message>
        <location filename="../communication/communicationhandler.cpp" line="+119"/>
        <source>Writing the master password is not supported</source>
        <translation>Das Schreiben des Master-Passworts wird nicht unterstützt</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Unsupported index.</source>
        <translation>Nicht unterstützter Index.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Setting value failed for %1

%2.

Value read again.</source>
        <translation>Wert setzen fehlgeschlagen für %1

%2

Wert erneut lesen.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Command accepted: %1</source>
        <translation>Befehl angenommen: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Setting value succeeded for %1</source>
        <translation>Wert setzen erfolgreich für %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Command failed: %1

%2.</source>
        <translation>Befehl fehlgeschlagen: %1

%2.</translation>
    </message>
</context>
<context>
    <name>CommunicationLogView</name>
    <message>
        <location filename="../qml/desktop/CommunicationLogView.qml" line="+33"/>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Octets</source>
        <translation>Oktette</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>→ sent</source>
        <translation>→ gesendet</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>← received</source>
        <translation>← empfangen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>write</source>
        <translation>schreiben</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>read</source>
        <translation>lesen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>No reads or writes yet.</source>
        <translation>Noch keine Lese- oder Schreibzugriffe.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect a sensor to see its reads and writes.</source>
        <translation>Verbinden Sie einen Sensor, um seine Lese- und Schreibzugriffe zu sehen.</translation>
    </message>
</context>
<context>
    <name>CommunicationQueue</name>
    <message>
        <location filename="../communication/communicationqueue.h" line="+26"/>
        <source>Not writable</source>
        <translation>Nicht beschreibbar</translation>
    </message>
</context>
<context>
    <name>CommunicationTask</name>
    <message>
        <location filename="../communication/communicationtask.cpp" line="+97"/>
        <source>Unknown command %1</source>
        <translation>Unbekannter Befehl %1</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <location filename="../qml/desktop/ConnectionDialog.qml" line="+20"/>
        <source>Connecting</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Updating Parameter </source>
        <translation>Parameter aktualisieren </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Waiting For Device</source>
        <translation>Warten auf Gerät</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ContentDesktop</name>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="+87"/>
        <source>Parvella RAVavo Zured - Norvane GmbH</source>
        <translation>Parvella RAVavo Zured - Norvane GmbH</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Connecting</source>
        <translation>Verbindungsaufbau</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reading parameters</source>
        <translation>Parameter werden gelesen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Manage IODDs</source>
        <translation>IODDs &amp;verwalten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Import IODD package…</source>
        <translation>IODD-Paket &amp;importieren…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sa&amp;ve parameters…</source>
        <translation>Parameter &amp;speichern…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Restore parameters…</source>
        <translation>Parameter &amp;wiederherstellen…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Compare with file…</source>
        <translation>Mit &amp;Datei vergleichen…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Compare with &amp;defaults</source>
        <translation>Mit V&amp;oreinstellungen vergleichen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Undo last restore</source>
        <translation>Letzte Wiederherstellung &amp;rückgängig machen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Events</source>
        <translation>&amp;Ereignisse</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Communication log</source>
        <translation>&amp;Kommunikationsprotokoll</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Check for &amp;Updates</source>
        <translation>Nach &amp;Updates suchen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>Identification</source>
        <translation>Identifikationsdaten</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+9"/>
        <source>Quickstart</source>
        <translation>Quickstart</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Observation</source>
        <translation>Beobachtung</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Diagnosis</source>
        <translation>Betriebsdaten</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Process Data</source>
        <translation>Live Ansicht</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Events: %1 (%2 active)</source>
        <translation>Ereignisse: %1 (%2 aktiv)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Events: %1</source>
        <translation>Ereignisse: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Communication log</source>
        <translation>Kommunikationsprotokoll</translation>
    </message>
    <message>
        <location line="-565"/>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
</context>
<context>
    <name>CurrentProcessDataGroupBox</name>
    <message>
        <location filename="../qml/desktop/CurrentProcessDataGroupBox.qml" line="+36"/>
        <source>Process data</source>
        <translation>Live Ansicht</translation>
    </message>
</context>
<context>
    <name>DevicesListView</name>
    <message>
        <location filename="../qml/desktop/DevicesListView.qml" line="+181"/>
        <source>(Sensor not accessible)</source>
        <translation>(Sensor nicht erreichbar)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>(Missing IODD)</source>
        <translation>(Fehlende IODD)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>(Latest IODD)</source>
        <translation>(Letzte IODD)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>No IO-Link adapter found.

Plug a mavroInterface USB adapter into this computer and connect the sensor to it; the list is searched again every 10 seconds.

On Linux the serial ports belong to the group dialout. If the adapter is plugged in and not listed, add your user to it (sudo adduser $USER dialout) and log in again.</source>
        <translation>Kein IO-Link-Adapter gefunden.

Stecken Sie einen mavroInterface-USB-Adapter an diesen Computer und schließen Sie den Sensor daran an; die Liste wird alle 10 Sekunden neu durchsucht.

Unter Linux gehören die seriellen Schnittstellen der Gruppe dialout. Ist der Adapter eingesteckt und erscheint nicht, nehmen Sie Ihren Benutzer in diese Gruppe auf (sudo adduser $USER dialout) und melden Sie sich neu an.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The adapters found have no IO-Link sensor that answers.

Check the sensor&apos;s cable, or untick &quot;Filter USB Devices&quot; in the settings to see every port.</source>
        <translation>An den gefundenen Adaptern antwortet kein IO-Link-Sensor.

Prüfen Sie das Kabel des Sensors, oder schalten Sie in den Einstellungen „USB-Geräte filtern“ aus, um alle Schnittstellen zu sehen.</translation>
    </message>
</context>
<context>
    <name>DevicesPane</name>
    <message>
        <location filename="../qml/desktop/DevicesPane.qml" line="+30"/>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message numerus="yes">
        <location line="+104"/>
        <source>%n more waiting</source>
        <translation>
            <numerusform>%n weitere Meldung wartet</numerusform>
            <numerusform>%n weitere Meldungen warten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EventHistoryModel</name>
    <message>
        <location filename="../devices/eventhistorymodel.cpp" line="+137"/>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Severity</source>
        <translation>Schweregrad</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot save the events to %1: %2</source>
        <translation>Die Ereignisse können nicht in %1 gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>EventList</name>
    <message>
        <location filename="../qml/desktop/EventList.qml" line="+51"/>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Severity</source>
        <translation>Schweregrad</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Reported by %1</source>
        <translation>Gemeldet von %1</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>No events in this session.</source>
        <translation>In dieser Sitzung noch keine Ereignisse.</translation>
    </message>
</context>
<context>
    <name>IODDDetailsPane</name>
    <message>
        <location filename="../qml/desktop/IODDDetailsPane.qml" line="+31"/>
        <source>Intact</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line ends changed, content intact</source>
        <translation>Zeilenenden geändert, Inhalt unverändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modified (stamp %1, file %2)</source>
        <translation>Verändert (Stempel %1, Datei %2)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No stamp</source>
        <translation>Kein Stempel</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Undefined</source>
        <translation>Unbestimmt</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Device Details</source>
        <translation>Gerätedetails</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Product Name</source>
        <translation>Produktname</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor Name</source>
        <translation>Herstellername</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>IODD Version</source>
        <translation>IODD Version</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor ID</source>
        <translation>Hersteller-ID</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>IODD Stamp</source>
        <translation>IODD-Stempel</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stamped by</source>
        <translation>Gestempelt von</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No checker named</source>
        <translation>Kein Prüfprogramm genannt</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>IODD Content</source>
        <translation>IODD Inhalt</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>No IODDs found in current search path</source>
        <translation>Keine IODDs im aktuellen Suchpfad gefunden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Please install the Norvane IODD package and select the folder containing the IODDs. Without IODDs you will not be able to connect to any IOLink devices.</source>
        <translation>Bitte installieren Sie das Norvane IODD-Paket und wählen Sie den Ordner mit den IODDs. Ohne IODDs können Sie keine Verbindung zu IO-Link Geräten herstellen.</translation>
    </message>
</context>
<context>
    <name>IODDDialog</name>
    <message>
        <location filename="../qml/desktop/IODDDialog.qml" line="+55"/>
        <source>IODD Management</source>
        <translation>IODD Verwaltung</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>IODDs available</source>
        <translation>IODDs verfügbar</translation>
    </message>
    <message>
        <location line="+129"/>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IODDs in</source>
        <translation>IODDs in</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, and %1 for this run only in %2</source>
        <translation>, dazu %1 nur für diesen Lauf in %2</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Drop IODD packages (zip files) to import them</source>
        <translation>IODD-Pakete (Zip-Dateien) hier ablegen, um sie zu importieren</translation>
    </message>
</context>
<context>
    <name>IODDEntry</name>
    <message>
        <location filename="../catalogue/ioddentry.cpp" line="+134"/>
        <source>undefined</source>
        <translation>Undefiniert</translation>
    </message>
</context>
<context>
    <name>IODDFolderDialog</name>
    <message>
        <location filename="../qml/desktop/IODDFolderDialog.qml" line="+42"/>
        <source>IODD Directory</source>
        <translation>IODD Verzeichnis</translation>
    </message>
</context>
<context>
    <name>IODDImportReport</name>
    <message>
        <location filename="../qml/desktop/IODDImportReport.qml" line="+17"/>
        <source>Imported</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Already there</source>
        <translation>Bereits vorhanden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not imported</source>
        <translation>Nicht importiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Holds packages</source>
        <translation>Enthält Pakete</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Importing IODD packages…</source>
        <translation>IODD-Pakete werden importiert…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IODD package import</source>
        <translation>Import von IODD-Paketen</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Pictures it names that the package lacks: %1</source>
        <translation>Genannte Bilder, die im Paket fehlen: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Skipped %1: %2</source>
        <translation>Übersprungen %1: %2</translation>
    </message>
</context>
<context>
    <name>IODDPackageChooser</name>
    <message>
        <location filename="../qml/desktop/IODDPackageChooser.qml" line="+30"/>
        <source>Import IODD package</source>
        <translation>IODD-Paket importieren</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>IODD packages (*.zip)</source>
        <translation>IODD-Pakete (*.zip)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>IOLinkDevice</name>
    <message>
        <location filename="../devices/iolinkdevice.cpp" line="+303"/>
        <source>The adapter has stopped answering.</source>
        <translation>Der Adapter antwortet nicht mehr.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot connect the adapter on %1.</source>
        <translation>Der Adapter an %1 kann nicht verbunden werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connection lost on %1.</source>
        <translation>Verbindung an %1 verloren.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Can not read the IODD %1</source>
        <translation>Die IODD %1 kann nicht gelesen werden</translation>
    </message>
    <message numerus="yes">
        <location line="+24"/>
        <source>%n parameters could not be read from the sensor:</source>
        <translation>
            <numerusform>%n Parameter konnte nicht vom Sensor gelesen werden:</numerusform>
            <numerusform>%n Parameter konnten nicht vom Sensor gelesen werden:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IOLinkSerialDevice</name>
    <message>
        <location filename="../devices/iolinkserialdevice.cpp" line="+44"/>
        <source>%1 (cannot be opened)</source>
        <translation>%1 (kann nicht geöffnet werden)</translation>
    </message>
    <message>
        <location line="+92"/>
        <source>Event (%1): %2
Code: %3
Mode: %4</source>
        <translation>Ereignis (%1): %2
Code: %3
Modus: %4</translation>
    </message>
</context>
<context>
    <name>IoddImportNote</name>
    <message>
        <location filename="../catalogue/ioddpackagereport.cpp" line="+13"/>
        <source>cannot read the file: %1</source>
        <translation>die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file is larger than %1 MiB</source>
        <translation>die Datei ist größer als %1 MiB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a zip archive, or an incomplete one</source>
        <translation>kein Zip-Archiv oder ein unvollständiges</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive is incomplete or inconsistent</source>
        <translation>das Zip-Archiv ist unvollständig oder widersprüchlich</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive holds a name twice</source>
        <translation>das Zip-Archiv enthält einen Namen zweimal</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive is broken: %1</source>
        <translation>das Zip-Archiv ist beschädigt: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive holds more than %1 entries</source>
        <translation>das Zip-Archiv enthält mehr als %1 Einträge</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>zip archives nested more than %1 deep</source>
        <translation>Zip-Archive mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an entry has no name</source>
        <translation>ein Eintrag hat keinen Namen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; has an absolute path</source>
        <translation>Eintrag „%1“ hat einen absoluten Pfad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; names a drive</source>
        <translation>Eintrag „%1“ nennt ein Laufwerk</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; leaves its folder (&quot;..&quot;)</source>
        <translation>Eintrag „%1“ verlässt seinen Ordner („..“)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; has control characters in its name</source>
        <translation>Eintrag „%1“ hat Steuerzeichen im Namen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is a symbolic link</source>
        <translation>Eintrag „%1“ ist ein symbolischer Link</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is a device or another special file</source>
        <translation>Eintrag „%1“ ist ein Gerät oder eine andere Spezialdatei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is encrypted</source>
        <translation>Eintrag „%1“ ist verschlüsselt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is compressed in a way that cannot be read</source>
        <translation>Eintrag „%1“ ist auf eine nicht lesbare Weise komprimiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to more than %2 MiB</source>
        <translation>Eintrag „%1“ entpackt sich zu mehr als %2 MiB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is compressed more than %2 to 1</source>
        <translation>Eintrag „%1“ ist stärker als %2 zu 1 komprimiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the entries unpack to more than %1 MiB in all</source>
        <translation>die Einträge entpacken sich zu mehr als %1 MiB insgesamt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to more than its header says</source>
        <translation>Eintrag „%1“ entpackt sich zu mehr, als sein Kopf angibt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to less than its header says</source>
        <translation>Eintrag „%1“ entpackt sich zu weniger, als sein Kopf angibt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; cannot be unpacked: %2</source>
        <translation>Eintrag „%1“ kann nicht entpackt werden: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>holds no IODD file</source>
        <translation>enthält keine IODD-Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the import was cancelled</source>
        <translation>der Import wurde abgebrochen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the same file is already there: %1</source>
        <translation>dieselbe Datei ist bereits vorhanden: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is already there with other content</source>
        <translation>%1 ist bereits mit anderem Inhalt vorhanden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot move the unpacked files to %1</source>
        <translation>die entpackten Dateien können nicht nach %1 verschoben werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not an IODD, language or picture file</source>
        <translation>keine IODD-, Sprach- oder Bilddatei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an XML file that is not well-formed</source>
        <translation>eine XML-Datei, die nicht wohlgeformt ist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an XML document but no IODD (root element %1)</source>
        <translation>ein XML-Dokument, aber keine IODD (Wurzelelement %1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a language file of no IODD in the package</source>
        <translation>eine Sprachdatei keiner IODD des Pakets</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a picture that no IODD of the package names</source>
        <translation>ein Bild, das keine IODD des Pakets nennt</translation>
    </message>
</context>
<context>
    <name>IsduError</name>
    <message>
        <location filename="../communication/isduerror.cpp" line="+12"/>
        <source>The sensor&apos;s application failed without saying why</source>
        <translation>Die Anwendung des Sensors ist ohne Angabe eines Grundes fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor has no parameter with this index</source>
        <translation>Der Sensor hat keinen Parameter mit diesem Index</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter has no such subindex</source>
        <translation>Der Parameter hat keinen solchen Subindex</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor cannot serve this request at the moment</source>
        <translation>Der Sensor kann diese Anfrage im Moment nicht bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor is operated locally and cannot serve this request now</source>
        <translation>Der Sensor wird vor Ort bedient und kann diese Anfrage jetzt nicht bearbeiten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sensor&apos;s own operation does not allow this request now</source>
        <translation>Der Betrieb des Sensors lässt diese Anfrage jetzt nicht zu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor denies access to this parameter</source>
        <translation>Der Sensor verweigert den Zugriff auf diesen Parameter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is out of range</source>
        <translation>Der Wert liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is above the upper limit</source>
        <translation>Der Wert liegt über der oberen Grenze</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is below the lower limit</source>
        <translation>Der Wert liegt unter der unteren Grenze</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is too long</source>
        <translation>Der Wert ist zu lang</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is too short</source>
        <translation>Der Wert ist zu kurz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor does not offer this function</source>
        <translation>Der Sensor bietet diese Funktion nicht an</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This function of the sensor is not available at the moment</source>
        <translation>Diese Funktion des Sensors ist im Moment nicht verfügbar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter values are not valid together</source>
        <translation>Die Parameterwerte sind zusammen nicht gültig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter values contradict each other</source>
        <translation>Die Parameterwerte widersprechen einander</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s application is not ready</source>
        <translation>Die Anwendung des Sensors ist nicht bereit</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The sensor refused the request</source>
        <translation>Der Sensor hat die Anfrage abgelehnt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 (ISDU error 0x%2)</source>
        <translation>%1 (ISDU-Fehler 0x%2)</translation>
    </message>
</context>
<context>
    <name>IsduLink</name>
    <message>
        <location filename="../parametersets/isdulink.cpp" line="+24"/>
        <source>The sensor is no longer there.</source>
        <translation>Der Sensor ist nicht mehr da.</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>The sensor is not connected.</source>
        <translation>Der Sensor ist nicht verbunden.</translation>
    </message>
</context>
<context>
    <name>MavroCommCommunicationHandler</name>
    <message>
        <location filename="../communication/mavrocommcommunicationhandler.cpp" line="+118"/>
        <location line="+28"/>
        <location line="+94"/>
        <source>IOLink not connected</source>
        <translation>IO-Link nicht verbunden</translation>
    </message>
    <message>
        <location line="-67"/>
        <source>IOLink not conected</source>
        <translation>IO-Link nicht verbunden</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>IO-Link device inaccessible on %1.</source>
        <translation>IO-Link Gerät unzugänglich auf %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IOLink device disconnected</source>
        <translation>IO-Link Gerät nicht angeschlossen</translation>
    </message>
    <message>
        <location line="-95"/>
        <location line="+96"/>
        <location line="+133"/>
        <location line="+1"/>
        <source>IOLink lost connection</source>
        <translation>IO-Link Verbindung verloren</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>IO-Link error on %1.

%2.</source>
        <translation>IO-Link Fehler bei %1.

%2.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>IO-Link error on %1.

ISDU error: %2, code: %3.</source>
        <translation>IO-Link Fehler bei %1.

ISDU-Fehler: %2, Code: %3.</translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>The sensor did not answer %n requests in a row.</source>
        <translation>
            <numerusform>Der Sensor hat %n Anfrage nicht beantwortet.</numerusform>
            <numerusform>Der Sensor hat %n Anfragen in Folge nicht beantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>IO-Link error on %1.</source>
        <translation>IO-Link-Fehler an %1.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+18"/>
        <source>IOLink communication error</source>
        <translation>IO-Link Kommunikationsfehler</translation>
    </message>
    <message numerus="yes">
        <location line="-7"/>
        <source>%n polls in a row failed.</source>
        <translation>
            <numerusform>%n Abfrage schlug fehl.</numerusform>
            <numerusform>%n Abfragen schlugen in Folge fehl.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Polls failed for %1 ms.</source>
        <translation>Abfragen schlugen %1 ms lang fehl.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Connection lost on %1.</source>
        <translation>Verbindung an %1 verloren.</translation>
    </message>
</context>
<context>
    <name>MavroCommConnectionHandler</name>
    <message>
        <location filename="../devices/mavrocommconnectionhandler.cpp" line="+126"/>
        <source>No adapter answered.</source>
        <translation>Kein Adapter hat geantwortet.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Cannot connect the adapter on %1.</source>
        <translation>Der Adapter an %1 kann nicht verbunden werden.</translation>
    </message>
</context>
<context>
    <name>MenuEntry</name>
    <message>
        <location filename="../menus/menuentry.cpp" line="+250"/>
        <source>Enter a value from %1 to %2.</source>
        <translation>Geben Sie einen Wert von %1 bis %2 ein.</translation>
    </message>
</context>
<context>
    <name>MenuEntryArrayDisplay</name>
    <message>
        <location filename="../qml/desktop/MenuEntryArrayDisplay.qml" line="+17"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>MenuEntryBase</name>
    <message>
        <location filename="../qml/common/MenuEntryBase.qml" line="+36"/>
        <source>Differs from the default</source>
        <translation>Weicht von der Vorgabe ab</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+2"/>
        <source>Default: %1</source>
        <translation>Vorgabe: %1</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Write-only: the sensor does not give this value back.</source>
        <translation>Nur schreibbar: Der Sensor gibt diesen Wert nicht zurück.</translation>
    </message>
</context>
<context>
    <name>MenuEntryRecordSelection</name>
    <message>
        <location filename="../qml/common/MenuEntryRecordSelection.qml" line="+19"/>
        <source>Differs from the default</source>
        <translation>Weicht von der Vorgabe ab</translation>
    </message>
</context>
<context>
    <name>MenuEntrySelectionOrNumber</name>
    <message>
        <location filename="../qml/common/MenuEntrySelectionOrNumber.qml" line="+35"/>
        <source>Other value</source>
        <translation>Anderer Wert</translation>
    </message>
</context>
<context>
    <name>MenuEntrySystemCommand</name>
    <message>
        <location filename="../qml/common/MenuEntrySystemCommand.qml" line="+66"/>
        <source>Send “%1”?</source>
        <translation>„%1“ senden?</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>This command resets, restores or restarts the sensor. Settings may be lost and the sensor may stop measuring for a moment.</source>
        <translation>Dieser Befehl setzt den Sensor zurück, stellt ihn wieder her oder startet ihn neu. Einstellungen können verloren gehen, und der Sensor misst womöglich kurz nicht.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>MenuEntryTextEdit</name>
    <message>
        <location filename="../menus/menuentrytextedit.cpp" line="+73"/>
        <source>Enter up to %1 octets in hexadecimal, such as 12 AB 07.</source>
        <translation>Geben Sie bis zu %1 Oktette hexadezimal ein, etwa 12 AB 07.</translation>
    </message>
    <message>
        <source>Enter a date and time in UTC between 1900 and 2036, such as 2027-01-03T11:55:00.25Z.</source>
        <translation>Geben Sie ein Datum mit Uhrzeit in UTC zwischen 1900 und 2036 ein, etwa 2027-01-03T11:55:00.25Z.</translation>
    </message>
    <message>
        <source>Enter a duration such as PT1H30M, PT0.5S or -P1DT2H.</source>
        <translation>Geben Sie eine Dauer ein, etwa PT1H30M, PT0.5S oder -P1DT2H.</translation>
    </message>
    <message>
        <location filename="../qml/common/MenuEntryTextEdit.qml" line="+16"/>
        <source>Maximum length is </source>
        <translation>Maximale Länge ist </translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Your text goes here</source>
        <translation>Ihr Text steht hier</translation>
    </message>
</context>
<context>
    <name>MenuEntryUndefined</name>
    <message>
        <location filename="../qml/common/MenuEntryUndefined.qml" line="+14"/>
        <source>Undefined Entry, id:</source>
        <translation>Undefinierter Eintrag, id:</translation>
    </message>
</context>
<context>
    <name>NumberField</name>
    <message>
        <location filename="../qml/common/NumberField.qml" line="+29"/>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Not a number. Allowed: %1.</source>
        <translation>Keine Zahl. Erlaubt: %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out of range. Allowed: %1.</source>
        <translation>Außerhalb des Bereichs. Erlaubt: %1.</translation>
    </message>
</context>
<context>
    <name>ParameterScope</name>
    <message>
        <location filename="../parametersets/parameterscope.cpp" line="+83"/>
        <source>a write-only item keeps the record from being read whole</source>
        <translation>ein nur beschreibbarer Eintrag verhindert, dass der Datensatz als Ganzes gelesen wird</translation>
    </message>
</context>
<context>
    <name>ParameterSet</name>
    <message>
        <location filename="../parametersets/parameterset.cpp" line="+80"/>
        <source>parameter %1</source>
        <translation>Parameter %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not an object</source>
        <translation>%1 ist kein Objekt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 has no index from 0 to 65535</source>
        <translation>%1 hat keinen Index von 0 bis 65535</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (index %2) has no subindex from 0 to 255</source>
        <translation>%1 (Index %2) hat keinen Subindex von 0 bis 255</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 (index %2) has no octets in hexadecimal (&quot;hex&quot;)</source>
        <translation>%1 (Index %2) hat keine Oktette in Hexadezimal (&quot;hex&quot;)</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>the file has the format %1; this program reads %2</source>
        <translation>die Datei hat das Format %1; dieses Programm liest %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not a parameter set (the format &quot;%1&quot; is missing)</source>
        <translation>kein Parametersatz (das Format &quot;%1&quot; fehlt)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file has no list of parameters</source>
        <translation>die Datei hat keine Liste von Parametern</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>index %1, subindex %2 is in the file twice</source>
        <translation>Index %1, Subindex %2 steht zweimal in der Datei</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not JSON: %2 at offset %3</source>
        <translation>%1 ist kein JSON: %2 bei Position %3</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 holds no JSON object</source>
        <translation>%1 enthält kein JSON-Objekt</translation>
    </message>
</context>
<context>
    <name>ParameterSetBackup</name>
    <message>
        <location filename="../parametersets/parametersetbackup.cpp" line="+26"/>
        <source>The sensor is not connected.</source>
        <translation>Der Sensor ist nicht verbunden.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Parameter des Sensors werden gelesen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The sensor was disconnected; nothing was saved.</source>
        <translation>Die Verbindung zum Sensor wurde getrennt; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Saved %1 parameters in %2.</source>
        <translation>%1 Parameter in %2 gespeichert.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Could not be read: %1 (the file names them with the reason).</source>
        <translation>Nicht lesbar: %1 (die Datei nennt sie mit dem Grund).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The vendor and device id could not be read (%1); the file cannot be restored.</source>
        <translation>Hersteller- und Geräte-ID konnten nicht gelesen werden (%1); die Datei kann nicht wiederhergestellt werden.</translation>
    </message>
</context>
<context>
    <name>ParameterSetComparison</name>
    <message>
        <location filename="../parametersets/parametersetcomparison.cpp" line="+45"/>
        <source>The sensor is not connected.</source>
        <translation>Der Sensor ist nicht verbunden.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Parameter des Sensors werden gelesen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sensor was disconnected.</source>
        <translation>Die Verbindung zum Sensor wurde getrennt.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>IODD default: %1</source>
        <translation>IODD-Voreinstellung: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In the file: %1</source>
        <translation>In der Datei: %1</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>The sensor&apos;s parameters are as in the file.</source>
        <translation>Die Parameter des Sensors sind wie in der Datei.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Differences from the file: %1.</source>
        <translation>Abweichungen von der Datei: %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file is for vendor id %1, device id %2; the sensor has vendor id %3, device id %4.</source>
        <translation>Die Datei ist für Hersteller-ID %1, Geräte-ID %2; der Sensor hat Hersteller-ID %3, Geräte-ID %4.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Every parameter with a default in the IODD is at its default.</source>
        <translation>Jeder Parameter mit einer Voreinstellung in der IODD steht auf seiner Voreinstellung.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Differences from the IODD&apos;s defaults: %1.</source>
        <translation>Abweichungen von den Voreinstellungen der IODD: %1.</translation>
    </message>
</context>
<context>
    <name>ParameterSetController</name>
    <message>
        <location filename="../parametersets/parametersetcontroller.cpp" line="+63"/>
        <source>A parameter set job is still running.</source>
        <translation>Ein Parametersatz-Auftrag läuft noch.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No sensor is connected.</source>
        <translation>Kein Sensor ist verbunden.</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>There is no restore of this sensor to undo.</source>
        <translation>Für diesen Sensor gibt es keine Wiederherstellung zum Rückgängigmachen.</translation>
    </message>
</context>
<context>
    <name>ParameterSetFileChooser</name>
    <message>
        <location filename="../qml/desktop/ParameterSetFileChooser.qml" line="+35"/>
        <source>Save parameters</source>
        <translation>Parameter speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore parameters</source>
        <translation>Parameter wiederherstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compare with file</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Parameter sets (*.json)</source>
        <translation>Parametersätze (*.json)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ParameterSetReading</name>
    <message>
        <location filename="../parametersets/parametersetreading.cpp" line="+31"/>
        <source>the direct parameter page is too short</source>
        <translation>die Direktparameterseite ist zu kurz</translation>
    </message>
    <message>
        <location line="+121"/>
        <source>The sensor was disconnected.</source>
        <translation>Die Verbindung zum Sensor wurde getrennt.</translation>
    </message>
</context>
<context>
    <name>ParameterSetReport</name>
    <message>
        <location filename="../qml/desktop/ParameterSetReport.qml" line="+21"/>
        <source>Save parameters</source>
        <translation>Parameter speichern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore parameters</source>
        <translation>Parameter wiederherstellen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compare parameters</source>
        <translation>Parameter vergleichen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Written</source>
        <translation>Geschrieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Would be written</source>
        <translation>Würde geschrieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not written</source>
        <translation>Nicht geschrieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs after writing</source>
        <translation>Weicht nach dem Schreiben ab</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not in the IODD</source>
        <translation>Nicht in der IODD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Does not fit the IODD</source>
        <translation>Passt nicht zur IODD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not readable</source>
        <translation>Nicht lesbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read-only, not written</source>
        <translation>Nur lesbar, nicht geschrieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not in the file</source>
        <translation>Nicht in der Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs</source>
        <translation>Weicht ab</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Sensor: %1</source>
        <translation>Sensor: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default: %1</source>
        <translation>Voreinstellung: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+3"/>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Before: %1</source>
        <translation>Vorher: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read back: %1</source>
        <translation>Zurückgelesen: %1</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>Restore all the same</source>
        <translation>Trotzdem wiederherstellen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The sensor&apos;s set from before is kept in %1</source>
        <translation>Der bisherige Parametersatz des Sensors ist gesichert in %1</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Clear marks</source>
        <translation>Markierungen entfernen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ParameterSetRestore</name>
    <message>
        <location filename="../parametersets/parametersetrestore.cpp" line="+90"/>
        <source>The sensor is not connected. Nothing was written.</source>
        <translation>Der Sensor ist nicht verbunden. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Checking the sensor</source>
        <translation>Sensor wird geprüft</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The file names no vendor and device id, so it cannot be checked against the sensor. Nothing was written.</source>
        <translation>Die Datei nennt keine Hersteller- und Geräte-ID und kann daher nicht mit dem Sensor abgeglichen werden. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The sensor&apos;s vendor and device id cannot be read (%1). Nothing was written.</source>
        <translation>Hersteller- und Geräte-ID des Sensors können nicht gelesen werden (%1). Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file is for vendor id %1, device id %2; the sensor has vendor id %3, device id %4. Nothing was written.</source>
        <translation>Die Datei ist für Hersteller-ID %1, Geräte-ID %2; der Sensor hat Hersteller-ID %3, Geräte-ID %4. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The file was saved from firmware &quot;%1&quot;; the sensor has &quot;%2&quot;.</source>
        <translation>Die Datei wurde von Firmware &quot;%1&quot; gespeichert; der Sensor hat &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file was saved with IODD revision %1; the sensor&apos;s IODD is %2.</source>
        <translation>Die Datei wurde mit IODD-Revision %1 gespeichert; die IODD des Sensors ist %2.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Restore it all the same?</source>
        <translation>Trotzdem wiederherstellen?</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Not restored: %1 Nothing was written.</source>
        <translation>Nicht wiederhergestellt: %1 Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Parameter des Sensors werden gelesen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sensor was disconnected. Nothing was written.</source>
        <translation>Die Verbindung zum Sensor wurde getrennt. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the sensor is locked</source>
        <translation>der Sensor ist gesperrt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor is locked against parameter changes (Device Access Locks: parameter access). Unlock it, then restore again. Nothing was written.</source>
        <translation>Der Sensor ist gegen Parameteränderungen gesperrt (Gerätezugriffssperren: Parameterzugriff). Entsperren Sie ihn und stellen Sie dann erneut wieder her. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Dry run: %1 would be written, %2 are already as in the file. Nothing was written.</source>
        <translation>Probelauf: %1 würden geschrieben, %2 sind schon wie in der Datei. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Writing the parameters</source>
        <translation>Parameter werden geschrieben</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>%1 octets where the IODD has %2</source>
        <translation>%1 Oktette, wo die IODD %2 hat</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>not read at the backup: %1</source>
        <translation>bei der Sicherung nicht gelesen: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the IODD has no writable parameter at index %1, subindex %2</source>
        <translation>die IODD hat keinen beschreibbaren Parameter bei Index %1, Subindex %2</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>the sensor&apos;s set could not be kept</source>
        <translation>der Parametersatz des Sensors konnte nicht gesichert werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s current set could not be kept in %1 (%2), so nothing was written.</source>
        <translation>Der aktuelle Parametersatz des Sensors konnte nicht in %1 gesichert werden (%2), daher wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no such folder</source>
        <translation>kein solcher Ordner</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The sensor refused ParamDownloadStart (%1).</source>
        <translation>Der Sensor hat ParamDownloadStart abgelehnt (%1).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The sensor refused the parameter set as a whole at %1 (%2).</source>
        <translation>Der Sensor hat den Parametersatz als Ganzes bei %1 abgelehnt (%2).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The sensor refused %1 (index %2, subindex %3: %4); the download was broken off with ParamBreak.</source>
        <translation>Der Sensor hat %1 abgelehnt (Index %2, Subindex %3: %4); die Übertragung wurde mit ParamBreak abgebrochen.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>dropped with the download</source>
        <translation>mit der Übertragung verworfen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Breaking off the download</source>
        <translation>Übertragung wird abgebrochen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ParamBreak was refused too (%1).</source>
        <translation>ParamBreak wurde ebenfalls abgelehnt (%1).</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+12"/>
        <source>The sensor was disconnected during the restore; what it took is unknown.</source>
        <translation>Die Verbindung zum Sensor wurde während der Wiederherstellung getrennt; was er übernommen hat, ist unbekannt.</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Reading back</source>
        <translation>Wird zurückgelesen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>could not be read back: %1</source>
        <translation>konnte nicht zurückgelesen werden: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the sensor holds %1 instead of %2</source>
        <translation>der Sensor hat %1 statt %2</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The sensor keeps its parameters as they were.</source>
        <translation>Der Sensor behält seine Parameter wie zuvor.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s parameters are no longer as before.</source>
        <translation>Die Parameter des Sensors sind nicht mehr wie zuvor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Restored: %1 written, %2 already as in the file; everything read back as in the file.</source>
        <translation>Wiederhergestellt: %1 geschrieben, %2 schon wie in der Datei; alles wie in der Datei zurückgelesen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Restored in part: %1 written, %2 refused, %3 read back otherwise, %4 not in the IODD or not fitting it.</source>
        <translation>Teilweise wiederhergestellt: %1 geschrieben, %2 abgelehnt, %3 anders zurückgelesen, %4 nicht in der IODD oder unpassend.</translation>
    </message>
</context>
<context>
    <name>ParameterValues</name>
    <message>
        <location filename="../parametersets/parametervalues.cpp" line="+163"/>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>off</source>
        <translation>aus</translation>
    </message>
</context>
<context>
    <name>ProcessDataChart</name>
    <message>
        <location filename="../qml/desktop/ProcessDataChart.qml" line="+33"/>
        <location line="+35"/>
        <location line="+89"/>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="-124"/>
        <location line="+35"/>
        <location line="+97"/>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>Process data chart settings.</source>
        <translation>Einstellungen der Prozessdatenkarte.</translation>
    </message>
</context>
<context>
    <name>ProcessDataChartSettingsDialog</name>
    <message>
        <location filename="../qml/desktop/ProcessDataChartSettingsDialog.qml" line="+32"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Chart Settings</source>
        <translation>Diagramm-Einstellungen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>X axis limits [s]. Applies to all charts.</source>
        <translation>Grenzen der X-Achse [s]. Gilt für alle Diagramme.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+32"/>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <location line="-22"/>
        <location line="+33"/>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <location line="-22"/>
        <source>Y axis limits</source>
        <translation>Grenzen der Y-Achse</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Fit to the values shown</source>
        <translation>An die gezeigten Werte anpassen</translation>
    </message>
</context>
<context>
    <name>ProcessDataHandler</name>
    <message>
        <location filename="../processdata/processdatahandler.cpp" line="+445"/>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Can not record to %1: %2</source>
        <translation>Aufzeichnung nach %1 nicht möglich: %2</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Recording to %1 ended: %2</source>
        <translation>Aufzeichnung nach %1 beendet: %2</translation>
    </message>
</context>
<context>
    <name>SensorEvent</name>
    <message>
        <location filename="../devices/sensorevent.cpp" line="+24"/>
        <source>No Device (communication)</source>
        <translation>Kein Gerät (Kommunikation)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Startup parametrization error – check parameter</source>
        <translation>Fehler bei der Anlaufparametrierung – Parameter prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect VendorID – Inspection Level mismatch</source>
        <translation>Falsche VendorID – Prüfebene stimmt nicht überein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect DeviceID – Inspection Level mismatch</source>
        <translation>Falsche DeviceID – Prüfebene stimmt nicht überein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at C/Q – check wire connection</source>
        <translation>Kurzschluss an C/Q – Verdrahtung prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overtemperature – check Master temperature and load</source>
        <translation>Übertemperatur – Temperatur und Last des Masters prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at L+ – check wire connection</source>
        <translation>Kurzschluss an L+ – Verdrahtung prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at L+ – check power supply (e.g. L1+)</source>
        <translation>Überstrom an L+ – Spannungsversorgung prüfen (z. B. L1+)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – memory out of range (2048 octets)</source>
        <translation>Backup inkonsistent – Speicher überschritten (2048 Oktette)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – identity fault</source>
        <translation>Backup inkonsistent – Identitätsfehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – Data Storage unspecific error</source>
        <translation>Backup inkonsistent – unspezifischer Fehler der Datenhaltung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup inconsistency – upload fault</source>
        <translation>Backup inkonsistent – Fehler beim Hochladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter inconsistency – download fault</source>
        <translation>Parameter inkonsistent – Fehler beim Herunterladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>P24 (Class B) missing or undervoltage</source>
        <translation>P24 (Class B) fehlt oder Unterspannung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at P24 (Class B) – check wire connection (e.g. L2+)</source>
        <translation>Kurzschluss an P24 (Class B) – Verdrahtung prüfen (z. B. L2+)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at I/Q – check wiring</source>
        <translation>Kurzschluss an I/Q – Verdrahtung prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at C/Q (if digital output) – check wiring</source>
        <translation>Kurzschluss an C/Q (als Digitalausgang) – Verdrahtung prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at I/Q – check load</source>
        <translation>Überstrom an I/Q – Last prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at C/Q (if digital output) – check load</source>
        <translation>Überstrom an C/Q (als Digitalausgang) – Last prüfen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid cycle time</source>
        <translation>Ungültige Zykluszeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Revision fault – incompatible protocol version</source>
        <translation>Revisionsfehler – inkompatible Protokollversion</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ISDU batch failed – parameter inconsistency?</source>
        <translation>ISDU-Block fehlgeschlagen – Parameter inkonsistent?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DL: Device plugged in – PD stop</source>
        <translation>DL: Gerät eingesteckt – PD gestoppt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device communication lost</source>
        <translation>Gerätekommunikation verloren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage identification mismatch</source>
        <translation>Datenhaltung: Identifikation stimmt nicht überein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage buffer overflow</source>
        <translation>Datenhaltung: Pufferüberlauf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage parameter access denied</source>
        <translation>Datenhaltung: Parameterzugriff verweigert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port status changed</source>
        <translation>Portstatus geändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data Storage upload completed and new data object available</source>
        <translation>Datenhaltung: Hochladen abgeschlossen, neues Datenobjekt verfügbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect Event signalling</source>
        <translation>Fehlerhafte Ereignismeldung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage upload request</source>
        <translation>Datenhaltung: Anforderung zum Hochladen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Single Shot</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disappear</source>
        <translation>Gegangen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Appear</source>
        <translation>Gekommen</translation>
    </message>
    <message>
        <location line="+108"/>
        <location line="+14"/>
        <source>Undefined</source>
        <translation>Unbestimmt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Notification</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>SerialPortAccess</name>
    <message>
        <location filename="../devices/serialportaccess.cpp" line="+15"/>
        <source>No permission to open %1: the user must be in the group that owns it (on Debian &quot;dialout&quot;), then log in again.</source>
        <translation>Keine Berechtigung, %1 zu öffnen: Der Benutzer muss der Gruppe angehören, der das Gerät gehört (unter Debian &quot;dialout&quot;), und sich danach neu anmelden.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <location filename="../qml/desktop/SettingsDialog.qml" line="+30"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+1"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Filter USB Devices</source>
        <translation>USB-Geräte filtern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Showing IOLink Devices only</source>
        <translation>Nur IO-Link Geräte angezeigt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Showing all USB devices</source>
        <translation>Alle USB-Geräte angezeigt</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Verbose debug logging</source>
        <translation>Ausführliche Debug-Protokollierung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Debug enabled</source>
        <translation>Debuggen aktiviert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Debug disabled</source>
        <translation>Debuggen deaktiviert</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>IODD Directory</source>
        <translation>IODD Verzeichnis</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Trace adapter telegrams</source>
        <translation>Adapter-Telegramme aufzeichnen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written to %1</source>
        <translation>Geschrieben in %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written to %1 from the next start</source>
        <translation>Ab dem nächsten Start geschrieben in %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not traced</source>
        <translation>Nicht aufgezeichnet</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+42"/>
        <source>Recordings</source>
        <translation>Aufzeichnungen</translation>
    </message>
    <message>
        <location line="-40"/>
        <source>Ask for a file at every recording</source>
        <translation>Bei jeder Aufzeichnung nach einer Datei fragen</translation>
    </message>
</context>
<context>
    <name>TabIdentification</name>
    <message>
        <location filename="../qml/desktop/TabIdentification.qml" line="+44"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Product Name</source>
        <translation>Produktname</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor Name</source>
        <translation>Herstellername</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Product ID</source>
        <translation>Produkt-ID</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>IODD Version</source>
        <translation>IODD-Version</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor ID</source>
        <translation>Hersteller-ID</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Multiple IODDs found</source>
        <translation>Mehrere IODDs gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Using latest version</source>
        <translation>Neueste Version verwenden</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>No device selected.
Please select a device from the list on the left.</source>
        <translation>Kein Gerät ausgewählt.
Bitte wählen Sie ein Gerät aus der Liste auf der linken Seite.</translation>
    </message>
</context>
<context>
    <name>TabProcessData</name>
    <message>
        <location filename="../qml/desktop/TabProcessData.qml" line="+44"/>
        <source>%1, %2 rows, %3</source>
        <translation>%1, %2 Zeilen, %3</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Start / pause process data.</source>
        <translation>Prozessdaten starten/ anhalten.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Copy to clipboard (Excel format).</source>
        <translation>In die Zwischenablage kopieren (Excel-Format).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Copied chart data to clipboard.</source>
        <translation>Kopieren von Diagrammdaten in die Zwischenablage.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save as file.</source>
        <translation>Als Datei speichern.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Clear data in charts.</source>
        <translation>Daten in Diagrammen löschen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stop recording.</source>
        <translation>Aufzeichnung beenden.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Record to a file.</source>
        <translation>In eine Datei aufzeichnen.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Recording %1: %2</source>
        <translation>Aufzeichnung %1: %2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Recorded %1: %2</source>
        <translation>Aufgezeichnet %1: %2</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Record to a file</source>
        <translation>In eine Datei aufzeichnen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Please choose a file</source>
        <translation>Bitte wählen Sie eine Datei</translation>
    </message>
</context>
<context>
    <name>TopLevelMenu</name>
    <message>
        <location filename="../qml/desktop/TopLevelMenu.qml" line="+85"/>
        <source>Search by name (Ctrl+F)</source>
        <translation>Nach Namen suchen (Strg+F)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n found</source>
        <translation>
            <numerusform>%n gefunden</numerusform>
            <numerusform>%n gefunden</numerusform>
        </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Read the values of this page from the sensor again (F5)</source>
        <translation>Die Werte dieser Seite erneut vom Sensor lesen (F5)</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <location filename="../base/wholefile.cpp" line="+35"/>
        <source>the disk took only part of it (is the disk full?)</source>
        <translation>der Datenträger hat nur einen Teil aufgenommen (ist er voll?)</translation>
    </message>
</context>
</TS>
