<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../qml/desktop/AboutDialog.qml" line="+23"/>
        <source>About</source>
        <translation>A propos de</translation>
    </message>
</context>
<context>
    <name>CommunicationHandler</name>
    <message>
        <location filename="../communication/communicationhandler.cpp" line="+102"/>
        <source>Writing the master password is not supported</source>
        <translation>L&apos;écriture du mot de passe maître n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Unsupported index.</source>
        <translation>Index non pris en charge.</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+69"/>
        <source>Setting value failed for (%1, %2)

%3.

Value read again.</source>
        <translation>Échec de la définition de la valeur pour (%1,%2)

%3

Relire la valeur.</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Setting value succeeded for (%1, %2)</source>
        <translation>Définir la valeur avec succès pour (%1,%2)</translation>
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
        <location filename="../communication/communicationtask.cpp" line="+106"/>
        <source>Unknown command %1</source>
        <translation>Commande inconnue %1</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
</context>
<context>
    <name>ContentDesktop</name>
    <message>
        <location filename="../qml/desktop/ContentDesktop.qml" line="+21"/>
        <source>Parvella RAVavo Zured - Norvane GmbH</source>
        <translation>Parvella IO-Link Suite - Norvane GmbH</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Manage IODDs</source>
        <translation>Gérer les IODD</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Check for Updates</source>
        <translation>Rechercher les mises à jour</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>About</source>
        <translation>A propos de</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+7"/>
        <source>Quickstart</source>
        <translation>Réglage simplifié</translation>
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
        <location line="+58"/>
        <source>Status:</source>
        <translation>Statut:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
</context>
<context>
    <name>IODDDetailsPane</name>
    <message>
        <location filename="../qml/desktop/IODDDetailsPane.qml" line="+23"/>
        <source>Undefined</source>
        <translation>Indéterminé</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Device Details</source>
        <translation>Détails de l&apos;appareil</translation>
    </message>
    <message>
        <location line="+12"/>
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
        <location line="+17"/>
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
        <location filename="../qml/desktop/IODDDialog.qml" line="+36"/>
        <source>IODD Management</source>
        <translation>Gestion des IODD</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>IODDs available</source>
        <translation>IODDs disponibles</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>Found</source>
        <translation>Trouvé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IODDs in</source>
        <translation>IODDs en</translation>
    </message>
</context>
<context>
    <name>IODDEntry</name>
    <message>
        <location filename="../catalogue/ioddentry.cpp" line="+130"/>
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
    <name>MavroCommCommunicationHandler</name>
    <message>
        <location filename="../communication/mavrocommcommunicationhandler.cpp" line="+95"/>
        <location line="+23"/>
        <location line="+76"/>
        <source>IOLink not connected</source>
        <translation>IO-Link non connecté</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>IOLink not conected</source>
        <translation>IO-Link non connecté</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>IO-Link device inaccessible on %1.</source>
        <translation>Appareil IO-Link inaccessible sur %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IOLink device disconnected</source>
        <translation>Appareil IO-Link non connecté</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+59"/>
        <location line="+1"/>
        <source>IOLink lost connection</source>
        <translation>Connexion IO-Link perdue</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>IO-Link error on %1.

ISDU error: %2, code: %3.</source>
        <translation>Erreur IO-Link sur %1

Erreur ISDU : %2, code : %3.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>IOLink communication error</source>
        <translation>Erreur de communication IO-Link</translation>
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
    <name>MenuEntryTextEdit</name>
    <message>
        <location filename="../qml/common/MenuEntryTextEdit.qml" line="+15"/>
        <source>Maximum length is </source>
        <translation>Maximum length is </translation>
    </message>
    <message>
        <location line="+22"/>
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
    <name>SettingsDialog</name>
    <message>
        <location filename="../qml/desktop/SettingsDialog.qml" line="+25"/>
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
        <location line="+14"/>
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
</context>
<context>
    <name>TabIdentification</name>
    <message>
        <location filename="../qml/desktop/TabIdentification.qml" line="+15"/>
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
        <location line="+32"/>
        <source>No device selected.
Please select a device from the list on the left.</source>
        <translation>Aucun appareil n&apos;est sélectionné. Veuillez sélectionner un appareil dans la liste de gauche.</translation>
    </message>
</context>
</TS>
