// graphics/graphs/graph_module.hpp
//
// The graph module: the numbered graph routines (600 to 699 for 2-D, 700 to 799 for
// 3-D) on which the drawing library draws its graphs, and the drawing library's small
// helpers. Every numbered routine opens with the prologue GRENTR (GR3ENT for 3-D),
// checks its ranged integer arguments with G1CHKI (error 11, severity 3, which ends
// the program) and closes with GREXIT; a call from the drawing library counts as one
// package call whatever it calls inside. Errors go through the package's G1ERRS with
// code = error number x 10 + severity; severities 1 and 2 are warnings after which the
// routine goes on as documented, 3 and 4 end the program. Arithmetic is single
// precision throughout. Values at or above 1.0E30 are undefined and never drawn.
//
// The routines draw through the graphics package into the picture segment the caller
// has open, and change no display or database data. The state they share is
// graph_state.hpp.
//
// Names. The drawing library calls these routines by other names; each is an alias
// of the one implementation (a reference to the same function):
//   GRAXPS = DEFPAG 600   GRAXFX = DEFAX 601    GRAXLG = DEFAXX 671  GRAXAU = DEFAXA 670
//   GRAXDR = AXIS 610     GRLPOS = AXANOT 605   GRLNLB = AXLAB 611   GRLGLB = AXGLAB 613
//   GRLNDF = AXALAB 672   GRLGDF = AXXLAB 673   GRLNGR = AXGRD 617   GRLGGR = AXGGRD 618
//   GRAXTT = AXTIT 614    GRRECT = PLOREC 676   GRLINE = PLOTAB 621  GRMARK = PLOMAR 624
//   GRBARH = PLOBAR 626   GRBARX = HACBAR 627   GRBARS = FILBAR 682  GRLGLN = TABLEG 631
//   GRLGBH = BARLEG 632   GRLGBS = FILLEG 635   GRUNIT = MMLENG 699  GRGRDR = IRRMAT 731
//   GRGRDS = PTSMAT 730   GRSURF = PLOMA3 700   GRSURE = M3TRN 706   GR3DSC = VUSCA 725
//   GR3DVW = VUAND 724    GR3DAX = AXIS3 710    GR3DGR = M3GRID 713  GRCONT = PLOCON 740
//   GRPCEN = DEFPIE 660   GRPVAL = PIEDEF 665   GRPOPT = PIESET 666  GRHSTY = HACREP 689
//   GRPSEG = HACSEG 667   GRPSLD = FILSEG 668
//   helpers: KTMKBL = KTMDRW, KTMKCL = KTMCOL, KTAMIN = KTSMIN, KTAMAX = KTSMAX,
//   IFILL = KTISET, RXSRTW = KTRSRT, VPLANE = KTPLAN (flag true where the library's
//   status would be -1), SCOPY = KTDCPY.
// A "line type" of the library is the pen code of PLOTAB; GRUNIT answers the units of
// the named system per millimetre. The module's own internal routines of the names
// GRMARK (marker), GRBARS (bar engine), GRPSEG (pie segment) and GRAXDR (axis line and
// ticks) are other routines: they live in graphs::internal and are not exported.
//
// The package routines the module draws with, by routine number: PNTC2 106 (lines),
// PNTC3 104 (3-D points), PNTC2R 107, MRKDRW 146, PLYTBR 134 (filled polygons, also
// the filled shapes of the maker's mark with fill code 1), TXTOUT 145, TXTVEC 195
// (text alignment), CHROTR 193, TXPAIR 190, COLSEL 200, COLHLS 201 (red, green,
// blue), CHSIZE 198 (marker size), CHSINQ 318, LINQ 310, TXTINQ 313, TXTBOX 316,
// PNTINQ 320, WNDINQ 306, DEVESC 300, TRFPNT 250, NDCWND 248 (window to viewport),
// OPNPIC/CLSPIC, and BGNTRN, ENDTRN, MODTRN, COMP, SAVTRN, TRAN, IDEN, XLAT3, ROTAD,
// SCAL, PERS, AXON, INQDRV and the G1 helpers under their own names. The package
// answers no circle resolution, so arcs always take their chord-tolerance branch.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/graphs/graph_state.hpp"

// ---------------------------------------------------------------------------------
// Frame (prologue, epilogue, scaling, polylines, keywords)
// ---------------------------------------------------------------------------------

// Prologue of the numbered 2-D routines (600..699) and of the 3-D routines (700..799).
void GRENTR(std::int32_t number);
void GR3ENT(std::int32_t number);
// Epilogue of every numbered graph routine.
void GREXIT();
// The package's argument number for the next check or error.
void GRARGN(std::int32_t n);
// First-use initialisation of the state record.
void GRINIT();
// Brings the scaling of axis kinds 1 and 2 up to date (error 61 for a missing axis).
void GRSCAL();
// Polyline through n page points, closed back to the first when asked: a move, then
// draws with the pen.
void GRPOLY(std::span<const float> x, std::span<const float> y, std::int32_t n, bool closed, std::int32_t pen);
// Number (1-based) of the table word that the key begins with, 0 for none: case exact
// first, then with the key in upper case. The table holds count words of width
// characters, blank padded.
std::int32_t GRKEYW(std::string_view table, std::int32_t count, std::string_view key, std::int32_t width,
                    std::int32_t key_length);
// After an axis definition of the kind.
void GRAXCH(std::int32_t kind);
// The module's pen routine: -1 nothing, 0 move, other pens draw to the page point.
void GRPLOT(float x, float y, std::int32_t pen);
// Rectangle in page coordinates; pen 0 draws nothing (routine 676).
void PLOREC(float x1, float x2, float y1, float y2, std::int32_t pen);

// ---------------------------------------------------------------------------------
// Axes, labels, grids, titles and the 3-D view
// ---------------------------------------------------------------------------------

void DEFPAG(float lower, float upper, std::int32_t axis);                 // 600
void DEFAX(float lower, float upper, float step, std::int32_t axis);      // 601
void SELAX(std::int32_t axis);                                            // 603
void AXANOT(std::string_view keyword, std::int32_t axis);                 // 605
void AXIS(std::int32_t mode, std::int32_t axis);                          // 610
void AXLAB(std::int32_t format, std::int32_t width, std::int32_t decimals);  // 611
void AXGLAB(std::int32_t format, std::int32_t width, std::int32_t decimals); // 613
void AXTIT(std::string_view text, std::int32_t length);                   // 614
void AXGRD(std::int32_t lines, std::int32_t pen);                         // 617
void AXGGRD(std::int32_t lines, std::int32_t pen);                        // 618
// Minimum and maximum over values 1, 1 + stride, ... (undefined values skipped; they
// stay +1.0E30 and -1.0E30 when none is defined) (640).
void MIMATB(std::span<const float> values, std::int32_t n, std::int32_t stride, float& minimum, float& maximum);
// Nice limits and step for about n intervals over a..b (642).
void NICLAB(float a, float b, std::int32_t n, float& nice_lower, float& nice_upper, float& step);
// Whole decades around a..b (643).
void NIGLAB(float a, float b, float& lower, float& upper);
// Label format (1 integer, 2 fixed, 3 exponent), width and decimals for w1..w3 (644).
void NICFMT(float w1, float w2, float w3, std::int32_t& format, std::int32_t& width, std::int32_t& decimals);
// The same for the decades 10^lower and 10^upper (645).
void NIGFMT(float lower, float upper, std::int32_t& format, std::int32_t& width, std::int32_t& decimals);
void DEFAXA(std::span<const float> values, std::int32_t n, std::int32_t axis);  // 670
void DEFAXX(std::span<const float> values, std::int32_t n, std::int32_t axis);  // 671
void AXALAB();                                                                  // 672
void AXXLAB();                                                                  // 673
void VUANG(float a, float b, float d);        // 723: angles in radians, d = 1 / distance
void VUAND(float a, float b, float d);        // 724: angles in degrees
void VUSCA(float factor, std::int32_t axis);  // 725
void AXIS3(std::int32_t axis);                // 710

// Text of a label value into a 30-character field, right-aligned: format 1 integer,
// 2 fixed with the decimals, 3 exponent; asterisks when it does not fit the field.
// The width only decides whether a fixed value between -1 and 1 drops its zero
// (width - decimals = 1 for a positive, 2 for a negative value).
void GRNTXT(float value, std::int32_t format, std::int32_t width, std::int32_t decimals, std::span<char, 30> field);
// Builds the 3-D view (model-to-view and final view matrices, eye, page scale).
void GR3VEW();

// ---------------------------------------------------------------------------------
// Curves, markers, bars and coordinate services
// ---------------------------------------------------------------------------------

void PLOTAB(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t pen);    // 621
void PLOMAR(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t marker); // 624
void PLOBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, std::int32_t axis);                                         // 626
void HACBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, float angle, std::int32_t axis);                            // 627
void FILBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, std::int32_t fill, std::int32_t axis);                      // 682
void UNDEF(float& value);                                                                            // 646
void PLOPAG(float x, float y, float& page_x, float& page_y);                                         // 650
void PAGPLO(float x, float y, float& plot_x, float& plot_y);                                         // 651
// Units of the named system (PLOT, PAGE, WINDOW, NDC) per millimetre (699).
void MMLENG(std::string_view name, float& x, float& y, std::int32_t length);
// Table value i (1-based) of a coordinate (1..3), in page units when defined.
float GRGETV(std::int32_t coordinate, std::span<const float> table, std::int32_t i);
// End of a data plot: the current point to the right page limit at its height.
void GRPEND();
// Outline of one bar rectangle; nothing for fill code 1.
void GRBAR1(float x0, float y0, float width, float height, std::int32_t colour, std::int32_t fill);

// ---------------------------------------------------------------------------------
// Legends
// ---------------------------------------------------------------------------------

void TABLEG(std::int32_t pen, std::int32_t marker, std::string_view text, std::int32_t length);  // 631
void BARLEG(float size, float angle, std::string_view text, std::int32_t length);               // 632
void FILLEG(float size, std::int32_t fill, std::string_view text, std::int32_t length);         // 635

// ---------------------------------------------------------------------------------
// Hatching
// ---------------------------------------------------------------------------------

// Lines per group and group width of the first and the second (crossing) family (689).
void HACREP(std::int32_t lines, float width, std::int32_t lines2, float width2);
// Hatches the polygon of n page points with one or more rings (ring_starts: the
// 1-based start of each extra ring; callers without holes pass {1} and 0) by scan
// lines through the reference point, spacing in page units, angle in radians. The
// caller's arrays are restored on return. 0, or -1 when a scan line crossed more
// than 40 edges, -2 when it crossed an odd number; the hatching ends there.
std::int32_t GRHACH(std::span<float> x, std::span<float> y, std::int32_t n, std::span<const std::int32_t> ring_starts,
                    std::int32_t extra_rings, float reference_x, float reference_y, float spacing, float angle,
                    std::int32_t pen);

// ---------------------------------------------------------------------------------
// Pie charts
// ---------------------------------------------------------------------------------

void DEFPIE(float x, float y, float radius);                                  // 660
void PIEDEF(std::span<const float> values, std::int32_t n);                  // 665
// Sets one option by keyword; integer and real values as the keyword needs (666).
void PIESET(std::string_view keyword, std::span<const std::int32_t> ivalue, std::span<const float> rvalue,
            std::int32_t length);
void HACSEG(std::int32_t segment, std::string_view label, float angle, std::int32_t length);  // 667
void FILSEG(std::int32_t segment, std::string_view label, std::int32_t fill, std::int32_t length);  // 668
// Arrow from the tail to the tip, head of size x character height (694).
void PLARRW(float tail_x, float tail_y, float tip_x, float tip_y, float size, float width, bool filled);
// Points of an arc (at most maximum - 1) with the centre appended as last point.
void GRARCP(float cx, float cy, float radius, float start, float span, std::int32_t maximum, std::span<float> x,
            std::span<float> y, std::int32_t& count);

// ---------------------------------------------------------------------------------
// Surface matrices, surface plots and contour plots
// ---------------------------------------------------------------------------------

void IRRMAT(std::span<const float> x, std::int32_t nx, std::span<const float> y, std::int32_t ny,
            std::span<const float> z, std::span<float> matrix, std::int32_t mx, std::int32_t my,
            std::span<std::int32_t> work, float xmin, float xmax, float ymin, float ymax);  // 731
void PTSMAT(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::span<float> matrix, std::int32_t mx, std::int32_t my, std::span<float> work, float xmin,
            float xmax, float ymin, float ymax);  // 730
void PLOMA3(std::span<const float> matrix, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::span<std::int32_t> work, std::int32_t work_size);  // 700
void M3TRN();                                                                   // 706
void M3LIN(float x, float y, float z, std::int32_t pen, std::span<const float> matrix, std::int32_t nx,
           std::span<std::int32_t> work);  // 708
void M3GRID(std::int32_t options, std::int32_t x_subdivisions, std::int32_t y_subdivisions,
            std::int32_t z_subdivisions, std::int32_t line_mode, std::int32_t wall_blocking,
            std::span<const float> matrix, std::int32_t nx, std::span<std::int32_t> work);  // 713
void PLOCON(std::span<const float> matrix, std::int32_t nx, std::int32_t ny, float first, float last, float step,
            std::int32_t pen, std::span<std::int32_t> work, std::int32_t work_size);  // 740

namespace graphs {
// A receiver of every traced contour (page points, before labels interrupt it), for
// checks of the tracer; none is bound in the program (reset_graph_module unbinds it).
using ContourReceiver = void (*)(std::span<const float> x, std::span<const float> y, float level, bool closed);
void bind_contour_receiver(ContourReceiver receiver);

// The room that the labels of an axis take, found without drawing them: while a
// LabelRoom lives, AXIS and the label routines (AXLAB, AXGLAB, AXALAB, AXXLAB) may be
// called as for the drawing, and the label routines draw nothing but record how far
// their labels would reach from the axis (page units, along the axis's label
// direction): as drawn, tilted where their length asks for it, and as upright labels
// would reach. Its end puts the module's state back as it was before it.
class LabelRoom {
public:
    LabelRoom();
    ~LabelRoom();
    LabelRoom(const LabelRoom&) = delete;
    LabelRoom& operator=(const LabelRoom&) = delete;
    // How much further than upright labels the labels reach as drawn (0 when upright).
    float beyond_upright() const;

private:
    GraphState saved_;
};
}  // namespace graphs

// ---------------------------------------------------------------------------------
// The drawing library's helpers
// ---------------------------------------------------------------------------------

// Box of the maker's mark (376 wide to 588 high) at the anchor UL, UR, LL, LR or C,
// dimension W or H of the given size; any other anchor or dimension is a system error.
void ZRVSIZ(std::string_view anchor, float x, float y, std::string_view dimension, float size, float& x1, float& x2,
            float& y1, float& y2);
// Draws the maker's mark into the box in the three colours.
void KTMDRW(float x1, float x2, float y1, float y2, std::int32_t first, std::int32_t second, std::int32_t third);
// Defines the two colour-table entries of the mark.
void KTMCOL(std::int32_t first, std::int32_t second);
// y(1 + (i-1) incy) = x(1 + (i-1) incx), i = 1..n; a negative increment starts at the
// far end.
void KTDCPY(std::int32_t n, std::span<const double> x, std::int32_t incx, std::span<double> y, std::int32_t incy);
// array(1..n) = value.
void KTISET(std::int32_t n, std::int32_t value, std::span<std::int32_t> array);
// Stable radix sort of n non-negative keys with their companions; status -1 when a key
// is negative (nothing sorted).
void KTRSRT(std::int32_t n, std::span<std::int32_t> keys, std::span<std::int32_t> companions,
            std::span<std::int32_t> work_keys, std::span<std::int32_t> work_companions, std::int32_t& status);
// Plane through A normal to B - A: flag true and (n, n . A) when |B - A| >= tolerance.
void KTPLAN(std::span<const float, 3> a, std::span<const float, 3> b, float tolerance, bool& flag,
            std::span<float, 4> plane);
// Smallest and largest of x(1), x(1 + inc), ...: 0 when n <= 0, x(1) when inc < 1.
float KTSMIN(std::int32_t n, std::span<const float> x, std::int32_t increment);
float KTSMAX(std::int32_t n, std::span<const float> x, std::int32_t increment);

// ---------------------------------------------------------------------------------
// The drawing library's names (one implementation each)
// ---------------------------------------------------------------------------------

inline constexpr auto& GRAXPS = DEFPAG;
inline constexpr auto& GRAXFX = DEFAX;
inline constexpr auto& GRAXLG = DEFAXX;
inline constexpr auto& GRAXAU = DEFAXA;
inline constexpr auto& GRAXDR = AXIS;
inline constexpr auto& GRLPOS = AXANOT;
inline constexpr auto& GRLNLB = AXLAB;
inline constexpr auto& GRLGLB = AXGLAB;
inline constexpr auto& GRLNDF = AXALAB;
inline constexpr auto& GRLGDF = AXXLAB;
inline constexpr auto& GRLNGR = AXGRD;
inline constexpr auto& GRLGGR = AXGGRD;
inline constexpr auto& GRAXTT = AXTIT;
inline constexpr auto& GRRECT = PLOREC;
inline constexpr auto& GRLINE = PLOTAB;
inline constexpr auto& GRMARK = PLOMAR;
inline constexpr auto& GRBARH = PLOBAR;
inline constexpr auto& GRBARX = HACBAR;
inline constexpr auto& GRBARS = FILBAR;
inline constexpr auto& GRLGLN = TABLEG;
inline constexpr auto& GRLGBH = BARLEG;
inline constexpr auto& GRLGBS = FILLEG;
inline constexpr auto& GRUNIT = MMLENG;
inline constexpr auto& GRGRDR = IRRMAT;
inline constexpr auto& GRGRDS = PTSMAT;
inline constexpr auto& GRSURF = PLOMA3;
inline constexpr auto& GRSURE = M3TRN;
inline constexpr auto& GR3DSC = VUSCA;
inline constexpr auto& GR3DVW = VUAND;
inline constexpr auto& GR3DAX = AXIS3;
inline constexpr auto& GR3DGR = M3GRID;
inline constexpr auto& GRCONT = PLOCON;
inline constexpr auto& GRPCEN = DEFPIE;
inline constexpr auto& GRPVAL = PIEDEF;
inline constexpr auto& GRPOPT = PIESET;
inline constexpr auto& GRHSTY = HACREP;
inline constexpr auto& GRPSEG = HACSEG;
inline constexpr auto& GRPSLD = FILSEG;
inline constexpr auto& KTMKBL = KTMDRW;
inline constexpr auto& KTMKCL = KTMCOL;
inline constexpr auto& KTAMIN = KTSMIN;
inline constexpr auto& KTAMAX = KTSMAX;
inline constexpr auto& IFILL = KTISET;
inline constexpr auto& RXSRTW = KTRSRT;
inline constexpr auto& VPLANE = KTPLAN;
inline constexpr auto& SCOPY = KTDCPY;
