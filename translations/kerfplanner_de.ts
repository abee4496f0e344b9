<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFrame1</name>
    <message>
        <location filename="../src/app/frameUnit.cpp" line="+86"/>
        <source>%1 inside %2 is not a valid length in inches (a decimal or a fraction such as 1/8 or 1 3/8).</source>
        <translation>%1 in %2 ist keine gültige Länge in Zoll (eine Dezimalzahl oder ein Bruch wie 1/8 oder 1 3/8).</translation>
    </message>
</context>
<context>
    <name>kerf::AboutPage</name>
    <message>
        <location filename="../src/app/about_page.cpp" line="+55"/>
        <source>Made for the home workshop</source>
        <translation>Für die Heimwerkstatt gemacht</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Version 5.0 2024</source>
        <translation>Version 5.0 2024</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Free software: GNU GPL v3 or later</source>
        <translation>Freie Software: GNU GPL v3 oder später</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kerfplanner is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). It comes with no warranty.</source>
        <translation>Kerfplanner ist freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later). Es besteht keinerlei Gewährleistung.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>I know the risks involved using Kerfplanner</source>
        <translation>Ich kenne die Risiken beim Einsatz von Kerfplanner</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Help and notes: man kerfplanner</source>
        <translation>Hilfe und Hinweise: man kerfplanner</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Help and notes: open the manual</source>
        <translation>Hilfe und Hinweise: Handbuch öffnen</translation>
    </message>
</context>
<context>
    <name>kerf::CalibrationPanel</name>
    <message>
        <location filename="../src/app/calibration_panel.cpp" line="+72"/>
        <source>Lead-screw advance per revolution</source>
        <translation>Spindelsteigung je Umdrehung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Saw width</source>
        <translation>Schnittbreite des Sägeblatts</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fit</source>
        <translation>Passung</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Calibration from a test cut</source>
        <translation>Kalibrieren mit einem Probeschnitt</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>1. Lead screw: move a measured distance</source>
        <translation>1. Spindel: eine gemessene Strecke verfahren</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+138"/>
        <source>Distance to move</source>
        <translation>Zu verfahrende Strecke</translation>
    </message>
    <message>
        <location line="-135"/>
        <location line="+101"/>
        <source>Move</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>Mark where the carriage stands, then move it. The direction switch decides which way it goes.</source>
        <translation>Markieren Sie, wo der Schlitten steht, und verfahren Sie ihn dann. Der Richtungsschalter bestimmt, in welche Richtung er fährt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+178"/>
        <source>Distance measured</source>
        <translation>Gemessene Strecke</translation>
    </message>
    <message>
        <location line="-175"/>
        <location line="+32"/>
        <source>Correct</source>
        <translation>Korrigieren</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+32"/>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>2. Saw width and fit: measure a test slot pair</source>
        <translation>2. Schnittbreite und Passung: ein Probepaar messen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+234"/>
        <source>Slot width measured</source>
        <translation>Gemessene Schlitzbreite</translation>
    </message>
    <message>
        <location line="-231"/>
        <location line="+232"/>
        <source>Finger width measured</source>
        <translation>Gemessene Fingerbreite</translation>
    </message>
    <message>
        <location line="-229"/>
        <source>Too tight by (negative: too loose by)</source>
        <translation>Zu stramm um (negativ: zu locker um)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>3. Corrections applied</source>
        <translation>3. Übernommene Korrekturen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Undo the latest</source>
        <translation>Letzte rückgängig machen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Lengths in %1. Nothing changes until you press Apply.</source>
        <translation>Längen in %1. Nichts ändert sich, bevor Sie „Übernehmen“ drücken.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+153"/>
        <source>%1: &quot;%2&quot; is not a length in %3</source>
        <translation>%1: „%2“ ist keine Länge in %3</translation>
    </message>
    <message>
        <location line="-137"/>
        <source>Distance to move: type a length above 0</source>
        <translation>Zu verfahrende Strecke: Geben Sie eine Länge über 0 ein</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The carriage moves %1…</source>
        <translation>Der Schlitten fährt %1…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No step was played: nothing to measure.</source>
        <translation>Es wurde kein Schritt abgespielt: nichts zu messen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The output played %1 steps, %2 by the current settings. Measure how far the carriage really moved and enter it.</source>
        <translation>Der Ausgang hat %1 Schritte abgespielt, nach den aktuellen Einstellungen %2. Messen Sie, wie weit der Schlitten wirklich gefahren ist, und geben Sie es ein.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The steps per revolution or the lead-screw advance changed since the test move: move again and measure that move.</source>
        <translation>Die Schritte je Umdrehung oder die Spindelsteigung wurden seit der Testfahrt geändert: Verfahren Sie erneut und messen Sie diese Fahrt.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Lead-screw advance: %1 now, %2 corrected. The screw moves as if it needed %3 steps per revolution where %4 are set.</source>
        <translation>Spindelsteigung: jetzt %1, korrigiert %2. Die Spindel fährt, als bräuchte sie %3 Schritte je Umdrehung, wo %4 eingestellt sind.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Applied. Move and measure again to check.</source>
        <translation>Übernommen. Verfahren und messen Sie zur Kontrolle erneut.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The job&apos;s fields on the Program tab name the test slot pair; they hold no joint now.</source>
        <translation>Die Felder des Auftrags auf dem Reiter Programm bestimmen das Probepaar; sie ergeben gerade keine Verbindung.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cut slot %1 of board A and the finger of board B that goes into it with the job&apos;s settings (saw width %2). Planned: slot %3, finger %4.</source>
        <translation>Schneiden Sie Schlitz %1 von Brett A und den Finger von Brett B, der hineingehört, mit den Einstellungen des Auftrags (Schnittbreite %2). Geplant: Schlitz %3, Finger %4.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Too tight by</source>
        <translation>Zu stramm um</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Saw width: %1 now, %2 corrected.</source>
        <translation>Schnittbreite: jetzt %1, korrigiert %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fit: %1 now, %2 corrected.</source>
        <translation>Passung: jetzt %1, korrigiert %2.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The test joint had a play of %1.</source>
        <translation>Die Probeverbindung hatte %1 Spiel.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Calibration applied: %1</source>
        <translation>Kalibrierung übernommen: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 %2 → %3</source>
        <translation>%1 %2 → %3</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>%1 changed since this correction was applied. Undo sets it back to the value before the correction all the same. Undo?</source>
        <translation>%1 wurde seit dieser Korrektur geändert. Rückgängig setzt trotzdem den Wert vor der Korrektur zurück. Rückgängig machen?</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Calibration undone: %1</source>
        <translation>Kalibrierung rückgängig gemacht: %1</translation>
    </message>
</context>
<context>
    <name>kerf::CarriagePosition</name>
    <message>
        <location filename="../src/job/carriage_position.cpp" line="+19"/>
        <source>Stopped after %1 of %2 steps: %3 mm of %4 mm</source>
        <translation>Angehalten nach %1 von %2 Schritten: %3 mm von %4 mm</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sound output cannot say exactly how far the move got: stopped after between %1 and %2 of %3 steps (%4 mm to %5 mm of %6 mm). The position counts %1 steps; check where the carriage stands</source>
        <translation>Der Audioausgang kann nicht genau sagen, wie weit die Bewegung kam: angehalten nach zwischen %1 und %2 von %3 Schritten (%4 mm bis %5 mm von %6 mm). Die Position zählt %1 Schritte; prüfen Sie, wo der Schlitten steht</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>No movement: the distance %1 mm is below zero. Type the distance without a sign; the direction switch on the machine sets the way.</source>
        <translation>Keine Bewegung: Der Verfahrweg %1 mm ist kleiner als null. Geben Sie den Verfahrweg ohne Vorzeichen ein; die Richtung bestimmt der Richtungsschalter an der Maschine.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No movement: the distance is 0 mm.</source>
        <translation>Keine Bewegung: Der Verfahrweg ist 0 mm.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No movement: %1 mm is less than half a motor step (one step is %2 mm).</source>
        <translation>Keine Bewegung: %1 mm ist weniger als ein halber Motorschritt (ein Schritt ist %2 mm).</translation>
    </message>
</context>
<context>
    <name>kerf::CutListDocument</name>
    <message>
        <location filename="../src/app/cut_list_document.cpp" line="+59"/>
        <source>A (slots as entered)</source>
        <translation>A (Schlitze wie eingegeben)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>B (the mate)</source>
        <translation>B (das Gegenstück)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>to the first slot</source>
        <translation>zum ersten Schlitz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>widen the slot</source>
        <translation>Schlitz verbreitern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to the next slot</source>
        <translation>zum nächsten Schlitz</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>end</source>
        <translation>Ende</translation>
    </message>
    <message>
        <location line="+139"/>
        <location line="+184"/>
        <location line="+39"/>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <location line="-220"/>
        <source>Board %1, drawn at 1:1</source>
        <translation>Brett %1, gezeichnet im Maßstab 1:1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kerfplanner cut list. Saw %1, fit %2, board %3 wide, %4 slots. Every number on the drawing is a slot edge&apos;s distance from the board&apos;s reference edge (%5).</source>
        <translation>Kerfplanner-Schnittliste. Sägeblatt %1, Passung %2, Brett %3 breit, %4 Schlitze. Jede Zahl der Zeichnung ist der Abstand einer Schlitzkante von der Bezugskante des Brettes (%5).</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Check bar: it measures exactly %1 on the paper. If it does not, print again at actual size (100 %, no fitting to the page).</source>
        <translation>Prüfbalken: Er misst auf dem Papier genau %1. Wenn nicht, drucken Sie erneut in tatsächlicher Größe (100 %, ohne Anpassen an die Seite).</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Lay this page over page %1 so that the marks %2 cover each other.</source>
        <translation>Legen Sie diese Seite so über Seite %1, dass die Marken %2 übereinanderliegen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Page %1 goes on with this board from the dashed line; its marks %2 lie over these.</source>
        <translation>Seite %1 setzt dieses Brett ab der gestrichelten Linie fort; ihre Marken %2 liegen über diesen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Face side: the drawing shows the face of the board, its reference edge on the left against the stop.</source>
        <translation>Sichtseite: Die Zeichnung zeigt die Sichtseite des Brettes, die Bezugskante links am Anschlag.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Reference edge</source>
        <translation>Bezugskante</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Move</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Distance (%1)</source>
        <translation>Weg (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Position (%1)</source>
        <translation>Position (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Slot</source>
        <translation>Schlitz</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pass</source>
        <translation>Durchgang</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+1"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Moves of board %1</source>
        <translation>Bewegungen für Brett %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>One line per press of the run key. Distance: how far the carriage moves. Position: where the saw kerf&apos;s left edge then stands, from the board&apos;s reference edge.</source>
        <translation>Eine Zeile je Druck auf die Starttaste. Weg: wie weit der Schlitten fährt. Position: wo die linke Kante des Sägeschnitts dann steht, gemessen von der Bezugskante des Brettes.</translation>
    </message>
    <message>
        <location line="+143"/>
        <location line="+28"/>
        <source>Cannot write the cut list %1: %2</source>
        <translation>Die Schnittliste %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>Kerfplanner cut list</source>
        <translation>Kerfplanner-Schnittliste</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+2"/>
        <source>Cannot write the cut list %1</source>
        <translation>Die Schnittliste %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>kerf::EventLog</name>
    <message>
        <location filename="../src/app/event_log.cpp" line="+17"/>
        <source>%1 %2 %3 at %4</source>
        <extracomment>A log line&apos;s time stamp: %1 the day&apos;s short name, %2 the day of the month, %3 the month&apos;s short name, %4 the time (hh:mm:ss). Example: &quot;Tue 3 Dec at 14:05:09&quot;.</extracomment>
        <translation>%1 %2. %3 um %4</translation>
    </message>
</context>
<context>
    <name>kerf::JobController</name>
    <message>
        <location filename="../src/job/job_controller.cpp" line="+167"/>
        <source>Saw width %1: %2 passes for each slot. Is the saw width right?</source>
        <translation>Schnittbreite %1: %2 Durchgänge für jeden Schlitz. Stimmt die Schnittbreite?</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>A move of %1 would run past the carriage travel of %2 (Settings tab). Enter a shorter distance, or check the carriage travel.</source>
        <translation>Eine Bewegung um %1 ginge über den Verfahrweg des Schlittens von %2 hinaus (Reiter Einstellungen). Geben Sie eine kürzere Strecke ein, oder prüfen Sie den Verfahrweg.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>New program</source>
        <translation>Neues Programm</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+138"/>
        <location line="+2"/>
        <source>Moving do not cut</source>
        <translation>Fährt – nicht sägen</translation>
    </message>
    <message>
        <location line="-93"/>
        <source>Make movement</source>
        <translation>Bewegung ausführen</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sound output runs at %1 Hz, so the sound server converts the step signal on its way, and the conversion loses steps near the top of the range: a maximum frequency of %2 steps/s would not reach the motor driver whole. Set the maximum frequency to %3 steps/s or less on the Settings tab, or choose a sound output that runs at 44100 Hz.</source>
        <translation>Die Tonausgabe läuft mit %1 Hz; der Tonserver wandelt das Schrittsignal deshalb unterwegs um, und diese Umwandlung verliert Schritte am oberen Ende des Bereichs: Bei einer Maximalfrequenz von %2 Schritten/s käme das Signal nicht vollständig beim Motortreiber an. Stellen Sie die Maximalfrequenz auf der Registerkarte Einstellungen auf höchstens %3 Schritte/s, oder wählen Sie eine Tonausgabe, die mit 44100 Hz läuft.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>playfilename: %1</source>
        <translation>Wiedergabedatei: %1</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Move of %1 mm: %2 steps</source>
        <translation>Bewegung um %1 mm: %2 Schritte</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The cached file %1 is made anew: %2.</source>
        <translation>Die zwischengespeicherte Datei %1 wird neu erstellt: %2.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The move could not be started: the program is closing.</source>
        <translation>Die Bewegung konnte nicht gestartet werden: Das Programm wird beendet.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Wav file does exist but error loading .wav file into mediaplayer.</source>
        <translation>Die WAV-Datei ist vorhanden, konnte aber nicht in den Mediaplayer geladen werden.</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <location line="-112"/>
        <source>Playing: %1</source>
        <translation>Wiedergabe: %1</translation>
    </message>
    <message>
        <location line="-223"/>
        <source>A job is kept to go on with. Give it up before you start a new job.</source>
        <translation>Ein Auftrag ist zum Fortsetzen aufbewahrt. Geben Sie ihn auf, bevor Sie einen neuen Auftrag starten.</translation>
    </message>
    <message>
        <location line="+258"/>
        <source>The move cannot be recorded before it starts, so it was not started: %1</source>
        <translation>Die Bewegung kann vor ihrem Beginn nicht aufgezeichnet werden und wurde darum nicht gestartet: %1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The end of the move cannot be recorded: %1</source>
        <translation>Das Ende der Bewegung kann nicht aufgezeichnet werden: %1</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The sound of the move ended before its end.</source>
        <translation>Der Ton der Bewegung endete vor ihrem Ende.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source> All %1 steps of the move were played, but not in one run: the carriage may not stand where the move was to bring it. Check its position before you go on.</source>
        <translation> Alle %1 Schritte der Bewegung wurden ausgegeben, aber nicht in einem Zug: Der Schlitten steht womöglich nicht dort, wohin die Bewegung ihn bringen sollte. Prüfen Sie seine Position, bevor Sie weitermachen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source> The carriage has not reached its place. %1.</source>
        <translation> Der Schlitten hat seine Position nicht erreicht. %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> The carriage has not moved.</source>
        <translation> Der Schlitten hat sich nicht bewegt.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The job is kept: choose below the job&apos;s fields how it goes on, or give it up.</source>
        <translation>Der Auftrag ist aufbewahrt: Wählen Sie unter den Feldern des Auftrags, wie er weitergeht, oder geben Sie ihn auf.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The job is kept: measure where the carriage stands and enter it below the job&apos;s fields, or give the job up.</source>
        <translation>Der Auftrag ist aufbewahrt: Messen Sie, wo der Schlitten steht, und geben Sie es unter den Feldern des Auftrags ein, oder geben Sie den Auftrag auf.</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>The carriage is %1 mm (%2 steps) from the job&apos;s origin.</source>
        <translation>Der Schlitten steht %1 mm (%2 Schritte) vom Nullpunkt des Auftrags entfernt.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Moved %1 mm (%2 steps)</source>
        <translation>%1 mm verfahren (%2 Schritte)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Finished movement</source>
        <translation>Bewegung beendet</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Make the cut now</source>
        <translation>Jetzt sägen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Job finished: the carriage stands %1 from the job&apos;s origin</source>
        <translation>Auftrag fertig: Der Schlitten steht %1 vom Nullpunkt des Auftrags entfernt</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Movement stopped by user</source>
        <translation>Bewegung vom Benutzer gestoppt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Job paused by user</source>
        <translation>Auftrag vom Benutzer angehalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Job cancelled by user</source>
        <translation>Auftrag vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 after the error: %2</source>
        <translation>%1 nach dem Fehler: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+310"/>
        <source>The carriage stands %1 from the job&apos;s origin.</source>
        <translation>Der Schlitten steht %1 vom Nullpunkt des Auftrags entfernt.</translation>
    </message>
    <message>
        <location line="-281"/>
        <source>File: %1 not deleted, might cause problems writing new file.</source>
        <translation>Datei: %1 nicht gelöscht, das Schreiben einer neuen Datei kann fehlschlagen.</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>A move from %1 to %2 was under way when Kerfplanner ended. The carriage stands somewhere between. Measure where it stands from the job&apos;s origin and enter it, or say where it stands.</source>
        <translation>Eine Bewegung von %1 nach %2 lief, als Kerfplanner endete. Der Schlitten steht irgendwo dazwischen. Messen Sie, wo er vom Nullpunkt des Auftrags aus steht, und geben Sie es ein, oder sagen Sie, wo er steht.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The sound output could not say how far the last move came: the carriage stands somewhere between %1 and %2 from the job&apos;s origin. Measure where it stands and enter it.</source>
        <translation>Die Tonausgabe konnte nicht sagen, wie weit die letzte Bewegung kam: Der Schlitten steht irgendwo zwischen %1 und %2 vom Nullpunkt des Auftrags. Messen Sie, wo er steht, und geben Sie es ein.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>An interrupted job: the carriage stands %1 from the job&apos;s origin, at %2.</source>
        <translation>Ein unterbrochener Auftrag: Der Schlitten steht %1 vom Nullpunkt des Auftrags entfernt, bei %2.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>An interrupted job: the carriage stands %1 from the job&apos;s origin, on the way to %2.</source>
        <translation>Ein unterbrochener Auftrag: Der Schlitten steht %1 vom Nullpunkt des Auftrags entfernt, auf dem Weg zu %2.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>A move of %1 on the Move tab was under way when Kerfplanner ended. The carriage stands somewhere between where that move started and its end: check where it stands before you go on.</source>
        <translation>Eine Bewegung um %1 auf der Registerkarte Bewegen lief, als Kerfplanner endete. Der Schlitten steht irgendwo zwischen dem Anfang und dem Ende dieser Bewegung: Prüfen Sie, wo er steht, bevor Sie weitermachen.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 Check where the carriage stands before a kept job goes on.</source>
        <translation>%1 Prüfen Sie, wo der Schlitten steht, bevor ein aufbewahrter Auftrag weitergeht.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>A move of a job was under way when Kerfplanner ended, and the job was not kept: check where the carriage stands.</source>
        <translation>Eine Bewegung eines Auftrags lief, als Kerfplanner endete, und der Auftrag wurde nicht aufbewahrt: Prüfen Sie, wo der Schlitten steht.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The open job cannot be resumed until the motion settings on the Settings tab can be used.</source>
        <translation>Der offene Auftrag kann erst fortgesetzt werden, wenn die Bewegungseinstellungen auf der Registerkarte Einstellungen verwendbar sind.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The carriage must stand %1 from the job&apos;s origin, where the job left it, with the direction switch set as for the job. The job goes on at %2 without a move: make the cut again. Does the carriage stand there?</source>
        <translation>Der Schlitten muss %1 vom Nullpunkt des Auftrags entfernt stehen, wo der Auftrag ihn verlassen hat, und der Richtungsschalter wie für den Auftrag stehen. Der Auftrag geht ohne Bewegung bei %2 weiter: Schneiden Sie noch einmal. Steht der Schlitten dort?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The carriage must stand %1 from the job&apos;s origin, where the job left it, with the direction switch set as for the job. It then moves %2 forward to %3. Does the carriage stand there?</source>
        <translation>Der Schlitten muss %1 vom Nullpunkt des Auftrags entfernt stehen, wo der Auftrag ihn verlassen hat, und der Richtungsschalter wie für den Auftrag stehen. Danach fährt er %2 vorwärts zu %3. Steht der Schlitten dort?</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+102"/>
        <location line="+7"/>
        <source>There is no interrupted job to go on with.</source>
        <translation>Es gibt keinen unterbrochenen Auftrag, der fortgesetzt werden kann.</translation>
    </message>
    <message>
        <location line="-107"/>
        <source>Say first where the carriage stands: the job goes on only from a place the program knows.</source>
        <translation>Sagen Sie zuerst, wo der Schlitten steht: Der Auftrag geht nur von einer Stelle weiter, die das Programm kennt.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The job goes on at %1: the carriage stands %2 from the job&apos;s origin.</source>
        <translation>Der Auftrag geht bei %1 weiter: Der Schlitten steht %2 vom Nullpunkt des Auftrags entfernt.</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The job was given up.</source>
        <translation>Der Auftrag wurde aufgegeben.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The carriage stands somewhere between %1 and %2 from the job&apos;s origin.</source>
        <translation>Der Schlitten steht irgendwo zwischen %1 und %2 vom Nullpunkt des Auftrags.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Give up the job? It cannot be gone on with afterwards.</source>
        <translation>Den Auftrag aufgeben? Danach kann er nicht fortgesetzt werden.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Enter where the carriage stands.</source>
        <translation>Geben Sie ein, wo der Schlitten steht.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The carriage cannot stand %1 from the job&apos;s origin: the last move left it between %2 and %3. Measure again from the job&apos;s origin; if it stands elsewhere, give the job up and set it up anew.</source>
        <translation>Der Schlitten kann nicht %1 vom Nullpunkt des Auftrags stehen: Die letzte Bewegung ließ ihn zwischen %2 und %3. Messen Sie erneut vom Nullpunkt des Auftrags; steht er woanders, geben Sie den Auftrag auf und richten Sie ihn neu ein.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Where the carriage stands, as the operator says: %1 from the job&apos;s origin.</source>
        <translation>Wo der Schlitten steht, nach Angabe des Bedieners: %1 vom Nullpunkt des Auftrags.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Distance less than half a step. no movement.</source>
        <translation>Weg kürzer als ein halber Schritt. Keine Bewegung.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Moving, do not cut</source>
        <translation>Fährt, nicht sägen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The step-signal file %1 cannot be read back: %2</source>
        <translation>Die Schrittsignaldatei %1 kann nicht zurückgelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>kerf::JointDesignPanel</name>
    <message>
        <location filename="../src/app/joint_design_panel.cpp" line="+53"/>
        <source>Joints</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rename joint</source>
        <translation>Verbindung umbenennen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>New name of &quot;%1&quot;:</source>
        <translation>Neuer Name für „%1“:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Custom (the fields as typed)</source>
        <translation>Eigene (die Felder wie eingegeben)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>From the board</source>
        <translation>Aus dem Brett</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Joint</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+174"/>
        <source>Board width</source>
        <translation>Brettbreite</translation>
    </message>
    <message>
        <location line="-173"/>
        <source>Number of fingers</source>
        <translation>Anzahl der Zinken</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+182"/>
        <source>Finger width</source>
        <translation>Zinkenbreite</translation>
    </message>
    <message>
        <location line="-177"/>
        <source>Fingers by</source>
        <translation>Zinken nach</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finger at both edges</source>
        <translation>Zinken an beiden Kanten</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Slot at both edges</source>
        <translation>Schlitz an beiden Kanten</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Centred</source>
        <translation>Mittig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Edges</source>
        <translation>Kanten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Equal</source>
        <translation>Gleichmäßig</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Graduated</source>
        <translation>Abgestuft</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Free list of slots</source>
        <translation>Freie Liste von Schlitzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spacing</source>
        <translation>Teilung</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+195"/>
        <source>Fit</source>
        <translation>Passung</translation>
    </message>
    <message>
        <location line="-188"/>
        <source>Slots grow</source>
        <translation>Schlitze wachsen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fingers grow</source>
        <translation>Zinken wachsen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>from the reference edge</source>
        <translation>ab der Bezugskante</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>from the centre</source>
        <translation>ab der Mitte</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>What grows</source>
        <translation>Was wächst</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+8"/>
        <source>From</source>
        <translation>Ab</translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+173"/>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <location line="-166"/>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move ◀</source>
        <translation>Schieben ◀</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move ▶</source>
        <translation>Schieben ▶</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Narrower</source>
        <translation>Schmaler</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wider</source>
        <translation>Breiter</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Saved joints</source>
        <translation>Gespeicherte Verbindungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Slot %1: &quot;%2&quot; is not a length in %3</source>
        <translation>Schlitz %1: „%2“ ist keine Länge in %3</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+26"/>
        <source>%1: type a length in %2</source>
        <translation>%1: Geben Sie eine Länge in %2 ein</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>Number of fingers: type a whole number</source>
        <translation>Anzahl der Zinken: Geben Sie eine ganze Zahl ein</translation>
    </message>
    <message>
        <location line="+212"/>
        <source>Give the joint a name before you save it.</source>
        <translation>Geben Sie der Verbindung einen Namen, bevor Sie sie speichern.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A joint named &quot;%1&quot; is saved already. Replace it?</source>
        <translation>Eine Verbindung namens „%1“ ist schon gespeichert. Ersetzen?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Joint saved: %1</source>
        <translation>Verbindung gespeichert: %1</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Delete the joint &quot;%1&quot;? Its file is removed.</source>
        <translation>Die Verbindung „%1“ löschen? Ihre Datei wird entfernt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Joint deleted: %1</source>
        <translation>Verbindung gelöscht: %1</translation>
    </message>
</context>
<context>
    <name>kerf::JointLibrary</name>
    <message>
        <location filename="../src/job/joint_library.cpp" line="+62"/>
        <source>a text</source>
        <translation>einen Text</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+131"/>
        <source>a length</source>
        <translation>eine Länge</translation>
    </message>
    <message>
        <location line="-121"/>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a group of fields</source>
        <translation>eine Gruppe von Feldern</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a choice this Kerfplanner knows</source>
        <translation>eine Auswahl, die dieses Kerfplanner kennt</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the field &quot;%1&quot; is missing or not %2</source>
        <translation>das Feld „%1“ fehlt oder enthält nicht %2</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>%1: is damaged: %2 (at byte %3)</source>
        <translation>%1: ist beschädigt: %2 (bei Byte %3)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: is not a joint file of Kerfplanner</source>
        <translation>%1: ist keine Verbindungsdatei von Kerfplanner</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: is damaged: it has no schema version</source>
        <translation>%1: ist beschädigt: sie hat keine Schema-Version</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: was written by a newer Kerfplanner (schema %2); this one reads schema %3</source>
        <translation>%1: wurde von einem neueren Kerfplanner geschrieben (Schema %2); dieses liest Schema %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: is damaged: the field &quot;unit&quot; is neither mm nor in</source>
        <translation>%1: ist beschädigt: das Feld „unit“ ist weder mm noch in</translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+3"/>
        <source>a list of slots</source>
        <translation>eine Liste von Schlitzen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the joint has no name</source>
        <translation>die Verbindung hat keinen Namen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: is damaged: %2</source>
        <translation>%1: ist beschädigt: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+4"/>
        <source>%1: is too large for a joint file (more than 1 MiB)</source>
        <translation>%1: ist zu groß für eine Verbindungsdatei (mehr als 1 MiB)</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>%1: holds the joint &quot;%2&quot;, which %3 holds too; it is not listed</source>
        <translation>%1: enthält die Verbindung „%2“, die auch %3 enthält; sie wird nicht aufgeführt</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+14"/>
        <location line="+44"/>
        <source>Give the joint a name</source>
        <translation>Geben Sie der Verbindung einen Namen</translation>
    </message>
    <message>
        <location line="-56"/>
        <location line="+59"/>
        <source>There is no joint named &quot;%1&quot; in %2</source>
        <translation>In %2 gibt es keine Verbindung namens „%1“</translation>
    </message>
    <message>
        <location line="-56"/>
        <source>%1: holds the joint &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>%1: enthält die Verbindung „%2“, nicht „%3“</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>A joint&apos;s name has at most %1 characters</source>
        <translation>Der Name einer Verbindung hat höchstens %1 Zeichen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: is not a plain file (a folder, a pipe, a device or a link); it is left as it is and the joint is not saved</source>
        <translation>%1: ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe, ein Gerät oder ein Link); sie bleibt, wie sie ist, und die Verbindung wird nicht gespeichert</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A joint named &quot;%1&quot; is in the library already</source>
        <translation>Eine Verbindung namens „%1“ ist schon in der Bibliothek</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot make the folder %1 for the joints</source>
        <translation>Der Ordner %1 für die Verbindungen kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Cannot save the joint in %1: %2</source>
        <translation>Die Verbindung kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The joint is saved as &quot;%1&quot;, but %2 cannot be removed</source>
        <translation>Die Verbindung ist als „%1“ gespeichert, aber %2 kann nicht entfernt werden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1: is not a plain file (a folder, a pipe, a device or a link); it is left as it is</source>
        <translation>%1: ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe, ein Gerät oder ein Link); sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot remove %1</source>
        <translation>%1 kann nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>kerf::JointPreview</name>
    <message>
        <location filename="../src/app/joint_preview.cpp" line="+288"/>
        <source>Board A</source>
        <translation>Brett A</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Board B</source>
        <translation>Brett B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>: %1 slots, %2 moves</source>
        <translation>: %1 Schlitze, %2 Bewegungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, fit %1 %2</source>
        <translation>, Passung %1 %2</translation>
    </message>
</context>
<context>
    <name>kerf::MainWindow</name>
    <message>
        <location filename="../src/app/field_messages.cpp" line="+38"/>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the field is empty</source>
        <translation>das Feld ist leer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is too small</source>
        <translation>%1 ist zu klein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is too large</source>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>remove the space after %1</source>
        <translation>entfernen Sie das Leerzeichen nach %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not a whole number</source>
        <translation>%1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: type %2 such as %3 (%4)</source>
        <translation>%1: Geben Sie %2 ein, z. B. %3 (%4)</translation>
    </message>
    <message>
        <location filename="../src/app/job_form.cpp" line="+27"/>
        <source>Saw width (mm)</source>
        <translation>Schnittbreite des Sägeblatts (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Start position (mm)</source>
        <translation>Startposition (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Number of cuts</source>
        <translation>Anzahl der Schnitte</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pin width (mm)</source>
        <translation>Zinkenbreite (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cut width (mm)</source>
        <translation>Schlitzbreite (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fit (mm)</source>
        <translation>Passung (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Distance to move (mm)</source>
        <translation>Verfahrweg (mm)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Minimum frequency (steps/sec.)</source>
        <translation>Mindestfrequenz (Schritte/s)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time to reach max. frequency (sec.)</source>
        <translation>Zeit bis zur Höchstfrequenz (s)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Step motor driver dipswitch setting (steps/rev.)</source>
        <translation>Treiber-DIP-Schalter (Schritte/U)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Spindle advancement (mm/ rev.)</source>
        <translation>Spindelsteigung (mm/U)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Maximum frequency (steps/sec.)</source>
        <translation>Höchstfrequenz (Schritte/s)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Carriage travel (mm, empty: not checked)</source>
        <translation>Verfahrweg des Schlittens (mm, leer: keine Prüfung)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The width of the kerf the blade cuts: measure a cut in scrap, not the blade&apos;s label. Every slot is cut in passes of at most this width.</source>
        <translation>Die Breite des Schnitts, den das Sägeblatt schneidet: an einem Probeschnitt in Abfallholz gemessen, nicht vom Etikett des Blattes. Jeder Schlitz wird in Durchgängen von höchstens dieser Breite geschnitten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>From the job&apos;s origin (where the carriage stands when you press Start, the kerf&apos;s left side on the board&apos;s reference edge) to the left side of the first slot.</source>
        <translation>Vom Nullpunkt des Auftrags (wo der Schlitten beim Drücken von Start steht, die linke Seite des Sägeschnitts auf der Bezugskante des Brettes) bis zur linken Seite des ersten Schlitzes.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>How many slots board A gets. Board B, the mate, gets its slots where board A has its fingers.</source>
        <translation>Wie viele Schlitze Brett A bekommt. Brett B, das Gegenstück, bekommt seine Schlitze dort, wo Brett A seine Zinken hat.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The width of a finger: the wood left standing between two slots, from the right side of one slot to the left side of the next.</source>
        <translation>Die Breite eines Zinkens: das Holz, das zwischen zwei Schlitzen stehen bleibt, von der rechten Seite eines Schlitzes bis zur linken Seite des nächsten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The width of a slot, from its left side to its right side. A slot wider than the saw is cut in several passes.</source>
        <translation>Die Breite eines Schlitzes, von seiner linken bis zu seiner rechten Seite. Ein Schlitz, der breiter als das Sägeblatt ist, wird in mehreren Durchgängen geschnitten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The play between a finger and the slot it goes into: every slot of either board is cut half the fit wider, a quarter on each side. 0 makes the joint as drawn.</source>
        <translation>Das Spiel zwischen einem Zinken und dem Schlitz, in den er greift: Jeder Schlitz beider Bretter wird um die halbe Passung breiter geschnitten, ein Viertel auf jeder Seite. 0 ergibt die Verbindung wie gezeichnet.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>How far the carriage moves from where it stands now when you press Start on this tab. The direction is set with the switch on the machine, not here.</source>
        <translation>Wie weit der Schlitten von seiner jetzigen Stelle fährt, wenn Sie auf dieser Registerkarte Start drücken. Die Richtung wird mit dem Schalter an der Maschine eingestellt, nicht hier.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor steps per second at the start and at the end of every move: low enough for the motor to start the carriage without losing a step.</source>
        <translation>Motorschritte pro Sekunde am Anfang und am Ende jeder Fahrt: niedrig genug, dass der Motor den Schlitten ohne Schrittverlust anfährt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Seconds from the minimum to the maximum frequency at the start of a move (and back at its end): longer for a heavy carriage.</source>
        <translation>Sekunden von der Mindest- bis zur Höchstfrequenz am Anfang einer Fahrt (und zurück an ihrem Ende): länger für einen schweren Schlitten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor steps per revolution of the lead screw, as set on the motor driver&apos;s switches (microsteps included).</source>
        <translation>Motorschritte je Umdrehung der Spindel, wie an den Schaltern des Motortreibers eingestellt (Mikroschritte eingeschlossen).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>How far the carriage moves per revolution of the lead screw. A screw that moves a little more or less than its label says is corrected here.</source>
        <translation>Wie weit sich der Schlitten je Umdrehung der Spindel bewegt. Eine Spindel, die etwas mehr oder weniger bewegt, als ihr Etikett sagt, wird hier korrigiert.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Motor steps per second while the carriage cruises; below 22050 (half the sound card&apos;s 44100 samples per second).</source>
        <translation>Motorschritte pro Sekunde, während der Schlitten mit voller Geschwindigkeit fährt; unter 22050 (der Hälfte der 44100 Abtastwerte pro Sekunde der Soundkarte).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>How far the carriage can move from one end to the other: a job that would run past it is refused before the first move. Empty: not checked.</source>
        <translation>Wie weit der Schlitten von einem Ende zum anderen fahren kann: Ein Auftrag, der darüber hinaus führte, wird vor der ersten Fahrt abgelehnt. Leer: keine Prüfung.</translation>
    </message>
    <message>
        <location filename="../src/app/main_window.cpp" line="+108"/>
        <source>Before you begin</source>
        <translation>Bevor Sie beginnen</translation>
    </message>
    <message>
        <location line="-6"/>
        <location filename="../src/app/main_window_controls.cpp" line="+54"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Kerfplanner was started again: this window stays the only one.</source>
        <translation>Kerfplanner wurde erneut gestartet: Dieses Fenster bleibt das einzige.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Exception caught: %1</source>
        <translation>Ausnahme abgefangen: %1</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_controls.cpp" line="-3"/>
        <source>Program</source>
        <translation>Auftrag</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows in the log also the lines that tell how Kerfplanner works: the sound files it plays and the job&apos;s counters</source>
        <translation>Zeigt im Protokoll auch die Zeilen, die sagen, wie Kerfplanner arbeitet: die abgespielten Tondateien und die Zähler des Auftrags</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The manual could not be opened: no program to show it was found. Open %1 in a web browser.</source>
        <translation>Das Handbuch ließ sich nicht öffnen: Es wurde kein Programm gefunden, das es anzeigt. Öffnen Sie %1 in einem Webbrowser.</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_joint.cpp" line="+135"/>
        <source>Save cut list</source>
        <translation>Schnittliste speichern</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Enter a number in every field to see the joint.</source>
        <translation>Geben Sie in jedes Feld eine Zahl ein, um die Verbindung zu sehen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The motion settings give no steps per millimetre.</source>
        <translation>Die Antriebseinstellungen ergeben keine Schritte pro Millimeter.</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>PDF for A4 paper (*.pdf)</source>
        <translation>PDF für A4-Papier (*.pdf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF for Letter paper (*.pdf)</source>
        <translation>PDF für Letter-Papier (*.pdf)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cut list saved: %1</source>
        <translation>Schnittliste gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_log.cpp" line="+52"/>
        <source>Last logged critical information: %1</source>
        <translation>Zuletzt protokollierte wichtige Meldung: %1</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_settings.cpp" line="+99"/>
        <source>Kerfplanner was closed during a move: %1</source>
        <translation>Kerfplanner wurde während einer Bewegung geschlossen: %1</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The settings file&apos;s %1=%2 is not a number of seconds from 0 to %3: the run keys wait the usual %4 s after the carriage arrived.</source>
        <translation>%1=%2 in der Einstellungsdatei ist keine Zahl von Sekunden von 0 bis %3: Die Lauftasten warten wie üblich %4 s nach dem Ankommen des Schlittens.</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>The settings file %1 was changed by another program since Kerfplanner read it; Kerfplanner has not written over it. Press &quot;Save settings&quot; on the Settings tab to replace it with the settings shown (it asks first), or restart Kerfplanner to use the file&apos;s.</source>
        <translation>Die Einstellungsdatei %1 wurde von einem anderen Programm geändert, seit Kerfplanner sie gelesen hat; Kerfplanner hat sie nicht überschrieben. Drücken Sie „Einstellungen speichern“ im Reiter Einstellungen, um sie durch die angezeigten Einstellungen zu ersetzen (es fragt vorher), oder starten Sie Kerfplanner neu, um die der Datei zu verwenden.</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+88"/>
        <location line="+73"/>
        <source>Cannot write the settings file %1: %2</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="-148"/>
        <source>Carriage travel: type a length above 0, or leave the field empty to move without this check (%1 is not above 0)</source>
        <translation>Verfahrweg des Schlittens: Geben Sie eine Länge über 0 ein, oder lassen Sie das Feld leer, um ohne diese Prüfung zu fahren (%1 ist nicht über 0)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The settings file %1 was changed by another program since Kerfplanner read it. Replace it with the settings shown here?</source>
        <translation>Die Einstellungsdatei %1 wurde von einem anderen Programm geändert, seit Kerfplanner sie gelesen hat. Durch die hier angezeigten Einstellungen ersetzen?</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+3"/>
        <source>Settings saved</source>
        <translation>Einstellungen gespeichert</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_sound.cpp" line="+88"/>
        <source>The sound path cannot be checked while the carriage moves or a job is in progress: press Stop first.</source>
        <translation>Der Audioweg kann nicht geprüft werden, solange sich der Schlitten bewegt oder ein Auftrag läuft: Drücken Sie zuerst „Stopp“.</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Checking: a test move of %1 steps plays on %2, recorded by %3…</source>
        <translation>Prüfung: Eine Testbewegung von %1 Schritten wird auf %2 abgespielt und von %3 aufgenommen…</translation>
    </message>
    <message>
        <location line="-29"/>
        <location line="+31"/>
        <source>the system default output</source>
        <translation>dem Standardausgang des Systems</translation>
    </message>
    <message>
        <location line="-28"/>
        <source>The check plays a test move of %1 steps on %2: if the motor driver is connected, the carriage moves %3. Start the check?</source>
        <translation>Die Prüfung spielt eine Testbewegung von %1 Schritten auf %2 ab: Ist der Motortreiber angeschlossen, fährt der Schlitten %3. Prüfung starten?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The check plays a test move of %1 steps on %2: if the motor driver is connected, the carriage moves by these steps. Start the check?</source>
        <translation>Die Prüfung spielt eine Testbewegung von %1 Schritten auf %2 ab: Ist der Motortreiber angeschlossen, fährt der Schlitten um diese Schritte. Prüfung starten?</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Sound path check started</source>
        <translation>Prüfung des Audiowegs gestartet</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The test move played %1 steps: the carriage moved %2 if the motor driver is connected.</source>
        <translation>Die Testbewegung hat %1 Schritte abgespielt: Der Schlitten ist %2 gefahren, sofern der Motortreiber angeschlossen ist.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The test move played %1 steps.</source>
        <translation>Die Testbewegung hat %1 Schritte abgespielt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sound path check: %1</source>
        <translation>Prüfung des Audiowegs: %1</translation>
    </message>
    <message>
        <location filename="../src/app/settings_recovery.cpp" line="+90"/>
        <source>it cannot be copied to %1: %2</source>
        <translation>sie kann nicht nach %1 kopiert werden: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the older copy %1 cannot be replaced</source>
        <translation>die ältere Kopie %1 kann nicht ersetzt werden</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>it cannot be copied to %1</source>
        <translation>sie kann nicht nach %1 kopiert werden</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The settings file %1 is not a plain file (it is a folder, a pipe, a device or a socket): no settings were read from it, and none can be saved while it stands there. Move it aside, then check the Settings tab and tick the acknowledgement again.</source>
        <translation>Die Einstellungsdatei %1 ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe, ein Gerät oder ein Socket): Aus ihr wurden keine Einstellungen gelesen, und solange sie dort steht, können keine gespeichert werden. Verschieben Sie sie an einen anderen Ort, prüfen Sie dann die Registerkarte „Einstellungen“ und setzen Sie das Häkchen der Bestätigung erneut.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The settings file %1 could not be read in full</source>
        <translation>Die Einstellungsdatei %1 konnte nicht vollständig gelesen werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> (it holds what is not settings)</source>
        <translation> (sie enthält anderes als Einstellungen)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>; not read: %1</source>
        <translation>; nicht gelesen: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It is kept as %1.bad. </source>
        <translation>Sie wird als %1.bad aufbewahrt. </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>It could not be kept aside: %1. </source>
        <translation>Sie konnte nicht beiseitegelegt werden: %1. </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Check the Settings tab, then tick the acknowledgement again.</source>
        <translation>Prüfen Sie die Registerkarte „Einstellungen“ und setzen Sie danach das Häkchen der Bestätigung erneut.</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_design.cpp" line="+63"/>
        <source>Design the joint</source>
        <translation>Verbindung entwerfen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Design…</source>
        <translation>Entwurf …</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_calibration.cpp" line="+21"/>
        <source>The carriage did not move: a run is in progress.</source>
        <translation>Der Schlitten ist nicht gefahren: Ein Lauf ist im Gange.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+2"/>
        <source>The carriage did not move.</source>
        <translation>Der Schlitten ist nicht gefahren.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Corrections are applied when nothing moves and no job is in progress: press Stop first.</source>
        <translation>Korrekturen werden übernommen, wenn nichts fährt und kein Auftrag läuft: Drücken Sie zuerst Stopp.</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_resume.cpp" line="+25"/>
        <source>A job is open. Close Kerfplanner? The job stops here and is kept: the next start offers to go on with it.</source>
        <translation>Ein Auftrag ist offen. Kerfplanner schließen? Der Auftrag endet hier und wird aufbewahrt: Der nächste Start bietet an, ihn fortzusetzen.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Enter where the carriage stands as a length from the job&apos;s origin, in %1.</source>
        <translation>Geben Sie ein, wo der Schlitten steht, als Länge vom Nullpunkt des Auftrags, in %1.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The job&apos;s progress cannot be kept in the settings file %1: %2</source>
        <translation>Der Stand des Auftrags kann nicht in der Einstellungsdatei %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Where the carriage stands from the job&apos;s origin (%1):</source>
        <translation>Wo der Schlitten vom Nullpunkt des Auftrags steht (%1):</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>The way back to the job&apos;s origin: turn the direction switch before you press Start.</source>
        <translation>Der Weg zurück zum Nullpunkt des Auftrags: Drehen Sie den Richtungsschalter um, bevor Sie Start drücken.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The Move tab holds the way back to the job&apos;s origin, %1: turn the direction switch before you move.</source>
        <translation>Die Registerkarte Verfahren enthält den Weg zurück zum Nullpunkt des Auftrags, %1: Drehen Sie den Richtungsschalter um, bevor Sie verfahren.</translation>
    </message>
    <message>
        <location filename="../src/app/main_window_moves.cpp" line="+65"/>
        <source>%1

Start a new job and give this one up? It cannot be gone on with afterwards.</source>
        <translation>%1

Einen neuen Auftrag starten und diesen aufgeben? Danach kann er nicht fortgesetzt werden.</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>This will pause the current job: it is kept, and the Program tab offers to go on with it or give it up. Pause the job?</source>
        <translation>Damit wird der laufende Auftrag angehalten: Er wird aufbewahrt, und die Registerkarte Programm bietet an, ihn fortzusetzen oder aufzugeben. Den Auftrag anhalten?</translation>
    </message>
</context>
<context>
    <name>kerf::MediaPlayer</name>
    <message>
        <location filename="../src/player/media_player.cpp" line="+158"/>
        <location line="+23"/>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="-20"/>
        <source>The sound output %1 is not there any more (unplugged?): the move was not started. Connect it, or choose another output in Settings.</source>
        <translation>Der Audioausgang %1 ist nicht mehr vorhanden (ausgesteckt?): Die Bewegung wurde nicht gestartet. Schließen Sie ihn an, oder wählen Sie unter Einstellungen einen anderen Ausgang.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The sound output %1 is muted: the move was not started, the motor driver would hear nothing. Unmute it in the system&apos;s sound settings.</source>
        <translation>Der Audioausgang %1 ist stummgeschaltet: Die Bewegung wurde nicht gestartet, der Motortreiber würde nichts hören. Heben Sie die Stummschaltung in den Toneinstellungen des Systems auf.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The volume of the sound output %1 is at 0 %: the move was not started, the motor driver would hear nothing. Set it to 100 % in the system&apos;s sound settings.</source>
        <translation>Die Lautstärke des Audioausgangs %1 steht auf 0 %: Die Bewegung wurde nicht gestartet, der Motortreiber würde nichts hören. Stellen Sie sie in den Toneinstellungen des Systems auf 100 %.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The volume of the sound output %1 is at %2 %: the step pulses reach the motor driver weaker than the program assumes, and the motor may lose steps. Set it to 100 % in the system&apos;s sound settings.</source>
        <translation>Die Lautstärke des Audioausgangs %1 steht auf %2 %: Die Schrittimpulse erreichen den Motortreiber schwächer, als das Programm annimmt, und der Motor kann Schritte verlieren. Stellen Sie sie in den Toneinstellungen des Systems auf 100 %.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>The sound output was changed in the middle of the move; the motor stopped short.</source>
        <translation>Der Audioausgang wurde mitten in der Bewegung gewechselt; der Motor hat vorzeitig angehalten.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Nothing to play: no file is loaded.</source>
        <translation>Nichts abzuspielen: Es ist keine Datei geladen.</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>The sound output stopped taking samples in the middle of the move: nothing was played for %1 s.</source>
        <translation>Der Audioausgang hat mitten in der Bewegung keine Abtastwerte mehr angenommen: %1 s lang wurde nichts abgespielt.</translation>
    </message>
</context>
<context>
    <name>kerf::MovePage</name>
    <message>
        <location filename="../src/app/move_page.cpp" line="+25"/>
        <source>Use direction switch to switch direction</source>
        <translation>Die Richtung mit dem Richtungsschalter wechseln</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>kerf::ProgramPage</name>
    <message>
        <location filename="../src/app/program_page.cpp" line="+67"/>
        <location line="+143"/>
        <source>Press to start movement to Start position</source>
        <translation>Drücken, um zur Startposition zu fahren</translation>
    </message>
    <message>
        <location line="-132"/>
        <source>Carriage: 0.00 mm from the job&apos;s origin</source>
        <translation>Schlitten: 0.00 mm vom Nullpunkt des Auftrags</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Board</source>
        <translation>Brett</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A (slots as entered)</source>
        <translation>A (wie eingegeben)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>B (the mate)</source>
        <translation>B (Gegenstück)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Which board of the joint this job cuts: A with its slots as entered, or B, the mate, with its slots where board A has its fingers. Both are measured from the same reference edge.</source>
        <translation>Welches Brett der Verbindung dieser Auftrag schneidet: A mit den Schlitzen wie eingegeben, oder B, das Gegenstück, mit Schlitzen dort, wo Brett A seine Zinken hat. Beide werden von derselben Bezugskante aus gemessen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save cut list</source>
        <translation>Schnittliste speichern</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Before Start: set the carriage so that the kerf&apos;s left side lies on the board&apos;s reference edge. There is the job&apos;s origin: every position is measured from it to the kerf&apos;s left side.</source>
        <translation>Vor Start: Stellen Sie den Schlitten so, dass die linke Seite des Sägeschnitts auf der Bezugskante des Brettes liegt. Dort ist der Nullpunkt des Auftrags: Jede Position wird von ihm bis zur linken Seite des Sägeschnitts gemessen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Understood</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hides this hint for good</source>
        <translation>Blendet diesen Hinweis dauerhaft aus</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Press to start movement for next cut</source>
        <translation>Drücken, um zum nächsten Schnitt zu fahren</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Carriage: %1 mm from the job&apos;s origin</source>
        <translation>Schlitten: %1 mm vom Nullpunkt des Auftrags</translation>
    </message>
</context>
<context>
    <name>kerf::ProgressChart</name>
    <message>
        <location filename="../src/app/progress_chart.cpp" line="+75"/>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+1"/>
        <source>workpiece</source>
        <translation>Werkstück</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>position (mm)</source>
        <translation>Position (mm)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>depth (mm)</source>
        <translation>Tiefe (mm)</translation>
    </message>
</context>
<context>
    <name>kerf::ResumePanel</name>
    <message>
        <location filename="../src/app/resume_panel.cpp" line="+23"/>
        <source>Go on from this pass</source>
        <translation>Ab diesem Durchgang weiter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Give up the job</source>
        <translation>Auftrag aufgeben</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>It stands there</source>
        <translation>Er steht dort</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>It did not move: it stands at %1</source>
        <translation>Er hat sich nicht bewegt: Er steht bei %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It got there: it stands at %1</source>
        <translation>Er ist angekommen: Er steht bei %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Go on at %1</source>
        <translation>Weiter bei %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cut %1 again</source>
        <translation>%1 noch einmal schneiden</translation>
    </message>
</context>
<context>
    <name>kerf::ScrollPage</name>
    <message>
        <location filename="../src/app/scroll_page.cpp" line="+124"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>kerf::SettingsPage</name>
    <message>
        <location filename="../src/app/settings_page.cpp" line="+39"/>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Units of length</source>
        <translation>Längeneinheit</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Millimetres (mm)</source>
        <translation>Millimeter (mm)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Inches (in)</source>
        <translation>Zoll (in)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The unit of every length field: saw, start, pin, cut, fit, distance, lead screw advance and travel. Changing it converts the fields.</source>
        <translation>Die Einheit aller Längenfelder: Sägeblatt, Start, Zinken, Schlitz, Passung, Verfahrweg, Spindelsteigung und Verfahrweg des Schlittens. Ein Wechsel rechnet die Felder um.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Viewing Scale</source>
        <translation>Anzeigegröße</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Sound output</source>
        <translation>Audioausgang</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+123"/>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="-122"/>
        <source>The sound output that is cabled to the motor driver&apos;s step input</source>
        <translation>Der Audioausgang, der mit dem Schritteingang des Motortreibers verkabelt ist</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The input that hears the output: a line input cabled from it, or its monitor</source>
        <translation>Der Eingang, der den Ausgang hört: ein damit verkabelter Line-Eingang oder sein Monitor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recorded by</source>
        <translation>Aufgenommen von</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Check the sound path</source>
        <translation>Audioweg prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Plays a test move of %1 steps on the output (the motor turns if the driver is connected) and counts the steps the input hears</source>
        <translation>Spielt eine Testbewegung von %1 Schritten auf dem Ausgang ab (der Motor dreht sich, wenn der Treiber angeschlossen ist) und zählt die Schritte, die der Eingang hört</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <location line="+110"/>
        <source>The system default output: every other program&apos;s sound on it (alerts, music, calls) also reaches the motor driver and moves the carriage. Choose the output that is cabled to the driver.</source>
        <translation>Der Standardausgang des Systems: Jeder Ton anderer Programme darauf (Hinweistöne, Musik, Anrufe) erreicht auch den Motortreiber und bewegt den Schlitten. Wählen Sie den Ausgang, der mit dem Treiber verkabelt ist.</translation>
    </message>
</context>
<context>
    <name>kerf::SoundCheck</name>
    <message>
        <location filename="../src/player/sound_check.cpp" line="+116"/>
        <source>%1 of %2 steps arrived: the sound path passes every step.</source>
        <translation>%1 von %2 Schritten angekommen: Der Audioweg überträgt jeden Schritt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 of %2 steps arrived: the input hears nothing of the output. Check the cable from the output to the input (or choose the output&apos;s monitor as the input), and that neither is muted.</source>
        <translation>%1 von %2 Schritten angekommen: Der Eingang hört nichts vom Ausgang. Prüfen Sie das Kabel vom Ausgang zum Eingang (oder wählen Sie den Monitor des Ausgangs als Eingang) und dass keiner von beiden stummgeschaltet ist.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 of %2 steps arrived: %3 lost on the way. Check that the output&apos;s volume is at 100 % and not muted, that the input records this output, and that the cable and the amplifier pass the highest step frequency.</source>
        <translation>%1 von %2 Schritten angekommen: %3 gingen unterwegs verloren. Prüfen Sie, ob die Lautstärke des Ausgangs auf 100 % steht und er nicht stummgeschaltet ist, ob der Eingang diesen Ausgang aufnimmt und ob Kabel und Verstärker die höchste Schrittfrequenz übertragen.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 of %2 steps arrived: %3 more than were sent. Another sound reaches the input: another program playing on this output, or noise on the line; the motor driver would take it for steps too.</source>
        <translation>%1 von %2 Schritten angekommen: %3 mehr als gesendet. Ein anderer Ton erreicht den Eingang: ein anderes Programm, das auf diesem Ausgang abspielt, oder Störungen auf der Leitung; auch die würde der Motortreiber für Schritte halten.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The sound server resamples the step signal to %1 Hz for this output; the steps were counted as a motor driver counts them.</source>
        <translation>Der Soundserver rechnet das Schrittsignal für diesen Ausgang auf %1 Hz um; die Schritte wurden gezählt, wie ein Motortreiber sie zählt.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The test move could not be made: %1</source>
        <translation>Die Testbewegung konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The input %1 cannot be recorded: %2</source>
        <translation>Der Eingang %1 kann nicht aufgenommen werden: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(system default)</source>
        <translation>(Systemstandard)</translation>
    </message>
</context>
<context>
    <name>kerf::SoundDevices</name>
    <message>
        <location filename="../src/player/sound_devices.cpp" line="+80"/>
        <source>The sound server did not list its devices.</source>
        <translation>Der Soundserver hat seine Geräte nicht aufgelistet.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>No PulseAudio-compatible sound server answers: the volume of the sound output is not checked. Make sure it is at 100 % and not muted.</source>
        <translation>Kein PulseAudio-kompatibler Soundserver antwortet: Die Lautstärke des Audioausgangs wird nicht geprüft. Achten Sie darauf, dass sie auf 100 % steht und der Ausgang nicht stummgeschaltet ist.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sound server has no sound output: the move was not started. Connect a sound card.</source>
        <translation>Der Soundserver hat keinen Audioausgang: Die Bewegung wurde nicht gestartet. Schließen Sie eine Soundkarte an.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The sound output %1 chosen in Settings is not there (unplugged, or renamed?): the move was not started. Connect it, or choose another output in Settings.</source>
        <translation>Der in den Einstellungen gewählte Audioausgang %1 ist nicht vorhanden (abgesteckt oder umbenannt?): Die Bewegung wurde nicht gestartet. Schließen Sie ihn an oder wählen Sie in den Einstellungen einen anderen Ausgang.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The sound output %1 is muted: the move was not started, the motor driver would hear nothing. Unmute it in the system&apos;s sound settings.</source>
        <translation>Der Audioausgang %1 ist stummgeschaltet: Die Bewegung wurde nicht gestartet, der Motortreiber würde nichts hören. Heben Sie die Stummschaltung in den Toneinstellungen des Systems auf.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The volume of the sound output %1 is at 0 %: the move was not started, the motor driver would hear nothing. Set it to 100 % in the system&apos;s sound settings.</source>
        <translation>Die Lautstärke des Audioausgangs %1 steht auf 0 %: Die Bewegung wurde nicht gestartet, der Motortreiber würde nichts hören. Stellen Sie sie in den Toneinstellungen des Systems auf 100 %.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The volume of the sound output %1 is at %2 %: the step pulses reach the motor driver weaker than the program assumes, and the motor may lose steps. Set it to 100 % in the system&apos;s sound settings.</source>
        <translation>Die Lautstärke des Audioausgangs %1 steht auf %2 %: Die Schrittimpulse erreichen den Motortreiber schwächer, als das Programm annimmt, und der Motor kann Schritte verlieren. Stellen Sie sie in den Toneinstellungen des Systems auf 100 %.</translation>
    </message>
</context>
<context>
    <name>kerf::StepSignalFile</name>
    <message>
        <location filename="../src/player/step_signal_file.cpp" line="+16"/>
        <source>No file name given.</source>
        <translation>Kein Dateiname angegeben.</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+4"/>
        <source>Cannot play %1</source>
        <translation>Abspielen nicht möglich: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot play %1: it has %2 channel(s) at %3 frames per second; the step signal must be stereo at %4 frames per second.</source>
        <translation>%1 kann nicht abgespielt werden: Die Datei hat %2 Kanal/Kanäle bei %3 Frames pro Sekunde; das Schrittsignal muss Stereo mit %4 Frames pro Sekunde sein.</translation>
    </message>
</context>
<context>
    <name>kerf::Text</name>
    <message>
        <location filename="../src/job/job_plan.cpp" line="+186"/>
        <location line="+31"/>
        <source>Please do not enter numbers less than or equal zero</source>
        <translation>Bitte keine Zahlen kleiner oder gleich null eingeben</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The start position must not be less than zero: board %1 is measured from the reference edge at 0</source>
        <translation>Die Startposition darf nicht kleiner als null sein: Brett %1 wird von der Bezugskante bei 0 aus gemessen</translation>
    </message>
    <message>
        <location line="-37"/>
        <location line="+43"/>
        <source>The fit must not be less than zero</source>
        <translation>Die Passung darf nicht kleiner als null sein</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The joint is too long to be planned: check the widths and the number of cuts</source>
        <translation>Die Verbindung ist zu lang, um sie zu planen: Prüfen Sie die Breiten und die Anzahl der Schnitte</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The motion settings give no steps per millimetre</source>
        <translation>Die Antriebseinstellungen ergeben keine Schritte pro Millimeter</translation>
    </message>
    <message>
        <location line="-80"/>
        <source>Saw width %1 is bigger than cut width %2: board A&apos;s slots cannot be cut</source>
        <translation>Die Schnittbreite des Sägeblatts (%1) ist größer als die Schlitzbreite (%2): Die Schlitze von Brett A lassen sich nicht sägen</translation>
    </message>
    <message>
        <location line="-124"/>
        <source>Moving %1 mm</source>
        <translation>Fahrt um %1 mm</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>In position</source>
        <translation>In Position</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The motion settings give %1 steps per millimetre: one step would move the carriage more than 1 mm. Check &quot;Spindle advancement (mm/ rev.)&quot; and the steps per revolution.</source>
        <translation>Die Bewegungseinstellungen ergeben %1 Schritte je Millimeter: ein Schritt bewegte den Schlitten um mehr als 1 mm. Prüfen Sie „Spindelsteigung (mm/U)“ und die Schritte je Umdrehung.</translation>
    </message>
    <message>
        <location line="+102"/>
        <source>Board A&apos;s slots (cut width + fit/2) would be %1 wide, narrower than the saw (%2)</source>
        <translation>Die Schlitze von Brett A (Schlitzbreite + Passung/2) wären %1 breit, schmaler als das Sägeblatt (%2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Number of cuts %1: a board holds at most %2 slots here. Enter at most %2 cuts, or cut the joint in parts.</source>
        <translation>Anzahl der Schnitte %1: ein Brett hat hier höchstens %2 Schlitze. Geben Sie höchstens %2 Schnitte ein, oder schneiden Sie die Verbindung in Teilen.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>A fit of %1 leaves no wood for board A&apos;s fingers (pin width %2): the fit must stay below twice the pin width</source>
        <translation>Eine Passung von %1 lässt kein Holz für die Zinken von Brett A (Zinkenbreite %2): Die Passung muss kleiner als die doppelte Zinkenbreite bleiben</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A fit of %1 leaves no wood for board B&apos;s fingers (cut width %2): the fit must stay below twice the cut width</source>
        <translation>Eine Passung von %1 lässt kein Holz für die Zinken von Brett B (Schlitzbreite %2): Die Passung muss kleiner als die doppelte Schlitzbreite bleiben</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Board B&apos;s slots (pin width + fit/2) would be %1 wide, narrower than the saw (%2): make the pin width at least %3</source>
        <translation>Die Schlitze von Brett B (Zinkenbreite + Passung/2) wären %1 breit, schmaler als das Sägeblatt (%2): Setzen Sie die Zinkenbreite auf mindestens %3</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Board B&apos;s edge slot (start position + fit/4) would be %1 wide, narrower than the saw (%2): make the start position 0 or at least %3</source>
        <translation>Der Randschlitz von Brett B (Startposition + Passung/4) wäre %1 breit, schmaler als das Sägeblatt (%2): Setzen Sie die Startposition auf 0 oder auf mindestens %3</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Saw width %1 is less than one motor step (%2): the carriage cannot move the saw on by its width. Check the saw width and the motion settings.</source>
        <translation>Schnittbreite %1 ist kleiner als ein Motorschritt (%2): der Schlitten kann das Werkstück nicht um die Schnittbreite weiterbewegen. Prüfen Sie die Schnittbreite und die Bewegungseinstellungen.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The joint reaches %1 from the start: too far to be counted in motor steps</source>
        <translation>Die Verbindung reicht %1 vom Start: zu weit, um in Motorschritten gezählt zu werden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saw width %1 is too small for the slots: a slot would need more than 2147483646 fill moves</source>
        <translation>Schnittbreite %1 ist zu klein für die Schlitze: ein Schlitz bräuchte mehr als 2147483646 Füllbewegungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Board %1 needs %2 of carriage travel from the start of the job, and the carriage travels %3 (Settings tab). Use fewer cuts, or check the carriage travel.</source>
        <translation>Brett %1 braucht %2 Verfahrweg ab dem Start des Auftrags, und der Schlitten fährt %3 (Reiter Einstellungen). Verwenden Sie weniger Schnitte, oder prüfen Sie den Verfahrweg.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The first slot, open on the board&apos;s edge, is narrower than the saw: one pass cuts it %1 wide instead of %2.</source>
        <translation>Der erste Schlitz, offen an der Brettkante, ist schmaler als das Sägeblatt: ein Durchgang schneidet ihn %1 breit statt %2.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>A slot is wider than the saw by less than half a motor step: it is cut in one pass.</source>
        <translation>Ein Schlitz ist um weniger als einen halben Motorschritt breiter als das Sägeblatt: er wird in einem Durchgang geschnitten.</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Moving to Start position</source>
        <translation>Fahrt zur Startposition</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pass %1 of %2, slot %3 of %4</source>
        <translation>Durchgang %1 von %2, Schlitz %3 von %4</translation>
    </message>
    <message>
        <location filename="../src/job/move_worker.cpp" line="+69"/>
        <source>The move failed: %1</source>
        <translation>Die Bewegung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The move failed.</source>
        <translation>Die Bewegung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location filename="../src/synthesis/motion_settings.cpp" line="+39"/>
        <source>&quot;Minimum frequency (steps/sec.)&quot; is not a number.</source>
        <translation>„Mindestfrequenz (Schritte/s)“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;Maximum frequency (steps/sec.)&quot; is not a number.</source>
        <translation>„Höchstfrequenz (Schritte/s)“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;Time to reach max. frequency (sec.)&quot; is not a number.</source>
        <translation>„Zeit bis zur Höchstfrequenz (s)“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;Step motor driver dipswitch setting (steps/rev.)&quot; is not a number.</source>
        <translation>„Treiber-DIP-Schalter (Schritte/U)“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&quot;Spindle advancement (mm/ rev.)&quot; is not a number.</source>
        <translation>„Spindelsteigung (mm/U)“ ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&quot;Minimum frequency (steps/sec.)&quot; is %1; it must be greater than 0.</source>
        <translation>„Mindestfrequenz (Schritte/s)“ ist %1; der Wert muss größer als 0 sein.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&quot;Maximum frequency (steps/sec.)&quot; is %1; it must be greater than &quot;Minimum frequency (steps/sec.)&quot; (%2).</source>
        <translation>„Höchstfrequenz (Schritte/s)“ ist %1; der Wert muss größer als „Mindestfrequenz (Schritte/s)“ (%2) sein.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&quot;Maximum frequency (steps/sec.)&quot; is %1; it must be below 22050, half the sound card&apos;s 44100 samples per second. From there on the signal no longer carries one pulse per step.</source>
        <translation>„Höchstfrequenz (Schritte/s)“ ist %1; der Wert muss unter 22050 liegen, der Hälfte der 44100 Abtastwerte pro Sekunde der Soundkarte. Darüber trägt das Signal nicht mehr einen Impuls pro Schritt.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&quot;Time to reach max. frequency (sec.)&quot; is %1; it must be at least 0.001. A shorter ramp is over within a few samples of the sound card, and no signal then holds the exact number of steps.</source>
        <translation>„Zeit bis zur Höchstfrequenz (s)“ ist %1; der Wert muss mindestens 0.001 sein. Eine kürzere Rampe ist nach wenigen Abtastwerten der Soundkarte vorbei, und dann enthält kein Signal die genaue Zahl der Schritte.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&quot;Step motor driver dipswitch setting (steps/rev.)&quot; is %1; it must be greater than 0.</source>
        <translation>„Treiber-DIP-Schalter (Schritte/U)“ ist %1; der Wert muss größer als 0 sein.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&quot;Spindle advancement (mm/ rev.)&quot; is %1; it must be greater than 0.</source>
        <translation>„Spindelsteigung (mm/U)“ ist %1; der Wert muss größer als 0 sein.</translation>
    </message>
    <message>
        <location filename="../src/synthesis/move.cpp" line="+25"/>
        <source>Calculating phase 1 of 3</source>
        <translation>Berechne Phase 1 von 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Calculating phase 2 of 3</source>
        <translation>Berechne Phase 2 von 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Calculating phase 3 of 3</source>
        <translation>Berechne Phase 3 von 3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Creating sound file, PLEASE WAIT</source>
        <translation>Erstelle Sounddatei, BITTE WARTEN</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The distance is not a finite number (%1).</source>
        <translation>Der Verfahrweg ist keine endliche Zahl (%1).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The number of steps for %1 mm is not a finite number. Check the motion settings.</source>
        <translation>Die Zahl der Schritte für %1 mm ist keine endliche Zahl. Prüfen Sie die Antriebseinstellungen.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>No speed profile gives the %1 steps of this move with these motion settings (the closest has %2). A longer ramp time or a lower minimum frequency may help.</source>
        <translation>Mit diesen Antriebseinstellungen ergibt kein Geschwindigkeitsprofil die %1 Schritte dieser Bewegung (das nächstliegende hat %2). Eine längere Rampenzeit oder eine niedrigere Mindestfrequenz kann helfen.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Not enough memory for the step signal of this move (%1 MB).</source>
        <translation>Nicht genug Arbeitsspeicher für das Schrittsignal dieser Bewegung (%1 MB).</translation>
    </message>
    <message>
        <location filename="../src/synthesis/planner.cpp" line="+34"/>
        <source>The speed profile cannot be computed: the acceleration time is not a finite number. Check the motion settings.</source>
        <translation>Das Geschwindigkeitsprofil kann nicht berechnet werden: Die Beschleunigungszeit ist keine endliche Zahl. Prüfen Sie die Antriebseinstellungen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The speed profile cannot be computed: the cruise time is not a finite number. Check the motion settings.</source>
        <translation>Das Geschwindigkeitsprofil kann nicht berechnet werden: Die Fahrzeit mit Höchstfrequenz ist keine endliche Zahl. Prüfen Sie die Antriebseinstellungen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The speed profile cannot be computed: the deceleration time is not a finite number. Check the motion settings.</source>
        <translation>Das Geschwindigkeitsprofil kann nicht berechnet werden: Die Bremszeit ist keine endliche Zahl. Prüfen Sie die Antriebseinstellungen.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The move is too long for one sound file: it needs about %1 hours of step signal, a WAV file holds at most %2 hours.</source>
        <translation>Die Bewegung ist zu lang für eine Sounddatei: Sie braucht etwa %1 Stunden Schrittsignal, eine WAV-Datei fasst höchstens %2 Stunden.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Not enough memory for this move: its step signal needs about %1 MB, and a move may use at most %2 MB (half of the memory that is free now, or of the memory limit set for the program). Close other programs, or make the move in shorter parts.</source>
        <translation>Nicht genug Arbeitsspeicher für diese Bewegung: Ihr Schrittsignal braucht etwa %1 MB, eine Bewegung darf höchstens %2 MB belegen (die Hälfte des jetzt freien Arbeitsspeichers oder des für das Programm gesetzten Speicherlimits). Schließen Sie andere Programme oder fahren Sie die Strecke in kürzeren Teilen.</translation>
    </message>
    <message>
        <location line="+183"/>
        <source>Calculation error, one step difference: %1</source>
        <translation>Rechenfehler, ein Schritt Abweichung: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Calculation error, more than one step difference: %1</source>
        <translation>Rechenfehler, mehr als ein Schritt Abweichung: %1</translation>
    </message>
    <message>
        <location filename="../src/synthesis/wav_writer.cpp" line="+136"/>
        <source>File: %1 not deleted: %2</source>
        <translation>Datei: %1 nicht gelöscht: %2</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The step signal is too long for a WAV file: %1 bytes of sound data, at most %2.</source>
        <translation>Das Schrittsignal ist zu lang für eine WAV-Datei: %1 Bytes Tondaten, höchstens %2.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot create the sound file %1 (as %2): %3</source>
        <translation>Die Sounddatei %1 kann nicht angelegt werden (als %2): %3</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Cannot write the sound file %1 (as %2): %3</source>
        <translation>Die Sounddatei %1 kann nicht geschrieben werden (als %2): %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot put the sound file in place: renaming %1 to %2 failed: %3</source>
        <translation>Die Sounddatei kann nicht an ihren Platz gelegt werden: Das Umbenennen von %1 in %2 ist fehlgeschlagen: %3</translation>
    </message>
    <message>
        <location filename="../src/synthesis/regular_file.cpp" line="+23"/>
        <source>%1: cannot open: %2</source>
        <translation>%1: kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: cannot read: %2</source>
        <translation>%1: kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1: is a folder, not a file</source>
        <translation>%1: ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: is not a plain file (a device, a pipe or a socket)</source>
        <translation>%1: ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket)</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1: read error: %2</source>
        <translation>%1: Lesefehler: %2</translation>
    </message>
    <message>
        <location filename="../src/job/calibration.cpp" line="+31"/>
        <source>&quot;Step motor driver dipswitch setting (steps/rev.)&quot; and &quot;Spindle advancement (mm/ rev.)&quot; must be numbers above zero before a move can be measured</source>
        <translation>„Treiber-DIP-Schalter (Schritte/U)“ und „Spindelsteigung (mm/U)“ müssen Zahlen über null sein, bevor eine Fahrt gemessen werden kann</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No move has been made to measure: move the carriage by a known distance first</source>
        <translation>Es wurde keine Fahrt gemacht, die sich messen ließe: Fahren Sie den Schlitten zuerst um eine bekannte Strecke</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The measured distance must be a number above zero</source>
        <translation>Die gemessene Strecke muss eine Zahl über null sein</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The carriage moved %1 by the program&apos;s count and %2 by your measurement, %3 % apart: more than a lead screw is off. Check the measurement, and that the motor did not stall or lose steps, then move and measure again.</source>
        <translation>Der Schlitten fuhr nach der Zählung des Programms %1 und nach Ihrer Messung %2, %3 % Unterschied: mehr, als eine Spindel abweicht. Prüfen Sie die Messung und ob der Motor stehen blieb oder Schritte verlor; dann fahren und messen Sie erneut.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The joint&apos;s only slot is open on the board&apos;s edge: a test slot pair needs a slot with two walls. Enter 2 cuts or a start position.</source>
        <translation>Der einzige Schlitz der Verbindung ist zur Brettkante offen: Ein Probeschnitt braucht einen Schlitz mit zwei Wänden. Geben Sie 2 Schnitte oder eine Startposition ein.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Enter the measured slot width, the finger width, or how much too tight or too loose the test joint is</source>
        <translation>Geben Sie die gemessene Schlitzbreite oder Zinkenbreite ein, oder um wie viel die Probeverbindung zu stramm oder zu locker ist</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A measured width must be a number above zero</source>
        <translation>Eine gemessene Breite muss eine Zahl über null sein</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>How tight the joint is must be a number</source>
        <translation>Wie stramm die Verbindung ist, muss eine Zahl sein</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The slot says the saw cuts %1 wider than entered, the finger says %2: they should agree. Measure both again (the slot of board A, the finger of board B that goes into it).</source>
        <translation>Nach dem Schlitz schneidet das Sägeblatt %1 breiter als eingegeben, nach dem Zinken %2: Beide sollten übereinstimmen. Messen Sie beide erneut (den Schlitz von Brett A und den Zinken von Brett B, der hineingehört).</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The test cut says the saw cuts %1 where %2 is entered: more than a saw&apos;s error. Check the measurement and the widths the test pair was cut with.</source>
        <translation>Nach dem Probeschnitt schneidet das Sägeblatt %1, eingegeben ist %2: mehr, als ein Sägeblatt abweicht. Prüfen Sie die Messung und die Breiten, mit denen das Probepaar geschnitten wurde.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The test joint had a play of %1; %2 less would be a fit below zero. Check the measurement.</source>
        <translation>Die Probeverbindung hatte %1 Spiel; %2 weniger ergäbe eine Passung unter null. Prüfen Sie die Messung.</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>The calibration history in the settings file cannot be read (%1): it is kept as it is, and corrections are applied without being added to it.</source>
        <translation>Der Verlauf der Kalibrierungen in der Einstellungsdatei kann nicht gelesen werden (%1): Er bleibt, wie er ist, und Korrekturen werden angewandt, ohne in ihn aufgenommen zu werden.</translation>
    </message>
    <message>
        <location filename="../src/job/job_progress.cpp" line="+208"/>
        <source>The settings file holds an open job that cannot be read (%1): it cannot be resumed. The file keeps it as it is.</source>
        <translation>Die Einstellungsdatei enthält einen offenen Auftrag, der nicht gelesen werden kann (%1): Er kann nicht fortgesetzt werden. Die Datei behält ihn, wie er ist.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The open job was planned for %1 steps per revolution and a spindle advancement of %2; the Settings tab now says %3 and %4 (&quot;Step motor driver dipswitch setting (steps/rev.)&quot;, &quot;Spindle advancement (mm/ rev.)&quot;). Set them back to resume the job, or start it over.</source>
        <translation>Der offene Auftrag wurde für %1 Schritte je Umdrehung und eine Spindelsteigung von %2 geplant; die Registerkarte Einstellungen sagt jetzt %3 und %4 („Treiber-DIP-Schalter (Schritte/U)“, „Spindelsteigung (mm/U)“). Stellen Sie die Werte zurück, um den Auftrag fortzusetzen, oder beginnen Sie ihn neu.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The open job in the settings file is not one this program planned (%1): it cannot be resumed.</source>
        <translation>Der offene Auftrag in der Einstellungsdatei wurde nicht von diesem Programm geplant (%1): Er kann nicht fortgesetzt werden.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The job has no pass %1: it has %2 passes in all.</source>
        <translation>Der Auftrag hat keinen Durchgang %1: Er hat insgesamt %2 Durchgänge.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Pass %1 of slot %2 lies %3 behind the carriage: the job only goes on forward, at the pass the carriage stands at or a later one.</source>
        <translation>Durchgang %1 von Schlitz %2 liegt %3 hinter dem Schlitten: Der Auftrag geht nur vorwärts weiter, beim Durchgang, an dem der Schlitten steht, oder einem späteren.</translation>
    </message>
    <message>
        <location filename="../src/job/run_key_settle.cpp" line="+47"/>
        <source>The key came less than %1 s after the carriage arrived and did nothing: make the cut, release the key, and press it again for the next move.</source>
        <translation>Die Taste kam weniger als %1 s nach dem Ankommen des Schlittens und bewirkte nichts: Sägen Sie, lassen Sie die Taste los und drücken Sie sie für die nächste Fahrt erneut.</translation>
    </message>
    <message>
        <location filename="../src/synthesis/joint_layout.cpp" line="+32"/>
        <source>This layout makes %1 slots: a board holds at most %2 slots here. Take wider fingers or fewer of them.</source>
        <translation>Diese Aufteilung ergibt %1 Schlitze: ein Brett fasst hier höchstens %2 Schlitze. Nehmen Sie breitere oder weniger Zinken.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>A board of %1 does not divide into fingers of %2 with a finger at both edges: take %3 (%4 fingers), or centre the pattern</source>
        <translation>Ein Brett von %1 lässt sich nicht in Zinken von %2 mit einem Zinken an beiden Kanten teilen: nehmen Sie %3 (%4 Zinken) oder zentrieren Sie das Muster</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A board of %1 does not divide into fingers of %2 with a slot at both edges: take %3 (%4 fingers), or centre the pattern</source>
        <translation>Ein Brett von %1 lässt sich nicht in Zinken von %2 mit einem Schlitz an beiden Kanten teilen: nehmen Sie %3 (%4 Zinken) oder zentrieren Sie das Muster</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A board of %1 does not divide into fingers of %2 with a finger at both edges: take %3 (%4 fingers) or %5 (%6 fingers), or centre the pattern</source>
        <translation>Ein Brett von %1 lässt sich nicht in Zinken von %2 mit einem Zinken an beiden Kanten teilen: nehmen Sie %3 (%4 Zinken) oder %5 (%6 Zinken) oder zentrieren Sie das Muster</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A board of %1 does not divide into fingers of %2 with a slot at both edges: take %3 (%4 fingers) or %5 (%6 fingers), or centre the pattern</source>
        <translation>Ein Brett von %1 lässt sich nicht in Zinken von %2 mit einem Schlitz an beiden Kanten teilen: nehmen Sie %3 (%4 Zinken) oder %5 (%6 Zinken) oder zentrieren Sie das Muster</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Enter a finger width above zero or a number of fingers</source>
        <translation>Geben Sie eine Zinkenbreite über null oder eine Anzahl Zinken ein</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The finger width is not a length</source>
        <translation>Die Zinkenbreite ist keine Länge</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>A centred board has at least 2 fingers: the part-fingers at its edges</source>
        <translation>Ein zentriertes Brett hat mindestens 2 Zinken: die Teilzinken an seinen Kanten</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>A board of %1 is too narrow for a centred pattern of fingers of %2: it needs at least %3</source>
        <translation>Ein Brett von %1 ist zu schmal für ein zentriertes Muster mit Zinken von %2: es braucht mindestens %3</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>With a finger at both edges a board has at least 2 fingers</source>
        <translation>Mit einem Zinken an beiden Kanten hat ein Brett mindestens 2 Zinken</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>The step is not a length</source>
        <translation>Die Stufe ist keine Länge</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>With a step of %1 the narrowest slot or finger would be %2 wide: take a smaller step or fewer fingers</source>
        <translation>Mit einer Stufe von %1 wäre der schmalste Schlitz oder Zinken %2 breit: nehmen Sie eine kleinere Stufe oder weniger Zinken</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+49"/>
        <source>Enter the board&apos;s width: a length above zero</source>
        <translation>Geben Sie die Brettbreite ein: eine Länge über null</translation>
    </message>
    <message>
        <location line="-40"/>
        <source>Slot %1 is not a length</source>
        <translation>Schlitz %1 ist keine Länge</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The joint has no slots: add at least one</source>
        <translation>Die Verbindung hat keine Schlitze: fügen Sie mindestens einen hinzu</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Slot %1 must be wider than zero</source>
        <translation>Schlitz %1 muss breiter als null sein</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Slot %1 (%2 to %3) lies outside the board (0 to %4)</source>
        <translation>Schlitz %1 (%2 bis %3) liegt außerhalb des Bretts (0 bis %4)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Slots %1 and %2 touch or overlap: leave wood between them, or make them one slot</source>
        <translation>Die Schlitze %1 und %2 berühren oder überlappen sich: lassen Sie Holz dazwischen, oder machen Sie einen Schlitz daraus</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+27"/>
        <source>The slots leave no finger on the board</source>
        <translation>Die Schlitze lassen keinen Zinken auf dem Brett</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Slot %1 of board %2 would be %3 wide with the fit, narrower than the saw (%4)</source>
        <translation>Schlitz %1 von Brett %2 wäre mit der Passung %3 breit, schmaler als das Sägeblatt (%4)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A fit of %1 leaves no wood for finger %2 of board %3 (%4 wide)</source>
        <translation>Eine Passung von %1 lässt kein Holz für Zinken %2 von Brett %3 (%4 breit)</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Board B&apos;s slot on the reference edge would be %1 wide, narrower than the saw (%2): start board A&apos;s first slot at 0 or at least %3 from the edge</source>
        <translation>Der Schlitz von Brett B an der Bezugskante wäre %1 breit, schmaler als das Sägeblatt (%2): beginnen Sie den ersten Schlitz von Brett A bei 0 oder mindestens %3 von der Kante</translation>
    </message>
    <message>
        <location filename="../src/job/move_record.cpp" line="+146"/>
        <source>The record of the move could not be written: %1: %2</source>
        <translation>Die Aufzeichnung der Bewegung konnte nicht geschrieben werden: %1: %2</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>The move record is empty.</source>
        <translation>Die Aufzeichnung der Bewegung ist leer.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file does not begin as a move record does (&quot;kerfplanner-move-record&quot;): it is some other file.</source>
        <translation>Die Datei beginnt nicht wie eine Aufzeichnung einer Bewegung („kerfplanner-move-record“): Es ist eine andere Datei.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The move record is of version %1, which this program does not know.</source>
        <translation>Die Aufzeichnung der Bewegung hat die Version %1, die dieses Programm nicht kennt.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The move record has no check line at its end: it is incomplete.</source>
        <translation>Die Aufzeichnung der Bewegung hat am Ende keine Prüfzeile: Sie ist unvollständig.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The move record&apos;s check line holds &quot;%1&quot;, not a check.</source>
        <translation>Die Prüfzeile der Aufzeichnung enthält „%1“, keine Prüfsumme.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The move record&apos;s check does not match its content: it was changed or damaged.</source>
        <translation>Die Prüfsumme der Aufzeichnung passt nicht zu ihrem Inhalt: Sie wurde verändert oder beschädigt.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Line %1 of the move record is not of the form key=value.</source>
        <translation>Zeile %1 der Aufzeichnung hat nicht die Form Schlüssel=Wert.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The move record holds the key %1 twice.</source>
        <translation>Die Aufzeichnung enthält den Schlüssel %1 zweimal.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The move record lacks the key %1.</source>
        <translation>Der Aufzeichnung fehlt der Schlüssel %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The move record&apos;s %1 holds &quot;%2&quot;, which is not a value of it.</source>
        <translation>Der Eintrag %1 der Aufzeichnung enthält „%2“, keinen gültigen Wert.</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>The record of the move could not be written: its spindle advancement (%1) is not a number.</source>
        <translation>Die Aufzeichnung der Bewegung konnte nicht geschrieben werden: Ihr Spindelvorschub (%1) ist keine Zahl.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The record of the move could not be written. %1</source>
        <translation>Die Aufzeichnung der Bewegung konnte nicht geschrieben werden. %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The record of the move could not be written: %1 is not a plain file.</source>
        <translation>Die Aufzeichnung der Bewegung konnte nicht geschrieben werden: %1 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The record of the last move cannot be read: %1. It was left where it is.</source>
        <translation>Die Aufzeichnung der letzten Bewegung kann nicht gelesen werden: %1. Sie wurde gelassen, wo sie ist.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The file is larger than a move record can be.</source>
        <translation>Die Datei ist größer, als eine Aufzeichnung einer Bewegung sein kann.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The record of the last move, %1, cannot be read. %2 It was kept as %3.</source>
        <translation>Die Aufzeichnung der letzten Bewegung, %1, kann nicht gelesen werden. %2 Sie wurde als %3 aufbewahrt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The record of the last move, %1, cannot be read. %2 It could not be put aside (%3): the next record will replace it.</source>
        <translation>Die Aufzeichnung der letzten Bewegung, %1, kann nicht gelesen werden. %2 Sie konnte nicht beiseitegelegt werden (%3): Die nächste Aufzeichnung ersetzt sie.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The record of the move was not written: the program is closing.</source>
        <translation>Die Aufzeichnung der Bewegung wurde nicht geschrieben: Das Programm wird beendet.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The record of the move could not be written: %1</source>
        <translation>Die Aufzeichnung der Bewegung konnte nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>kerf::player::PulseConnection</name>
    <message>
        <location filename="../src/player/pulse_connection.cpp" line="+71"/>
        <source>The sound system could not be started.</source>
        <translation>Das Audiosystem konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+9"/>
        <source>No sound server answers (%1): is PulseAudio or PipeWire running?</source>
        <translation>Kein Soundserver antwortet (%1): Läuft PulseAudio oder PipeWire?</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
</context>
<context>
    <name>kerf::player::PulseOutput</name>
    <message>
        <location filename="../src/player/pulse_output.cpp" line="+116"/>
        <source>The sound output could not be opened: %1</source>
        <translation>Der Audioausgang konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The sound output %1 chosen in Settings is not there (unplugged, or renamed?). Connect it, or choose another output in Settings.</source>
        <translation>Der in den Einstellungen gewählte Audioausgang %1 ist nicht vorhanden (abgesteckt oder umbenannt?). Schließen Sie ihn an oder wählen Sie in den Einstellungen einen anderen Ausgang.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The sound output %1 could not be opened: %2</source>
        <translation>Der Audioausgang %1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+199"/>
        <location line="+397"/>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="-528"/>
        <source>The sound output was closed before the end of the move.</source>
        <translation>Der Audioausgang wurde vor dem Ende der Bewegung geschlossen.</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>The system&apos;s default sound output changed in the middle of the move; the motor may have stopped short.</source>
        <translation>Der Standard-Audioausgang des Systems hat sich mitten in der Bewegung geändert; der Motor hat möglicherweise vorzeitig angehalten.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The sound output %1 was muted in the middle of the move; the motor stopped short.</source>
        <translation>Der Audioausgang %1 wurde mitten in der Bewegung stummgeschaltet; der Motor hat vorzeitig angehalten.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sound output %1 was suspended in the middle of the move; the motor stopped short.</source>
        <translation>Der Audioausgang %1 wurde mitten in der Bewegung angehalten; der Motor hat vorzeitig angehalten.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The volume of the sound output %1 changed in the middle of the move (from %2 % to %3 %); the motor may have lost steps.</source>
        <translation>Die Lautstärke des Audioausgangs %1 hat sich mitten in der Bewegung geändert (von %2 % auf %3 %); der Motor hat möglicherweise Schritte verloren.</translation>
    </message>
    <message>
        <location line="+212"/>
        <source>The sound output stopped playing for about %1 ms in the middle of the move (the sound server was held up); the motor stopped in the middle of the move and may have lost steps.</source>
        <translation>Der Audioausgang hat mitten in der Bewegung etwa %1 ms lang nichts abgespielt (der Soundserver wurde aufgehalten); der Motor blieb mitten in der Bewegung stehen und kann Schritte verloren haben.</translation>
    </message>
    <message>
        <location line="+152"/>
        <source>The sound output ran out of samples in the middle of the move (underrun); the motor may have lost steps.</source>
        <translation>Dem Audioausgang gingen mitten in der Bewegung die Samples aus (Pufferunterlauf); der Motor kann Schritte verloren haben.</translation>
    </message>
    <message>
        <location line="-379"/>
        <location line="+391"/>
        <source>The sound output %1 went away in the middle of the move (unplugged?); the motor may have stopped short.</source>
        <translation>Der Audioausgang %1 ist mitten in der Bewegung verschwunden (abgesteckt?); der Motor kann zu früh angehalten haben.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sound output failed: the sound server or the sound device was lost (%1).</source>
        <translation>Der Audioausgang ist ausgefallen: Die Verbindung zum Soundserver oder zum Audiogerät ging verloren (%1).</translation>
    </message>
</context>
</TS>
