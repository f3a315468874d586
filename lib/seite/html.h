// Texts on the page: HTML5 in UTF-8. What comes from the files is code page
// 437; a control byte is shown in caret notation, as on a terminal, so that
// it can neither break the page nor hide in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pkl {

// Appends the code page 437 text t, escaped for HTML text and attributes.
void cp437(std::string& aus, std::string_view t);

// Appends a file name as typed: UTF-8 when it is valid UTF-8 (as today's
// systems pass names), else read as code page 437; escaped like cp437.
void name(std::string& aus, std::string_view t);

// Appends a file name as `name` reads it as a quoted CSS string: every
// character but letters, digits and a few signs as a hex escape, so that it
// can neither end the string nor the style element.
void cssText(std::string& aus, std::string_view t);

// Appends v in decimal.
void zahl(std::string& aus, std::int64_t v);
// Appends v zero-filled to `breite` columns (the minus sign counts).
void zahl(std::string& aus, std::int64_t v, int breite);
// Appends v rounded to one decimal, without a trailing ".0".
void zehntel(std::string& aus, double v);
// Appends the program's own UTF-8 text t, escaped like cp437.
void text(std::string& aus, std::string_view t);

// The page's elements, appended to a string: a tag, its attributes, its
// content. Every text is escaped on the way in, so that nothing read from
// a file can become markup; the one way past that is `eingebettet`, for
// the style sheet and the script built into the program.
class Element {
public:
    explicit Element(std::string& aus) : s_(aus) {}

    // "<!DOCTYPE html>" and a line break, the page's first line.
    Element& doctype() {
        s_ += "<!DOCTYPE html>\n";
        return *this;
    }
    // Opens the element `tag` ("<tag"), a name that outlives the element
    // (a literal): attributes follow, then content.
    Element& auf(std::string_view tag);
    // An attribute, quoted. Only while the start tag is open.
    Element& attr(std::string_view name, std::string_view wert);
    Element& attr(std::string_view name, const char* wert) { return attr(name, std::string_view(wert)); }
    // A number (one decimal at most), unquoted: digits, point and minus
    // need no quotes.
    Element& attr(std::string_view name, double wert);
    Element& attr(std::string_view name, int wert) { return attr(name, static_cast<double>(wert)); }
    // Content: the program's own text, a file's code page 437, a file
    // name as typed, a number, a named character such as "middot".
    Element& text(std::string_view t);
    Element& cp437(std::string_view t);
    Element& name(std::string_view t);
    Element& zahl(std::int64_t v);
    Element& zahl(std::int64_t v, int breite);
    Element& zehntel(double v);
    Element& zeichen(std::string_view name);
    // A line break between elements.
    Element& nl() { return text("\n"); }
    // Closes the innermost open element ("</tag>").
    Element& zu();
    // Closes the innermost element as one without content (" />").
    Element& leer();
    // A whole element of raw text built into the program (the style sheet,
    // the script), which holds no "</".
    Element& eingebettet(std::string_view tag, std::string_view inhalt);

    // Appends what another writer built apart (its elements all closed).
    Element& folgt(const Element& teil);

    std::string& aus() { return s_; }

private:
    void inhalt();  // ends an open start tag before content

    std::string& s_;
    std::vector<std::string_view> offen_;  // the open elements, innermost last
    bool startOffen_ = false;
};

}  // namespace pkl
