@echo off
rem Setzt die Beispielliste beispiel\MUSTER.KDL nach MUSTER.EDB und zurueck
rem nach ZURUECK.KDL um, prueft MUSTER.EDB und zeigt die Exit-Status.
rem Gearbeitet wird in einer Kopie unter %TEMP%: der Ordner dieser Datei darf
rem schreibgeschuetzt sein (C:\Program Files) oder im Netz liegen; pushd
rem wechselt auch in einen Netzpfad (\\server\...), den cd nicht annimmt.
setlocal
set "bin=%~dp0bin"
set "arbeit=%TEMP%\pkwandl-beispiel"
if not exist "%arbeit%\" mkdir "%arbeit%"
del /q "%arbeit%\MUSTER.*" "%arbeit%\ZURUECK.KDL" 2>nul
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
popd
echo Die Dateien stehen in %arbeit%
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
