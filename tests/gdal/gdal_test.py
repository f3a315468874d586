#!/usr/bin/python3
"""The GDAL plugin through GDAL's own tools and Python bindings.

    tests/gdal/gdal_test.py --plugin DIR --pkwandl EXE --pkrueck EXE --pkpruef EXE --beispiel DIR [--installiert]

DIR holds ogr_PKWANDL.so (GDAL_DRIVER_PATH is set to it); with --installiert
GDAL_DRIVER_PATH stays unset, so the plugin must come from GDAL's own plugin
folder. The example KDL list, the EDBS file pkwandl makes of it and the KDL
list pkrueck makes of that are read by the drivers and compared, field by
field, with the lines as the test reads them by their columns.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

A = None  # the arguments
UMGEBUNG = None  # the environment of every GDAL run


def gdal_laden():
    """The bindings, after GDAL_DRIVER_PATH is set: GDAL loads its plugins once."""
    from osgeo import gdal, ogr
    gdal.UseExceptions()
    gdal.AllRegister()
    return gdal, ogr


def kdl_punkte(pfad):
    """The point lines of a KDL list by their columns: line number, fields."""
    punkte = []
    with open(pfad, "rb") as f:
        for nr, zeile in enumerate(f.read().replace(b"\r", b"").split(b"\n"), 1):
            z = zeile.decode("cp437")
            if not z.strip():
                continue
            punkte.append((nr, {
                "punkt": z[0:10].lstrip(), "nb": int(z[0:4]), "nr": int(z[5:10]), "pa": int(z[12]),
                "va": int(z[14:17]), "ls": int(z[27:30]), "ps": int(z[32]),
                "y": z[35:46], "x": z[47:58]}))
    return punkte


def edbs_zeilen(pfad):
    """The line numbers of an EDBS file's FEIN records."""
    with open(pfad, "rb") as f:
        zeilen = f.read().split(b"\r\n")
    return [nr for nr, z in enumerate(zeilen, 1) if z[12:16] == b"FEIN"]


def merkmale(pfad, optionen=(), fehler=None):
    """Every feature of the file's one layer as a dict, its id, its point;
    the dataset (keep it while its layer is used); GDAL's warnings into
    `fehler` when given."""
    gdal, ogr = gdal_laden()
    if fehler is not None:
        gdal.PushErrorHandler(lambda art, nr, text: fehler.append((art, text)))
    try:
        ds = gdal.OpenEx(pfad, gdal.OF_VECTOR, open_options=list(optionen))
        lyr = ds.GetLayer(0)
        defn = lyr.GetLayerDefn()
        namen = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
        aus = []
        for f in lyr:
            g = f.GetGeometryRef()
            aus.append((f.GetFID(), {n: f.GetField(n) for n in namen}, (g.GetX(), g.GetY())))
        return aus, ds
    finally:
        if fehler is not None:
            gdal.PopErrorHandler()


def gelesene_bytes():
    """The bytes this process has read so far, through any call."""
    with open("/proc/self/io") as f:
        return next(int(z.split()[1]) for z in f if z.startswith("rchar:"))


def tool(*cmd, ok=True):
    p = subprocess.run(list(cmd), env=UMGEBUNG, capture_output=True, text=True)
    if ok and p.returncode != 0:
        raise AssertionError(f"{' '.join(cmd)}: status {p.returncode}\n{p.stdout}\n{p.stderr}")
    return p


class Plugin(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="pk_gdal_")
        shutil.copy(os.path.join(A.beispiel, "MUSTER.INF"), cls.dir)
        # the example's first six lines, the list these cases are written for
        # (five points within a kilometre, one some 87 km off)
        with open(os.path.join(A.beispiel, "MUSTER.KDL"), "rb") as f:
            sechs = b"".join(f.readlines()[:6])
        with open(os.path.join(cls.dir, "MUSTER.KDL"), "wb") as f:
            f.write(sechs)
        for cmd in ([A.pkwandl, "MUSTER", "4711", "-i=MUSTER.INF"], [A.pkrueck, "MUSTER", "ZURUECK"]):
            subprocess.run(cmd, cwd=cls.dir, check=True, stdout=subprocess.DEVNULL)
        cls.kdl = os.path.join(cls.dir, "MUSTER.KDL")
        cls.edb = os.path.join(cls.dir, "MUSTER.EDB")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def datei(self, name, inhalt):
        pfad = os.path.join(self.dir, name)
        with open(pfad, "wb") as f:
            f.write(inhalt)
        return pfad

    def gleich(self, gelesen, soll, zeilen):
        """Features equal to the list's point lines, with these line numbers."""
        self.assertEqual(len(gelesen), len(soll))
        for (fid, m, (gx, gy)), (_, s), zeile in zip(gelesen, soll, zeilen):
            self.assertEqual(fid, zeile)
            self.assertEqual(m["zeile"], zeile)
            for k in ("punkt", "nb", "nr", "pa", "va", "ls", "ps"):
                self.assertEqual(m[k], s[k], k)
            # exact to the millimetre: the value's text with three decimals is the line's
            for k in ("y", "x"):
                self.assertEqual(f"{m[k]:011.3f}", s[k], k)
            self.assertEqual((gx, gy), (m["y"], m["x"]))  # Rechtswert is X

    def gauss_krueger_4(self, lyr):
        srs = lyr.GetSpatialRef()
        self.assertIsNotNone(srs)
        self.assertEqual(srs.GetAuthorityCode(None), "31468")
        self.assertEqual(srs.GetDataAxisToSRSAxisMapping(), [2, 1])  # X east, Y north

    def test_formate(self):
        aus = tool("ogrinfo", "--formats").stdout
        self.assertRegex(aus, r"\n\s*KDL -vector- \(ro?v\)")
        self.assertRegex(aus, r"\n\s*EDBS -vector- \(ro?v\)")
        self.assertIn("UNGUELTIG", tool("ogrinfo", "--format", "KDL").stdout)

    def test_kdl_liste(self):
        gelesen, ds = merkmale(self.kdl)
        lyr = ds.GetLayer(0)
        soll = kdl_punkte(self.kdl)
        self.gleich(gelesen, soll, [nr for nr, _ in soll])
        self.gauss_krueger_4(lyr)
        self.assertEqual(ds.GetDriver().ShortName, "KDL")
        self.assertEqual(lyr.GetName(), "MUSTER")
        self.assertEqual(lyr.GetFeatureCount(), len(soll))
        self.assertTrue(lyr.TestCapability("StringsAsUTF8"))

    def test_edbs_datei(self):
        gelesen, ds = merkmale(self.edb)
        lyr = ds.GetLayer(0)
        soll = kdl_punkte(os.path.join(self.dir, "ZURUECK.KDL"))  # pkrueck's lines, ps 0
        self.assertTrue(all(s["ps"] == 0 for _, s in soll))
        self.gleich(gelesen, soll, edbs_zeilen(self.edb))
        self.gauss_krueger_4(lyr)
        self.assertEqual(ds.GetDriver().ShortName, "EDBS")
        with open(self.edb, "rb") as f:
            lga = [int(z[140:141]) for z in f.read().split(b"\r\n") if z[12:16] == b"FEIN"]
        self.assertEqual([m["lga"] for _, m, _ in gelesen], lga)
        self.assertEqual(lyr.GetMetadata(), {"AMT": "3401", "ANTRAG": "4711", "PROJEKT": "MUSTER"})

    def test_projekt_in_utf8(self):
        # a project name with a code page 437 byte (0x81 is ü), an application number with leading zeros
        name = b"M\x81HLE"
        d = os.path.join(self.dir, "umlaut")
        os.makedirs(d, exist_ok=True)
        shutil.copy(self.kdl, os.path.join(os.fsencode(d), name + b".KDL"))
        subprocess.run([A.pkwandl, name, "000042", "-i=" + os.path.join(self.dir, "MUSTER.INF"), "-a=KATAMT"],
                       cwd=d, check=True, stdout=subprocess.DEVNULL)
        os.rename(os.path.join(os.fsencode(d), name + b".EDB"), os.path.join(d, "MUEHLE.EDB"))
        _, ds = merkmale(os.path.join(d, "MUEHLE.EDB"))
        lyr = ds.GetLayer(0)
        self.assertEqual(lyr.GetMetadata(), {"AMT": "3410", "ANTRAG": "42", "PROJEKT": "MüHLE"})

    def test_bezugssystem(self):
        zeilen = open(self.kdl, "rb").read().split(b"\r\n")[:-1]
        # Hochwert and Rechtswert swapped in every line: no system
        vertauscht = b"".join(z[:35] + z[47:58] + b" " + z[35:46] + b"\r\n" for z in zeilen)
        _, ds = merkmale(self.datei("TAUSCH.KDL", vertauscht))
        lyr = ds.GetLayer(0)
        self.assertIsNone(lyr.GetSpatialRef())
        # a local system: none either
        lokal = b"".join(z[:35] + b"0001000.000 0002000.000\r\n" for z in zeilen)
        _, ds = merkmale(self.datei("LOKAL.KDL", lokal))
        lyr = ds.GetLayer(0)
        self.assertIsNone(lyr.GetSpatialRef())
        # strip 3 outvotes strip 4 with four points of six
        streifen3 = b"".join((b"3" if i < 4 else b"4").join([z[:35], z[36:]]) + b"\r\n" for i, z in enumerate(zeilen))
        _, ds = merkmale(self.datei("DREI.KDL", streifen3))
        lyr = ds.GetLayer(0)
        self.assertEqual(lyr.GetSpatialRef().GetAuthorityCode(None), "31467")
        # an open option overrides what the points say, X still Rechtswert
        for pfad in (self.kdl, self.edb):
            gelesen, ds = merkmale(pfad, ["SRS=EPSG:25832"])
            lyr = ds.GetLayer(0)
            self.assertEqual(lyr.GetSpatialRef().GetAuthorityCode(None), "25832")
            self.assertEqual(gelesen[0][2], (4512345.123, 5623456.789))
        gdal, _ = gdal_laden()
        with self.assertRaises(RuntimeError):
            gdal.OpenEx(self.kdl, gdal.OF_VECTOR, open_options=["SRS=kein System"])

    def test_hinweise(self):
        zeilen = open(self.kdl, "rb").read().split(b"\r\n")[:-1]
        z3 = zeilen[2]
        zeilen[2] = z3[:35] + z3[47:58] + b" " + z3[35:46]                  # 3 swapped
        zeilen.append(zeilen[0][:35] + b"4512999.000 5623999.000")         # 7 the number of line 1
        zeilen.append(zeilen[2][:5] + b"00038" + zeilen[2][10:])            # 8 swapped, the coordinates of line 3
        zeilen.append(zeilen[1][:35] + zeilen[1][47:58] + b" " + zeilen[1][35:46])  # 9 swapped, number of line 2
        kdl = self.datei("HINWEIS.KDL", b"\r\n".join(zeilen) + b"\r\n")
        soll = {
            3: "Rechts- und Hochwert vertauscht?",
            7: "Punktnummer schon in Zeile 1",
            8: "Rechts- und Hochwert vertauscht?; gleiche Koordinaten wie Punkt 12.00037 in Zeile 3",
            9: "Rechts- und Hochwert vertauscht?; Punktnummer schon in Zeile 2",
        }
        gelesen, _ = merkmale(kdl, ["HINWEISE=YES"])
        self.assertEqual({fid: m["hinweis"] for fid, m, _ in gelesen if m["hinweis"] is not None}, soll)
        # pkpruef's hint lines for the same list: the same texts at the same lines
        aus = subprocess.run([A.pkpruef, "HINWEIS", "4711", "-i=MUSTER.INF"], cwd=self.dir, capture_output=True).stdout
        pruef = {}
        for z in aus.decode("cp437").splitlines():
            if z.startswith("Zeile ") and ": Punkt " in z:
                nr, _, text = z[6:].split(": ", 2)
                pruef[int(nr)] = pruef[int(nr)] + "; " + text if int(nr) in pruef else text
        self.assertEqual(pruef, soll)
        self.assertNotIn("hinweis", merkmale(kdl)[0][0][1])
        # the EDBS file of the same list: the same hints at its own lines
        subprocess.run([A.pkwandl, "HINWEIS", "4711", "-i=MUSTER.INF"], cwd=self.dir, check=True,
                       stdout=subprocess.DEVNULL)
        gelesen, _ = merkmale(os.path.join(self.dir, "HINWEIS.EDB"), ["HINWEISE=YES"])
        self.assertEqual({fid - 1: m["hinweis"].replace("Zeile 2", "Zeile 1").replace("Zeile 3", "Zeile 2")
                          .replace("Zeile 4", "Zeile 3") for fid, m, _ in gelesen if m["hinweis"] is not None}, soll)

    def test_geopackage(self):
        validate = "/usr/share/doc/python3-gdal/examples/validate_gpkg.py"
        if not os.path.exists(validate):
            validate = "/usr/lib/python3/dist-packages/osgeo_utils/samples/validate_gpkg.py"
        for pfad in (self.kdl, self.edb):
            gpkg = pfad + ".gpkg"
            tool("ogr2ogr", "-f", "GPKG", "-preserve_fid", gpkg, pfad)
            tool(sys.executable, validate, gpkg)
            zurueck, ds = merkmale(gpkg)
            lyr = ds.GetLayer(0)
            original, _ = merkmale(pfad)
            self.assertEqual(zurueck, original)
            self.gauss_krueger_4(lyr)

    def test_ungueltige_zeilen(self):
        zeilen = open(self.kdl, "rb").read().split(b"\r\n")[:-1]
        inhalt = b"\r\n".join([
            zeilen[0],
            b"",                                           # 2 blank
            zeilen[1][:30],                                # 3 cut in the middle
            zeilen[2][:42] + b"," + zeilen[2][43:],        # 4 no dot in column 42
            zeilen[3],
            b"   1.00001  x 010",                          # 6 a letter for pa
            zeilen[4][:12] + b"X" + zeilen[4][13:],
            b"   1.00001  0 010          000  0  4512345.123 5623456.789" + b" " * 300,  # 8 too long
            zeilen[5],
            zeilen[4][:11] + b"\tX" + zeilen[4][13:],                  # 10 a tab, then a letter for pa
        ]) + b"\n"
        pfad = self.datei("FEHLER.KDL", inhalt)
        meldungen = []
        gelesen, ds = merkmale(pfad, fehler=meldungen)
        lyr = ds.GetLayer(0)
        self.assertEqual([fid for fid, _, _ in gelesen], [1, 5, 9])
        self.assertEqual(lyr.GetFeatureCount(), 3)
        gdal, _ = gdal_laden()
        # the count when the file opens, then each line with its reason
        # (columns counted from 1, the tab after the reason)
        self.assertEqual(meldungen, [
            (gdal.CE_Warning, "6 ungültige Zeilen übergangen, die erste in Zeile 3"),
            (gdal.CE_Warning, "Zeile 3: Die Zeile hat nur 30 Zeichen; eine Punktzeile hat 58."),
            (gdal.CE_Warning, 'Zeile 4: In Spalte 43 steht nicht der Punkt "." des Formats.'),
            (gdal.CE_Warning, "Zeile 6: Die Zeile hat nur 17 Zeichen; eine Punktzeile hat 58."),
            (gdal.CE_Warning, 'Zeile 7: Feld pa ist keine Zahl: "X" (Spalte 13).'),
            (gdal.CE_Warning, "Zeile 8: Die Zeile ist länger als 253 Zeichen."),
            (gdal.CE_Warning, 'Zeile 10: Feld pa ist keine Zahl: "X" (Spalte 13). Die Zeile '
                              "enthält einen Tabulator (Spalte 12); die Felder stehen dann nicht in "
                              "ihren Spalten."),
        ])
        # a summary reads no feature: the count of the lines passed over all the same
        p = tool("ogrinfo", "-so", pfad, "FEHLER")
        self.assertIn("Warning 1: 6 ungültige Zeilen übergangen, die erste in Zeile 3\n", p.stderr)
        self.assertIn("Feature Count: 3", p.stdout)
        # the same through ogr2ogr: warnings, status 0; with UNGUELTIG=FEHLER the read fails at line 3
        p = tool("ogr2ogr", "-f", "CSV", "/vsistdout/", pfad)
        self.assertIn('Warning 1: Zeile 7: Feld pa ist keine Zahl: "X" (Spalte 13).', p.stderr)
        p = tool("ogr2ogr", "-oo", "UNGUELTIG=FEHLER", "-f", "CSV", "/vsistdout/", pfad, ok=False)
        self.assertNotEqual(p.returncode, 0)
        self.assertIn('ERROR 1: Zeile 3: Die Zeile hat nur 30 Zeichen', p.stderr)
        self.assertNotIn("Zeile 4", p.stderr)

    def test_viele_ungueltige_zeilen(self):
        # 10000 invalid lines among points: one warning with their count when
        # the file opens; reading the features, ten line by line and one that
        # says the rest are suppressed, also over a second pass
        gdal, _ = gdal_laden()
        zeilen = open(self.kdl, "rb").read().split(b"\r\n")[:-1]
        pfad = self.datei("VIELE.KDL", b"\r\n".join(zeilen[:2] + [b"kaputt"] * 10000 + zeilen[2:]) + b"\r\n")
        beim_oeffnen = []
        gdal.PushErrorHandler(lambda art, nr, text: beim_oeffnen.append((art, text)))
        try:
            ds = gdal.OpenEx(pfad, gdal.OF_VECTOR)
        finally:
            gdal.PopErrorHandler()
        self.assertEqual(beim_oeffnen, [(gdal.CE_Warning, "10000 ungültige Zeilen übergangen, die erste in Zeile 3")])
        lyr = ds.GetLayer(0)
        beim_lesen = []
        gdal.PushErrorHandler(lambda art, nr, text: beim_lesen.append(text))
        try:
            n = sum(1 for _ in lyr)
            lyr.ResetReading()
            n2 = sum(1 for _ in lyr)
        finally:
            gdal.PopErrorHandler()
        self.assertEqual((n, n2), (len(zeilen), len(zeilen)))
        self.assertEqual(beim_lesen, [f'Zeile {z}: In Spalte 5 steht nicht der Punkt "." des Formats.' for z in range(3, 13)] +
                         ["weitere Warnungen unterdrückt"])
        # ogrinfo, which opens the file and reads every feature: 12 warnings in all
        p = tool("ogrinfo", "-al", pfad)
        self.assertEqual(p.stderr.count("Warning 1: "), 12)
        self.assertIn("Warning 1: weitere Warnungen unterdrückt\n", p.stderr)

    def test_hinweise_utm_und_text(self):
        # a UTM list (no reference system of its own: the zone is not in the
        # file): a point swapped, a Gauss-Krueger point, one outside, two
        # lines joined by a lone carriage return; the same texts as pkpruef's
        def punkt(nr, y, x):
            return b"   1.%05d  0 010          000  0  %07d.123 %07d.456" % (nr, y, x)
        utm = [punkt(i, 512000 + 37 * i, 5623000 + 53 * i) for i in range(1, 14)]
        z2 = utm[1]
        utm[1] = z2[:35] + z2[47:58] + b" " + z2[35:46]                       # 2 swapped
        utm[3] = punkt(4, 4512000, 5623000)                                   # 4 Gauss-Krueger
        utm[4] = utm[4][:35] + b"0100000" + utm[4][42:]                       # 5 outside
        utm[5] = utm[5] + b"\r" + utm[6]                                      # 6 and the next joined
        del utm[6]
        kdl = self.datei("UTM.KDL", b"\r\n".join(utm) + b"\r\n")
        warnungen = []
        gelesen, ds = merkmale(kdl, ["HINWEISE=YES"], warnungen)
        self.assertIsNone(ds.GetLayer(0).GetSpatialRef())
        # once, how to name the zone; not with the option, nor for a
        # Gauss-Krueger list
        gdal, _ = gdal_laden()
        zone = (gdal.CE_Warning, "ETRS89/UTM ohne Zone: mit -oo SRS=EPSG:25832 oder EPSG:25833 öffnen")
        self.assertEqual(warnungen.count(zone), 1, warnungen)
        for pfad, optionen in ((kdl, ["SRS=EPSG:25832"]), (self.kdl, [])):
            andere = []
            merkmale(pfad, optionen, andere)
            self.assertNotIn(zone, andere)
        p = tool("ogrinfo", "-so", "-al", kdl)
        self.assertEqual(p.stderr.count("Warning 1: " + zone[1] + "\n"), 1, p.stderr)
        hinweise = {fid: m["hinweis"] for fid, m, _ in gelesen if m["hinweis"] is not None}
        nach = utm[5][58:].replace(b"\r", b"").lstrip()[:20].decode("cp437")
        self.assertEqual(hinweise, {
            2: "Rechts- und Hochwert vertauscht?",
            4: "Gauß-Krüger-Koordinaten in einer UTM-Liste?",
            5: "außerhalb des UTM-Bereichs in Deutschland",
            6: f'Text nach dem zehnten Feld: "{nach}" (zwei Zeilen ohne Zeilenende?)',
        })
        aus = subprocess.run([A.pkpruef, "UTM", "4711", "-i=MUSTER.INF"], cwd=self.dir, capture_output=True).stdout
        pruef = {}
        for z in aus.decode("cp437").splitlines():
            if z.startswith("Zeile ") and ": Punkt " in z:
                nr, _, text = z[6:].split(": ", 2)
                pruef[int(nr)] = pruef[int(nr)] + "; " + text if int(nr) in pruef else text
        self.assertEqual(pruef, hinweise)
        self.assertIn("Lage: ETRS89/UTM\nHinweise: 4\nDie KDL-Liste ist formal fehlerfrei; 4 Hinweise sind zu prüfen.\n",
                      aus.decode("cp437").replace("\r\n", "\n"))

    def test_zwischendatei(self):
        # with HINWEISE the texts after the tenth field beyond 4 MiB go into
        # a spill file in TMPDIR, gone when the file is open; one that cannot
        # be made is a GDAL error with the programs' message
        kdl = self.datei("NOTIZEN.KDL", b"".join(
            b"%4d.%05d  0 010          000  0  %07d.000 %07d.000 gemessen 1987 Notiz\r\n"
            % (1 + i // 99999, 1 + i % 99999, 4512000 + i % 1000, 5623000 + i // 1000) for i in range(200000)))
        ordner = tempfile.mkdtemp(prefix="pk_tmp_")
        try:
            p = subprocess.run(["ogrinfo", "-ro", "-so", "-oo", "HINWEISE=YES", kdl],
                               env=dict(UMGEBUNG, TMPDIR=ordner), capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            self.assertEqual(os.listdir(ordner), [])
            fehlt = os.path.join(ordner, "fehlt")
            p = subprocess.run(["ogrinfo", "-ro", "-so", "-oo", "HINWEISE=YES", kdl],
                               env=dict(UMGEBUNG, TMPDIR=fehlt), capture_output=True, text=True)
            self.assertNotEqual(p.returncode, 0)
            self.assertIn(f"ERROR 3: Kann die Zwischendatei in {fehlt} nicht schreiben!", p.stderr)
        finally:
            shutil.rmtree(ordner)
            os.remove(kdl)

    def test_streng(self):
        # UNGUELTIG=FEHLER: a file with a line that gives no point does not
        # open, so a count is never more than the features read
        gdal, _ = gdal_laden()
        zeilen = open(self.kdl, "rb").read().split(b"\r\n")[:-1]
        edb = open(self.edb, "rb").read()
        for name, inhalt, grund in (
                ("STRENG.KDL", b"\r\n".join(zeilen[:2] + [zeilen[2][:30]] + zeilen[3:]) + b"\r\n",
                 "Zeile 3: Die Zeile hat nur 30 Zeichen; eine Punktzeile hat 58."),
                ("STRENG.EDB", edb[:edb.index(b"AEND") - 12],
                 "Zeile 7: Kein AEND-Satz nach Zeile 7: Datei unvollständig!")):
            pfad = self.datei(name, inhalt)
            ds = gdal.OpenEx(pfad, gdal.OF_VECTOR)  # with warnings, every point
            self.assertEqual(ds.GetLayer(0).GetFeatureCount(), 5 if name.endswith("KDL") else 6)
            with self.assertRaisesRegex(RuntimeError, "^" + grund + "$"):
                gdal.OpenEx(pfad, gdal.OF_VECTOR, open_options=["UNGUELTIG=FEHLER"])
        for pfad in (self.kdl, self.edb):
            gelesen, ds = merkmale(pfad, ["UNGUELTIG=FEHLER"])
            lyr = ds.GetLayer(0)
            self.assertTrue(lyr.TestCapability("FastFeatureCount"))
            self.assertEqual(lyr.GetFeatureCount(), len(gelesen))
            # a filter picks its own: counted by the loop
            lyr.SetAttributeFilter("pa >= 2")
            self.assertFalse(lyr.TestCapability("FastFeatureCount"))
            self.assertEqual(lyr.GetFeatureCount(), sum(1 for _, m, _ in gelesen if m["pa"] >= 2))

    def test_symbole(self):
        # the plugin exports its entry point and nothing else: no other
        # function to clash with GDAL's or another plugin's, no GNU-unique
        # symbol that would keep it loaded
        p = tool("nm", "-D", "--defined-only", os.path.join(A.plugin, "ogr_PKWANDL.so"))
        arten = [z.split()[-2:] for z in p.stdout.splitlines()]
        self.assertEqual([n for a, n in arten if a in "TtWwiu"], ["RegisterOGRPKWANDL"])
        self.assertNotIn("u", [a for a, _ in arten])

    def test_edbs_abgeschnitten(self):
        inhalt = open(self.edb, "rb").read()
        satz = inhalt.index(b"\r\n") + 2
        ende = inhalt.index(b"AEND") - 12
        meldungen = []
        # cut before the AEND record: every point, then a warning
        gelesen, _ = merkmale(self.datei("OHNE.EDB", inhalt[:ende]), fehler=meldungen)
        self.assertEqual(len(gelesen), 6)
        self.assertEqual(meldungen[-1][1], "Zeile 7: Kein AEND-Satz nach Zeile 7: Datei unvollständig!")
        # cut inside the second FEIN record: its line is a warning too, then the missing AEND record
        meldungen = []
        gelesen, _ = merkmale(self.datei("HALB.EDB", inhalt[:satz + 214 + 100]), fehler=meldungen)
        self.assertEqual([fid for fid, _, _ in gelesen], [2])
        self.assertEqual([t for _, t in meldungen], [
            "2 ungültige Zeilen übergangen, die erste in Zeile 3",
            "Zeile 3: FEIN-Satz mit 100 statt 212 Zeichen: unvollständig, die Punktfelder reichen bis Spalte 140",
            "Zeile 3: Kein AEND-Satz nach Zeile 3: Datei unvollständig!"])

    def test_erkennung(self):
        gdal, ogr = gdal_laden()
        kdl = open(self.kdl, "rb").read()
        edb = open(self.edb, "rb").read()
        faelle = [
            ("klein.kdl", kdl, "KDL"),
            ("LISTE.KDL", b"\r\n  \t\r\n" + kdl, "KDL"),
            ("LEER.KDL", b"", "KDL"),
            ("EDBS.KDL", edb, "EDBS"),                     # the first line decides, not the name
            ("PUNKTE.EDB", edb, "EDBS"),
            ("OHNE", b"\n \n" + edb.replace(b"\r\n", b"\n"), "EDBS"),
            ("LISTE.TXT", kdl, None),                      # a KDL list needs its extension
        ]
        for name, inhalt, treiber in faelle:
            pfad = self.datei(name, inhalt)
            for d in ("KDL", "EDBS"):
                ds = gdal.OpenEx(pfad, gdal.OF_VECTOR, allowed_drivers=[d]) if d == treiber else None
                if d != treiber:
                    with self.assertRaises(RuntimeError, msg=f"{name} {d}"):
                        gdal.OpenEx(pfad, gdal.OF_VECTOR, allowed_drivers=[d])
                else:
                    self.assertEqual(ds.GetDriver().ShortName, d)
        # a CSV file with "AKND" in columns 12-15 stays the CSV driver's
        csv = self.datei("PUNKTE.CSV", b"punkt,x,y,z,AKND,w\r\n1,2,3,4,5,6\r\n")
        self.assertEqual(gdal.OpenEx(csv, gdal.OF_VECTOR).GetDriver().ShortName, "CSV")

    def test_nur_der_kopf(self):
        # the kind from the bytes GDAL has read: a device without end, a huge
        # file of another kind are not read on
        try:
            p = subprocess.run(["ogrinfo", "-ro", "/dev/zero"], env=UMGEBUNG, capture_output=True, timeout=1)
        except subprocess.TimeoutExpired:
            self.fail("ogrinfo /dev/zero: no answer within a second")
        self.assertNotEqual(p.returncode, 0)
        gdal, _ = gdal_laden()
        for name in ("GROSS.BIN", "GROSS.EDB"):
            pfad = os.path.join(self.dir, name)
            with open(pfad, "wb") as f:
                f.truncate(4 << 30)  # sparse: no block on the disk
            try:
                vorher = gelesene_bytes()
                with self.assertRaises(RuntimeError):
                    gdal.OpenEx(pfad, gdal.OF_VECTOR)
                self.assertLess(gelesene_bytes() - vorher, 1 << 20, name)
            finally:
                os.remove(pfad)

    def test_nur_zum_lesen(self):
        gdal, _ = gdal_laden()
        # GDAL's message for a caller that asks for the reason (the bindings
        # with exceptions, GDALOpen)
        with self.assertRaisesRegex(RuntimeError, "^The KDL driver does not support update access to existing "
                                                  "datasets.$"):
            gdal.OpenEx(self.kdl, gdal.OF_VECTOR | gdal.OF_UPDATE, allowed_drivers=["KDL"])
        # none for one that does not: QGIS tries update first, then read only
        meldungen = []
        gdal.DontUseExceptions()
        gdal.PushErrorHandler(lambda art, nr, text: meldungen.append(text))
        try:
            self.assertIsNone(gdal.OpenEx(self.edb, gdal.OF_VECTOR | gdal.OF_UPDATE))
        finally:
            gdal.PopErrorHandler()
            gdal.UseExceptions()
        self.assertEqual(meldungen, [])

    def test_standardeingabe(self):
        # a stream that cannot seek back, bigger than what /vsistdin/ keeps:
        # read once, every point, the count and the system as from the file
        zeilen = open(self.edb, "rb").read().split(b"\r\n")[:-1]
        fein = [z for z in zeilen if z[12:16] == b"FEIN"]
        gross = b"".join(z + b"\r\n" for z in [zeilen[0]] + fein * 5000 + [zeilen[-1]])
        self.assertGreater(len(gross), 4 << 20)
        pfad = self.datei("GROSS.EDB", gross)
        skript = (
            "import sys\n"
            "from osgeo import gdal\n"
            "gdal.UseExceptions()\n"
            "ds = gdal.OpenEx(sys.argv[1], gdal.OF_VECTOR)\n"
            "lyr = ds.GetLayer(0)\n"
            "print(ds.GetDriver().ShortName, lyr.GetName(), lyr.GetFeatureCount(),\n"
            "      lyr.GetSpatialRef().GetAuthorityCode(None))\n"
            "for f in lyr: print(f.GetFID(), f.GetField('nr'), f.GetField('y'))\n")
        soll = [(nr, m["nr"], m["y"]) for nr, m, _ in merkmale(pfad)[0]]
        for name, stamm in (("/vsistdin/", "punkte"), ("/dev/stdin", "stdin")):
            p = subprocess.run([sys.executable, "-c", skript, name], input=gross, env=UMGEBUNG, capture_output=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            aus = p.stdout.decode().splitlines()
            self.assertEqual(aus[0].split(), ["EDBS", stamm, str(len(soll)), "31468"])
            self.assertEqual([(int(a), int(b), float(c)) for a, b, c in (z.split() for z in aus[1:])], soll)

    def test_virtuelle_dateien(self):
        gdal, _ = gdal_laden()
        original, _ = merkmale(self.kdl)
        gdal.FileFromMemBuffer("/vsimem/pk/MUSTER.KDL", open(self.kdl, "rb").read())
        try:
            self.assertEqual(merkmale("/vsimem/pk/MUSTER.KDL")[0], original)
        finally:
            gdal.Unlink("/vsimem/pk/MUSTER.KDL")
        zip_ = os.path.join(self.dir, "muster.zip")
        shutil.make_archive(zip_[:-4], "zip", self.dir, "MUSTER.EDB")
        self.assertEqual(merkmale("/vsizip/" + zip_ + "/MUSTER.EDB")[0], merkmale(self.edb)[0])

    def test_wiederholt_gelesen(self):
        # a second pass after ResetReading gives the same features
        _, ds = merkmale(self.edb)
        lyr = ds.GetLayer(0)
        erst = [f.GetFID() for f in lyr]
        lyr.ResetReading()
        self.assertEqual([f.GetFID() for f in lyr], erst)
        lyr.SetAttributeFilter("pa >= 2")
        self.assertEqual(lyr.GetFeatureCount(), 4)

    def test_qgis(self):
        try:
            import qgis.core  # noqa: F401
        except ImportError:
            self.skipTest("python3-qgis nicht installiert: QGIS-Test übersprungen")
        skript = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qgis_test.py")
        env = dict(UMGEBUNG, QT_QPA_PLATFORM="offscreen")
        p = subprocess.run([sys.executable, skript, self.kdl, self.edb], env=env, capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
        self.assertEqual(p.stdout.split(), ["KDL", "6", "EPSG:31468", "EDBS", "6", "EPSG:31468"])


class Installiert(unittest.TestCase):
    """With the plugin in GDAL's own folder: no setting needed."""

    def test_ohne_einstellung(self):
        self.assertNotIn("GDAL_DRIVER_PATH", UMGEBUNG)
        d = tempfile.mkdtemp(prefix="pk_gdal_")
        try:
            shutil.copy(os.path.join(A.beispiel, "MUSTER.KDL"), d)
            aus = tool("ogrinfo", "-ro", "-so", "-al", os.path.join(d, "MUSTER.KDL")).stdout
            self.assertIn("using driver `KDL' successful", aus)
            with open(os.path.join(A.beispiel, "MUSTER.KDL"), "rb") as f:
                self.assertIn(f"Feature Count: {len(f.readlines())}", aus)
        finally:
            shutil.rmtree(d)


def main():
    global A, UMGEBUNG
    a = argparse.ArgumentParser()
    a.add_argument("--plugin")
    a.add_argument("--pkwandl")
    a.add_argument("--pkrueck")
    a.add_argument("--pkpruef")
    a.add_argument("--beispiel", required=True)
    a.add_argument("--installiert", action="store_true")
    A, rest = a.parse_known_args()
    UMGEBUNG = dict(os.environ, LC_ALL="C.UTF-8")
    UMGEBUNG.pop("GDAL_DRIVER_PATH", None)
    if not A.installiert:
        UMGEBUNG["GDAL_DRIVER_PATH"] = os.path.abspath(A.plugin)
    os.environ.clear()
    os.environ.update(UMGEBUNG)
    fall = Installiert if A.installiert else Plugin
    lauf = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(fall))
    sys.exit(0 if lauf.wasSuccessful() else 1)


main()
