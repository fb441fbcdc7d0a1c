<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>UpdateCheck</name>
    <message>
        <source>%1 is not a valid version number (version line %2)</source>
        <translation>%1 ist keine gültige Versionsnummer (Versionszeile %2)</translation>
    </message>
    <message>
        <source>The version file has no version line: it holds %1 line and its last line is never read</source>
        <translation>Die Versionsdatei hat keine Versionszeile: Sie enthält %1 Zeile, und ihre letzte Zeile wird nie gelesen</translation>
    </message>
    <message>
        <source>The version file has no version line: it holds %1 lines and its last line is never read</source>
        <translation>Die Versionsdatei hat keine Versionszeile: Sie enthält %1 Zeilen, und ihre letzte Zeile wird nie gelesen</translation>
    </message>
</context>
<context>
    <name>UpdateFolder</name>
    <message>
        <source>Cannot find the temporary folder: %1</source>
        <translation>Der Ordner für temporäre Dateien ist nicht zu finden: %1</translation>
    </message>
    <message>
        <source>Cannot create a folder for the update in &quot;%1&quot;: %2</source>
        <translation>In &quot;%1&quot; kann kein Ordner für das Update angelegt werden: %2</translation>
    </message>
    <message>
        <source>everyone may write in it, and without its sticky bit anyone may replace what others keep there</source>
        <translation>alle dürfen darin schreiben, und ohne sein Sticky-Bit darf jeder ersetzen, was andere dort ablegen</translation>
    </message>
    <message>
        <source>the new folder cannot be locked: %1</source>
        <translation>der neue Ordner kann nicht gesperrt werden: %1</translation>
    </message>
    <message>
        <source>other running instances of the program removed every new folder before it could be locked</source>
        <translation>andere laufende Instanzen des Programms haben jeden neuen Ordner entfernt, bevor er gesperrt werden konnte</translation>
    </message>
    <message>
        <source>The disk is full: the update does not fit into &quot;%1&quot;.</source>
        <translation>Der Datenträger ist voll: Das Update passt nicht in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The update cannot be written into &quot;%1&quot;: %2</source>
        <translation>Das Update kann nicht in &quot;%1&quot; geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>UpdatePackage</name>
    <message>
        <source>Cannot read the update package &quot;%1&quot;: it holds %2 bytes, fewer than the 63 of its header</source>
        <translation>Das Update-Paket &quot;%1&quot; kann nicht gelesen werden: Es enthält %2 Bytes, weniger als die 63 seines Kopfteils</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it holds fewer than 63 bytes</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden: Die Datei enthält weniger als 63 Bytes</translation>
    </message>
</context>
<context>
    <name>VerifiedFile</name>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The signature library cannot be initialised</source>
        <translation>Die Signaturbibliothek kann nicht initialisiert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file</source>
        <translation>&quot;%1&quot; ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is no longer held open</source>
        <translation>sie wird nicht mehr offen gehalten</translation>
    </message>
    <message>
        <source>it is not a regular file now</source>
        <translation>sie ist jetzt keine reguläre Datei</translation>
    </message>
    <message>
        <source>another file has been put in its place</source>
        <translation>an ihre Stelle wurde eine andere Datei gesetzt</translation>
    </message>
    <message>
        <source>its content has changed</source>
        <translation>ihr Inhalt hat sich geändert</translation>
    </message>
</context>
<context>
    <name>z9k::gui::TDlg_Update_Fenster</name>
    <message>
        <source>Z9K_RovezaRudud Update Dialog</source>
        <translation>Z9K_RovezaRudud Aktualisierung</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Update installieren</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Asking the update server…</source>
        <translation>Anfrage an Update-Server…</translation>
    </message>
    <message>
        <source>Asking the update server… %1 bytes received</source>
        <translation>Anfrage an Update-Server… %1 Bytes erhalten</translation>
    </message>
    <message>
        <source>Information!</source>
        <translation>Hinweis!</translation>
    </message>
    <message>
        <source>A new program version is available.</source>
        <translation>Eine neue Programmversion ist verfügbar.</translation>
    </message>
    <message>
        <source>A new program version is not available.</source>
        <translation>Es ist keine neue Programmversion verfügbar.</translation>
    </message>
    <message>
        <source>Error: Server not found!!</source>
        <translation>Fehler: Server nicht gefunden!!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>The update cannot be loaded because there is no connection to the Internet.</source>
        <translation>Das Update kann nicht geladen werden, weil keine Verbindung zum Internet besteht.</translation>
    </message>
    <message>
        <source>File signature is invalid! The update process will be aborted!</source>
        <translation>Die Signatur der Datei ist ungültig! Das Update wird abgebrochen!</translation>
    </message>
</context>
</TS>
