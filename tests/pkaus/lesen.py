#!/usr/bin/python3
"""pkaus's three files read back by the readers of the programs they are
for: the CSV file by Python's csv module as a spreadsheet's export, the
GeoJSON file by GDAL's GeoJSON driver (and by QGIS, where python3-qgis is
installed), the DXF drawing by GDAL's DXF driver and by ezdxf with its
audit. Every point, in line order, must come back with its number, its
fields, its coordinates to the millimetre and pkpruef's hints on it.

    tests/pkaus/lesen.py --pkaus EXE --pkwandl EXE --pkpruef EXE --beispiel DIR

The expected values come from the KDL list read by its columns here and
from pkpruef's hint lines on the same file.
"""
import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

A = None

# a list with hints of every kind of point hint, texts with umlauts and the
# characters CSV and JSON quote: the example and these lines
ZUSATZ = (b"   1.00001  0 010          000  0  4512345.123 5623456.789\r\n"
          b"   1.00002  0 010          000  0  5623100.000 4512100.000\r\n"
          b"  78.00001  5 010          000  0  4512300.000 5623300.000  Gr\x81n;\"\x8e\" ^x\\\r\n")
# an ETRS89/UTM list (zone 32, the easting without the zone's number)
UTM = (b"   1.00001  0 010          489  0  0412345.123 5623456.789\r\n"
       b"   1.00002  1 010          489  0  0412400.050 5623501.005\r\n"
       b"   1.00003  3 010          489  0  0000000.-10 5623601.005\r\n"
       b"   1.00004  3 010          489  0  -000012.345 5623601.005\r\n")


def lies(pfad):
    with open(pfad, "rb") as f:
        return f.read()


def kdl_punkte(daten):
    """The point lines by their columns, in line order."""
    punkte = []
    for nr, zeile in enumerate(daten.replace(b"\r", b"").split(b"\n"), 1):
        z = zeile.decode("cp437")
        if not z.strip():
            continue
        punkte.append({
            "zeile": nr, "punkt": z[0:10].lstrip(), "pa": int(z[12]), "va": int(z[14:17]),
            "ls": int(z[27:30]), "ps": int(z[32]), "y": z[35:46].strip(), "x": z[47:58].strip()})
    return punkte


def meter(feld):
    """A coordinate as pkaus writes it, three decimals: the minus sign before
    vk is the whole value's, between -1 and 0 m it stands before nk."""
    vk, nk = (int(t) for t in feld.split("."))
    mm = vk * 1000 + (-nk if vk < 0 else nk)
    return ("-" if mm < 0 else "") + "%d.%03d" % divmod(abs(mm), 1000)


def hinweise(argumente, punkte, edbs):
    """pkpruef's hints on each point, by line, joined by "; "."""
    r = subprocess.run([A.pkpruef] + argumente, cwd=A.ordner, stdout=subprocess.PIPE)
    je = {}
    for z in r.stdout.decode("cp437").splitlines():
        m = re.match(r"Zeile (\d+): Punkt [-0-9.]+: (.*)$", z)
        if m:
            je.setdefault(int(m.group(1)), []).append(m.group(2))
    return ["; ".join(je.get(p["zeile"], [])) for p in punkte]


def caret(text):
    """A DXF text with its caret notation undone: "^ " is "^", "^I" a tab."""
    return re.sub(r"\^(.)", lambda m: "^" if m.group(1) == " " else chr(ord(m.group(1)) ^ 0x40), text)


def pkaus(quelle, ziel, *optionen):
    r = subprocess.run([A.pkaus, quelle, ziel] + list(optionen), cwd=A.ordner, stdout=subprocess.PIPE)
    if r.returncode != 0:
        raise AssertionError(f"pkaus {quelle} {ziel}: status {r.returncode}\n" + r.stdout.decode("cp437"))
    return os.path.join(A.ordner, ziel)


class Faelle:
    """Each case: its file, the points expected, the system (0: none)."""

    def setUp(self):
        self.fall = {}

    def faelle(self):
        d = A.ordner
        muster = lies(os.path.join(A.beispiel, "MUSTER.KDL"))
        punkte = kdl_punkte(muster)
        yield "muster", "MUSTER.KDL", punkte, hinweise(["MUSTER", "4711", "-i=MUSTER.INF"], punkte, False), 31468, []
        # the EDBS file pkwandl makes of it: ps comes back as 0, the lines
        # are the records'
        subprocess.run([A.pkwandl, "MUSTER", "4711", "-i=MUSTER.INF"], cwd=d, check=True, stdout=subprocess.DEVNULL)
        edbs = [dict(p, ps=0) for p in punkte]
        zeilen = [nr for nr, z in enumerate(lies(os.path.join(d, "MUSTER.EDB")).split(b"\r\n"), 1)
                  if z[12:16] == b"FEIN"]
        for p, z in zip(edbs, zeilen):
            p["zeile"] = z
        yield "edbs", "MUSTER.EDB", edbs, hinweise(["MUSTER.EDB"], edbs, True), 31468, []
        with open(os.path.join(d, "HINW.KDL"), "wb") as f:
            f.write(muster + ZUSATZ)
        punkte = kdl_punkte(muster + ZUSATZ)
        texte = hinweise(["HINW", "4711", "-i=MUSTER.INF"], punkte, False)
        assert any("vertauscht" in t for t in texte) and any("schon in Zeile" in t for t in texte) \
            and any("Grün" in t for t in texte) and any("; " in t for t in texte), texte
        yield "hinweise", "HINW.KDL", punkte, texte, 31468, []
        with open(os.path.join(d, "UTM.KDL"), "wb") as f:
            f.write(UTM)
        punkte = kdl_punkte(UTM)
        yield "utm", "UTM.KDL", punkte, hinweise(["UTM", "4711", "-i=MUSTER.INF"], punkte, False), 25832, \
            ["-s=epsg:25832"]


class Lesen(Faelle, unittest.TestCase):
    def test_csv(self):
        for name, quelle, punkte, texte, _, optionen in self.faelle():
            with self.subTest(name):
                pfad = pkaus(quelle, name + ".csv", *optionen)
                roh = lies(pfad)
                self.assertTrue(roh.startswith(b"\xef\xbb\xbf"))
                self.assertEqual(roh.count(b"\n"), roh.count(b"\r\n"))
                with open(pfad, newline="", encoding="utf-8-sig") as f:
                    zeilen = list(csv.reader(f, delimiter=";"))
                self.assertEqual(zeilen[0], ["Punktnummer", "pa", "va", "ps", "ls", "Rechtswert", "Hochwert",
                                             "Hinweise"])
                soll = [[p["punkt"], str(p["pa"]), str(p["va"]), str(p["ps"]), str(p["ls"]),
                         meter(p["y"]).replace(".", ","), meter(p["x"]).replace(".", ","), t]
                        for p, t in zip(punkte, texte)]
                self.assertEqual(zeilen[1:], soll)

    def test_geojson(self):
        from osgeo import gdal, ogr
        gdal.UseExceptions()
        for name, quelle, punkte, texte, epsg, optionen in self.faelle():
            with self.subTest(name):
                pfad = pkaus(quelle, name + ".geojson", *optionen)
                ds = gdal.OpenEx(pfad, gdal.OF_VECTOR, allowed_drivers=["GeoJSON"])
                lyr = ds.GetLayer(0)
                self.assertEqual(lyr.GetSpatialRef().GetAuthorityCode(None), str(epsg))
                ist = []
                for f in lyr:
                    g = f.GetGeometryRef()
                    ist.append([f["Punktnummer"], f["pa"], f["va"], f["ps"], f["ls"], "%.3f" % g.GetX(),
                                "%.3f" % g.GetY(), f["Hinweise"]])
                soll = [[p["punkt"], p["pa"], p["va"], p["ps"], p["ls"], meter(p["y"]), meter(p["x"]), t]
                        for p, t in zip(punkte, texte)]
                self.assertEqual(ist, soll)
                del ds

    def test_geojson_qgis(self):
        try:
            import qgis.core  # noqa: F401
        except ImportError:
            self.skipTest("python3-qgis nicht installiert")
        dateien, soll = [], []
        for name, quelle, punkte, _, epsg, optionen in self.faelle():
            dateien.append(pkaus(quelle, name + ".geojson", *optionen))
            soll.append(f"GeoJSON {len(punkte)} EPSG:{epsg}")
        r = subprocess.run([sys.executable, "-c", QGIS] + dateien, stdout=subprocess.PIPE, text=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), check=True)
        self.assertEqual(r.stdout.splitlines(), soll)

    def test_dxf_gdal(self):
        from osgeo import gdal
        gdal.UseExceptions()
        gdal.SetConfigOption("DXF_INLINE_BLOCKS", "FALSE")
        for name, quelle, punkte, texte, _, optionen in self.faelle():
            with self.subTest(name):
                pfad = pkaus(quelle, name + ".dxf", *optionen)
                ds = gdal.OpenEx(pfad, gdal.OF_VECTOR, allowed_drivers=["DXF"])
                lyr = ds.GetLayerByName("entities")
                einsaetze, textfelder = [], []
                for f in lyr:
                    if f["BlockName"] == "PUNKT":
                        g = f.GetGeometryRef()
                        einsaetze.append([f["Layer"], "%.3f" % g.GetX(), "%.3f" % g.GetY(),
                                          list(f.GetFieldAsStringList(f.GetFieldIndex("BlockAttributes")))])
                    elif f["Layer"] == "HINWEISE":
                        textfelder.append(f["Text"])
                soll = [[f"PUNKTE_PA{p['pa']}", meter(p["y"]), meter(p["x"]),
                         [f"PNR {p['punkt']}", f"PA {p['pa']}", f"VA {p['va']}", f"LS {p['ls']}"]] for p in punkte]
                self.assertEqual(einsaetze, soll)
                self.assertEqual(textfelder, [t for t in texte if t])
                del ds
        gdal.SetConfigOption("DXF_INLINE_BLOCKS", None)

    def test_dxf_ezdxf(self):
        import ezdxf
        for name, quelle, punkte, texte, _, optionen in self.faelle():
            with self.subTest(name):
                pfad = pkaus(quelle, name + ".dxf", *optionen)
                doc = ezdxf.readfile(pfad)
                self.assertEqual((doc.dxfversion, doc.encoding), ("AC1009", "cp1252"))
                pruefung = doc.audit()
                self.assertEqual([e.message for e in pruefung.errors], [])
                self.assertEqual([e.message for e in pruefung.fixes], [])
                msp = doc.modelspace()
                ist = [[e.dxf.layer, "%.3f" % e.dxf.insert.x, "%.3f" % e.dxf.insert.y,
                        [(a.dxf.tag, a.dxf.text) for a in e.attribs]] for e in msp.query("INSERT")]
                soll = [[f"PUNKTE_PA{p['pa']}", meter(p["y"]), meter(p["x"]),
                         [("PNR", p["punkt"]), ("PA", str(p["pa"])), ("VA", str(p["va"])), ("LS", str(p["ls"]))]]
                        for p in punkte]
                self.assertEqual(ist, soll)
                # ezdxf gives a text as it stands, in DXF's caret notation
                self.assertEqual([caret(t.dxf.text) for t in msp.query("TEXT") if t.dxf.layer == "HINWEISE"],
                                 [t for t in texte if t])
                block = doc.blocks.get("PUNKT")
                self.assertEqual([a.dxf.tag for a in block.query("ATTDEF")], ["PNR", "PA", "VA", "LS"])
                self.assertEqual(sorted(e.dxftype() for e in block if e.dxftype() != "ATTDEF"), ["CIRCLE", "POINT"])


QGIS = """
import sys
from qgis.core import QgsApplication, QgsVectorLayer
app = QgsApplication([], False)
app.initQgis()
for pfad in sys.argv[1:]:
    lyr = QgsVectorLayer(pfad, "punkte", "ogr")
    if not lyr.isValid():
        sys.exit(pfad + ": QGIS opens no layer")
    print(lyr.dataProvider().storageType(), lyr.featureCount(), lyr.crs().authid())
    del lyr
app.exitQgis()
"""


def main():
    global A
    p = argparse.ArgumentParser()
    for o in ("--pkaus", "--pkwandl", "--pkpruef", "--beispiel"):
        p.add_argument(o, required=True)
    A, rest = p.parse_known_args()
    A.ordner = tempfile.mkdtemp(prefix="pkaus-lesen-")
    try:
        for n in ("MUSTER.KDL", "MUSTER.INF"):
            shutil.copy(os.path.join(A.beispiel, n), A.ordner)
        unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
    finally:
        shutil.rmtree(A.ordner, ignore_errors=True)


if __name__ == "__main__":
    main()
