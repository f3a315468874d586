// pkaus as a black box: a small list with hints of several kinds, negative
// and quoted values, to each of the three kinds byte for byte, and the
// failures in a table (an invalid line, a file of another kind, a UTM list
// without its zone, an unknown extension, the input as the output, an
// unknown system). What the readers make of the files: tests/pkaus/lesen.py.
#include "lauf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pktest;

namespace {

// Copies a u8 literal byte by byte, because in C++20 its characters are char8_t and do not convert
// to std::string by themselves. The result holds UTF-8, the encoding in which the CSV and GeoJSON
// tests expect the hints.
std::string u8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// Three points: the second with text after its tenth field (quotes, ";" and
// an umlaut), the third outside the strips under the first one's number,
// its Rechtswert -0.012 m.
const std::string LISTE =
    "   1.00001  0 010          000  0  4512345.123 5623456.789\r\n"
    "   1.00002  3 007          100  4  4512400.050 5623501.005  Gr\x81n;\"x\"\r\n"
    "   1.00001  0 010          000  0  0000000.-12 5623456.789\r\n";
// The hint expected for the second point, before any escaping. The list has the ü as byte 0x81 of
// code page 437, here it is UTF-8. The outer pair of quotes belongs to the hint and the inner pair
// came with the text Grün;"x", so the CSV and GeoJSON tests must escape all four.
const std::string NACH = u8(u8"Text nach dem zehnten Feld: \"Grün;\"x\"\" (zwei Zeilen ohne Zeilenende?)");
// Two hints for one point, joined by "; ". The text has a semicolon but no quote: the CSV field
// must be quoted because of it, while GeoJSON takes the text as it stands.
const std::string DRITTER = u8(u8"außerhalb der Gauß-Krüger-Streifen 2 bis 5; Punktnummer schon in Zeile 1");

// The console of a run that succeeds, from the banner to the count of points. The input name is
// fixed, so a test that compares with it must call its list L.KDL.
std::string konsoleText(const char* ziel, const char* art, int punkte) {
    return konsole(pkaus().banner + "Eingabedatei: L.KDL (KDL-Liste)\nAusgabedatei: " + ziel + " (" + art +
                   ")\n\nPunkte: " + std::to_string(punkte) + "\n");
}

// The whole file is one expected string, so the byte-order mark, the CR LF ends, the decimal
// commas and the empty last field of a point without hints all count. Columns change places on the
// way: 3 007 100 4 in the list becomes 3;7;4;100, without leading zeros and with ps before ls.
TEST(Pkaus, CsvByteFuerByte) {
    Verzeichnis d;
    d.schreibe("L.KDL", LISTE);
    const Ergebnis r = starte(pkaus(), {"L.KDL", "L.csv"}, d.pfad());
    EXPECT_EQ(r.status, 0) << r.aus;
    EXPECT_EQ(r.aus, konsoleText("L.csv", "CSV", 3));
    std::string quotiert;
    // Inside a quoted CSV field a quote is written twice, so "x" becomes ""x"". The quotes around
    // the whole field are added in the expected text below.
    for (const char c : NACH) quotiert += c == '"' ? std::string("\"\"") : std::string(1, c);
    // A file that was not written counts as an empty string here, so the comparison fails with a
    // readable difference. The third point's 0000000.-12 must come out as -0,012, with its sign in
    // front.
    EXPECT_EQ(d.lies("L.csv").value_or(""),
              "\xEF\xBB\xBFPunktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise\r\n"
              "1.00001;0;10;0;0;4512345,123;5623456,789;\r\n"
              "1.00002;3;7;4;100;4512400,050;5623501,005;\"" +
                  quotiert +
                  "\"\r\n"
                  "1.00001;0;10;0;0;-0,012;5623456,789;\"" +
                  DRITTER + "\"\r\n");
}

// The name L.GeoJSON also shows that the extension is recognised in mixed case. The expected
// system EPSG 31468 is the fourth Gauß-Krüger strip, which follows from the leading 4 of the first
// two eastings; the third point lies outside the strips and does not change it.
TEST(Pkaus, GeoJsonByteFuerByte) {
    Verzeichnis d;
    d.schreibe("L.KDL", LISTE);
    const Ergebnis r = starte(pkaus(), {"L.KDL", "L.GeoJSON"}, d.pfad());
    EXPECT_EQ(r.status, 0) << r.aus;
    EXPECT_EQ(r.aus, konsoleText("L.GeoJSON", "GeoJSON", 3));
    std::string json;
    // In a JSON string a quote needs a backslash in front. The hint has no backslash or control
    // character of its own, so this one replacement is enough.
    for (const char c : NACH) json += c == '"' ? std::string("\\\"") : std::string(1, c);
    // Builds one expected feature. The coordinates are passed as text because their three decimals
    // are compared too: 4512400.050 must keep its last zero, which a number would lose. The
    // Rechtswert comes first, then the Hochwert.
    auto merkmal = [](const char* y, const char* x, const char* nr, const char* werte, const std::string& h) {
        return std::string("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[") + y + "," + x +
               "]},\"properties\":{\"Punktnummer\":\"" + nr + "\"," + werte + ",\"Hinweise\":\"" + h + "\"}}";
    };
    EXPECT_EQ(d.lies("L.GeoJSON").value_or(""),
              "{\"type\":\"FeatureCollection\",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:"
              "crs:EPSG::31468\"}},\"features\":[\n" +
                  merkmal("4512345.123", "5623456.789", "1.00001", "\"pa\":0,\"va\":10,\"ps\":0,\"ls\":0", "") + ",\n" +
                  merkmal("4512400.050", "5623501.005", "1.00002", "\"pa\":3,\"va\":7,\"ps\":4,\"ls\":100", json) +
                  ",\n" + merkmal("-0.012", "5623456.789", "1.00001", "\"pa\":0,\"va\":10,\"ps\":0,\"ls\":0", DRITTER) +
                  "\n]}\n");
    // -s names the system whatever the list's strip
    ASSERT_EQ(starte(pkaus(), {"L.KDL", "L.GeoJSON", "-S=epsg:25833"}, d.pfad()).status, 0);
    // This second run replaces the file of the first one and gives option and system in the other
    // case (-S, epsg), yet the file must say EPSG. The search text runs on into "features", so the
    // name must stand at the end of the crs member.
    EXPECT_NE(d.lies("L.GeoJSON").value_or("").find("\"urn:ogc:def:crs:EPSG::25833\"}},\"features\""),
              std::string::npos);
}

// The groups of a DXF text: each code right-aligned in three columns, CR LF.
std::string gruppen(const std::vector<std::pair<const char*, std::string>>& g) {
    std::string s;
    for (const auto& [code, wert] : g) {
        // Room for three columns, CR LF and the closing zero, six bytes in all; codes of up to
        // five characters would still fit without being cut. Code 0 becomes two blanks and a 0,
        // code 10 one blank and 10.
        char c[8];
        std::snprintf(c, sizeof c, "%3s\r\n", code);
        s += c + wert + "\r\n";
    }
    return s;
}

// The DXF file is compared in pieces: its beginning, the extents, all groups of the second point
// in one run, and its end. Within a piece each byte and the order of the groups count.
TEST(Pkaus, DxfByteFuerByte) {
    Verzeichnis d;
    d.schreibe("L.KDL", LISTE);
    const Ergebnis r = starte(pkaus(), {"L.KDL", "L.dxf"}, d.pfad());
    EXPECT_EQ(r.status, 0) << r.aus;
    EXPECT_EQ(r.aus, konsoleText("L.dxf", "DXF", 3));
    const std::string dxf = d.lies("L.dxf").value_or("");
    // rfind with position 0 looks at the very start and nowhere else, so this asks whether the
    // file begins with these groups. The code page named here is the one in which the hint below
    // is expected.
    EXPECT_EQ(dxf.rfind(gruppen({{"0", "SECTION"},
                                 {"2", "HEADER"},
                                 {"9", "$ACADVER"},
                                 {"1", "AC1009"},
                                 {"9", "$DWGCODEPAGE"},
                                 {"3", "ANSI_1252"}}),
                        0),
              0u);
    // The extents come from different points: the smallest Rechtswert -0.012 from the third, the
    // smallest Hochwert from the first and third, both maxima from the second. A point outside the
    // strips therefore counts towards them.
    EXPECT_NE(dxf.find(gruppen({{"9", "$EXTMIN"},
                                {"10", "-0.012"},
                                {"20", "5623456.789"},
                                {"30", "0.000"},
                                {"9", "$EXTMAX"},
                                {"10", "4512400.050"},
                                {"20", "5623501.005"}})),
              std::string::npos);
    // the second point: its INSERT, attributes, and its hints in Windows-1252
    std::string einsatz = gruppen({{"0", "INSERT"},
                                   {"8", "PUNKTE_PA3"},
                                   {"66", "1"},
                                   {"2", "PUNKT"},
                                   {"10", "4512400.050"},
                                   {"20", "5623501.005"},
                                   {"30", "0.0"}});
    // Tag, value, Hochwert of the text and flags of each attribute. The first stands 0.250 above
    // the point (5623501.005 gives 5623501.255), each next one 0.600 lower. Flag 1 makes an
    // attribute invisible in DXF, so the number alone is shown.
    const char* attribute[4][4] = {{"PNR", "1.00002", "5623501.255", "0"},
                                   {"PA", "3", "5623500.655", "1"},
                                   {"VA", "7", "5623500.055", "1"},
                                   {"LS", "100", "5623499.455", "1"}};
    // The attributes are appended straight after the INSERT, whose group 66 announces them. Their
    // Rechtswert is that of the point plus 0.400, the same for all four.
    for (const auto& a : attribute)
        einsatz += gruppen({{"0", "ATTRIB"},
                            {"8", "PUNKTE_PA3"},
                            {"10", "4512400.450"},
                            {"20", a[2]},
                            {"30", "0.0"},
                            {"40", "0.500"},
                            {"1", a[1]},
                            {"2", a[0]},
                            {"70", a[3]}});
    // SEQEND ends the attributes, and the hint follows as a text of its own on its own layer, one
    // more step of 0.600 below the last attribute. DXF values end with their line, so the quotes
    // stay as they are; the ü is the single byte 0xFC.
    einsatz += gruppen({{"0", "SEQEND"},
                        {"8", "PUNKTE_PA3"},
                        {"0", "TEXT"},
                        {"8", "HINWEISE"},
                        {"10", "4512400.450"},
                        {"20", "5623498.855"},
                        {"30", "0.0"},
                        {"40", "0.500"},
                        {"1", "Text nach dem zehnten Feld: \"Gr\xFCn;\"x\"\" (zwei Zeilen ohne Zeilenende?)"}});
    EXPECT_NE(dxf.find(einsatz), std::string::npos) << dxf;
    EXPECT_TRUE(dxf.ends_with(gruppen({{"0", "ENDSEC"}, {"0", "EOF"}})));
}

// Runs that fail, each with its status, its console after the file names
// (or after the banner) and the files as they are left.
TEST(Pkaus, Fehler) {
    // The Rechtswert 0412345.123 has no zone number in front, so the list alone cannot tell
    // EPSG:25832 from EPSG:25833. GeoJSON needs the system, hence the failure without -s.
    const std::string utm = "   1.00001  0 010          489  0  0412345.123 5623456.789\r\n";
    // Three good lines and a fourth with a letter in its number. The good ones are still counted
    // (Punkte: 3), but one invalid line is enough for nothing to be written. The message counts
    // columns from 1, so 0000X is in 6 to 10.
    const std::string ungueltig = LISTE + "   1.0000X  0 010          000  0  4512345.123 5623456.789\r\n";
    const std::string fremd = "Punkt;Rechts;Hoch\r\n";
    // The usage text, which follows the reason in each case with status 1; with a single file name
    // it stands alone.
    const std::string aufruf =
        ("Version 1.00\nAufruf: PKAUS <quelle> <ziel> [-s=<srs>]\n        <quelle>        KDL-Liste oder EDBS-Datei\n"
         "        <ziel>          Ausgabedatei: .csv, .geojson oder .dxf\n"
         "        -s=<srs>        Bezugssystem: EPSG:25832, EPSG:25833,\n"
         "                        EPSG:31466 bis EPSG:31469\n");
    struct Fall {
        const char* name;
        std::vector<std::pair<std::string, std::string>> dateien;
        std::vector<std::string> args;
        int status;
        std::string konsole;  // after the banner
        const char* ziel;  // the output that must stay as it was (or absent, or empty when it did not exist)
    };
    const std::string csvKopf = "\xEF\xBB\xBFPunktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise\r\n";
    // The status tells the stages apart: 1 for a wrong call, 3 for an output that must not be
    // replaced, 8 for a system that is unknown or missing, 9 for invalid lines. Cases that end
    // before the list is read lack the lines with the file names; the UTM list has them, because
    // its fault shows after reading.
    const Fall faelle[] = {
        {"an invalid line",
         {{"L.KDL", ungueltig}},
         {"L.KDL", "L.csv"},
         9,
         cp437(u8"Eingabedatei: L.KDL (KDL-Liste)\nAusgabedatei: L.csv (CSV)\n\n"
               u8"Ungültige Punktzeile in Zeile 4:    1.0000X  0 010          000  0  4512345.123 5623456.789\n"
               u8"    Feld nr ist keine Zahl: \"0000X\" (Spalte 6 bis 10).\n"
               u8"Punkte: 3\nDie KDL-Liste hat 1 ungültige Zeile: nichts geschrieben.\n"),
         "L.csv"},
        {"a UTM list to GeoJSON without -s",
         {{"L.KDL", utm}},
         {"L.KDL", "L.geojson"},
         8,
         "Eingabedatei: L.KDL (KDL-Liste)\nAusgabedatei: L.geojson (GeoJSON)\n\nPunkte: 1\n"
         "ETRS89/UTM ohne Zone: mit -s=EPSG:25832 oder -s=EPSG:25833 angeben\n",
         "L.geojson"},
        {"a list as the CSV file",
         {{"L.KDL", LISTE}, {"Z.csv", LISTE + LISTE}},
         {"L.KDL", "Z.csv"},
         3,
         cp437(u8"Datei Z.csv ist keine CSV-Datei: pkaus überschreibt sie nicht!\n"),
         "Z.csv"},
        {"another CSV file",
         {{"L.KDL", LISTE}, {"Z.csv", fremd}},
         {"L.KDL", "Z.csv"},
         3,
         cp437(u8"Datei Z.csv ist keine CSV-Datei: pkaus überschreibt sie nicht!\n"),
         "Z.csv"},
        {"pkaus's CSV file as the GeoJSON file",
         {{"L.KDL", LISTE}, {"Z.geojson", csvKopf}},
         {"L.KDL", "Z.geojson"},
         3,
         cp437(u8"Datei Z.geojson ist keine GeoJSON-Datei: pkaus überschreibt sie nicht!\n"),
         "Z.geojson"},
        {"a GeoJSON file as the DXF file",
         {{"L.KDL", LISTE}, {"Z.dxf", "{\"type\":\"FeatureCollection\"}"}},
         {"L.KDL", "Z.dxf"},
         3,
         cp437(u8"Datei Z.dxf ist keine DXF-Datei: pkaus überschreibt sie nicht!\n"),
         "Z.dxf"},
        {"the input as the output",
         {{"L.csv", LISTE}},
         {"L.csv", "L.csv"},
         3,
         "Datei L.csv ist die Eingabedatei!\n",
         "L.csv"},
        {"an unknown extension",
         {{"L.KDL", LISTE}},
         {"L.KDL", "L.txt"},
         1,
         "Unbekannte Dateiart L.txt: .csv, .geojson oder .dxf\n" + aufruf,
         "L.txt"},
        {"no extension",
         {{"L.KDL", LISTE}},
         {"L.KDL", "csv"},
         1,
         "Unbekannte Dateiart csv: .csv, .geojson oder .dxf\n" + aufruf,
         "csv"},
        {"an unknown system",
         {{"L.KDL", LISTE}},
         {"L.KDL", "L.geojson", "-s=EPSG:4326"},
         8,
         "EPSG:4326: pkaus kennt EPSG:25832, 25833 und 31466 bis 31469\n",
         "L.geojson"},
        {"-s twice",
         {{"L.KDL", LISTE}},
         {"L.KDL", "L.geojson", "-s=EPSG:25832", "-s=EPSG:25832"},
         1,
         "Option -s=EPSG:25832 doppelt\n" + aufruf,
         "L.geojson"},
        {"an unknown option",
         {{"L.KDL", LISTE}},
         {"L.KDL", "L.dxf", "-g=x"},
         1,
         "Unbekannte Option -g=x\n" + aufruf,
         "L.dxf"},
        {"one name", {{"L.KDL", LISTE}}, {"L.KDL"}, 1, aufruf, "L.KDL"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        for (const auto& [name, inhalt] : f.dateien) d.schreibe(name, inhalt);
        // Must be read before the run, as it is the state the run is measured against. It is empty
        // when the case does not create the file.
        const std::optional<std::string> vorher = d.lies(f.ziel);
        const Ergebnis r = starte(pkaus(), f.args, d.pfad());
        EXPECT_EQ(r.status, f.status) << r.aus;
        EXPECT_EQ(r.aus, konsole(pkaus().banner) + konsole(f.konsole));
        const std::optional<std::string> nachher = d.lies(f.ziel);
        // A deleted file also fails the first branch, since an empty optional differs from any
        // content. In the second, an empty file is accepted; the message reads the optional when
        // the check has failed, and then it holds a value.
        if (vorher)
            EXPECT_EQ(nachher, vorher);
        else
            EXPECT_TRUE(!nachher || nachher->empty()) << *nachher;
    }
}

// An existing file of pkaus's own kind is replaced: its CSV file also as a
// spreadsheet saves it again (no byte-order mark, LF), and an empty file.
TEST(Pkaus, EigeneArtErsetzt) {
    const std::string csvKopf = "Punktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise";
    // Two cases share the name Z.csv, which works because each gets a directory of its own in the
    // loop. The first differs from the second by the byte-order mark, CR LF and a point.
    const std::pair<const char*, std::string> faelle[] = {
        {"Z.csv", "\xEF\xBB\xBF" + csvKopf + "\r\n1.00001;0;10;0;0;1,000;2,000;\r\n"},
        {"Z.csv", csvKopf + "\n"},
        {"Z.CSV", ""},
        {"Z.geojson", "{\"type\":\"FeatureCollection\",\"features\":[]}"},
        {"Z.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"},
    };
    for (const auto& [name, inhalt] : faelle) {
        SCOPED_TRACE(name);
        Verzeichnis d;
        d.schreibe("L.KDL", LISTE);
        d.schreibe(name, inhalt);
        const Ergebnis r = starte(pkaus(), {"L.KDL", name}, d.pfad());
        EXPECT_EQ(r.status, 0) << r.aus;
        EXPECT_NE(d.lies(name).value_or(""), inhalt);
        // The whole metres of the second point's Hochwert. Without the decimal sign the same
        // search fits all three kinds, and none of the old contents has these digits, so finding
        // them proves that the list was written.
        EXPECT_NE(d.lies(name).value_or("").find("5623501"), std::string::npos);
    }
}

}  // namespace
