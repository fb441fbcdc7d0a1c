<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FileRequests</name>
    <message>
        <source>all Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Z9K System Check Data (*.z9k)</source>
        <translation>Z9K-System-Check-Daten (*.z9k)</translation>
    </message>
    <message>
        <source>Load Z9K System Check Data</source>
        <translation>Z9K-System-Check-Daten laden</translation>
    </message>
    <message>
        <source>PNG Files (*.png)</source>
        <translation>PNG-Dateien (*.png)</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Export Report as PDF</source>
        <translation>Bericht als PDF exportieren</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
</context>
<context>
    <name>GridView</name>
    <message>
        <source>Row %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>Slot %1: %2</source>
        <translation>Platz %1: %2</translation>
    </message>
</context>
<context>
    <name>MainMenus</name>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt benutzten Dateien</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Export Report as PDF…</source>
        <translation>Bericht als PDF &amp;exportieren…</translation>
    </message>
    <message>
        <source>&amp;Print Report…</source>
        <translation>Bericht &amp;drucken…</translation>
    </message>
    <message>
        <source>Screenshot to &amp;File…</source>
        <translation>Bildschirmfoto &amp;als Datei…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>&amp;Start Z9K System Check</source>
        <translation>Z9K-System-Check &amp;starten</translation>
    </message>
    <message>
        <source>System &amp;Details…</source>
        <translation>System&amp;details…</translation>
    </message>
    <message>
        <source>&amp;Plan</source>
        <translation>P&amp;lanung</translation>
    </message>
    <message>
        <source>Cable &amp;Schedule…</source>
        <translation>&amp;Leitungsliste…</translation>
    </message>
    <message>
        <source>&amp;Worst-Case Conditions…</source>
        <translation>&amp;Ungünstigste Bedingungen…</translation>
    </message>
    <message>
        <source>Cable &amp;Types…</source>
        <translation>Leitungs&amp;typen…</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Online &amp;Help</source>
        <translation>Online-&amp;Hilfe</translation>
    </message>
    <message>
        <source>Check for &amp;Update…</source>
        <translation>Nach &amp;Update suchen…</translation>
    </message>
    <message>
        <source>&amp;About Z9K System Check</source>
        <translation>&amp;Über Z9K System Check</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>Takes effect at the next start</source>
        <translation>Gilt ab dem nächsten Start</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Si&amp;ze Cables…</source>
        <translation>Leitungen &amp;dimensionieren…</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Voltage &amp;Profile…</source>
        <translation>Spannungs&amp;verlauf…</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Z9K System Check</source>
        <translation>Z9K System Check</translation>
    </message>
    <message>
        <source>Visit the website of Rovezarudud. </source>
        <translation>Die Website von Rovezarudud besuchen. </translation>
    </message>
    <message>
        <source>Content Type:</source>
        <translation>Programmart:</translation>
    </message>
    <message>
        <source>Speech</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Select this type of use for purely uncompressed speech systems. </source>
        <translation>Für reine, unkomprimierte Sprachdurchsagen wählen. </translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Select this type of use for compressed voice systems and music playback. </source>
        <translation>Für komprimierte Sprache und Musikwiedergabe wählen. </translation>
    </message>
    <message>
        <source>Sinus (Alarm Signals)</source>
        <translation>Sinus (Alarmsignale)</translation>
    </message>
    <message>
        <source>Select this type of usage when issuing alarm signals. </source>
        <translation>Für die Ausgabe von Alarmsignalen wählen. </translation>
    </message>
    <message>
        <source>The Z9K-Line network is being calculated for a single CCU output!</source>
        <translation>Das Z9K-Line-Netz wird für einen einzelnen Ausgang der Zentrale berechnet!</translation>
    </message>
    <message>
        <source>Start Z9K System Check</source>
        <translation>Z9K-System-Check starten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>All settings will be saved in a file. </source>
        <translation>Alle Einstellungen werden in einer Datei gespeichert. </translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>A file is loaded into the program. All current settings will be deleted! </source>
        <translation>Eine Datei wird geladen. Alle aktuellen Einstellungen werden gelöscht! </translation>
    </message>
    <message>
        <source>Delete all Settings </source>
        <translation>Alles löschen </translation>
    </message>
    <message>
        <source>All settings will be deleted! </source>
        <translation>Alle Einstellungen werden gelöscht! </translation>
    </message>
    <message>
        <source>Screenshot to File</source>
        <translation>Als Bild speichern</translation>
    </message>
    <message>
        <source>The user interface is saved as a PNG file. </source>
        <translation>Die Programmoberfläche wird als PNG-Datei gespeichert. </translation>
    </message>
    <message>
        <source>Online Help!</source>
        <translation>Online-Hilfe!</translation>
    </message>
    <message>
        <source>The web page with the online help will be opened in the browser! </source>
        <translation>Die Webseite mit der Online-Hilfe wird im Browser geöffnet! </translation>
    </message>
    <message>
        <source>Update?</source>
        <translation>Aktualisieren?</translation>
    </message>
    <message>
        <source>Searching for a new update! </source>
        <translation>Nach einem neuen Update suchen! </translation>
    </message>
</context>
<context>
    <name>PendingUpdate</name>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>The update file was not found! </source>
        <translation>Die Update-Datei wurde nicht gefunden! </translation>
    </message>
    <message>
        <source>it was never verified</source>
        <translation>sie wurde nie geprüft</translation>
    </message>
    <message>
        <source>The update &quot;%1&quot; is not started: it is not the file that was verified (%2)</source>
        <translation>Das Update „%1“ wird nicht gestartet: Es ist nicht die geprüfte Datei (%2)</translation>
    </message>
    <message>
        <source>The update &quot;%1&quot; could not be started: %2</source>
        <translation>Das Update „%1“ konnte nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>ProjectLoading</name>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>z9k::Screenshot</name>
    <message>
        <source>Cannot encode the picture for &quot;%1&quot;: %2</source>
        <translation>Das Bild für „%1“ kann nicht kodiert werden: %2</translation>
    </message>
    <message>
        <source>Cannot write the picture &quot;%1&quot;: %2</source>
        <translation>Das Bild „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>z9k::gui::CableScheduleWindow</name>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Ticked runs keep their cable when the cables are sized (Plan → Size Cables).</source>
        <translation>Angehakte Leitungsabschnitte behalten ihre Leitung, wenn die Leitungen dimensioniert werden (Planung → Leitungen dimensionieren).</translation>
    </message>
    <message>
        <source>Cable Schedule</source>
        <translation>Leitungsliste</translation>
    </message>
    <message>
        <source>Loudspeakers</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Bill of materials</source>
        <translation>Materialliste</translation>
    </message>
    <message>
        <source>Double-click a length or a cable type to change it. Ctrl+C copies the schedule.</source>
        <translation>Doppelklicken Sie auf eine Länge oder einen Leitungstyp, um ihn zu ändern. Strg+C kopiert die Leitungsliste.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copies the schedule as tab-separated text (Ctrl+C).</source>
        <translation>Kopiert die Leitungsliste als tabulatorgetrennten Text (Strg+C).</translation>
    </message>
    <message>
        <source>&amp;Export CSV…</source>
        <translation>Als CSV &amp;exportieren…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Exact figures under the worst-case conditions (%1), not the specified check. They follow every change at once.</source>
        <translation>Exakte Werte unter den ungünstigsten Bedingungen (%1), nicht die festgelegte Prüfung. Sie folgen jeder Änderung sofort.</translation>
    </message>
    <message>
        <source> No exact figures: </source>
        <translation> Keine exakten Werte: </translation>
    </message>
    <message>
        <source> No operating point: the load is more than the line can carry under these conditions.</source>
        <translation> Kein Arbeitspunkt: Die Last ist größer, als die Leitung unter diesen Bedingungen tragen kann.</translation>
    </message>
    <message>
        <source>I(max) exact: %1</source>
        <translation>I(max) exakt: %1</translation>
    </message>
    <message>
        <source>Headroom: </source>
        <translation>Reserve: </translation>
    </message>
    <message>
        <source>This run lies on no path to a loudspeaker: it carries no current.</source>
        <translation>Dieser Leitungsabschnitt liegt auf keinem Weg zu einem Lautsprecher: Er führt keinen Strom.</translation>
    </message>
    <message>
        <source>The cable schedule has no run in row %1.</source>
        <translation>Die Leitungsliste hat keinen Leitungsabschnitt in Zeile %1.</translation>
    </message>
    <message>
        <source>%1 at row %2, column %3</source>
        <translation>%1 in Zeile %2, Spalte %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid number for the cable length.</source>
        <translation>„%1“ ist keine gültige Zahl für die Leitungslänge.</translation>
    </message>
    <message>
        <source>Cable Length</source>
        <translation>Leitungslänge</translation>
    </message>
    <message>
        <source>Cable Type</source>
        <translation>Leitungstyp</translation>
    </message>
    <message>
        <source>Export Cable Schedule as CSV</source>
        <translation>Leitungsliste als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>all Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export &amp;Spreadsheet…</source>
        <translation>Als E&amp;xcel-Datei…</translation>
    </message>
    <message>
        <source>Writes the runs and the bill of materials as an .xlsx workbook, each figure a number.</source>
        <translation>Schreibt die Leitungen und die Materialliste als .xlsx-Arbeitsmappe, jeden Wert als Zahl.</translation>
    </message>
    <message>
        <source>Export Cable Schedule as Spreadsheet</source>
        <translation>Leitungsliste als Tabelle exportieren</translation>
    </message>
    <message>
        <source>Excel Workbooks (*.xlsx)</source>
        <translation>Excel-Arbeitsmappen (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>z9k::gui::CableTypesWindow</name>
    <message>
        <source>Cable Types</source>
        <translation>Leitungstypen</translation>
    </message>
    <message>
        <source>Your own cable types, beside the built-in IEC 60228 and AWG types. The resistance is that of one conductor per km at 20 °C.</source>
        <translation>Ihre eigenen Leitungstypen, zusätzlich zu den eingebauten Typen nach IEC 60228 und AWG. Der Widerstand ist der eines Leiters je km bei 20 °C.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Cross section (mm²)</source>
        <translation>Querschnitt (mm²)</translation>
    </message>
    <message>
        <source>Ω/km at 20 °C</source>
        <translation>Ω/km bei 20 °C</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The file %1 could not be read; &quot;Save&quot; replaces it.</source>
        <translation>Die Datei %1 konnte nicht gelesen werden; „Speichern“ ersetzt sie.</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <translation>Gespeichert in %1</translation>
    </message>
    <message>
        <source>Cable type %1</source>
        <translation>Leitungstyp %1</translation>
    </message>
    <message>
        <source>Cable type %1 (&quot;%2&quot;): &quot;%3&quot; is not a valid number for the %4.</source>
        <translation>Leitungstyp %1 („%2“): „%3“ ist keine gültige Zahl für %4.</translation>
    </message>
    <message>
        <source>cross section</source>
        <translation>den Querschnitt</translation>
    </message>
    <message>
        <source>resistance per km</source>
        <translation>den Widerstand je km</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>The cable types file could not be read. Do you want to replace it with the types of this table?</source>
        <translation>Die Datei der Leitungstypen konnte nicht gelesen werden. Wollen Sie sie durch die Typen dieser Tabelle ersetzen?</translation>
    </message>
</context>
<context>
    <name>z9k::gui::ConditionsDialog</name>
    <message>
        <source>Worst-Case Conditions</source>
        <translation>Ungünstigste Bedingungen</translation>
    </message>
    <message>
        <source>The lowest voltage the CCU delivers, on its batteries say: %1 to %2 V.</source>
        <translation>Die niedrigste Spannung, die die Zentrale liefert, etwa im Akkubetrieb: %1 bis %2 V.</translation>
    </message>
    <message>
        <source>The temperature of the conductors: %1 to %2 °C.</source>
        <translation>Die Temperatur der Leiter: %1 bis %2 °C.</translation>
    </message>
    <message>
        <source>Lowest CCU output voltage (V):</source>
        <translation>Niedrigste Ausgangsspannung der Zentrale (V):</translation>
    </message>
    <message>
        <source>Conductor temperature (°C):</source>
        <translation>Leitertemperatur (°C):</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Standardwerte</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid number for the %2.</source>
        <translation>„%1“ ist keine gültige Zahl für %2.</translation>
    </message>
    <message>
        <source>The %1 %2 %3 lies outside %4 to %5 %3.</source>
        <translation>%1: %2 %3 liegt außerhalb von %4 bis %5 %3.</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>lowest CCU output voltage</source>
        <translation>Niedrigste Ausgangsspannung der Zentrale</translation>
    </message>
    <message>
        <source>conductor temperature</source>
        <translation>Leitertemperatur</translation>
    </message>
    <message>
        <source>The cable schedule and the report work out the exact figures under these conditions. The specified check always runs at %1 and %2.</source>
        <translation>Leitungsliste und Bericht berechnen die exakten Werte unter diesen Bedingungen. Die festgelegte Prüfung gilt stets für %1 und %2.</translation>
    </message>
</context>
<context>
    <name>z9k::gui::GridView</name>
    <message>
        <source>Exact: no operating point, the load is more than the line can carry</source>
        <translation>Exakt: kein Arbeitspunkt, die Last ist größer, als die Leitung tragen kann</translation>
    </message>
    <message>
        <source>Exact current: %1
Voltage drop: %2</source>
        <translation>Exakter Strom: %1
Spannungsfall: %2</translation>
    </message>
    <message>
        <source>Exact: I(max) = %1, %2</source>
        <translation>Exakt: I(max) = %1, %2</translation>
    </message>
    <message>
        <source>Exact: no path to the CCU</source>
        <translation>Exakt: keine Verbindung zur Zentrale</translation>
    </message>
    <message>
        <source>Exact: %1, %2</source>
        <translation>Exakt: %1, %2</translation>
    </message>
    <message>
        <source>This is the maximum current at a CCU output. </source>
        <translation>Das ist der größte Strom an einem Ausgang der Zentrale. </translation>
    </message>
    <message>
        <source>Setup your device</source>
        <translation>Lautsprecher einstellen</translation>
    </message>
    <message>
        <source>Exact figures at %1 and %2, as the check runs:</source>
        <translation>Exakte Werte bei %1 und %2, wie die Prüfung rechnet:</translation>
    </message>
</context>
<context>
    <name>z9k::gui::SizeCablesWindow</name>
    <message>
        <source>I(max) stays above %1</source>
        <translation>I(max) bleibt über %1</translation>
    </message>
    <message>
        <source>U(in,min) of the loudspeaker in slot %1 stays below %2</source>
        <translation>U(in,min) des Lautsprechers auf Platz %1 bleibt unter %2</translation>
    </message>
    <message>
        <source>the line collapses before the reserve is reached</source>
        <translation>die Leitung bricht zusammen, bevor die Reserve erreicht ist</translation>
    </message>
    <message>
        <source>the loudspeaker in slot %1 has no path to the CCU</source>
        <translation>der Lautsprecher auf Platz %1 hat keine Verbindung zur Zentrale</translation>
    </message>
    <message>
        <source>row %1, column %2</source>
        <translation>Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>Size Cables</source>
        <translation>Leitungen dimensionieren</translation>
    </message>
    <message>
        <source>The least copper on the runs to the loudspeakers that keeps every limit of the exact operating point under the worst-case conditions, with the load reserve below.</source>
        <translation>Das wenigste Kupfer auf den Leitungsabschnitten zu den Lautsprechern, das jede Grenze des exakten Arbeitspunkts unter den ungünstigsten Bedingungen einhält, mit der Lastreserve unten.</translation>
    </message>
    <message>
        <source>Cable &amp;family:</source>
        <translation>Leitungs&amp;familie:</translation>
    </message>
    <message>
        <source>The load may grow by this much before a limit is reached: the exact limit factor is at least 1 + the reserve.</source>
        <translation>Um so viel darf die Last wachsen, bevor eine Grenze erreicht wird: Der exakte Grenzfaktor ist mindestens 1 + die Reserve.</translation>
    </message>
    <message>
        <source>&amp;Reserve:</source>
        <translation>Last&amp;reserve:</translation>
    </message>
    <message>
        <source>Runs kept:</source>
        <translation>Behaltene Abschnitte:</translation>
    </message>
    <message>
        <source>Every run the sizing chooses a cable for, changed or not; a suggested cable in bold replaces the one the run has now.</source>
        <translation>Jeder Leitungsabschnitt, für den die Dimensionierung eine Leitung wählt, ob geändert oder nicht; eine fett gezeigte vorgeschlagene Leitung ersetzt die jetzige des Abschnitts.</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Length (m)</source>
        <translation>Länge (m)</translation>
    </message>
    <message>
        <source>Cable now</source>
        <translation>Leitung jetzt</translation>
    </message>
    <message>
        <source>Suggested</source>
        <translation>Vorschlag</translation>
    </message>
    <message>
        <source>Drop now (V)</source>
        <translation>ΔU jetzt (V)</translation>
    </message>
    <message>
        <source>Drop after (V)</source>
        <translation>ΔU danach (V)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>Closes the window; nothing changes.</source>
        <translation>Schließt das Fenster; nichts wird geändert.</translation>
    </message>
    <message>
        <source>&amp;Stop Sizing</source>
        <translation>Dimensionierung &amp;beenden</translation>
    </message>
    <message>
        <source>Stops the sizing; the best plan found so far stays in the preview, and nothing changes until you apply it.</source>
        <translation>Beendet die Dimensionierung; der beste bisher gefundene Plan bleibt in der Vorschau, und nichts wird geändert, bis Sie ihn übernehmen.</translation>
    </message>
    <message>
        <source>Sizing cancelled before a plan that keeps every limit was found. Nothing was changed.</source>
        <translation>Dimensionierung abgebrochen, bevor ein Plan gefunden wurde, der alle Grenzwerte einhält. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Sizing cancelled. The best plan found so far is shown; nothing was changed.</source>
        <translation>Dimensionierung abgebrochen. Der beste bisher gefundene Plan wird gezeigt; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Change 1 run: copper %1 kg → %2 kg.</source>
        <translation>1 Abschnitt ändern: Kupfer %1 kg → %2 kg.</translation>
    </message>
    <message>
        <source>Change %1 runs: copper %2 kg → %3 kg.</source>
        <translation>%1 Abschnitte ändern: Kupfer %2 kg → %3 kg.</translation>
    </message>
    <message>
        <source>&quot;Apply the largest cables&quot; gives every run the family&apos;s largest cable: short of the reserve, at %1 %.</source>
        <translation>„Größte Leitungen übernehmen“ gibt jedem Abschnitt die größte Leitung der Familie: unter der Reserve, bei %1 %.</translation>
    </message>
    <message>
        <source>Apply the &amp;largest cables</source>
        <translation>&amp;Größte Leitungen übernehmen</translation>
    </message>
    <message>
        <source>Best plan so far, still sizing: not proven to be the least copper.</source>
        <translation>Bester Plan bisher, die Dimensionierung läuft noch: nicht als geringstes Kupfer erwiesen.</translation>
    </message>
    <message>
        <source>This plan is not proven to be the least copper.</source>
        <translation>Dieser Plan ist nicht als geringstes Kupfer erwiesen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>none (tick a run&apos;s &quot;Keep&quot; in the cable schedule to keep its cable)</source>
        <translation>keine (haken Sie „Behalten“ eines Abschnitts in der Leitungsliste an, damit er seine Leitung behält)</translation>
    </message>
    <message>
        <source>Choose a cable family.</source>
        <translation>Wählen Sie eine Leitungsfamilie.</translation>
    </message>
    <message>
        <source>Sizing…</source>
        <translation>Dimensionierung läuft…</translation>
    </message>
    <message>
        <source>Sizing… %1 exact solves so far.</source>
        <translation>Dimensionierung läuft… bisher %1 exakte Berechnungen.</translation>
    </message>
    <message>
        <source>The sizing failed: %1</source>
        <translation>Die Dimensionierung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>No run to size: no line with a length lies on the path of a loudspeaker, or every such run is kept.</source>
        <translation>Kein Abschnitt zu dimensionieren: Keine Leitung mit einer Länge liegt auf dem Weg eines Lautsprechers, oder jeder solche Abschnitt wird behalten.</translation>
    </message>
    <message>
        <source>No cable of %1 keeps every limit with a reserve of %2 %: %3. The largest cables reach a reserve of %4 %. Copper now: %5 kg.</source>
        <translation>Keine Leitung aus %1 hält jede Grenze mit einer Reserve von %2 % ein: %3. Die größten Leitungen erreichen eine Reserve von %4 %. Kupfer jetzt: %5 kg.</translation>
    </message>
    <message>
        <source>Copper: %1 kg now, %2 kg after. Reserve reached: %3 % (exact limit factor %4).</source>
        <translation>Kupfer: %1 kg jetzt, %2 kg danach. Erreichte Reserve: %3 % (exakter Grenzfaktor %4).</translation>
    </message>
    <message>
        <source>Every run has its suggested cable already.</source>
        <translation>Jeder Abschnitt hat schon seine vorgeschlagene Leitung.</translation>
    </message>
    <message>
        <source>%1 of %2 runs get another cable.</source>
        <translation>%1 von %2 Abschnitten erhalten eine andere Leitung.</translation>
    </message>
    <message>
        <source>The network has changed since this preview; it is sized again. Nothing was applied.</source>
        <translation>Das Netz hat sich seit dieser Vorschau geändert; es wird neu dimensioniert. Nichts wurde übernommen.</translation>
    </message>
    <message>
        <source>Size cables (1 run)</source>
        <translation>Leitungen dimensionieren (1 Abschnitt)</translation>
    </message>
    <message>
        <source>Size cables (%1 runs)</source>
        <translation>Leitungen dimensionieren (%1 Abschnitte)</translation>
    </message>
</context>
<context>
    <name>z9k::gui::SystemDetailsWindow</name>
    <message>
        <source>The exact verdict is not the one of the eight passes.</source>
        <translation>Das exakte Urteil weicht von dem der acht Durchläufe ab.</translation>
    </message>
    <message>
        <source>System Details</source>
        <translation>Systemdetails</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Loudspeakers</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Cable runs on routed paths</source>
        <translation>Leitungsabschnitte auf den Wegen zur Zentrale</translation>
    </message>
    <message>
        <source>Ctrl+C copies the selected rows, or the whole table, as tab-separated text.</source>
        <translation>Strg+C kopiert die ausgewählten Zeilen oder die ganze Tabelle als tabulatorgetrennten Text.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>The results the main window shows, and the exact operating point.</source>
        <translation>Die Ergebnisse des Hauptfensters und der exakte Arbeitspunkt.</translation>
    </message>
    <message>
        <source>The eight passes do not settle: </source>
        <translation>Die acht Durchläufe konvergieren nicht: </translation>
    </message>
    <message>
        <source>Headroom: </source>
        <translation>Reserve: </translation>
    </message>
    <message>
        <source>No operating point: the load is more than the line can carry. </source>
        <translation>Kein Arbeitspunkt: Die Last ist größer, als die Leitung tragen kann. </translation>
    </message>
    <message>
        <source>No results are shown: the network has not been checked since it last changed. &quot;Start Z9K System Check&quot; (F5) shows them here as well.</source>
        <translation>Es werden keine Ergebnisse gezeigt: Das Netz wurde seit der letzten Änderung nicht geprüft. „Z9K-System-Check starten“ (F5) zeigt sie auch hier.</translation>
    </message>
    <message>
        <source>Start the system check to see its figures.</source>
        <translation>Starten Sie die Systemprüfung, um ihre Werte zu sehen.</translation>
    </message>
</context>
<context>
    <name>z9k::gui::TAboutBox</name>
    <message>
        <source>Z9K System Check</source>
        <translation>Z9K System Check</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>© 2023 Rovezarudud Audio. All rights reserved.</source>
        <translation>© 2023 Rovezarudud Audio. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Rovezarudud Audio GmbH, Musterstraße 1, 12345 Musterstadt, Germany</source>
        <translation>Rovezarudud Audio GmbH, Musterstraße 1, 12345 Musterstadt, Deutschland</translation>
    </message>
    <message>
        <source>Written by the Z9K development team</source>
        <translation>Entwickelt vom Z9K-Entwicklungsteam</translation>
    </message>
    <message>
        <source>Close Info Window</source>
        <translation>Info-Fenster schließen</translation>
    </message>
</context>
<context>
    <name>z9k::gui::TForm1</name>
    <message>
        <source>Content Type</source>
        <translation>Programmart</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Do you want to delete all data?</source>
        <translation>Wollen Sie alle Daten löschen?</translation>
    </message>
    <message>
        <source>Delete all Settings</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Place %1 at row %2, column %3</source>
        <translation>%1 in Zeile %2, Spalte %3 setzen</translation>
    </message>
    <message>
        <source>Cable Data</source>
        <translation>Leitungsdaten</translation>
    </message>
    <message>
        <source>Speaker Model</source>
        <translation>Lautsprechermodell</translation>
    </message>
    <message>
        <source>Question!</source>
        <translation>Frage!</translation>
    </message>
    <message>
        <source>Do you want to exit the program? All settings will be lost! </source>
        <translation>Wollen Sie das Programm beenden? Alle Einstellungen gehen verloren! </translation>
    </message>
    <message>
        <source>The network has changes that are not saved.</source>
        <translation>Das Netz hat Änderungen, die nicht gespeichert sind.</translation>
    </message>
    <message>
        <source>Do you want to load the data? This will delete the current data!</source>
        <translation>Wollen Sie die Daten laden? Die aktuellen Daten werden dabei gelöscht!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; no longer exists. It has been removed from the list of recent files.</source>
        <translation>Die Projektdatei „%1“ gibt es nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Z9K System Check report: </source>
        <translation>Z9K-System-Check-Bericht: </translation>
    </message>
    <message>
        <source>Do you want to update the program? This will delete the current settings!</source>
        <translation>Wollen Sie das Programm aktualisieren? Die aktuellen Einstellungen werden dabei gelöscht!</translation>
    </message>
    <message>
        <source>A search for a new update is not possible because there is no internet connection.</source>
        <translation>Die Suche nach einem neuen Update ist nicht möglich, weil keine Internetverbindung besteht.</translation>
    </message>
    <message>
        <source>The user manual was not found. It belongs in the folder &quot;%1&quot;; installing the program again puts it there.</source>
        <translation>Das Benutzerhandbuch wurde nicht gefunden. Es gehört in den Ordner „%1“; eine erneute Installation des Programms legt es dort ab.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The program will use the language you chose at its next start.</source>
        <translation>Das Programm verwendet die gewählte Sprache ab dem nächsten Start.</translation>
    </message>
    <message>
        <source>Worst-Case Conditions</source>
        <translation>Ungünstigste Bedingungen</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>No browser could be started to show the user manual. Open this file in a browser: &quot;%1&quot;</source>
        <translation>Es ließ sich kein Browser für das Benutzerhandbuch starten. Öffnen Sie diese Datei in einem Browser: „%1“</translation>
    </message>
</context>
<context>
    <name>z9k::gui::TForm2</name>
    <message>
        <source>Installation Cable Data </source>
        <translation>Daten der Installationsleitung </translation>
    </message>
    <message>
        <source>Cable Cross Section:</source>
        <translation>Querschnitt:</translation>
    </message>
    <message>
        <source>Cable Diameter:</source>
        <translation>Durchmesser:</translation>
    </message>
    <message>
        <source>Cable Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Line Resistance:</source>
        <translation>Widerstand:</translation>
    </message>
    <message>
        <source>Save Cable Data</source>
        <translation>Leitungsdaten speichern</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>cable cross section</source>
        <translation>den Leitungsquerschnitt</translation>
    </message>
    <message>
        <source>cable diameter</source>
        <translation>den Leitungsdurchmesser</translation>
    </message>
    <message>
        <source>cable length</source>
        <translation>die Leitungslänge</translation>
    </message>
    <message>
        <source>line resistance</source>
        <translation>den Leitungswiderstand</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid number for the %2.</source>
        <translation>„%1“ ist keine gültige Zahl für %2.</translation>
    </message>
    <message>
        <source>The cable diameter %1 is too large.</source>
        <translation>Der Leitungsdurchmesser %1 ist zu groß.</translation>
    </message>
</context>
<context>
    <name>z9k::gui::TForm3</name>
    <message>
        <source>Speaker Model</source>
        <translation>Lautsprechermodell</translation>
    </message>
    <message>
        <source>Save Speaker Data</source>
        <translation>Lautsprecherdaten speichern</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Audio Input Gain:</source>
        <translation>Eingangspegel:</translation>
    </message>
</context>
<context>
    <name>z9k::gui::VoltageProfileWindow</name>
    <message>
        <source>Voltage Profile</source>
        <translation>Spannungsverlauf</translation>
    </message>
    <message>
        <source>Rest the pointer on a point to see its figures.</source>
        <translation>Den Zeiger auf einen Punkt halten, um seine Werte zu sehen.</translation>
    </message>
    <message>
        <source>Exact figures under the worst-case conditions (%1), not the specified check. They follow every change at once.</source>
        <translation>Exakte Werte unter den ungünstigsten Bedingungen (%1), nicht die festgelegte Prüfung. Sie folgen jeder Änderung sofort.</translation>
    </message>
</context>
<context>
    <name>z9k::gui::WorstCaseStatus</name>
    <message>
        <source>The exact operating point under the worst-case conditions of Plan → Worst-Case Conditions; it follows every change.</source>
        <translation>Der exakte Arbeitspunkt unter den ungünstigsten Bedingungen aus Planung → Ungünstigste Bedingungen; er folgt jeder Änderung.</translation>
    </message>
</context>
</TS>
