@echo off
rem Setzt die Beispielliste beispiel\MUSTER.KDL nach MUSTER.EDB und zurueck
rem nach ZURUECK.KDL um, prueft MUSTER.EDB, vergleicht die Liste mit einer
rem Kopie, in der ein Punkt verschoben ist, zeichnet MUSTER.html, zeigt die
rem Exit-Status, nennt den Ordner der Dateien und oeffnet den Plan im Browser.
rem Gearbeitet wird in einer Kopie im Benutzerordner: der Ordner dieser Datei
rem darf schreibgeschuetzt sein (C:\Program Files) oder im Netz liegen, und
rem %TEMP% liegt unter AppData, das der Explorer nicht zeigt; pushd wechselt
rem auch in einen Netzpfad (\\server\...), den cd nicht annimmt.
setlocal
set "bin=%~dp0bin"
set "arbeit=%USERPROFILE%\pkwandl-beispiel"
if not exist "%arbeit%\" mkdir "%arbeit%"
del /q "%arbeit%\MUSTER.*" "%arbeit%\ZURUECK.KDL" "%arbeit%\VERSCHOBEN.KDL" 2>nul
copy /y "%~dp0beispiel\MUSTER.*" "%arbeit%" >nul
if not exist "%arbeit%\MUSTER.KDL" goto kopie
if not exist "%arbeit%\MUSTER.INF" goto kopie
pushd "%arbeit%"
"%bin%\pkwandl.exe" MUSTER 4711 -i=MUSTER.INF
echo Exit-Status von pkwandl: %ERRORLEVEL%
"%bin%\pkrueck.exe" MUSTER ZURUECK
echo Exit-Status von pkrueck: %ERRORLEVEL%
"%bin%\pkpruef.exe" MUSTER.EDB
echo Exit-Status von pkpruef: %ERRORLEVEL%
rem die Kopie: Punkt 1.00001 (die erste Zeile) um 3 cm nach Osten und 4 cm
rem nach Sueden, die uebrigen Zeilen wie sie sind
>VERSCHOBEN.KDL echo.   1.00001  0 010          000  0  4512345.153 5623456.749
for /f "usebackq skip=1 delims=" %%z in ("MUSTER.KDL") do >>VERSCHOBEN.KDL echo.%%z
"%bin%\pkvergl.exe" MUSTER.KDL VERSCHOBEN.KDL
echo Exit-Status von pkvergl: %ERRORLEVEL%
"%bin%\pkplan.exe" MUSTER.KDL
set "plan=%ERRORLEVEL%"
echo Exit-Status von pkplan: %plan%
popd
echo.
echo Die Dateien stehen im Ordner %arbeit%
rem Ohne Plan (Status nicht 0) meldete Windows nur, die Datei fehle.
if not "%plan%"=="0" goto ende
echo Der Plan MUSTER.html oeffnet sich im Browser.
start "" "%arbeit%\MUSTER.html"
goto ende
:kopie
echo Kann das Beispiel nicht nach %arbeit% kopieren.
:ende
rem Per Doppelklick im Explorer gestartet (cmd /c ...) schliesst sich das
rem Fenster am Ende: es wartet auf eine Taste. Aus einer offenen
rem Eingabeaufforderung gestartet (ohne /c) wartet es nicht; mit der Eingabe
rem aus NUL (ein Skript) kehrt pause sofort zurueck.
setlocal enabledelayedexpansion
set "aufruf=!CMDCMDLINE!"
if defined aufruf if /i "!aufruf:/c=!"=="!aufruf!" goto fertig
pause
:fertig
endlocal
endlocal
