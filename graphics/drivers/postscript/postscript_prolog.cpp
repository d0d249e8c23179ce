// graphics/drivers/postscript/postscript_prolog.cpp
//
// The file header of document-structuring comments and the prolog: the procedure set
// that every page description of the driver calls. Its contract with the page writers
// is each procedure's name, operands (bottom to top, as the writers push them) and
// effect; the code below is ours. Eight variants follow from the set-up: colour
// (setrgbcolor, three sample channels) or grey (setgray, one channel), landscape (the
// drawing turned by 90 degrees, its up the paper's left) or portrait, and with or
// without showpage at the page end. Margins, drawable sizes and resolution are written
// in as numbers.
//
// Three dictionaries hold every name the procedures define:
//   Zg$Dict (52): the procedures, the page save zgag, the text continuation point
//                 xnxt ynxt, the marker symbols MkS and the pixel-block save PwS;
//   Fdict (20):   Gfont (the font names by driver font number) and the working names
//                 of Cfont and MfO;
//   Pdict (32):   PxR, Ppat, the matrices, the sample strings, GiM, the decoder UnP
//                 with its state, nx and the working names of the fills.
// Zg$Ps, Zg$Mx (the matrix the file starts with), Zg$Sta and Zg$Dict itself live in the
// dictionary that is current when the file starts; the whole file runs inside the save
// of Zg$Ps, which the trailer restores.
#include <string>

#include "graphics/drivers/postscript/postscript_state.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

constexpr std::int32_t kHeaderTextMax = 40;

// The 26 standard fill patterns, 8 rows of 8 bits, top row first.
constexpr std::array<std::string_view, 26> kPatterns = {
    "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777", "f7f7c1dd1cddc1f7",
    "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77", "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7",
    "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa", "8850225088002200", "f8888888f8000200", "1028449244281001",
    "8f5020508f888888", "08083e22e3223e08", "1c22418080804122", "1824428118244281", "8844221111224488",
    "1f111111f1111111", "ff808080ff080808", "110a0408102040a0", "8850201008040205", "0000000000000000",
    "ffffffffffffffff"};

// Names of codes 32..126 of the encoding vector.
constexpr std::string_view kPrintable =
    "/space/exclam/quotedbl/numbersign/dollar/percent/ampersand/quoteright/parenleft/parenright/asterisk"
    "/plus/comma/minus/period/slash/zero/one/two/three/four/five/six/seven/eight/nine/colon/semicolon"
    "/less/equal/greater/question/at/A/B/C/D/E/F/G/H/I/J/K/L/M/N/O/P/Q/R/S/T/U/V/W/X/Y/Z/bracketleft"
    "/backslash/bracketright/asciicircum/underscore/quoteleft/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u"
    "/v/w/x/y/z/braceleft/bar/braceright/asciitilde";
// Codes 128..138.
constexpr std::string_view kAccents =
    "/dotlessi/dieresis/ring/grave/acute/circumflex/tilde/macron/breve/dotaccent/cedilla";
// Codes 160..255.
constexpr std::string_view kLatin1 =
    "/space/exclamdown/cent/sterling/currency/yen/brokenbar/section/dieresis/copyright/ordfeminine"
    "/guillemotleft/logicalnot/hyphen/registered/macron/degree/plusminus/twosuperior/threesuperior/acute"
    "/mu/paragraph/bullet/cedilla/onesuperior/ordmasculine/guillemotright/onequarter/onehalf"
    "/threequarters/questiondown/Agrave/Aacute/Acircumflex/Atilde/Adieresis/Aring/AE/Ccedilla/Egrave"
    "/Eacute/Ecircumflex/Edieresis/Igrave/Iacute/Icircumflex/Idieresis/Eth/Ntilde/Ograve/Oacute"
    "/Ocircumflex/Otilde/Odieresis/multiply/Oslash/Ugrave/Uacute/Ucircumflex/Udieresis/Yacute/Thorn"
    "/germandbls/agrave/aacute/acircumflex/atilde/adieresis/aring/ae/ccedilla/egrave/eacute/ecircumflex"
    "/edieresis/igrave/iacute/icircumflex/idieresis/eth/ntilde/ograve/oacute/ocircumflex/otilde/odieresis"
    "/divide/oslash/ugrave/uacute/ucircumflex/udieresis/yacute/thorn/ydieresis";

// A list of names written in lines of at most about 70 characters.
void names(std::string_view list) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('/', start + 1);
        if (end == std::string_view::npos) end = list.size();
        const PsDriverState& d = ps_state();
        if (d.psLineLength > 64) ps_text("^");
        ps_text(list.substr(start, end - start));
        start = end;
    }
}

void header_line(std::string_view label, std::int32_t kind) {
    std::array<char, 128> text{};
    std::int32_t length = 0;
    G1HTXT(kind, text, length);
    ps_text(label);
    PSWTXT(std::string_view(text.data(), static_cast<std::size_t>(std::min(length, kHeaderTextMax))),
           std::min(length, kHeaderTextMax));
    ps_text("^");
}

// The bounding box goes into the header, where readers of EPS files look for it:
// the field is reserved here, "(atend)" padded to its fixed width, and filled with
// the numbers by the trailer. A file that cannot be changed in place keeps "(atend)"
// and the box of the trailer. A landscape page says so, so that viewers turn it
// upright.
void header(PsDriverState& d) {
    // The first line says EPSF while the file may still hold one drawing; the close
    // rewrites it for a file of several. A file that cannot be changed in place never
    // says it.
    ps_flush();
    d.psVersionField = graphics::plot_file_position(d.psFile);
    ps_text(d.psVersionField >= 0 ? kPsEpsVersion : kPsPlainVersion);
    ps_text("^%%Title: ZELG-F PostScript file^");
    header_line("%%Creator: ", 1);
    header_line("%%CreationDate: ", 5);
    header_line("%%For: ", 2);
    ps_text("%%Pages: (atend)^%%BoundingBox: ");
    ps_flush();
    d.psBoxField = graphics::plot_file_position(d.psFile);
    std::string field = "(atend)";
    if (d.psBoxField >= 0) field.resize(kPsBoxFieldWidth, ' ');
    ps_text(field);
    ps_text("^");
    if (d.psLandscape) ps_text("%%Orientation: Landscape^");
    ps_text("%%EndComments^");
}

void page_procedures(const PsDriverState& d) {
    // A page starts from the matrix the file started with: an interpreter's showpage
    // resets the matrix, which would lose a placement such as an EPS crop on the
    // pages after the first.
    ps_text("/PgSta{/zgag save def Zg$Mx setmatrix ");
    if (d.psLandscape) {
        // Turned a quarter counter-clockwise: the drawing's up is the paper's left, as
        // a viewer that turns a landscape page shows it upright.
        PSWINT(landscape_origin(d));
        PSWINT(d.psMarginY);
        ps_text("translate 90 rotate 0.24 dup scale}def^");
    } else {
        PSWINT(d.psMarginX);
        PSWINT(d.psMarginY);
        ps_text("translate 0.24 dup scale}def^");
    }
    ps_text(d.psShowPage ? "/PgEnd{zgag restore showpage}def^" : "/PgEnd{zgag restore}def^");
}

void encoding() {
    ps_text("/ISO-Latin-1 256 array def 0 1 255{ISO-Latin-1 exch/.notdef put}for^ISO-Latin-1 32[");
    names(kPrintable);
    ps_text("]putinterval^ISO-Latin-1 128[");
    names(kAccents);
    ps_text("]putinterval^ISO-Latin-1 160[");
    names(kLatin1);
    ps_text("]putinterval^");
}

void font_procedures() {
    ps_text(
        "/Fdict 20 dict def/FdB{Fdict begin}def^"
        "FdB/Gfont 20 array def 0 1 19{Gfont exch/Courier put}for end^"
        "/Sfont{FdB Gfont exch get end findfont exch makefont setfont}def^"
        "/Cfont{FdB/Cn exch def/Cw exch def findfont dup length 1 add dict/Cd exch def^"
        "{1 index/FID ne{Cd 3 1 roll put}{pop pop}ifelse}forall^"
        "Cd/FontName Cw put Cd/Encoding ISO-Latin-1 put Cw Cd definefont pop Gfont Cn Cw put end}def^"
        "/MfO{FdB/Cb exch def/Cn exch def/Cw exch def Gfont Cb get findfont dup length 3 add dict/Cd exch def^"
        "{1 index dup/FID ne exch/XUID ne and{Cd 3 1 roll put}{pop pop}ifelse}forall^"
        "Cd/PaintType 2 put Cd/StrokeWidth 50 put^"
        "Cd/UniqueID Cd/UniqueID known{Cd/UniqueID get 1 add}{1}ifelse put^"
        "Cd/FontName Cw put Cw Cd definefont pop Gfont Cn Cw put end}def^"
        "/NxtP{currentpoint/ynxt exch def/xnxt exch def grestore}def^"
        "/GtX{moveto gsave rotate show NxtP}def^"
        "/GaX{moveto gsave rotate 0 exch ashow NxtP}def^"
        "/Gtx2{gsave rotate xnxt ynxt moveto rotate show NxtP}def^"
        "/Gax2{gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP}def^"
        "/GtxJ{moveto gsave exch rotate 1 index stringwidth pop mul neg 0 rmoveto show grestore}def^"
        "/GaxJ{moveto gsave 3 -1 roll rotate 2 index stringwidth pop 3 -1 roll add mul neg 0 rmoveto^"
        "0 exch ashow grestore}def^");
}

void line_procedures(const PsDriverState& d) {
    ps_text("/SlW{setlinewidth}def/SlC{setlinecap}def/SmL{setmiterlimit}def/SlJ{setlinejoin}def^");
    ps_text(d.psColourMode ? "/RGB{setrgbcolor}def^" : "/Gv{setgray}def^");
    ps_text(
        "/Lt1{[]0 setdash}def^"
        "/Ldef{4 dict begin/s exch def/t exch def/w currentlinewidth def^"
        "t 3 eq{[w s w sub]}{t 4 eq{[s]}{t 5 eq{/g s w sub 2 div def[s g w g]}^"
        "{t 7 eq{/g s w 2 mul sub 3 div def[s g w g w g]}{t 8 eq{[s 2 div s 4 div s 2 div s 0.75 mul]}^"
        "{[s 1.5 mul s 0.5 mul]}ifelse}ifelse}ifelse}ifelse}ifelse^"
        "[exch{dup 0 lt{pop 0}if}forall]0 setdash end}def^"
        "/ZgS{newpath moveto}def^"
        "/ZgV{{rlineto}repeat 1 eq{stroke}if}def^"
        "/ZgP{{rlineto}repeat 1 eq{closepath eofill}if}def^"
        "/ZgR{rmoveto{rlineto}repeat 1 eq{stroke}if}def^"
        "/Zg2{{rmoveto 0 0 rlineto}repeat stroke}def^"
        "/ZgE{stroke}def^"
        "/GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def^"
        "/MkS[{1 setlinecap 2 setlinewidth 0 0 moveto 0 0 lineto}^"
        "{0 2 moveto -2 -2 lineto 2 -2 lineto closepath}{0 -2 moveto 2 2 lineto -2 2 lineto closepath}^"
        "{0 -2 moveto 0 2 lineto -2 0 moveto 2 0 lineto}{-2 -2 moveto 2 2 lineto -2 2 moveto 2 -2 lineto}^"
        "{-2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath}^"
        "{-2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath}^"
        "{-1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto -2 1 lineto -2 -1 lineto^"
        "closepath}{MkS 3 get exec MkS 4 get exec}]def^"
        "/Mark{gsave[]0 setdash translate 2 div dup scale 0.2 setlinewidth 1 setlinejoin newpath^"
        "dup 0 lt 1 index 8 gt or{pop 8}if MkS exch get exec stroke grestore}def^");
}

// The sample channels of an image row, as data sources of GiM.
std::string_view row_sources(bool colour) {
    return colour ? "{rpat 0 nx getinterval}{gpat 0 nx getinterval}{bpat 0 nx getinterval}"
                  : "{rpat 0 nx getinterval}";
}

void fill_procedures(const PsDriverState& d) {
    const bool colour = d.psColourMode;
    ps_text("/Pdict 32 dict def/PdB{Pdict begin}def/ClP{closepath gsave eoclip PdB}def^PdB/PxR 300 ");
    PSWINT(static_cast<std::int64_t>(300.0f / d.psDotSize + 0.5f));
    ps_text("div def^/Ppat[");
    for (std::string_view p : kPatterns) {
        if (d.psLineLength > 60) ps_text("^");
        ps_text("<");
        ps_text(p);
        ps_text(">");
    }
    ps_text("]def^/PmX[8 0 0 1 0 0]def/UmX[1 0 0 -1 0 0]def/ImX[1 0 0 1 0 0]def/SmX matrix def^");
    ps_text(colour ? "/Urp [15 {1024 string} repeat] def^" : "/Urp [5 {1024 string} repeat] def^");
    ps_text("/Upl[0 0 0 0 0]def/nx 1 def/rpat 1024 string def^");
    if (colour) {
        ps_text("/gpat 1024 string def/bpat 1024 string def/Ua[rpat gpat bpat]def^");
        ps_text("/GiM{true 3 colorimage}def^");
        // Per channel a counter (from 1) and a last value: a counter of 1 reads the
        // next byte, a count byte (above 128) sets the counter, a value byte the value.
        ps_text(
            "/UnP{/Us exch def/Up 0 def/Uc[1 1 1]def/Ul[0 0 0]def 0 1 nx 1 sub{/Ui exch def 0 1 2{/Uj exch def^"
            "Uc Uj get 1 eq{Up Us length lt{Us Up get/Up Up 1 add def dup 128 gt{128 sub Uc exch Uj exch put}^"
            "{2 mul dup 128 gt{1 add}if dup 255 gt{pop 255}if Ul exch Uj exch put}ifelse}if}^"
            "{Uc Uj Uc Uj get 1 sub put}ifelse^"
            "Ui 1024 lt{Ua Uj get Ui Ul Uj get put}if}for}for}def^");
    } else {
        ps_text("/GiM{image}def^");
        // A value byte sets the sample and stores it once, a count byte (above 128)
        // stores the last sample that many times more.
        ps_text(
            "/UnP{/Us exch def/Uk 0 def/Uv 0 def Us{dup 128 gt{128 sub{Uk 1024 lt{rpat Uk Uv put/Uk Uk 1 add def}if}^"
            "repeat}{2 mul dup 128 gt{1 add}if dup 255 gt{pop 255}if/Uv exch def^"
            "Uk 1024 lt{rpat Uk Uv put/Uk Uk 1 add def}if}ifelse}forall}def^");
    }
    ps_text("end^");
    if (colour) {
        ps_text(
            "/Fpdf{/Fy exch def/Fi exch def/Fg exch def/Fr exch def translate 8 PxR mul Fy PxR mul scale^"
            "PmX 3 Fy put{8 Fy 1 PmX{Ppat Fr get}{Ppat Fg get}{Ppat Fi get}GiM 1 0 translate}repeat^"
            "end grestore}def^"
            "/Fudf{/Fy exch def/Fx exch def/Fi exch def UmX 0 Fx put UmX 3 Fy neg put translate^"
            "Fx PxR mul Fy PxR mul scale{Fx Fy 8 UmX{Urp Fi get 0 Upl Fi get getinterval}^"
            "{Urp Fi 5 add get 0 Upl Fi get getinterval}{Urp Fi 10 add get 0 Upl Fi get getinterval}GiM^"
            "1 0 translate}repeat end grestore}def^"
            "/UdP{PdB/Un nx def/nx exch def UnP dup Urp exch get 0 rpat 0 nx getinterval putinterval^"
            "dup 5 add Urp exch get 0 gpat 0 nx getinterval putinterval^"
            "dup 10 add Urp exch get 0 bpat 0 nx getinterval putinterval Upl exch nx put/nx Un def end}def^");
    } else {
        ps_text(
            "/Fpdf{/Fy exch def/Fi exch def translate 8 PxR mul Fy PxR mul scale^"
            "PmX 3 Fy put{8 Fy 1 PmX{Ppat Fi get}GiM 1 0 translate}repeat end grestore}def^"
            "/Fudf{/Fy exch def/Fx exch def/Fi exch def UmX 0 Fx put UmX 3 Fy neg put translate^"
            "Fx PxR mul Fy PxR mul scale{Fx Fy 8 UmX{Urp Fi get 0 Upl Fi get getinterval}GiM^"
            "1 0 translate}repeat end grestore}def^"
            "/UdP{PdB/Un nx def/nx exch def UnP dup Urp exch get 0 rpat 0 nx getinterval putinterval^"
            "Upl exch nx put/nx Un def end}def^");
    }
    ps_text("/PxS{/PwS save def PdB}def/PxE{end PwS restore}def/PsS{PxS SmX currentmatrix pop}def^");
    ps_text("/PxW{/nx exch def UnP translate nx PxR mul PxR scale ImX 0 nx put nx 1 8 ImX");
    ps_text(row_sources(colour));
    ps_text("GiM SmX setmatrix}def^/PhP{UnP nx 1 8 ImX");
    ps_text(row_sources(colour));
    ps_text("GiM 0 -1 translate}def^/PhS{PxS/nx exch def translate scale ImX 0 nx put}def^");
}

}  // namespace

void PSPROL() {
    PsDriverState& d = ps_state();
    header(d);
    ps_text("save/Zg$Ps exch def/Zg$Mx matrix currentmatrix def/Zg$Sta{Zg$Dict begin}def^"
            "/Zg$Dict 52 dict def Zg$Dict begin/Zg$End{end}def^");
    page_procedures(d);
    encoding();
    font_procedures();
    line_procedures(d);
    fill_procedures(d);
    ps_text("end^Zg$Sta^%%EndProlog^");
    ps_flush();
}
