<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CableSchedule</name>
    <message>
        <source>Longest length at %1 % reserve</source>
        <translation>Größte Länge bei %1 % Reserve</translation>
    </message>
    <message>
        <source>any length</source>
        <translation>jede Länge</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>up to %1 m</source>
        <translation>bis %1 m</translation>
    </message>
    <message>
        <source>custom</source>
        <translation>eigene Werte</translation>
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
        <source>Cable type</source>
        <translation>Leitungstyp</translation>
    </message>
    <message>
        <source>Cross section (mm²)</source>
        <translation>Querschnitt (mm²)</translation>
    </message>
    <message>
        <source>Loop resistance (Ω)</source>
        <translation>Schleifenwiderstand (Ω)</translation>
    </message>
    <message>
        <source>Exact current (A)</source>
        <translation>Exakter Strom (A)</translation>
    </message>
    <message>
        <source>Voltage drop (V)</source>
        <translation>Spannungsfall (V)</translation>
    </message>
    <message>
        <source>Feeds a loudspeaker</source>
        <translation>Speist einen Lautsprecher</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>U(in,min) exact (V)</source>
        <translation>U(in,min) exakt (V)</translation>
    </message>
    <message>
        <source>Margin to %1 (V)</source>
        <translation>Abstand zu %1 (V)</translation>
    </message>
    <message>
        <source>Verdict exact</source>
        <translation>Urteil exakt</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Leitungen</translation>
    </message>
    <message>
        <source>Copper (kg)</source>
        <translation>Kupfer (kg)</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Exact figures under the worst-case conditions (%1), not the specified check</source>
        <translation>Exakte Werte unter den ungünstigsten Bedingungen (%1), nicht die festgelegte Prüfung</translation>
    </message>
    <message>
        <source>%1: none. %2</source>
        <translation>%1: keine. %2</translation>
    </message>
    <message>
        <source>%1: %2, the load is more than the line can carry</source>
        <translation>%1: %2, die Last ist größer, als die Leitung tragen kann</translation>
    </message>
    <message>
        <source>%1: I(max) = %2 (%3); %4</source>
        <translation>%1: I(max) = %2 (%3); %4</translation>
    </message>
</context>
<context>
    <name>ScheduleSpreadsheet</name>
    <message>
        <source>the workbook cannot be made</source>
        <translation>die Arbeitsmappe lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Leitungen</translation>
    </message>
    <message>
        <source>Bill of materials</source>
        <translation>Materialliste</translation>
    </message>
    <message>
        <source>Cannot write the spreadsheet %1: %2.</source>
        <translation>Die Tabelle %1 lässt sich nicht schreiben: %2.</translation>
    </message>
</context>
<context>
    <name>z9k::CableTypes</name>
    <message>
        <source>the name holds a control character</source>
        <translation>der Name enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>the name is empty or blank</source>
        <translation>der Name ist leer oder besteht nur aus Leerzeichen</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>der Name ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; stands for a run of no catalogue type</source>
        <translation>der Name „%1“ steht für eine Leitung ohne Katalogtyp</translation>
    </message>
    <message>
        <source>cross section %1 is not a number above 0</source>
        <translation>der Querschnitt %1 ist keine Zahl über 0</translation>
    </message>
    <message>
        <source>cross section %1 lies outside %2 to %3 mm²</source>
        <translation>der Querschnitt %1 liegt außerhalb von %2 bis %3 mm²</translation>
    </message>
    <message>
        <source>resistance %1 is not a number above 0</source>
        <translation>der Widerstand %1 ist keine Zahl über 0</translation>
    </message>
    <message>
        <source>resistance %1 at %2 is a specific resistance of %3 Ω·mm²/m, outside the %4 to %5 Ω·mm²/m of metal conductors (is the resistance given per km?)</source>
        <translation>der Widerstand %1 bei %2 ergibt einen spezifischen Widerstand von %3 Ω·mm²/m, außerhalb der %4 bis %5 Ω·mm²/m metallischer Leiter (ist der Widerstand je km angegeben?)</translation>
    </message>
    <message>
        <source>cable type %1 (%2)</source>
        <translation>Leitungstyp %1 (%2)</translation>
    </message>
    <message>
        <source>cable type %1</source>
        <translation>Leitungstyp %1</translation>
    </message>
    <message>
        <source>the name is that of a built-in cable type</source>
        <translation>der Name ist der eines eingebauten Leitungstyps</translation>
    </message>
    <message>
        <source>the name is used by an earlier cable type</source>
        <translation>der Name ist bereits an einen früheren Leitungstyp vergeben</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing</source>
        <translation>„%1“ fehlt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>%1 is not an object with &quot;%2&quot;, &quot;%3&quot; and &quot;%4&quot;</source>
        <translation>%1 ist kein Objekt mit „%2“, „%3“ und „%4“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text</source>
        <translation>„%1“ ist kein Text</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>unbekanntes Feld %1</translation>
    </message>
    <message>
        <source>not a cable types file (%1)</source>
        <translation>keine Leitungstypen-Datei (%1)</translation>
    </message>
    <message>
        <source>not a cable types file (no JSON object)</source>
        <translation>keine Leitungstypen-Datei (kein JSON-Objekt)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing or not a whole number</source>
        <translation>„%1“ fehlt oder ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>version %1 is not known; this program reads version %2</source>
        <translation>Version %1 ist unbekannt; dieses Programm liest Version %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing or not a list</source>
        <translation>„%1“ fehlt oder ist keine Liste</translation>
    </message>
    <message>
        <source>larger than %1 KiB, too large for a cable types file</source>
        <translation>größer als %1 KiB, zu groß für eine Leitungstypen-Datei</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The file was not written.</source>
        <translation>Die Datei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Only the built-in cable types are available.</source>
        <translation>Es stehen nur die eingebauten Leitungstypen zur Verfügung.</translation>
    </message>
</context>
<context>
    <name>z9k::Charts</name>
    <message>
        <source>Slot %1 (%2)</source>
        <translation>Platz %1 (%2)</translation>
    </message>
    <message>
        <source>Limit %1</source>
        <translation>Grenzwert %1</translation>
    </message>
    <message>
        <source>No operating point: the load is beyond what the line can carry, so there is no voltage to draw.</source>
        <translation>Kein Arbeitspunkt: Die Last ist größer, als die Leitung tragen kann, daher gibt es keine Spannung zu zeichnen.</translation>
    </message>
    <message>
        <source>%1 at the CCU: %2, %3</source>
        <translation>%1 an der Zentrale: %2, %3</translation>
    </message>
    <message>
        <source>%1, run row %2, column %3: %4, %5</source>
        <translation>%1, Leitung Zeile %2, Spalte %3: %4, %5</translation>
    </message>
    <message>
        <source>Voltage along each path</source>
        <translation>Spannung entlang jedes Weges</translation>
    </message>
    <message>
        <source>No loudspeaker is placed.</source>
        <translation>Es ist kein Lautsprecher eingesetzt.</translation>
    </message>
    <message>
        <source>%1: no path to the CCU, so no line is drawn.</source>
        <translation>%1: keine Verbindung zur Zentrale, daher wird keine Linie gezeichnet.</translation>
    </message>
    <message>
        <source>%1, the eight passes: %2</source>
        <translation>%1, die acht Durchläufe: %2</translation>
    </message>
    <message>
        <source>No loudspeaker has a path to the CCU.</source>
        <translation>Kein Lautsprecher hat eine Verbindung zur Zentrale.</translation>
    </message>
    <message>
        <source>Distance from the CCU (m)</source>
        <translation>Entfernung von der Zentrale (m)</translation>
    </message>
    <message>
        <source>Voltage (V)</source>
        <translation>Spannung (V)</translation>
    </message>
    <message>
        <source>Rings: the eight passes&apos; figure at each loudspeaker.</source>
        <translation>Ringe: der Wert der acht Durchläufe an jedem Lautsprecher.</translation>
    </message>
    <message>
        <source>Load curve</source>
        <translation>Lastkurve</translation>
    </message>
    <message>
        <source>The network draws no power.</source>
        <translation>Das Netz nimmt keine Leistung auf.</translation>
    </message>
    <message>
        <source>The line collapses at %1 of the planned load.</source>
        <translation>Die Leitung bricht beim %1-Fachen der geplanten Last zusammen.</translation>
    </message>
    <message>
        <source>Lowest voltage</source>
        <translation>Niedrigste Spannung</translation>
    </message>
    <message>
        <source>I(max)</source>
        <translation>I(max)</translation>
    </message>
    <message>
        <source>Load factor</source>
        <translation>Lastfaktor</translation>
    </message>
    <message>
        <source>Lowest loudspeaker voltage (V)</source>
        <translation>Niedrigste Lautsprecherspannung (V)</translation>
    </message>
    <message>
        <source>I(max) (A)</source>
        <translation>I(max) (A)</translation>
    </message>
    <message>
        <source>Planned load %1</source>
        <translation>Geplante Last %1</translation>
    </message>
    <message>
        <source>Limit factor %1</source>
        <translation>Grenzfaktor %1</translation>
    </message>
    <message>
        <source>Collapse factor %1</source>
        <translation>Zusammenbruchfaktor %1</translation>
    </message>
    <message>
        <source>No limit is broken up to %1 of the planned load.</source>
        <translation>Bis zum %1-Fachen der geplanten Last wird kein Grenzwert verletzt.</translation>
    </message>
    <message>
        <source>The line does not collapse up to %1 of the planned load.</source>
        <translation>Bis zum %1-Fachen der geplanten Last bricht die Leitung nicht zusammen.</translation>
    </message>
</context>
<context>
    <name>z9k::Check</name>
    <message>
        <source>Division by zero in the system check: %1 has %2.</source>
        <translation>Division durch null in der Systemprüfung: %1 hat %2.</translation>
    </message>
    <message>
        <source>Floating point overflow in the system check: the line resistance of %1 is out of range.</source>
        <translation>Gleitkommaüberlauf in der Systemprüfung: Der Leitungswiderstand von %1 liegt außerhalb des darstellbaren Bereichs.</translation>
    </message>
    <message>
        <source>a cable cross section of 0 mm²</source>
        <translation>einen Leitungsquerschnitt von 0 mm²</translation>
    </message>
    <message>
        <source>an efficiency of 0</source>
        <translation>einen Wirkungsgrad von 0</translation>
    </message>
    <message>
        <source>Floating point overflow in the system check at %1.</source>
        <translation>Gleitkommaüberlauf in der Systemprüfung bei %1.</translation>
    </message>
    <message>
        <source>The Z9K system shown could become unstable!</source>
        <translation>Das dargestellte Z9K-System könnte instabil werden!</translation>
    </message>
</context>
<context>
    <name>z9k::CheckDetails</name>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Gain (dB)</source>
        <translation>Verstärkung (dB)</translation>
    </message>
    <message>
        <source>Power (W)</source>
        <translation>Leistung (W)</translation>
    </message>
    <message>
        <source>U(in,min) eight passes (V)</source>
        <translation>U(in,min) acht Durchläufe (V)</translation>
    </message>
    <message>
        <source>U(in,min) exact (V)</source>
        <translation>U(in,min) exakt (V)</translation>
    </message>
    <message>
        <source>Margin to %1 (V)</source>
        <translation>Abstand zu %1 (V)</translation>
    </message>
    <message>
        <source>Verdict eight passes</source>
        <translation>Urteil acht Durchläufe</translation>
    </message>
    <message>
        <source>Verdict exact</source>
        <translation>Urteil exakt</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>Weicht ab</translation>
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
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Length (m)</source>
        <translation>Länge (m)</translation>
    </message>
    <message>
        <source>Cross section (mm²)</source>
        <translation>Querschnitt (mm²)</translation>
    </message>
    <message>
        <source>Resistance (Ω)</source>
        <translation>Widerstand (Ω)</translation>
    </message>
    <message>
        <source>Exact current (A)</source>
        <translation>Exakter Strom (A)</translation>
    </message>
    <message>
        <source>Voltage drop (V)</source>
        <translation>Spannungsfall (V)</translation>
    </message>
    <message>
        <source>Speech</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Sinus (Alarm Signals)</source>
        <translation>Sinus (Alarmsignale)</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation>Unbekannt (%1)</translation>
    </message>
    <message>
        <source>the network draws no power</source>
        <translation>das Netz nimmt keine Leistung auf</translation>
    </message>
    <message>
        <source>no load breaks a limit</source>
        <translation>keine Last verletzt einen Grenzwert</translation>
    </message>
    <message>
        <source>a loudspeaker has no path to the CCU, so no load keeps every limit</source>
        <translation>ein Lautsprecher hat keine Verbindung zur Zentrale, daher hält keine Last alle Grenzwerte ein</translation>
    </message>
    <message>
        <source>the load may grow by %1 % before a limit is broken</source>
        <translation>die Last darf um %1 % wachsen, bevor ein Grenzwert verletzt wird</translation>
    </message>
    <message>
        <source>the load must shrink by %1 % to keep every limit</source>
        <translation>die Last muss um %1 % sinken, damit alle Grenzwerte eingehalten werden</translation>
    </message>
    <message>
        <source>the line never collapses</source>
        <translation>die Leitung bricht nie zusammen</translation>
    </message>
    <message>
        <source>the line cannot carry this load: it collapses at %1 % of it</source>
        <translation>die Leitung kann diese Last nicht tragen: Sie bricht bei %1 % davon zusammen</translation>
    </message>
    <message>
        <source>the line collapses if the load grows by %1 %</source>
        <translation>die Leitung bricht zusammen, wenn die Last um %1 % wächst</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Eight passes</source>
        <translation>Acht Durchläufe</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exakt</translation>
    </message>
    <message>
        <source>Content type</source>
        <translation>Signalart</translation>
    </message>
    <message>
        <source>Level (dB)</source>
        <translation>Pegel (dB)</translation>
    </message>
    <message>
        <source>CCU voltage (V)</source>
        <translation>Spannung der Zentrale (V)</translation>
    </message>
    <message>
        <source>Settles</source>
        <translation>Kommt zur Ruhe</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Largest change in the last pass (V)</source>
        <translation>Größte Änderung im letzten Durchlauf (V)</translation>
    </message>
    <message>
        <source>I(max) (A)</source>
        <translation>I(max) (A)</translation>
    </message>
    <message>
        <source>I(max) verdict (%1)</source>
        <translation>Urteil I(max) (%1)</translation>
    </message>
</context>
<context>
    <name>z9k::Conditions</name>
    <message>
        <source>%1 %2 %3 lies outside %4 to %5 %3</source>
        <translation>%1 %2 %3 liegt außerhalb von %4 bis %5 %3</translation>
    </message>
    <message>
        <source>the lowest CCU output voltage</source>
        <translation>die niedrigste Ausgangsspannung der Zentrale</translation>
    </message>
    <message>
        <source>the conductor temperature</source>
        <translation>die Leitertemperatur</translation>
    </message>
    <message>
        <source>The worst-case conditions cannot be used: %1.</source>
        <translation>Die ungünstigsten Bedingungen können nicht verwendet werden: %1.</translation>
    </message>
    <message>
        <source>lowest CCU output voltage %1, conductors at %2</source>
        <translation>niedrigste Ausgangsspannung der Zentrale %1, Leiter bei %2</translation>
    </message>
</context>
<context>
    <name>z9k::Limits</name>
    <message>
        <source>above %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <source>within %1</source>
        <translation>innerhalb von %1</translation>
    </message>
    <message>
        <source>at most %1</source>
        <translation>höchstens %1</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>mindestens %1</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>unter %1</translation>
    </message>
    <message>
        <source>%1 above %2</source>
        <translation>%1 über %2</translation>
    </message>
    <message>
        <source>%1 below %2</source>
        <translation>%1 unter %2</translation>
    </message>
    <message>
        <source>within limit</source>
        <translation>eingehalten</translation>
    </message>
    <message>
        <source>out of limit</source>
        <translation>verletzt</translation>
    </message>
    <message>
        <source>no path</source>
        <translation>keine Verbindung</translation>
    </message>
    <message>
        <source>no operating point</source>
        <translation>kein Arbeitspunkt</translation>
    </message>
</context>
<context>
    <name>z9k::Network</name>
    <message>
        <source>This element is used for a horizontal connection including line parameters. </source>
        <translation>Dieses Element dient einer waagerechten Verbindung mit Leitungsparametern. </translation>
    </message>
    <message>
        <source>This element is used to create a junction.</source>
        <translation>Dieses Element erzeugt einen Abzweig.</translation>
    </message>
    <message>
        <source>This element is used to delete an element.</source>
        <translation>Dieses Element löscht ein Element.</translation>
    </message>
    <message>
        <source>This element is used to connect a line. </source>
        <translation>Dieses Element verbindet eine Leitung. </translation>
    </message>
    <message>
        <source>This element is used for a vertical connection without line parameters. </source>
        <translation>Dieses Element dient einer senkrechten Verbindung ohne Leitungsparameter. </translation>
    </message>
    <message>
        <source>cell (row %1, column %2)</source>
        <translation>Feld (Zeile %1, Spalte %2)</translation>
    </message>
    <message>
        <source>loudspeaker slot %1</source>
        <translation>Lautsprecherplatz %1</translation>
    </message>
    <message>
        <source>Straight Line</source>
        <translation>Gerade Leitung</translation>
    </message>
    <message>
        <source>Junction</source>
        <translation>Abzweig</translation>
    </message>
    <message>
        <source>Empty Cell</source>
        <translation>Leeres Feld</translation>
    </message>
    <message>
        <source>Right Junction</source>
        <translation>Abzweig rechts</translation>
    </message>
    <message>
        <source>Bend</source>
        <translation>Knick</translation>
    </message>
    <message>
        <source>Vertical Line</source>
        <translation>Senkrechte Leitung</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Without a Speaker</source>
        <translation>Ohne Lautsprecher</translation>
    </message>
</context>
<context>
    <name>z9k::ProjectFile</name>
    <message>
        <source>length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>cross section</source>
        <translation>Querschnitt</translation>
    </message>
    <message>
        <source>specific resistance</source>
        <translation>spezifischer Widerstand</translation>
    </message>
    <message>
        <source>gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>amplifier power</source>
        <translation>Verstärkerleistung</translation>
    </message>
    <message>
        <source>signal processing power</source>
        <translation>Leistung der Signalverarbeitung</translation>
    </message>
    <message>
        <source>efficiency</source>
        <translation>Wirkungsgrad</translation>
    </message>
    <message>
        <source>lowest CCU output voltage</source>
        <translation>niedrigste Ausgangsspannung der Zentrale</translation>
    </message>
    <message>
        <source>conductor temperature</source>
        <translation>Leitertemperatur</translation>
    </message>
    <message>
        <source>Cannot read the project file %1: %2.</source>
        <translation>Die Projektdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>the document has no root element &quot;XML&quot;</source>
        <translation>das Dokument hat kein Wurzelelement „XML“</translation>
    </message>
    <message>
        <source>&quot;XML&quot; has no element &quot;%1&quot;</source>
        <translation>„XML“ hat kein Element „%1“</translation>
    </message>
    <message>
        <source> at %1</source>
        <translation> bei %1</translation>
    </message>
    <message>
        <source> at character %1</source>
        <translation> bei Zeichen %1</translation>
    </message>
    <message>
        <source>more than one root element (&quot;%1&quot;%2)</source>
        <translation>mehr als ein Wurzelelement („%1“%2)</translation>
    </message>
    <message>
        <source>text outside the root element</source>
        <translation>Text außerhalb des Wurzelelements</translation>
    </message>
    <message>
        <source>the XML declaration does not stand at the start</source>
        <translation>die XML-Deklaration steht nicht am Anfang</translation>
    </message>
    <message>
        <source>there is no root element</source>
        <translation>es gibt kein Wurzelelement</translation>
    </message>
    <message>
        <source>%1 holds %2: %3%4</source>
        <translation>%1 enthält %2: %3%4</translation>
    </message>
    <message>
        <source>%1 has the index %2, outside 0 to %3</source>
        <translation>%1 hat den Index %2, außerhalb von 0 bis %3</translation>
    </message>
    <message>
        <source>%1 has no element &quot;%2&quot;</source>
        <translation>%1 hat kein Element „%2“</translation>
    </message>
    <message>
        <source>%1 is a text, not an element</source>
        <translation>%1 ist ein Text, kein Element</translation>
    </message>
    <message>
        <source>%1 has %2 child nodes instead of %3</source>
        <translation>%1 hat %2 Kindknoten statt %3</translation>
    </message>
    <message>
        <source>%1 holds more than a single text%2</source>
        <translation>%1 enthält mehr als einen einzelnen Text%2</translation>
    </message>
    <message>
        <source>%1 holds %2, which is not a whole number from -2147483648 to 2147483647%3</source>
        <translation>%1 enthält %2, also keine ganze Zahl von -2147483648 bis 2147483647%3</translation>
    </message>
    <message>
        <source>cable entry %1 of &quot;%2&quot;</source>
        <translation>Leitungseintrag %1 von „%2“</translation>
    </message>
    <message>
        <source>speaker entry %1 of &quot;%2&quot;</source>
        <translation>Lautsprechereintrag %1 von „%2“</translation>
    </message>
    <message>
        <source>the element &quot;%1&quot; in %2</source>
        <translation>das Element „%1“ in %2</translation>
    </message>
    <message>
        <source>the element &quot;%1&quot; in &quot;%2&quot;</source>
        <translation>das Element „%1“ in „%2“</translation>
    </message>
    <message>
        <source>no text</source>
        <translation>keinen Text</translation>
    </message>
    <message>
        <source> (line %1)</source>
        <translation> (Zeile %1)</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>it is not well-formed XML: %1</source>
        <translation>sie ist kein wohlgeformtes XML: %1</translation>
    </message>
    <message>
        <source>it is larger than 64 MiB, far more than a project file holds</source>
        <translation>sie ist größer als 64 MiB, weit mehr, als eine Projektdatei enthält</translation>
    </message>
    <message>
        <source>the %1 (%2) of %3 is %4%5, outside what a project file holds (%6 to %7%5). Nothing was written.</source>
        <translation>%1 (%2) von %3 beträgt %4%5, außerhalb dessen, was eine Projektdatei aufnimmt (%6 bis %7%5). Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1. Nothing was written.</source>
        <translation>%1. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>the worst-case conditions</source>
        <translation>den ungünstigsten Bedingungen</translation>
    </message>
    <message>
        <source>Cannot write the project file: </source>
        <translation>Die Projektdatei kann nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>Cannot save the project file %1: </source>
        <translation>Die Projektdatei %1 kann nicht gespeichert werden: </translation>
    </message>
</context>
<context>
    <name>z9k::WorstCase</name>
    <message>
        <source>no operating point, the load is more than the line can carry</source>
        <translation>kein Arbeitspunkt, die Last ist größer, als die Leitung tragen kann</translation>
    </message>
    <message>
        <source>I(max) %1</source>
        <translation>I(max) %1</translation>
    </message>
    <message>
        <source>U(in,min) %1 at slot %2</source>
        <translation>U(in,min) %1 an Platz %2</translation>
    </message>
    <message>
        <source>slot %1 has no path to the CCU</source>
        <translation>Platz %1 hat keine Verbindung zur Zentrale</translation>
    </message>
    <message>
        <source>Worst case (%1, %2): </source>
        <translation>Ungünstigster Fall (%1, %2): </translation>
    </message>
    <message>
        <source>no figures: %1</source>
        <translation>keine Werte: %1</translation>
    </message>
    <message>
        <source>out of limits: %1</source>
        <translation>Grenzwerte verletzt: %1</translation>
    </message>
    <message>
        <source>within limits, no load breaks a limit</source>
        <translation>Grenzwerte eingehalten, keine Last verletzt einen Grenzwert</translation>
    </message>
    <message>
        <source>within limits, reserve %1 %</source>
        <translation>Grenzwerte eingehalten, Reserve %1 %</translation>
    </message>
</context>
<context>
    <name>z9k::report</name>
    <message>
        <source>The report&apos;s next page cannot be started.</source>
        <translation>Die nächste Seite des Berichts kann nicht begonnen werden.</translation>
    </message>
    <message>
        <source>Report of %1 – Z9K System Check %2</source>
        <translation>Bericht vom %1 – Z9K System Check %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Loudspeakers</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>%1, %2 dB relative to a sine signal</source>
        <translation>%1, %2 dB bezogen auf ein Sinussignal</translation>
    </message>
    <message>
        <source>Results of the Z9K System Check</source>
        <translation>Ergebnisse des Z9K-System-Checks</translation>
    </message>
    <message>
        <source>Content type: %1</source>
        <translation>Signalart: %1</translation>
    </message>
    <message>
        <source>The check stopped with an error, so this report shows no results: %1</source>
        <translation>Die Prüfung brach mit einem Fehler ab, daher zeigt dieser Bericht keine Ergebnisse: %1</translation>
    </message>
    <message>
        <source>The Z9K System Check has not been run for this network, so this report shows no results. Run &quot;Start Z9K System Check&quot; and make the report again.</source>
        <translation>Der Z9K-System-Check wurde für dieses Netz nicht ausgeführt, daher zeigt dieser Bericht keine Ergebnisse. Führen Sie „Z9K-System-Check starten“ aus und erstellen Sie den Bericht erneut.</translation>
    </message>
    <message>
        <source>The network does not settle, so this report shows no figures: %1</source>
        <translation>Das Netz kommt nicht zur Ruhe, daher zeigt dieser Bericht keine Werte: %1</translation>
    </message>
    <message>
        <source>I(max) at the CCU output</source>
        <translation>I(max) am Ausgang der Zentrale</translation>
    </message>
    <message>
        <source>Slot %1: %2</source>
        <translation>Platz %1: %2</translation>
    </message>
    <message>
        <source>no path to the CCU</source>
        <translation>keine Verbindung zur Zentrale</translation>
    </message>
    <message>
        <source>Eight passes</source>
        <translation>Acht Durchläufe</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exakt</translation>
    </message>
    <message>
        <source>Verdict (exact)</source>
        <translation>Urteil (exakt)</translation>
    </message>
    <message>
        <source>Headroom: %1</source>
        <translation>Reserve: %1</translation>
    </message>
    <message>
        <source>Exact: there is no operating point; the load is more than the line can carry.</source>
        <translation>Exakt: Es gibt keinen Arbeitspunkt; die Last ist größer, als die Leitung tragen kann.</translation>
    </message>
    <message>
        <source>The exact operating point gives another verdict than the eight passes of the check.</source>
        <translation>Der exakte Arbeitspunkt ergibt ein anderes Urteil als die acht Durchläufe der Prüfung.</translation>
    </message>
    <message>
        <source>Worst-case conditions</source>
        <translation>Ungünstigste Bedingungen</translation>
    </message>
    <message>
        <source>Planned for: %1. The specified check always runs at %2 and %3.</source>
        <translation>Ausgelegt für: %1. Die festgelegte Prüfung rechnet immer mit %2 und %3.</translation>
    </message>
    <message>
        <source>Loudspeakers under the worst-case conditions</source>
        <translation>Lautsprecher unter den ungünstigsten Bedingungen</translation>
    </message>
    <message>
        <source>Cable schedule under the worst-case conditions</source>
        <translation>Leitungsliste unter den ungünstigsten Bedingungen</translation>
    </message>
    <message>
        <source>Bill of materials</source>
        <translation>Materialliste</translation>
    </message>
    <message>
        <source>Z9K System Check – Report</source>
        <translation>Z9K System Check – Bericht</translation>
    </message>
    <message>
        <source>Network: %1</source>
        <translation>Netz: %1</translation>
    </message>
    <message>
        <source>Cable runs on the routed paths</source>
        <translation>Leitungsabschnitte auf den verbundenen Wegen</translation>
    </message>
    <message>
        <source>Network not saved</source>
        <translation>Netz nicht gespeichert</translation>
    </message>
    <message>
        <source>The report cannot be painted on its page device.</source>
        <translation>Der Bericht kann nicht auf sein Seitengerät gezeichnet werden.</translation>
    </message>
    <message>
        <source>The report cannot be written to %1: %2</source>
        <translation>Der Bericht kann nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Z9K System Check report: %1</source>
        <translation>Z9K-System-Check-Bericht: %1</translation>
    </message>
    <message>
        <source>The results below are those of the specified check at %1 and %2; the exact figures under the worst-case conditions follow under “Worst-case conditions”.</source>
        <translation>Die Ergebnisse darunter sind die der festgelegten Prüfung bei %1 und %2; die exakten Werte unter den ungünstigsten Bedingungen folgen unter „Ungünstigste Bedingungen“.</translation>
    </message>
</context>
</TS>
