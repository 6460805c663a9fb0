<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../qml/desktop/AboutDialog.qml" line="+23"/>
        <source>About</source>
        <translation>À propos de</translation>
    </message>
</context>
<context>
    <name>ApplicationSettings</name>
    <message>
        <location filename="../base/applicationsettings.cpp" line="+80"/>
        <source>The settings could not be stored in %1: %2. Your changes last until the program ends.</source>
        <translation>Les réglages n&apos;ont pas pu être enregistrés dans %1 : %2. Vos modifications valent jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>cannot make the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>the file cannot be written</source>
        <translation>impossible d&apos;écrire le fichier</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>the disk did not take the whole file (is it full?)</source>
        <translation>le disque n&apos;a pas pris tout le fichier (est-il plein ?)</translation>
    </message>
</context>
<context>
    <name>BottomPanel</name>
    <message>
        <location filename="../qml/desktop/BottomPanel.qml" line="+87"/>
        <source>Events (%1, %2 active)</source>
        <translation>Événements (%1, dont %2 actifs)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Events (%1)</source>
        <translation>Événements (%1)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Communication log</source>
        <translation>Journal de communication</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Copy to clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>Copied %n event(s).</source>
        <translation>
            <numerusform>%n événement copié.</numerusform>
            <numerusform>%n événements copiés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Copied %n line(s).</source>
        <translation>
            <numerusform>%n ligne copiée.</numerusform>
            <numerusform>%n lignes copiées.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Export the events to a file</source>
        <translation>Exporter les événements dans un fichier</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Clear the events</source>
        <translation>Effacer les événements</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear the communication log</source>
        <translation>Effacer le journal de communication</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Export the events</source>
        <translation>Exporter les événements</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Tab-separated text (*.tsv *.txt)</source>
        <translation>Texte séparé par des tabulations (*.tsv *.txt)</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Saved %n event(s).</source>
        <translation>
            <numerusform>%n événement enregistré.</numerusform>
            <numerusform>%n événements enregistrés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommunicationHandler</name>
    <message>
        <location filename="../communication/communicationhandler.cpp" line="+119"/>
        <source>Writing the master password is not supported</source>
        <translation>L&apos;écriture du mot de passe maître n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Unsupported index.</source>
        <translation>Index non pris en charge.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Setting value failed for %1

%2.

Value read again.</source>
        <translation>Échec de la définition de la valeur pour %1

%2

Relire la valeur.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Command accepted: %1</source>
        <translation>Commande acceptée : %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Setting value succeeded for %1</source>
        <translation>Définir la valeur avec succès pour %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Command failed: %1

%2.</source>
        <translation>Échec de la commande : %1

%2.</translation>
    </message>
</context>
<context>
    <name>CommunicationLogView</name>
    <message>
        <location filename="../qml/desktop/CommunicationLogView.qml" line="+33"/>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Direction</source>
        <translation>Sens</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Octets</source>
        <translation>Octets</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>→ sent</source>
        <translation>→ envoyé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>← received</source>
        <translation>← reçu</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>write</source>
        <translation>écriture</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>read</source>
        <translation>lecture</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>No reads or writes yet.</source>
        <translation>Aucune lecture ni écriture pour l’instant.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect a sensor to see its reads and writes.</source>
        <translation>Connectez un capteur pour voir ses lectures et écritures.</translation>
    </message>
</context>
<context>
    <name>CommunicationQueue</name>
    <message>
        <location filename="../communication/communicationqueue.h" line="+26"/>
        <source>Not writable</source>
        <translation>Non inscriptible</translation>
    </message>
</context>
<context>
    <name>CommunicationTask</name>
    <message>
        <location filename="../communication/communicationtask.cpp" line="+97"/>
        <source>Unknown command %1</source>
        <translation>Commande inconnue %1</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <location filename="../qml/desktop/ConnectionDialog.qml" line="+20"/>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Updating Parameter </source>
        <translation>Mise à jour des paramètres </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Waiting For Device</source>
        <translation>En attente du périphérique</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ContentDesktop</name>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="+87"/>
        <source>Parvella RAVavo Zured - Norvane GmbH</source>
        <translation>Parvella IO-Link Suite - Norvane GmbH</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Connecting</source>
        <translation>Connexion en cours</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reading parameters</source>
        <translation>Lecture des paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Manage IODDs</source>
        <translation>&amp;Gérer les IODD</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Import IODD package…</source>
        <translation>&amp;Importer un paquet IODD…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sa&amp;ve parameters…</source>
        <translation>&amp;Enregistrer les paramètres…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Restore parameters…</source>
        <translation>Restau&amp;rer les paramètres…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Compare with file…</source>
        <translation>&amp;Comparer avec un fichier…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Compare with &amp;defaults</source>
        <translation>Comparer avec les valeurs par &amp;défaut</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Undo last restore</source>
        <translation>Ann&amp;uler la dernière restauration</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Events</source>
        <translation>&amp;Événements</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Communication log</source>
        <translation>&amp;Journal de communication</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Check for &amp;Updates</source>
        <translation>Rechercher les &amp;mises à jour</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;About</source>
        <translation>À &amp;propos de</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+9"/>
        <source>Quickstart</source>
        <translation>Réglage simplifié</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Observation</source>
        <translation>Observation</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Diagnosis</source>
        <translation>Diagnostique</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Process Data</source>
        <translation>Vue en direct</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>Status:</source>
        <translation>Statut:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Events: %1 (%2 active)</source>
        <translation>Événements : %1 (dont %2 actifs)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Events: %1</source>
        <translation>Événements : %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Communication log</source>
        <translation>Journal de communication</translation>
    </message>
    <message>
        <location line="-565"/>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
</context>
<context>
    <name>CurrentProcessDataGroupBox</name>
    <message>
        <location filename="../qml/desktop/CurrentProcessDataGroupBox.qml" line="+36"/>
        <source>Process data</source>
        <translation>Vue en direct</translation>
    </message>
</context>
<context>
    <name>DevicesListView</name>
    <message>
        <location filename="../qml/desktop/DevicesListView.qml" line="+181"/>
        <source>(Sensor not accessible)</source>
        <translation>(Capteur non accessible)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>(Missing IODD)</source>
        <translation>(IODD manquant)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>(Latest IODD)</source>
        <translation>(Dernier IODD)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>No IO-Link adapter found.

Plug a mavroInterface USB adapter into this computer and connect the sensor to it; the list is searched again every 10 seconds.

On Linux the serial ports belong to the group dialout. If the adapter is plugged in and not listed, add your user to it (sudo adduser $USER dialout) and log in again.</source>
        <translation>Aucun adaptateur IO-Link trouvé.

Branchez un adaptateur USB mavroInterface sur cet ordinateur et raccordez-y le capteur ; la liste est parcourue de nouveau toutes les 10 secondes.

Sous Linux, les ports série appartiennent au groupe dialout. Si l’adaptateur est branché mais n’apparaît pas, ajoutez votre utilisateur à ce groupe (sudo adduser $USER dialout) puis reconnectez-vous.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The adapters found have no IO-Link sensor that answers.

Check the sensor&apos;s cable, or untick &quot;Filter USB Devices&quot; in the settings to see every port.</source>
        <translation>Aucun capteur IO-Link ne répond sur les adaptateurs trouvés.

Vérifiez le câble du capteur, ou décochez « Filtrer les périphériques USB » dans les paramètres pour voir tous les ports.</translation>
    </message>
</context>
<context>
    <name>DevicesPane</name>
    <message>
        <location filename="../qml/desktop/DevicesPane.qml" line="+30"/>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message numerus="yes">
        <location line="+104"/>
        <source>%n more waiting</source>
        <translation>
            <numerusform>%n autre message en attente</numerusform>
            <numerusform>%n autres messages en attente</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EventHistoryModel</name>
    <message>
        <location filename="../devices/eventhistorymodel.cpp" line="+137"/>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Severity</source>
        <translation>Gravité</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot save the events to %1: %2</source>
        <translation>Impossible d’enregistrer les événements dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>EventList</name>
    <message>
        <location filename="../qml/desktop/EventList.qml" line="+51"/>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Severity</source>
        <translation>Gravité</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Reported by %1</source>
        <translation>Signalé par %1</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>active</source>
        <translation>actif</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>No events in this session.</source>
        <translation>Aucun événement dans cette session.</translation>
    </message>
</context>
<context>
    <name>IODDDetailsPane</name>
    <message>
        <location filename="../qml/desktop/IODDDetailsPane.qml" line="+31"/>
        <source>Intact</source>
        <translation>Intact</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line ends changed, content intact</source>
        <translation>Fins de ligne modifiées, contenu intact</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modified (stamp %1, file %2)</source>
        <translation>Modifié (tampon %1, fichier %2)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No stamp</source>
        <translation>Pas de tampon</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Undefined</source>
        <translation>Indéterminé</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Device Details</source>
        <translation>Détails de l&apos;appareil</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Product Name</source>
        <translation>Nom de produit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor Name</source>
        <translation>Nom fournisseur</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>IODD Version</source>
        <translation>Version de l&apos;IODD</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device ID</source>
        <translation>ID appareil</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor ID</source>
        <translation>ID fournisseur</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>IODD Stamp</source>
        <translation>Tampon de l&apos;IODD</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stamped by</source>
        <translation>Tamponné par</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No checker named</source>
        <translation>Aucun vérificateur indiqué</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>IODD Content</source>
        <translation>Contenu de l&apos;IODD</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>No IODDs found in current search path</source>
        <translation>Aucun IODD trouvé dans le chemin de recherche actuel</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Please install the Norvane IODD package and select the folder containing the IODDs. Without IODDs you will not be able to connect to any IOLink devices.</source>
        <translation>Veuillez installer le package IODD de Norvane et sélectionner le dossier contenant les IODD. Sans les IODD, vous ne pouvez pas vous connecter aux appareils IO-Link.</translation>
    </message>
</context>
<context>
    <name>IODDDialog</name>
    <message>
        <location filename="../qml/desktop/IODDDialog.qml" line="+55"/>
        <source>IODD Management</source>
        <translation>Gestion des IODD</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>IODDs available</source>
        <translation>IODDs disponibles</translation>
    </message>
    <message>
        <location line="+129"/>
        <source>Found</source>
        <translation>Trouvé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IODDs in</source>
        <translation>IODDs en</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, and %1 for this run only in %2</source>
        <translation>, et %1 pour cette exécution seulement dans %2</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Drop IODD packages (zip files) to import them</source>
        <translation>Déposez des paquets IODD (fichiers zip) pour les importer</translation>
    </message>
</context>
<context>
    <name>IODDEntry</name>
    <message>
        <location filename="../catalogue/ioddentry.cpp" line="+134"/>
        <source>undefined</source>
        <translation>Non défini</translation>
    </message>
</context>
<context>
    <name>IODDFolderDialog</name>
    <message>
        <location filename="../qml/desktop/IODDFolderDialog.qml" line="+42"/>
        <source>IODD Directory</source>
        <translation>Répertoire IODD</translation>
    </message>
</context>
<context>
    <name>IODDImportReport</name>
    <message>
        <location filename="../qml/desktop/IODDImportReport.qml" line="+17"/>
        <source>Imported</source>
        <translation>Importé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Already there</source>
        <translation>Déjà présent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not imported</source>
        <translation>Non importé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>Refusé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Holds packages</source>
        <translation>Contient des paquets</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Importing IODD packages…</source>
        <translation>Importation des paquets IODD…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IODD package import</source>
        <translation>Importation de paquets IODD</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Files: %1</source>
        <translation>Fichiers : %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Pictures it names that the package lacks: %1</source>
        <translation>Images citées absentes du paquet : %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Skipped %1: %2</source>
        <translation>Ignoré %1 : %2</translation>
    </message>
</context>
<context>
    <name>IODDPackageChooser</name>
    <message>
        <location filename="../qml/desktop/IODDPackageChooser.qml" line="+30"/>
        <source>Import IODD package</source>
        <translation>Importer un paquet IODD</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>IODD packages (*.zip)</source>
        <translation>Paquets IODD (*.zip)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>IOLinkDevice</name>
    <message>
        <location filename="../devices/iolinkdevice.cpp" line="+303"/>
        <source>The adapter has stopped answering.</source>
        <translation>L&apos;adaptateur ne répond plus.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot connect the adapter on %1.</source>
        <translation>Impossible de connecter l&apos;adaptateur sur %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connection lost on %1.</source>
        <translation>Connexion perdue sur %1.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Can not read the IODD %1</source>
        <translation>Impossible de lire l&apos;IODD %1</translation>
    </message>
    <message numerus="yes">
        <location line="+24"/>
        <source>%n parameters could not be read from the sensor:</source>
        <translation>
            <numerusform>%n paramètre n&apos;a pas pu être lu sur le capteur :</numerusform>
            <numerusform>%n paramètres n&apos;ont pas pu être lus sur le capteur :</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IOLinkSerialDevice</name>
    <message>
        <location filename="../devices/iolinkserialdevice.cpp" line="+44"/>
        <source>%1 (cannot be opened)</source>
        <translation>%1 (ne peut pas être ouvert)</translation>
    </message>
    <message>
        <location line="+92"/>
        <source>Event (%1): %2
Code: %3
Mode: %4</source>
        <translation>Événement (%1) : %2
Code : %3
Mode : %4</translation>
    </message>
</context>
<context>
    <name>IoddImportNote</name>
    <message>
        <location filename="../catalogue/ioddpackagereport.cpp" line="+13"/>
        <source>cannot read the file: %1</source>
        <translation>impossible de lire le fichier : %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file is larger than %1 MiB</source>
        <translation>le fichier dépasse %1 Mio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a zip archive, or an incomplete one</source>
        <translation>pas une archive zip, ou une archive incomplète</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive is incomplete or inconsistent</source>
        <translation>l&apos;archive zip est incomplète ou incohérente</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive holds a name twice</source>
        <translation>l&apos;archive zip contient deux fois le même nom</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive is broken: %1</source>
        <translation>l&apos;archive zip est endommagée : %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the zip archive holds more than %1 entries</source>
        <translation>l&apos;archive zip contient plus de %1 entrées</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>zip archives nested more than %1 deep</source>
        <translation>archives zip imbriquées sur plus de %1 niveaux</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an entry has no name</source>
        <translation>une entrée n&apos;a pas de nom</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; has an absolute path</source>
        <translation>l&apos;entrée « %1 » a un chemin absolu</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; names a drive</source>
        <translation>l&apos;entrée « %1 » désigne un lecteur</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; leaves its folder (&quot;..&quot;)</source>
        <translation>l&apos;entrée « %1 » sort de son dossier (« .. »)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; has control characters in its name</source>
        <translation>l&apos;entrée « %1 » a des caractères de contrôle dans son nom</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is a symbolic link</source>
        <translation>l&apos;entrée « %1 » est un lien symbolique</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is a device or another special file</source>
        <translation>l&apos;entrée « %1 » est un périphérique ou un autre fichier spécial</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is encrypted</source>
        <translation>l&apos;entrée « %1 » est chiffrée</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is compressed in a way that cannot be read</source>
        <translation>l&apos;entrée « %1 » est compressée d&apos;une manière illisible</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to more than %2 MiB</source>
        <translation>l&apos;entrée « %1 » se décompresse en plus de %2 Mio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; is compressed more than %2 to 1</source>
        <translation>l&apos;entrée « %1 » est compressée à plus de %2 pour 1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the entries unpack to more than %1 MiB in all</source>
        <translation>les entrées se décompressent en plus de %1 Mio au total</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to more than its header says</source>
        <translation>l&apos;entrée « %1 » se décompresse en plus que ne l&apos;indique son en-tête</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; unpacks to less than its header says</source>
        <translation>l&apos;entrée « %1 » se décompresse en moins que ne l&apos;indique son en-tête</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>entry &quot;%1&quot; cannot be unpacked: %2</source>
        <translation>l&apos;entrée « %1 » ne peut pas être décompressée : %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>holds no IODD file</source>
        <translation>ne contient aucun fichier IODD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot create the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the import was cancelled</source>
        <translation>l&apos;importation a été annulée</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the same file is already there: %1</source>
        <translation>le même fichier est déjà présent : %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is already there with other content</source>
        <translation>%1 est déjà présent avec un autre contenu</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>cannot move the unpacked files to %1</source>
        <translation>impossible de déplacer les fichiers décompressés vers %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not an IODD, language or picture file</source>
        <translation>ni un fichier IODD, ni un fichier de langue, ni une image</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an XML file that is not well-formed</source>
        <translation>un fichier XML mal formé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>an XML document but no IODD (root element %1)</source>
        <translation>un document XML mais pas une IODD (élément racine %1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a language file of no IODD in the package</source>
        <translation>un fichier de langue d&apos;aucune IODD du paquet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a picture that no IODD of the package names</source>
        <translation>une image qu&apos;aucune IODD du paquet ne cite</translation>
    </message>
</context>
<context>
    <name>IsduError</name>
    <message>
        <location filename="../communication/isduerror.cpp" line="+12"/>
        <source>The sensor&apos;s application failed without saying why</source>
        <translation>L’application du capteur a échoué sans en donner la raison</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor has no parameter with this index</source>
        <translation>Le capteur n’a aucun paramètre avec cet index</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter has no such subindex</source>
        <translation>Le paramètre n’a pas ce sous-index</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor cannot serve this request at the moment</source>
        <translation>Le capteur ne peut pas traiter cette demande pour le moment</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor is operated locally and cannot serve this request now</source>
        <translation>Le capteur est commandé sur place et ne peut pas traiter cette demande maintenant</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sensor&apos;s own operation does not allow this request now</source>
        <translation>Le fonctionnement du capteur ne permet pas cette demande maintenant</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor denies access to this parameter</source>
        <translation>Le capteur refuse l’accès à ce paramètre</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is out of range</source>
        <translation>La valeur est hors de la plage autorisée</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is above the upper limit</source>
        <translation>La valeur dépasse la limite supérieure</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is below the lower limit</source>
        <translation>La valeur est en dessous de la limite inférieure</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is too long</source>
        <translation>La valeur est trop longue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The value is too short</source>
        <translation>La valeur est trop courte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor does not offer this function</source>
        <translation>Le capteur ne propose pas cette fonction</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This function of the sensor is not available at the moment</source>
        <translation>Cette fonction du capteur n’est pas disponible pour le moment</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter values are not valid together</source>
        <translation>Les valeurs des paramètres ne sont pas valables ensemble</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The parameter values contradict each other</source>
        <translation>Les valeurs des paramètres se contredisent</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s application is not ready</source>
        <translation>L’application du capteur n’est pas prête</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The sensor refused the request</source>
        <translation>Le capteur a refusé la demande</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 (ISDU error 0x%2)</source>
        <translation>%1 (erreur ISDU 0x%2)</translation>
    </message>
</context>
<context>
    <name>IsduLink</name>
    <message>
        <location filename="../parametersets/isdulink.cpp" line="+24"/>
        <source>The sensor is no longer there.</source>
        <translation>Le capteur n&apos;est plus là.</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>The sensor is not connected.</source>
        <translation>Le capteur n&apos;est pas connecté.</translation>
    </message>
</context>
<context>
    <name>MavroCommCommunicationHandler</name>
    <message>
        <location filename="../communication/mavrocommcommunicationhandler.cpp" line="+118"/>
        <location line="+28"/>
        <location line="+94"/>
        <source>IOLink not connected</source>
        <translation>IO-Link non connecté</translation>
    </message>
    <message>
        <location line="-67"/>
        <source>IOLink not conected</source>
        <translation>IO-Link non connecté</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>IO-Link device inaccessible on %1.</source>
        <translation>Appareil IO-Link inaccessible sur %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IOLink device disconnected</source>
        <translation>Appareil IO-Link non connecté</translation>
    </message>
    <message>
        <location line="-95"/>
        <location line="+96"/>
        <location line="+133"/>
        <location line="+1"/>
        <source>IOLink lost connection</source>
        <translation>Connexion IO-Link perdue</translation>
    </message>
    <message>
        <location line="-58"/>
        <source>IO-Link error on %1.

%2.</source>
        <translation>Erreur IO-Link sur %1.

%2.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>IO-Link error on %1.

ISDU error: %2, code: %3.</source>
        <translation>Erreur IO-Link sur %1

Erreur ISDU : %2, code : %3.</translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>The sensor did not answer %n requests in a row.</source>
        <translation>
            <numerusform>Le capteur n&apos;a pas répondu à %n requête.</numerusform>
            <numerusform>Le capteur n&apos;a pas répondu à %n requêtes d&apos;affilée.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>IO-Link error on %1.</source>
        <translation>Erreur IO-Link sur %1.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+18"/>
        <source>IOLink communication error</source>
        <translation>Erreur de communication IO-Link</translation>
    </message>
    <message numerus="yes">
        <location line="-7"/>
        <source>%n polls in a row failed.</source>
        <translation>
            <numerusform>%n interrogation a échoué.</numerusform>
            <numerusform>%n interrogations d&apos;affilée ont échoué.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Polls failed for %1 ms.</source>
        <translation>Les interrogations ont échoué pendant %1 ms.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Connection lost on %1.</source>
        <translation>Connexion perdue sur %1.</translation>
    </message>
</context>
<context>
    <name>MavroCommConnectionHandler</name>
    <message>
        <location filename="../devices/mavrocommconnectionhandler.cpp" line="+126"/>
        <source>No adapter answered.</source>
        <translation>Aucun adaptateur n&apos;a répondu.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Cannot connect the adapter on %1.</source>
        <translation>Impossible de connecter l&apos;adaptateur sur %1.</translation>
    </message>
</context>
<context>
    <name>MenuEntry</name>
    <message>
        <location filename="../menus/menuentry.cpp" line="+250"/>
        <source>Enter a value from %1 to %2.</source>
        <translation>Saisissez une valeur de %1 à %2.</translation>
    </message>
</context>
<context>
    <name>MenuEntryArrayDisplay</name>
    <message>
        <location filename="../qml/desktop/MenuEntryArrayDisplay.qml" line="+17"/>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>MenuEntryBase</name>
    <message>
        <location filename="../qml/common/MenuEntryBase.qml" line="+36"/>
        <source>Differs from the default</source>
        <translation>Diffère de la valeur par défaut</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+2"/>
        <source>Default: %1</source>
        <translation>Par défaut : %1</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>on</source>
        <translation>activé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Write-only: the sensor does not give this value back.</source>
        <translation>Écriture seule : le capteur ne renvoie pas cette valeur.</translation>
    </message>
</context>
<context>
    <name>MenuEntryRecordSelection</name>
    <message>
        <location filename="../qml/common/MenuEntryRecordSelection.qml" line="+19"/>
        <source>Differs from the default</source>
        <translation>Diffère de la valeur par défaut</translation>
    </message>
</context>
<context>
    <name>MenuEntrySelectionOrNumber</name>
    <message>
        <location filename="../qml/common/MenuEntrySelectionOrNumber.qml" line="+35"/>
        <source>Other value</source>
        <translation>Autre valeur</translation>
    </message>
</context>
<context>
    <name>MenuEntrySystemCommand</name>
    <message>
        <location filename="../qml/common/MenuEntrySystemCommand.qml" line="+66"/>
        <source>Send “%1”?</source>
        <translation>Envoyer « %1 » ?</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>This command resets, restores or restarts the sensor. Settings may be lost and the sensor may stop measuring for a moment.</source>
        <translation>Cette commande réinitialise, restaure ou redémarre le capteur. Des réglages peuvent être perdus et le capteur peut cesser de mesurer un instant.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>&amp;Send</source>
        <translation>&amp;Envoyer</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>MenuEntryTextEdit</name>
    <message>
        <location filename="../menus/menuentrytextedit.cpp" line="+73"/>
        <source>Enter up to %1 octets in hexadecimal, such as 12 AB 07.</source>
        <translation>Saisissez jusqu’à %1 octets en hexadécimal, par exemple 12 AB 07.</translation>
    </message>
    <message>
        <source>Enter a date and time in UTC between 1900 and 2036, such as 2027-01-03T11:55:00.25Z.</source>
        <translation>Saisissez une date et une heure UTC entre 1900 et 2036, par exemple 2027-01-03T11:55:00.25Z.</translation>
    </message>
    <message>
        <source>Enter a duration such as PT1H30M, PT0.5S or -P1DT2H.</source>
        <translation>Saisissez une durée, par exemple PT1H30M, PT0.5S ou -P1DT2H.</translation>
    </message>
    <message>
        <location filename="../qml/common/MenuEntryTextEdit.qml" line="+16"/>
        <source>Maximum length is </source>
        <translation>Maximum length is </translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Your text goes here</source>
        <translation>Votre texte se trouve ici</translation>
    </message>
</context>
<context>
    <name>MenuEntryUndefined</name>
    <message>
        <location filename="../qml/common/MenuEntryUndefined.qml" line="+14"/>
        <source>Undefined Entry, id:</source>
        <translation>Entrée non définie, id:</translation>
    </message>
</context>
<context>
    <name>NumberField</name>
    <message>
        <location filename="../qml/common/NumberField.qml" line="+29"/>
        <source>%1 to %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Not a number. Allowed: %1.</source>
        <translation>Ce n’est pas un nombre. Autorisé : %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out of range. Allowed: %1.</source>
        <translation>Hors de la plage. Autorisé : %1.</translation>
    </message>
</context>
<context>
    <name>ParameterScope</name>
    <message>
        <location filename="../parametersets/parameterscope.cpp" line="+83"/>
        <source>a write-only item keeps the record from being read whole</source>
        <translation>un élément en écriture seule empêche de lire l&apos;enregistrement en entier</translation>
    </message>
</context>
<context>
    <name>ParameterSet</name>
    <message>
        <location filename="../parametersets/parameterset.cpp" line="+80"/>
        <source>parameter %1</source>
        <translation>paramètre %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not an object</source>
        <translation>%1 n&apos;est pas un objet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 has no index from 0 to 65535</source>
        <translation>%1 n&apos;a pas d&apos;index entre 0 et 65535</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (index %2) has no subindex from 0 to 255</source>
        <translation>%1 (index %2) n&apos;a pas de sous-index entre 0 et 255</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 (index %2) has no octets in hexadecimal (&quot;hex&quot;)</source>
        <translation>%1 (index %2) n&apos;a pas d&apos;octets en hexadécimal (&quot;hex&quot;)</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>the file has the format %1; this program reads %2</source>
        <translation>le fichier a le format %1 ; ce programme lit %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not a parameter set (the format &quot;%1&quot; is missing)</source>
        <translation>pas un jeu de paramètres (le format &quot;%1&quot; manque)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file has no list of parameters</source>
        <translation>le fichier n&apos;a pas de liste de paramètres</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>index %1, subindex %2 is in the file twice</source>
        <translation>l&apos;index %1, sous-index %2 figure deux fois dans le fichier</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 cannot be written: %2</source>
        <translation>%1 ne peut pas être écrit : %2</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 cannot be read: %2</source>
        <translation>%1 ne peut pas être lu : %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not JSON: %2 at offset %3</source>
        <translation>%1 n&apos;est pas du JSON : %2 à la position %3</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 holds no JSON object</source>
        <translation>%1 ne contient pas d&apos;objet JSON</translation>
    </message>
</context>
<context>
    <name>ParameterSetBackup</name>
    <message>
        <location filename="../parametersets/parametersetbackup.cpp" line="+26"/>
        <source>The sensor is not connected.</source>
        <translation>Le capteur n&apos;est pas connecté.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Lecture des paramètres du capteur</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The sensor was disconnected; nothing was saved.</source>
        <translation>Le capteur a été déconnecté ; rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Saved %1 parameters in %2.</source>
        <translation>%1 paramètres enregistrés dans %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Could not be read: %1 (the file names them with the reason).</source>
        <translation>Illisibles : %1 (le fichier les nomme avec la raison).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The vendor and device id could not be read (%1); the file cannot be restored.</source>
        <translation>L&apos;ID fournisseur et l&apos;ID appareil n&apos;ont pas pu être lus (%1) ; le fichier ne peut pas être restauré.</translation>
    </message>
</context>
<context>
    <name>ParameterSetComparison</name>
    <message>
        <location filename="../parametersets/parametersetcomparison.cpp" line="+45"/>
        <source>The sensor is not connected.</source>
        <translation>Le capteur n&apos;est pas connecté.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Lecture des paramètres du capteur</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sensor was disconnected.</source>
        <translation>Le capteur a été déconnecté.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>IODD default: %1</source>
        <translation>Valeur par défaut de l&apos;IODD : %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In the file: %1</source>
        <translation>Dans le fichier : %1</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>The sensor&apos;s parameters are as in the file.</source>
        <translation>Les paramètres du capteur sont comme dans le fichier.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Differences from the file: %1.</source>
        <translation>Différences avec le fichier : %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file is for vendor id %1, device id %2; the sensor has vendor id %3, device id %4.</source>
        <translation>Le fichier est pour l&apos;ID fournisseur %1, l&apos;ID appareil %2 ; le capteur a l&apos;ID fournisseur %3, l&apos;ID appareil %4.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Every parameter with a default in the IODD is at its default.</source>
        <translation>Chaque paramètre ayant une valeur par défaut dans l&apos;IODD est à cette valeur.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Differences from the IODD&apos;s defaults: %1.</source>
        <translation>Différences avec les valeurs par défaut de l&apos;IODD : %1.</translation>
    </message>
</context>
<context>
    <name>ParameterSetController</name>
    <message>
        <location filename="../parametersets/parametersetcontroller.cpp" line="+63"/>
        <source>A parameter set job is still running.</source>
        <translation>Une opération sur un jeu de paramètres est encore en cours.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No sensor is connected.</source>
        <translation>Aucun capteur n&apos;est connecté.</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>There is no restore of this sensor to undo.</source>
        <translation>Il n&apos;y a pas de restauration de ce capteur à annuler.</translation>
    </message>
</context>
<context>
    <name>ParameterSetFileChooser</name>
    <message>
        <location filename="../qml/desktop/ParameterSetFileChooser.qml" line="+35"/>
        <source>Save parameters</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore parameters</source>
        <translation>Restaurer les paramètres</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compare with file</source>
        <translation>Comparer avec un fichier</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Parameter sets (*.json)</source>
        <translation>Jeux de paramètres (*.json)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>ParameterSetReading</name>
    <message>
        <location filename="../parametersets/parametersetreading.cpp" line="+31"/>
        <source>the direct parameter page is too short</source>
        <translation>la page des paramètres directs est trop courte</translation>
    </message>
    <message>
        <location line="+121"/>
        <source>The sensor was disconnected.</source>
        <translation>Le capteur a été déconnecté.</translation>
    </message>
</context>
<context>
    <name>ParameterSetReport</name>
    <message>
        <location filename="../qml/desktop/ParameterSetReport.qml" line="+21"/>
        <source>Save parameters</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore parameters</source>
        <translation>Restaurer les paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compare parameters</source>
        <translation>Comparer les paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Written</source>
        <translation>Écrit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unchanged</source>
        <translation>Inchangé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Would be written</source>
        <translation>Serait écrit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused</source>
        <translation>Refusé</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not written</source>
        <translation>Non écrit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs after writing</source>
        <translation>Diffère après l&apos;écriture</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not in the IODD</source>
        <translation>Absent de l&apos;IODD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Does not fit the IODD</source>
        <translation>Ne correspond pas à l&apos;IODD</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not readable</source>
        <translation>Illisible</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read-only, not written</source>
        <translation>En lecture seule, non écrit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not in the file</source>
        <translation>Absent du fichier</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Differs</source>
        <translation>Diffère</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Sensor: %1</source>
        <translation>Capteur : %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default: %1</source>
        <translation>Par défaut : %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+3"/>
        <source>File: %1</source>
        <translation>Fichier : %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Before: %1</source>
        <translation>Avant : %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read back: %1</source>
        <translation>Relu : %1</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>Restore all the same</source>
        <translation>Restaurer quand même</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The sensor&apos;s set from before is kept in %1</source>
        <translation>Le jeu précédent du capteur est conservé dans %1</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Clear marks</source>
        <translation>Effacer les marques</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ParameterSetRestore</name>
    <message>
        <location filename="../parametersets/parametersetrestore.cpp" line="+90"/>
        <source>The sensor is not connected. Nothing was written.</source>
        <translation>Le capteur n&apos;est pas connecté. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Checking the sensor</source>
        <translation>Vérification du capteur</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The file names no vendor and device id, so it cannot be checked against the sensor. Nothing was written.</source>
        <translation>Le fichier ne donne pas d&apos;ID fournisseur ni d&apos;ID appareil ; il ne peut donc pas être vérifié par rapport au capteur. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The sensor&apos;s vendor and device id cannot be read (%1). Nothing was written.</source>
        <translation>L&apos;ID fournisseur et l&apos;ID appareil du capteur ne peuvent pas être lus (%1). Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file is for vendor id %1, device id %2; the sensor has vendor id %3, device id %4. Nothing was written.</source>
        <translation>Le fichier est pour l&apos;ID fournisseur %1, l&apos;ID appareil %2 ; le capteur a l&apos;ID fournisseur %3, l&apos;ID appareil %4. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The file was saved from firmware &quot;%1&quot;; the sensor has &quot;%2&quot;.</source>
        <translation>Le fichier a été enregistré depuis le firmware &quot;%1&quot; ; le capteur a &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file was saved with IODD revision %1; the sensor&apos;s IODD is %2.</source>
        <translation>Le fichier a été enregistré avec la révision d&apos;IODD %1 ; l&apos;IODD du capteur est %2.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Restore it all the same?</source>
        <translation>La restaurer quand même ?</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Not restored: %1 Nothing was written.</source>
        <translation>Non restauré : %1 Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reading the sensor&apos;s parameters</source>
        <translation>Lecture des paramètres du capteur</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sensor was disconnected. Nothing was written.</source>
        <translation>Le capteur a été déconnecté. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the sensor is locked</source>
        <translation>le capteur est verrouillé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor is locked against parameter changes (Device Access Locks: parameter access). Unlock it, then restore again. Nothing was written.</source>
        <translation>Le capteur est verrouillé contre les modifications de paramètres (verrouillages d&apos;accès : accès aux paramètres). Déverrouillez-le, puis restaurez à nouveau. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Dry run: %1 would be written, %2 are already as in the file. Nothing was written.</source>
        <translation>Essai : %1 seraient écrits, %2 sont déjà comme dans le fichier. Rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Writing the parameters</source>
        <translation>Écriture des paramètres</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>%1 octets where the IODD has %2</source>
        <translation>%1 octets là où l&apos;IODD en a %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>not read at the backup: %1</source>
        <translation>non lu lors de la sauvegarde : %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the IODD has no writable parameter at index %1, subindex %2</source>
        <translation>l&apos;IODD n&apos;a pas de paramètre modifiable à l&apos;index %1, sous-index %2</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>the sensor&apos;s set could not be kept</source>
        <translation>le jeu du capteur n&apos;a pas pu être conservé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s current set could not be kept in %1 (%2), so nothing was written.</source>
        <translation>Le jeu actuel du capteur n&apos;a pas pu être conservé dans %1 (%2) ; rien n&apos;a donc été écrit.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no such folder</source>
        <translation>dossier inexistant</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The sensor refused ParamDownloadStart (%1).</source>
        <translation>Le capteur a refusé ParamDownloadStart (%1).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The sensor refused the parameter set as a whole at %1 (%2).</source>
        <translation>Le capteur a refusé le jeu de paramètres dans son ensemble à %1 (%2).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The sensor refused %1 (index %2, subindex %3: %4); the download was broken off with ParamBreak.</source>
        <translation>Le capteur a refusé %1 (index %2, sous-index %3 : %4) ; le transfert a été interrompu par ParamBreak.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>dropped with the download</source>
        <translation>abandonné avec le transfert</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Breaking off the download</source>
        <translation>Interruption du transfert</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ParamBreak was refused too (%1).</source>
        <translation>ParamBreak a été refusé aussi (%1).</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+12"/>
        <source>The sensor was disconnected during the restore; what it took is unknown.</source>
        <translation>Le capteur a été déconnecté pendant la restauration ; ce qu&apos;il a pris est inconnu.</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Reading back</source>
        <translation>Relecture</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>could not be read back: %1</source>
        <translation>n&apos;a pas pu être relu : %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the sensor holds %1 instead of %2</source>
        <translation>le capteur a %1 au lieu de %2</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The sensor keeps its parameters as they were.</source>
        <translation>Le capteur garde ses paramètres tels qu&apos;ils étaient.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The sensor&apos;s parameters are no longer as before.</source>
        <translation>Les paramètres du capteur ne sont plus comme avant.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Restored: %1 written, %2 already as in the file; everything read back as in the file.</source>
        <translation>Restauré : %1 écrits, %2 déjà comme dans le fichier ; tout a été relu comme dans le fichier.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Restored in part: %1 written, %2 refused, %3 read back otherwise, %4 not in the IODD or not fitting it.</source>
        <translation>Restauré en partie : %1 écrits, %2 refusés, %3 relus autrement, %4 absents de l&apos;IODD ou non conformes.</translation>
    </message>
</context>
<context>
    <name>ParameterValues</name>
    <message>
        <location filename="../parametersets/parametervalues.cpp" line="+163"/>
        <source>on</source>
        <translation>activé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
</context>
<context>
    <name>ProcessDataChart</name>
    <message>
        <location filename="../qml/desktop/ProcessDataChart.qml" line="+33"/>
        <location line="+35"/>
        <location line="+89"/>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <location line="-124"/>
        <location line="+35"/>
        <location line="+97"/>
        <source>High</source>
        <translation>Haut</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>Process data chart settings.</source>
        <translation>Paramétrage des réglages du diagramme.</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Chart Settings</source>
        <translation>Réglages du diagramme</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>X axis limits [s]. Applies to all charts.</source>
        <translation>Limites de l&apos;axe X [s]. S&apos;applique à tous les diagrammes.</translation>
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
        <translation>Limites de l&apos;axe Y</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Fit to the values shown</source>
        <translation>Ajuster aux valeurs affichées</translation>
    </message>
</context>
<context>
    <name>ProcessDataHandler</name>
    <message>
        <location filename="../processdata/processdatahandler.cpp" line="+445"/>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d’enregistrer %1 : %2</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Can not record to %1: %2</source>
        <translation>Impossible d&apos;enregistrer dans %1 : %2</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Recording to %1 ended: %2</source>
        <translation>Enregistrement dans %1 arrêté : %2</translation>
    </message>
</context>
<context>
    <name>SensorEvent</name>
    <message>
        <location filename="../devices/sensorevent.cpp" line="+24"/>
        <source>No Device (communication)</source>
        <translation>Pas d&apos;appareil (communication)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Startup parametrization error – check parameter</source>
        <translation>Erreur de paramétrage au démarrage – vérifier les paramètres</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect VendorID – Inspection Level mismatch</source>
        <translation>VendorID incorrect – niveau d&apos;inspection non concordant</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect DeviceID – Inspection Level mismatch</source>
        <translation>DeviceID incorrect – niveau d&apos;inspection non concordant</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at C/Q – check wire connection</source>
        <translation>Court-circuit sur C/Q – vérifier le câblage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overtemperature – check Master temperature and load</source>
        <translation>Surchauffe – vérifier la température et la charge du maître</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at L+ – check wire connection</source>
        <translation>Court-circuit sur L+ – vérifier le câblage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at L+ – check power supply (e.g. L1+)</source>
        <translation>Surintensité sur L+ – vérifier l&apos;alimentation (p. ex. L1+)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – memory out of range (2048 octets)</source>
        <translation>Sauvegarde incohérente – mémoire dépassée (2048 octets)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – identity fault</source>
        <translation>Sauvegarde incohérente – erreur d&apos;identité</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Backup inconsistency – Data Storage unspecific error</source>
        <translation>Sauvegarde incohérente – erreur non spécifique du stockage des données</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup inconsistency – upload fault</source>
        <translation>Sauvegarde incohérente – erreur de chargement ascendant</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter inconsistency – download fault</source>
        <translation>Paramètres incohérents – erreur de téléchargement</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>P24 (Class B) missing or undervoltage</source>
        <translation>P24 (classe B) absente ou sous-tension</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at P24 (Class B) – check wire connection (e.g. L2+)</source>
        <translation>Court-circuit sur P24 (classe B) – vérifier le câblage (p. ex. L2+)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at I/Q – check wiring</source>
        <translation>Court-circuit sur I/Q – vérifier le câblage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short circuit at C/Q (if digital output) – check wiring</source>
        <translation>Court-circuit sur C/Q (en sortie numérique) – vérifier le câblage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at I/Q – check load</source>
        <translation>Surintensité sur I/Q – vérifier la charge</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Overcurrent at C/Q (if digital output) – check load</source>
        <translation>Surintensité sur C/Q (en sortie numérique) – vérifier la charge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid cycle time</source>
        <translation>Temps de cycle non valide</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Revision fault – incompatible protocol version</source>
        <translation>Erreur de révision – version de protocole incompatible</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ISDU batch failed – parameter inconsistency?</source>
        <translation>Lot ISDU échoué – paramètres incohérents ?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DL: Device plugged in – PD stop</source>
        <translation>DL : appareil branché – arrêt des PD</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device communication lost</source>
        <translation>Communication avec l&apos;appareil perdue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage identification mismatch</source>
        <translation>Stockage des données : identification non concordante</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage buffer overflow</source>
        <translation>Stockage des données : dépassement de tampon</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage parameter access denied</source>
        <translation>Stockage des données : accès aux paramètres refusé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port status changed</source>
        <translation>État du port modifié</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data Storage upload completed and new data object available</source>
        <translation>Stockage des données : chargement ascendant terminé, nouvel objet de données disponible</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Incorrect Event signalling</source>
        <translation>Signalisation d&apos;événement incorrecte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage upload request</source>
        <translation>Stockage des données : demande de chargement ascendant</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Single Shot</source>
        <translation>Unique</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disappear</source>
        <translation>Disparu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Appear</source>
        <translation>Apparu</translation>
    </message>
    <message>
        <location line="+108"/>
        <location line="+14"/>
        <source>Undefined</source>
        <translation>Indéterminé</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Notification</source>
        <translation>Notification</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>SerialPortAccess</name>
    <message>
        <location filename="../devices/serialportaccess.cpp" line="+15"/>
        <source>No permission to open %1: the user must be in the group that owns it (on Debian &quot;dialout&quot;), then log in again.</source>
        <translation>Pas d&apos;autorisation d&apos;ouvrir %1 : l&apos;utilisateur doit appartenir au groupe propriétaire du périphérique (sous Debian &quot;dialout&quot;), puis se reconnecter.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <location filename="../qml/desktop/SettingsDialog.qml" line="+30"/>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+1"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Filter USB Devices</source>
        <translation>Filtrer les périphériques USB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Showing IOLink Devices only</source>
        <translation>Afficher uniquement les appareils IO-Link</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Showing all USB devices</source>
        <translation>Afficher tous les périphériques USB</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Verbose debug logging</source>
        <translation>Protocole de débogage détaillé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Debug enabled</source>
        <translation>Débogage activé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Debug disabled</source>
        <translation>Débogage désactivé</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>IODD Directory</source>
        <translation>Répertoire IODD</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Trace adapter telegrams</source>
        <translation>Tracer les télégrammes de l&apos;adaptateur</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written to %1</source>
        <translation>Écrits dans %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Written to %1 from the next start</source>
        <translation>Écrits dans %1 à partir du prochain démarrage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not traced</source>
        <translation>Non tracés</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+42"/>
        <source>Recordings</source>
        <translation>Enregistrements</translation>
    </message>
    <message>
        <location line="-40"/>
        <source>Ask for a file at every recording</source>
        <translation>Demander un fichier à chaque enregistrement</translation>
    </message>
</context>
<context>
    <name>TabIdentification</name>
    <message>
        <location filename="../qml/desktop/TabIdentification.qml" line="+44"/>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Product Name</source>
        <translation>Nom de produit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor Name</source>
        <translation>Nom fournisseur</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Product ID</source>
        <translation>ID de produit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>IODD Version</source>
        <translation>Version de l&apos;IODD</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Device ID</source>
        <translation>ID appareil</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Vendor ID</source>
        <translation>ID fournisseur</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Multiple IODDs found</source>
        <translation>Plusieurs IODD trouvés</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Using latest version</source>
        <translation>Dernière version utilisée</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>No device selected.
Please select a device from the list on the left.</source>
        <translation>Aucun appareil n&apos;est sélectionné. Veuillez sélectionner un appareil dans la liste de gauche.</translation>
    </message>
</context>
<context>
    <name>TabProcessData</name>
    <message>
        <location filename="../qml/desktop/TabProcessData.qml" line="+44"/>
        <source>%1, %2 rows, %3</source>
        <translation>%1, %2 lignes, %3</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Start / pause process data.</source>
        <translation>Démarrer/arrêter les données de processus.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Copy to clipboard (Excel format).</source>
        <translation>Copier dans le presse-papiers (format Excel).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Copied chart data to clipboard.</source>
        <translation>Copier les données du diagramme dans le presse-papiers.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save as file.</source>
        <translation>Enregistrer en tant que fichier.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Clear data in charts.</source>
        <translation>Supprimer les données dans les diagrammes.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Stop recording.</source>
        <translation>Arrêter l&apos;enregistrement.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Record to a file.</source>
        <translation>Enregistrer dans un fichier.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Recording %1: %2</source>
        <translation>Enregistrement %1 : %2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Recorded %1: %2</source>
        <translation>Enregistré %1 : %2</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Record to a file</source>
        <translation>Enregistrer dans un fichier</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Please choose a file</source>
        <translation>Sélectionner un fichier</translation>
    </message>
</context>
<context>
    <name>TopLevelMenu</name>
    <message>
        <location filename="../qml/desktop/TopLevelMenu.qml" line="+85"/>
        <source>Search by name (Ctrl+F)</source>
        <translation>Rechercher par nom (Ctrl+F)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Nothing found</source>
        <translation>Rien trouvé</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n found</source>
        <translation>
            <numerusform>%n trouvé</numerusform>
            <numerusform>%n trouvés</numerusform>
        </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Read the values of this page from the sensor again (F5)</source>
        <translation>Relire les valeurs de cette page depuis le capteur (F5)</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <location filename="../base/wholefile.cpp" line="+35"/>
        <source>the disk took only part of it (is the disk full?)</source>
        <translation>le disque n&apos;en a pris qu&apos;une partie (est-il plein ?)</translation>
    </message>
</context>
</TS>
