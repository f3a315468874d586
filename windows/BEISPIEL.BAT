@echo off
rem Setzt die Beispielliste beispiel\MUSTER.KDL nach MUSTER.EDB und zurueck
rem nach ZURUECK.KDL um, prueft MUSTER.EDB, zeichnet MUSTER.html und zeigt
rem die Exit-Status.
setlocal
cd /d "%~dp0beispiel"
"%~dp0bin\pkwandl.exe" MUSTER 4711 -i=MUSTER.INF
echo Exit-Status von pkwandl: %ERRORLEVEL%
"%~dp0bin\pkrueck.exe" MUSTER ZURUECK
echo Exit-Status von pkrueck: %ERRORLEVEL%
"%~dp0bin\pkpruef.exe" MUSTER.EDB
echo Exit-Status von pkpruef: %ERRORLEVEL%
"%~dp0bin\pkplan.exe" MUSTER.KDL
echo Exit-Status von pkplan: %ERRORLEVEL%
endlocal
