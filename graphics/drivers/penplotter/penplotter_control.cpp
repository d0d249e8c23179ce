// graphics/drivers/penplotter/penplotter_control.cpp
//
// The pen plotter's device control and dialogue: switching the plotter's attention on
// and off, the initialisation with its handshake and queries, the plotting limits, the
// digitise wait, page and pen changes, the control requests and the release.
//
// Every wait for the plotter is bounded: a reply is awaited at most kAnswerBound
// milliseconds, a polling loop (digitise, sheet feeder) runs at most that long in all;
// then the warning below is given once and the driver goes on one-way, as it does at
// once when the plotter hangs up.
#include "graphics/drivers/penplotter/penplotter_driver.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "graphics/drivers/penplotter/penplotter_state.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/messages/message_module.hpp"

namespace {

// ESC and BEL in ASCII. The DT instruction in initialise makes BEL the end of a label, and the
// order processor ends its labels with the same code, so the two must stay equal.
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kLabelTerminator = 7;
constexpr std::int32_t kPause = 500;
constexpr std::int64_t kAnswerBound = 60000;
constexpr std::int32_t kDigitiseTool = 513;
constexpr std::int32_t kReplyTool = 2325;
constexpr std::int32_t kSpeedEscape = 2316;
constexpr std::int32_t kRawTextEscape = 2324;
constexpr std::string_view kNoAnswer = "Pen plotter does not answer; continuing without replies.";

// Arguments of the CS instruction, indexed by the requested national set 0 to 10. Set 3, for
// example, is 33 on a plotter with the ISO sets and 2 on an older one. initialise picks one table
// once it knows what the plotter can do.
constexpr std::array<std::int32_t, 11> kIsoSets = {0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
constexpr std::array<std::int32_t, 11> kOlderSets = {0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Sends a device-control sequence. It leaves coordinateMode alone, unlike pen_instruction, so a
// list of relative points begun before the sequence goes on after it.
void escape_sequence(std::string_view text) {
    PenPlotterState& d = pen_state();
    d.out.put_raw(kEscape);
    d.out.text(text);
}

// Raises a lowered pen.
void lift_pen(PenPlotterState& d) {
    // penState follows what was last sent, so no PU goes out for a pen already known to be up.
    if (d.penState != 1) return;
    pen_instruction("PU");
    d.penState = 0;
}

// A pause for the plotter, none when one-way.
void pause(PenPlotterState& d) {
    if (!d.oneWay) ZGSLEP(kPause);
}

// The plotter did not answer in time or hung up: say so once and stop asking.
void give_up(PenPlotterState& d) {
    // oneWay doubles as the latch that keeps the warning to one per set-up. It stays set until
    // initialise or the reset replaces the whole state.
    if (d.oneWay) return;
    d.oneWay = true;
    MSGPUT(kNoAnswer);
    MSGUSE(1);
}

// Reads one reply within the deadline; false (and one-way from now on) when none came.
bool read_reply(PenPlotterState& d, std::int64_t deadline, graphics::PlotterNumbers* numbers) {
    if (d.oneWay) return false;
    // The query may still sit in the output buffer. Without this flush the plotter would not see
    // it and the wait would run to its deadline.
    d.out.flush();
    const auto result = d.replies.read_line(deadline);
    // Every result other than a full line, whether time ran out or the line was closed, ends the
    // dialogue.
    if (result != graphics::ReplyChannel::Result::kLine) {
        give_up(d);
        return false;
    }
    // Numbers are parsed only for callers that want them. The raw characters stay in d.replies,
    // where initialise and input read them after this returns.
    if (numbers != nullptr) *numbers = graphics::parse_plotter_reply(d.replies.chars(), d.replies.length());
    return true;
}

// The deadline is a point in time, not a duration, so a polling loop can take it once and share it
// among all its queries.
std::int64_t deadline_now() { return graphics::plotter_now() + kAnswerBound; }

// Polls the status (query text, escape or not) every pause until the bit is set or the
// bound has passed.
void wait_for_status(PenPlotterState& d, bool escape, std::string_view query, std::int32_t bit) {
    // Taken once before the loop: the replies and the pauses together use up one bound, rather
    // than each query starting a new one.
    const std::int64_t deadline = deadline_now();
    while (!d.oneWay) {
        if (escape) escape_sequence(query);
        else d.out.text(query);
        graphics::PlotterNumbers n;
        if (!read_reply(d, deadline, &n)) return;
        // The status is a sum of bits, so it is masked, not compared: with bit 4, a status of 20
        // (16 + 4) ends the wait and 16 does not.
        if (n.count >= 1 && (n.value[0] & bit) != 0) return;
        // A plotter that answers but does not set the bit must also run out of time; read_reply
        // alone would not stop such a loop.
        if (graphics::plotter_now() >= deadline) {
            give_up(d);
            return;
        }
        ZGSLEP(kPause);
    }
}

// The model of a device type, with the one of option 5 for type 18.
void model_of(PenPlotterState& d, std::int32_t type, std::int32_t option5) {
    d.sheetFeeder = false;
    switch (type) {
        case 4: d.model = 7475, d.pens = 6; break;
        case 9: d.model = 7470, d.pens = 2; break;
        case 18:
            d.pens = 8;
            if (option5 == 7585 || option5 == 7586 || option5 == 9001) d.model = option5;
            else if (option5 == -7586) d.model = 7586;
            else d.model = 7580;
            // Option 5 = -7586 gives model 7586 but fails this test, which is how a 7586 without
            // feeder is told apart. A plotter that answers the query in initialise overrides this
            // value.
            d.sheetFeeder = option5 == 7586 || option5 == 9001;
            break;
        case 80: d.model = 7550, d.pens = 8; break;
        case 83: d.model = 7440, d.pens = 8; break;
        default: d.model = 0, d.pens = 0; break;
    }
}

// The plotting limits of the paper size code when the plotter is not asked.
void default_limits(PenPlotterState& d) {
    // The 10 by 10 area remains when the model or the paper code has no entry below. It keeps the
    // sizes above zero for the divisions in PLTSTQ.
    std::int32_t w = 10, h = 10;
    if (d.model == 7475 || d.model == 7550) {
        if (d.paperCode == 3) w = 10870, h = 7600;
        else if (d.paperCode == 4) w = 11040, h = 7721;
    } else if (d.model >= 7580) {
        static constexpr std::array<std::array<std::int32_t, 2>, 5> kSizes = {
            {{3300, 5430}, {7380, 5430}, {7475, 11385}, {15720, 11360}, {22790, 16340}}};
        if (d.paperCode >= 0 && d.paperCode <= 4) {
            w = kSizes[at(d.paperCode)][0];
            h = kSizes[at(d.paperCode)][1];
        }
    }
    d.limitX1 = 0;
    d.limitY1 = 0;
    d.limitX2 = w;
    d.limitY2 = h;
}

bool is_regular_file(int fd) {
    struct stat st {};
    // A handle that fstat rejects counts as not a file, so the one-way setting is then left to
    // option 3.
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void initialise(ZelgPackageState& s) {
    PenPlotterState& d = pen_state();
    const PenPlotterState fresh;
    const std::int32_t variant = s.controlData(1) & 255;
    // Option k is control word 6 + k. The replies written to words 4 to 6 further down therefore
    // do not overwrite an option.
    auto option = [&s](std::int32_t k) { return s.controlData(6 + k); };
    // Everything is forgotten here, including an earlier give-up, so a plotter that was once
    // silent is asked again after a new set-up.
    d = fresh;
    // Word 3 packs the device type above the low byte, which holds the character set: 4611 = 18 *
    // 256 + 3 is type 18 with set 3.
    d.deviceType = s.controlData(3) / 256;
    model_of(d, d.deviceType, option(5));
    // A handle given in option 1 is the output; the device variant names one only when
    // option 1 gives none.
    d.unit = option(1) > 0 ? option(1) : std::max(1, variant);
    d.oneWay = option(3) != 0;
    // A file cannot answer: reading it would read the driver's own output.
    if (d.unit == 1 ? (is_regular_file(0) || is_regular_file(1)) : is_regular_file(d.unit)) d.oneWay = true;
    d.paperCode = option(4);
    if (d.deviceType == 4 || d.deviceType == 80) d.paperCode = std::clamp(d.paperCode, 3, 4);
    else if (d.deviceType == 18 && d.paperCode < 0) d.paperCode = 1;
    // One-way, the plotter cannot be asked with OO whether it draws arcs, so option 4 tells it
    // here instead of the paper size.
    if (d.deviceType == 83 && option(3) != 0) d.arcs7440 = option(4) == 1;
    d.dashOption = option(6);
    d.charSetReq = s.controlData(3) & 255;
    // No request can be -1, so the first label sends its CS instruction whatever set is asked for.
    d.charSetSent = -1;
    // The marker size has two units: plotter units below model 7476, where markers are pen
    // strokes, and centimetres from it on, where it becomes the width in an SI instruction.
    d.markerSize = d.model < 7476 ? 80.0f : 0.3f;
    // These models do not go through PLTSTQ, so their units, dash length and description are fixed
    // here. The fifth description value is about 1 / 7649, one plotter unit as a part of the unit
    // square.
    if (d.model <= 7470) {
        d.unitsX = d.unitsY = 7649.0f;
        d.baseDash = d.dashOption == 0 ? 1.623f : 2.0f;
        d.descReal = {1.424f, 1.0f, 10000.0f, 0.19125f, 0.000131f, 0.6f};
    }
    d.out.reset(d.unit == 1 ? 1 : d.unit, 228);
    d.replies.open(d.unit);
    s.controlData(4) = 0;
    s.controlData(5) = 1;
    s.controlData(6) = 1;

    auto& out = d.out;
    // The attention comes first, since the plotter has to listen before the sequences below.
    // Model, one-way flag and output buffer must be set by now, as PLTONF uses all three.
    PLTONF(1);
    // The handshake: 17 and 19 are the ASCII codes DC1 and DC3, used as Xon and Xoff. Each part is
    // flushed before its pause, or the pause would pass with the sequence still in the buffer.
    escape_sequence(".I30;;17:");
    out.flush();
    pause(d);
    escape_sequence(".N;19;:");
    escape_sequence(".M;0;10:");
    out.flush();
    pause(d);
    if (d.model == 7550 && !d.oneWay) {
        escape_sequence(".T;;;;1000:");
        escape_sequence(".L");
        // The buffer size it answers is not used; a plotter that does not answer has
        // made the driver one-way already.
        (void)read_reply(d, deadline_now(), nullptr);
    }
    // DF restores the plotter's defaults, the label terminator among them, so it has to come
    // before DT.
    out.text("DF");
    if (d.model >= 7550) out.text("AP7CA5");
    out.text("DT");
    out.put_raw(kLabelTerminator);
    out.text("VS;");
    if (d.model == 7440) {
        if (!d.oneWay) {
            out.text("OO;");
            // The options come back as single digits with commas between them, so index 8 is the
            // fifth digit, the one for arcs. The remainder by 128 drops a parity bit: 177 becomes
            // 49, the digit 1.
            if (read_reply(d, deadline_now(), nullptr))
                d.arcs7440 = d.replies.length() >= 9 && d.replies.chars()[8] % 128 == '1';
        }
    } else if (d.model == 7475) {
        PLTSTQ();
    } else if (d.model == 7550) {
        out.text("CV0;");
        PLTSTQ();
    } else if (d.model >= 7580) {
        if (d.oneWay) {
            PLTSTQ();
        } else {
            escape_sequence(".O");
            graphics::PlotterNumbers n;
            // When no answer comes, the feeder setting derived from option 5 stays.
            if (PLTRDR(n) && n.count >= 1) d.sheetFeeder = (n.value[0] & 1) != 0;
            if (d.sheetFeeder) {
                PLTSTQ();
            } else {
                // Without a feeder the limits wait: a page is made due, and PLTPAG runs PLTSTQ
                // after it has sent NR.
                d.newPages = 1;
                d.pagePending = true;
            }
        }
    }
    // Handle 1 is also where a user's terminal output goes, so the plotter is told to stop
    // listening. PLTONF flushes by itself.
    if (d.unit == 1) PLTONF(0);
    else out.flush();
    // Has to follow the OO query, whose answer may change arcs7440.
    d.isoSets = d.model >= 7475 || (d.model == 7440 && d.arcs7440);
    d.nationalSets = d.isoSets ? kIsoSets : kOlderSets;
}

void inquiry(ZelgPackageState& s) {
    PenPlotterState& d = pen_state();
    // A due page change can alter the limits, and with them the description returned below, so it
    // is carried out first.
    if (d.model >= 7550) PLTPAG();
    std::array<std::int32_t, 24> items = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, 1, 1, 0, 8, 0, 0, 0, 0, 0, 0};
    // The same plotters that arc() refuses to draw arcs on report 0 here; the two tests have to
    // agree.
    if (d.model == 7470 || (d.model == 7440 && !d.arcs7440)) items[14] = 0;
    items[17] = d.pens;
    // The caller states how many items and reals it wants. The clamps keep that within the 24 and
    // 6 that exist and turn a negative count into none.
    const std::int32_t n = std::clamp(s.controlData(1), 0, 24);
    const std::int32_t m = std::clamp(s.controlData(3), 0, 6);
    for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[at(i)] = items[at(i)];
    for (std::int32_t i = 1; i <= m; ++i) s.setReplyReal(i, d.descReal[at(i - 1)]);
}

void locator(ZelgPackageState& s) {
    PenPlotterState& d = pen_state();
    if (d.oneWay) return;
    const std::int32_t count = std::clamp(s.controlData(2), 0, static_cast<std::int32_t>(s.orderBuffer.size()));
    std::int32_t position = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (s.orderBuffer[at(i)] == kDigitiseTool) {
            // Positions count from 1, and 0 says the tool is not in the list: a list of 2, 513
            // gives 2.
            position = i + 1;
            break;
        }
    }
    if (position > 0) {
        if (!d.controlOn) PLTONF(1);
        PLTPAG();
        PLTDIG();
        // The operator may have moved the pen while digitising, so the next point must be sent as
        // an absolute one.
        d.coordinateMode = 1;
        if (d.openPicture == 0 && d.unit == 1) PLTONF(0);
    }
    s.controlData(3) = position;
}

void input(ZelgPackageState& s) {
    PenPlotterState& d = pen_state();
    if (s.controlData(1) == kDigitiseTool) {
        // Undoes the origin and unit part of the mapping: with origin 0 and 7600 units, a
        // digitised 3800 is returned as 0.5. The window is not applied.
        s.setReplyReal(1, (static_cast<float>(d.digitisedX) - d.originX) / d.unitsX);
        s.setReplyReal(2, (static_cast<float>(d.digitisedY) - d.originY) / d.unitsY);
        s.orderWord() = d.digitisedPen;
    } else if (s.controlData(1) == kReplyTool && s.controlData(2) > 0) {
        if (!read_reply(d, deadline_now(), nullptr)) return;
        // One character goes into each word, limited by what the caller wants, what arrived and
        // what the buffer holds.
        const std::int32_t n = std::min({s.controlData(2), d.replies.length(),
                                         static_cast<std::int32_t>(s.orderBuffer.size())});
        for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[at(i)] = d.replies.chars()[at(i)];
    }
}

void output_escape(ZelgPackageState& s) {
    PenPlotterState& d = pen_state();
    auto& out = d.out;
    const std::int32_t which = s.controlData(1);
    if (which == kSpeedEscape) {
        if (!d.controlOn) PLTONF(1);
        // Word 4 is the number of reals given: the first is the speed, a second the acceleration
        // for models from 7550 on. Fractions are cut off, so 38.7 is sent as 38.
        if (s.controlData(4) > 0) {
            pen_instruction("VS");
            pen_integer(static_cast<std::int64_t>(s.replyReal(1)));
        }
        if (d.model >= 7550 && s.controlData(4) > 1) {
            pen_instruction("AS");
            pen_integer(static_cast<std::int64_t>(s.replyReal(2)));
        }
        out.text(";");
    } else if (which == kRawTextEscape && s.controlData(2) > 0) {
        if (!d.controlOn) PLTONF(1);
        const std::int32_t n = std::min(s.controlData(2), static_cast<std::int32_t>(s.orderBuffer.size()));
        for (std::int32_t i = 0; i < n; ++i) out.put_raw(s.orderBuffer[at(i)]);
        // The raw text may hold moves that the driver does not follow, so the last known point can
        // no longer serve as the base of a relative step.
        d.coordinateMode = 1;
    } else {
        if (d.unit == 1) PLTONF(0);
        d.coordinateMode = 1;
    }
}

}  // namespace

// One state for the whole process, shared by the control requests, the orders and the labels, so
// only one pen plotter can be driven at a time.
PenPlotterState& pen_state() {
    static PenPlotterState state;
    return state;
}

void PLTDRV(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2) {
        // An order word of 0 is no order and is passed over, as is any kind other than 2, 3 and 4.
        if (s.orderWord() != 0) pen_order();
    } else if (kind == 3) {
        pen_release();
    } else if (kind == 4) {
        pen_control();
    }
}

void pen_control() {
    ZelgPackageState& s = graphics::zelg_state();
    PenPlotterState& d = pen_state();
    // Only the remainder by 64 names the request: 71 is handled as 7, the flush. Requests without
    // a case are ignored.
    switch (s.controlWord % 64) {
        case 0:
            initialise(s);
            break;
        case 1:
            inquiry(s);
            break;
        case 6:
            locator(s);
            break;
        case 7:
            if (d.unit == 1) PLTONF(0);
            else d.out.flush();
            break;
        case 8:
            input(s);
            break;
        case 9:
            output_escape(s);
            break;
        default:
            break;
    }
}

void pen_release() {
    PenPlotterState& d = pen_state();
    // While a 7470 still waits for a pen to be mounted (see PLTPAG), the release sends nothing.
    if (d.penWait7470) return;
    PLTONF(1);
    // SP without a number puts the pen away; penCur = 0 records that none is held.
    pen_instruction("SP");
    d.penCur = 0;
    if (d.model < 7500) {
        d.coordinateMode = 1;
        PLTPEN(0, 0, 0);
    } else if (d.model == 7550) {
        pen_instruction("PG");
    } else if (d.sheetFeeder) {
        pen_instruction(d.model == 9001 ? "AH" : "PG");
    } else {
        pen_instruction("NR");
    }
    // No further instruction follows that would end the last one, so it is ended here, before the
    // plotter stops listening.
    d.out.text(";");
    PLTONF(0);
}

// Sequences go out only when the state changes, but the flush happens on each call, so callers can
// also use this to push out what is buffered. The 7440 gets no sequence, yet controlOn is kept for
// it too.
void PLTONF(std::int32_t state) {
    PenPlotterState& d = pen_state();
    const bool on = state != 0;
    if (on && !d.controlOn) {
        if (d.model != 7440) {
            pause(d);
            escape_sequence(".(");
        }
    } else if (!on && d.controlOn) {
        if (d.model != 7440) escape_sequence(".)");
    }
    d.out.flush();
    d.controlOn = on;
}

void PLTSTQ() {
    PenPlotterState& d = pen_state();
    bool asked = false;
    if (!d.oneWay) {
        if (d.model < 7550) {
            d.out.text("OH;");
            graphics::PlotterNumbers n;
            // A reply with fewer than four numbers is not used in part: asked stays false and the
            // paper size decides.
            if (read_reply(d, deadline_now(), &n) && n.count >= 4) {
                d.limitX1 = n.value[0];
                d.limitY1 = n.value[1];
                d.limitX2 = n.value[2];
                d.limitY2 = n.value[3];
                asked = true;
            }
        } else {
            // The buffer size and the extended status answer no limits: they are read
            // and the limits come from the paper size.
            escape_sequence(".L");
            (void)read_reply(d, deadline_now(), nullptr);
            escape_sequence(".O");
            (void)read_reply(d, deadline_now(), nullptr);
        }
    }
    if (!asked) default_limits(d);
    const double W = std::fabs(static_cast<double>(d.limitX2) - d.limitX1);
    const double H = std::fabs(static_cast<double>(d.limitY2) - d.limitY1);
    // The shorter side is the unit of both axes. A 7475 with paper code 3 has 10870 by 7600, so U
    // is 7600 and the description begins 1.43, 1. The lower bound of 1 keeps the divisions below
    // defined when two limits coincide.
    const double U = std::max(1.0, std::min(W, H));
    d.unitsX = d.unitsY = static_cast<float>(U);
    if (d.model >= 7580) {
        d.originX = static_cast<float>(std::min(d.limitX1, d.limitX2));
        d.originY = static_cast<float>(std::min(d.limitY1, d.limitY2));
    }
    const double metres = d.model == 7475 ? U * 0.000024875622 : U * 0.000025;
    d.descReal = {static_cast<float>(W / U), static_cast<float>(H / U), 10000.0f, static_cast<float>(metres),
                  static_cast<float>(1.0 / U), 0.6f};
    d.coordinateMode = 1;
    if (d.dashOption == 0) {
        if (d.model <= 7550) {
            d.baseDash = d.limitY2 > 10000 ? 1.099f : 1.623f;
        } else {
            const double wc = W / U * 100.0 * metres, hc = H / U * 100.0 * metres;
            // The LT length is a percentage of a diagonal, so 50 over the diagonal in centimetres
            // gives half a centimetre of pattern. A sheet of 7380 by 5430 units is 18.45 by 13.58
            // cm, less 3 each way a diagonal of 18.72, and the result is 2.67.
            const double diagonal = std::hypot(wc - 3.0, hc - 3.0);
            d.baseDash = diagonal > 0.0 ? static_cast<float>(50.0 / diagonal) : 2.0f;
        }
    } else {
        d.baseDash = 2.0f;
    }
    // Units and origin may have changed in the middle of a picture, so a mapping computed earlier
    // would be out of date.
    if (d.model >= 7550) pen_compute_mapping();
}

void PLTDIG() {
    PenPlotterState& d = pen_state();
    if (d.oneWay) return;
    lift_pen(d);
    pen_instruction("DP;");
    // Status bit 4 says that a digitised point is ready. OD is sent only after it; if the wait
    // fails, the earlier digitised values remain.
    wait_for_status(d, false, "OS;", 4);
    if (d.oneWay) return;
    d.out.text("OD;");
    graphics::PlotterNumbers n;
    if (read_reply(d, deadline_now(), &n) && n.count >= 3) {
        d.digitisedX = n.value[0];
        d.digitisedY = n.value[1];
        d.digitisedPen = n.value[2];
    }
}

// Sends no query itself: the caller must have written one first, or there is nothing to wait for.
bool PLTRDR(graphics::PlotterNumbers& numbers) {
    PenPlotterState& d = pen_state();
    return read_reply(d, deadline_now(), &numbers);
}

// Carries out page and pen changes that orders have only noted, just before something is drawn.
// The page comes first, because on the smaller plotters it forgets the pen in hand and so makes
// the pen part select it again.
void PLTPAG() {
    PenPlotterState& d = pen_state();
    auto& out = d.out;
    if (d.pagePending) {
        d.pagePending = false;
        if (d.model >= 7550) lift_pen(d);
        if (d.newPages > 0) {
            d.newPages = 0;
            if (d.model <= 7475) {
                if (!d.oneWay) {
                    // The operator changes the paper by hand: the pen goes up to 0,0 and the
                    // digitise wait lasts until the plotter reports a point. A one-way driver
                    // cannot wait, so it sends nothing.
                    d.penCur = -1;
                    d.coordinateMode = 1;
                    PLTPEN(0, 0, 0);
                    PLTDIG();
                }
            } else if (d.model >= 7550) {
                if (d.model == 7550) {
                    pen_instruction("PG1;");
                } else if (d.sheetFeeder) {
                    pen_instruction(d.model == 9001 ? "AH;" : "PG;");
                    if (!d.oneWay) wait_for_status(d, true, ".O", 4);
                } else {
                    pen_instruction("NR;");
                }
                d.coordinateMode = 1;
                // The new sheet may have other limits; this also recomputes the mapping for these
                // models.
                PLTSTQ();
            }
        }
    }
    if (d.penPending) {
        d.penPending = false;
        if (d.penReq != d.penCur) {
            if (d.model == 7470 && d.penReq > d.pens) {
                // A pen above the two a 7470 holds gets no SP. The flag makes the next change to a
                // pen it does hold wait in PLTDIG first.
                d.penWait7470 = true;
                return;
            }
            if (d.model == 7470 && d.penWait7470) {
                PLTDIG();
                d.penWait7470 = false;
            }
            if (d.model == 7440 || d.model == 7475 || d.model == 7470) {
                d.coordinateMode = 1;
                PLTPEN(0, 0, 0);
            }
            pen_instruction("SP");
            // The pen is sent as one digit, so 12 goes out as 9. penCur keeps the number asked
            // for, so the same request again is seen as no change.
            out.put('0' + std::clamp(d.penReq, 0, 9));
            d.penCur = d.penReq;
        }
    }
}

namespace graphics {

void reset_penplotter_driver() { pen_state() = PenPlotterState{}; }

bool penplotter_one_way() { return pen_state().oneWay; }

}  // namespace graphics
