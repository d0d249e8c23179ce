// toolkit/buffers/process_talk.cpp
//
// The process table, the attribute setters, the message exchange over the (stub)
// transport and its debug file.
#include "toolkit/buffers/process_talk.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {
namespace {

// Keeps a table of named process records, one of them selected, and exchanges messages and typed
// data on the selected record's channel. Selecting a process also selects the data buffer of that
// name, so the sending routines work on matching entries. A transfer is a handshake: a header goes
// out, an acknowledgement comes back, the elements follow, and a second acknowledgement repeats
// their count. Failures leave a message line and a status record for the caller to test, while
// trace lines go to the selected process's debug file. A process has to be selected, given a
// positive NET-ADDRESS and opened before events or data can move.
constexpr std::array<std::string_view, 10> kTextAttributes = {
    "PROGRAM", "NODE", "PARENT-NODE", "USER", "PASSWORD", "MODEL-PREFIX", "MODEL-NAME",
    "MODEL-STATUS", "COMMAND-INPUT-FILE", "DEBUG-FILE"};
constexpr std::size_t kPassword = 4;
// Position of DEBUG-FILE in kTextAttributes, counted from 0. Reordering the array means changing
// this, and also the literal 0 (PROGRAM) and 2 (PARENT-NODE) used further down.
constexpr std::size_t kDebugFile = 9;
constexpr std::array<std::string_view, 4> kIntAttributes = {"NET-ADDRESS", "ATTENTION-IDENT",
                                                            "PROCESS-IDENT", "CALL-IDENT"};
// Positions in kIntAttributes, used to index Process::ints directly; the array and these constants
// must change together.
constexpr std::size_t kNetAddress = 0, kAttention = 1, kProcessIdent = 2, kCallIdent = 3;

// One process record. It owns its debug file and closes it on destruction, so a copy would close
// the same file twice; the table therefore holds records by unique_ptr.
struct Process {
    std::string name;
    // An empty optional means the attribute was not set, which differs from an attribute set to an
    // empty text.
    std::array<std::optional<std::string>, kTextAttributes.size()> texts;
    TextList arguments;  // the first is the PROGRAM text
    std::array<std::int32_t, kIntAttributes.size()> ints{};
    bool open = false;
    std::FILE* debug = nullptr;
    ~Process() {
        if (debug) std::fclose(debug);
    }
};

struct ProcessTable {
    // Held by pointer so that a record keeps its address when the vector grows; `selected` relies
    // on that.
    std::vector<std::unique_ptr<Process>> processes;
    Process* selected = nullptr;
    std::FILE* input = nullptr;  // null: standard input
};

ProcessTable& table() {
    static ProcessTable t;
    return t;
}

// Names are compared without regard to case, so "Model" and "MODEL" are one process. Answers
// nullptr when there is none.
Process* find(std::string_view name) {
    for (auto& p : table().processes)
        if (equal_no_case(p->name, name)) return p.get();
    return nullptr;
}

// Reports a failure of this module: the message line is put first, then the status is set with
// severity 2 under the given routine name.
void fail(std::string_view routine, std::int32_t code, const std::string& line) {
    MSGPUT(line);
    STSSET("DATABUF PROCESS", routine, code, 2);
}

void debug_line(const std::string& line) {
    Process* p = table().selected;
    if (!p || !p->debug) return;
    std::fputs(line.c_str(), p->debug);
    std::fputc('\n', p->debug);
    // Flushed line by line, so the trace is complete up to the last step even if the program stops
    // abruptly.
    std::fflush(p->debug);
}

// Traces a header with a time stamp. A null header stands for one that did not arrive whole, and a
// key starting with the terminator counts as no key.
void debug_header(const char* direction, const PrTlkHeader* h) {
    Process* p = table().selected;
    if (!p || !p->debug) return;
    std::string line = format_text("%10d ", static_cast<int>(std::time(nullptr))) + direction;
    if (!h) line += "Undefined header";
    else if (h->key[0] == '\0') line += format_text("%8d with %8d values and no key", h->code, h->count);
    else line += format_text("%8d with %8d values and key \"%s\"", h->code, h->count, h->key.data());
    debug_line(line);
}

void debug_transfer(const char* direction, std::int32_t count, char kind) {
    Process* p = table().selected;
    if (!p || !p->debug) return;
    // The kind is one character, and the %s below needs a terminated string.
    const char letter[2] = {kind, '\0'};
    debug_line(format_text("%10d ", static_cast<int>(std::time(nullptr))) + direction +
               format_text("%8d values of type %s", count, letter));
}

// The status left by the data buffer or the transport, set again for this module.
void relabel(std::string_view routine) {
    std::int32_t code = 0, severity = 0;
    STSGET(code, severity);
    // Code 0 is no failure and 200 would become 0 after the shift, so both leave the status record
    // as it is.
    if (code == 0 || code == 200) return;
    // Codes are shifted down by 200 and the severity is kept: 205 becomes 5. The two
    // out-of-storage codes, -99 and 101, both end as -99 instead.
    std::int32_t relabelled = code - 200;
    if (code == -99 || code == 101) {
        relabelled = -99;
        MSGPUT("Out of memory in:");
        MSGPUT(routine);
    }
    STSSET("DATABUF PROCESS", routine, relabelled, severity);
}

bool send_header(Process& p, const PrTlkHeader& h) {
    // The transport takes a non-const buffer because it also receives, hence the copy. A header
    // counts as sent when its full 40 bytes moved.
    PrTlkHeader copy = h;
    debug_header("Sending:  ", &h);
    return transport_transfer('b', p.ints[kCallIdent], &copy, 40) == 40;
}

// Reads the partner's answer to the last step. It is good when the code is 0 and the count equals
// what was just sent: 0 after a header, the number of elements or bytes after data.
bool await_ack(Process& p, std::int32_t count) {
    PrTlkHeader ack;
    if (transport_transfer('b', p.ints[kCallIdent], &ack, 40) != 40) {
        debug_header("Received: ", nullptr);
        return false;
    }
    debug_header("Received: ", &ack);
    return ack.code == 0 && ack.count == count;
}

}  // namespace

std::int32_t transport_connect(std::string_view, std::int32_t) { return 0; }
std::int32_t transport_disconnect(std::int32_t) { return 0; }
std::int32_t transport_transfer(char, std::int32_t, void*, std::int32_t) { return 0; }

bool process_exists(std::string_view name) { return find(name) != nullptr; }
// False for an unknown name as well as for a closed process.
bool process_open(std::string_view name) {
    Process* p = find(name);
    return p && p->open;
}
// The stream stays the caller's and is not closed here; null goes back to standard input.
void set_command_input(std::FILE* input) { table().input = input; }
// Assigning a new table destroys the old records, which closes their debug files, and also clears
// the selection and the command input.
void reset_process_talk() { table() = ProcessTable{}; }

}  // namespace toolkit

using toolkit::format_text;

PrTlkHeader PrTlkMakeHeader(std::int32_t code, std::int32_t count, std::string_view key) {
    PrTlkHeader h;
    h.code = code;
    h.count = count;
    // Leaves room for the terminator: a key of 40 characters gives n = 31, with the terminator in
    // the last element, h.key[31].
    const std::size_t n = std::min<std::size_t>(key.size(), h.key.size() - 1);
    std::memcpy(h.key.data(), key.data(), n);
    h.key[n] = '\0';
    return h;
}

// Selects a process, creating it on first use with the spelling of that first call. The data
// buffer of the same name is selected too, and a failure there is set again under this module's
// numbering.
void PrTlkSet(std::string_view name) {
    auto& t = toolkit::table();
    toolkit::Process* p = toolkit::find(name);
    if (!p) {
        t.processes.push_back(std::make_unique<toolkit::Process>());
        p = t.processes.back().get();
        p->name = std::string(name);
    }
    t.selected = p;
    BfBufSelect(name);
    toolkit::relabel("PrTlkSelect");
}

namespace {
std::vector<std::string> names_of(std::span<const std::string_view> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// The selected process's integer attribute of that name (abbreviations allowed), or
// nullptr once the routine has reported why there is none.
std::int32_t* int_attribute(std::string_view routine, std::string_view attribute) {
    auto& t = toolkit::table();
    const std::string a(attribute);
    // A string_view need not be terminated, so the text is copied before it goes to a %s format.
    if (!t.selected) {
        toolkit::fail(routine, -4,
                      format_text("Cannot get integer attribute: %s, no process is selected", a.c_str()));
        return nullptr;
    }
    const std::int32_t k = UxAbbrevChoose(names_of(toolkit::kIntAttributes), attribute);
    // Negative covers both an ambiguous abbreviation and an unknown name; both are reported as
    // -11.
    if (k < 0) {
        toolkit::fail(routine, -11, format_text("There is no integer attribute named: %s", a.c_str()));
        return nullptr;
    }
    return &t.selected->ints[static_cast<std::size_t>(k)];
}
}  // namespace

void PrTlkSetInt(std::string_view attribute, std::int32_t value) {
    if (std::int32_t* slot = int_attribute("PrTlkSetInt", attribute)) *slot = value;
}

// A 0 can be the stored value or the result of a failed lookup; the status record tells them
// apart.
std::int32_t PrTlkGetInt(std::string_view attribute) {
    const std::int32_t* slot = int_attribute("PrTlkGetInt", attribute);
    return slot != nullptr ? *slot : 0;
}

void PrTlkSetText(std::string_view attribute, std::string_view text) {
    auto& t = toolkit::table();
    const std::string a(attribute);
    if (!t.selected) {
        toolkit::fail("PrTlkSetText", -4,
                      format_text("Cannot set text attribute: %s, no process is selected", a.c_str()));
        return;
    }
    toolkit::Process& p = *t.selected;
    // ARG-ADD and ARG-DELETE act on the argument list and are not in the attribute table, so they
    // are tested first; an abbreviation that matches one of them does not reach the table.
    if (UxAbbrevMatch("ARG-ADD", attribute) != 0) {
        p.arguments.emplace_back(text);
        return;
    }
    if (UxAbbrevMatch("ARG-DELETE", attribute) != 0) {
        int removed = 0;
        UxListDelete(p.arguments, text, 1, removed);
        return;
    }
    const std::int32_t k = UxAbbrevChoose(names_of(toolkit::kTextAttributes), attribute);
    if (k < 0) {
        toolkit::fail("PrTlkSetText", -11,
                      format_text("There is no text attribute named: %s", a.c_str()));
        return;
    }
    const auto index = static_cast<std::size_t>(k);
    p.texts[index] = std::string(text);
    // PROGRAM is mirrored as the first argument: appended to an empty list, otherwise written over
    // the front. PROGRAM therefore has to be set before the first ARG-ADD, or it takes the place
    // of that argument.
    if (index == 0) {
        if (p.arguments.empty()) p.arguments.emplace_back(text);
        else p.arguments.front() = std::string(text);
    }
    if (index == toolkit::kDebugFile) {
        // The former file is closed before the new one is opened, as this is the last pointer to
        // it. Mode "w" empties an existing file, and if the open fails the null pointer simply
        // turns tracing off.
        if (p.debug) std::fclose(p.debug);
        const std::string path(text);
        p.debug = std::fopen(path.c_str(), "w");
    }
}

// Unlike PrTlkGetInt this reports nothing: no selection, an unknown or ambiguous name and an
// attribute that was not set all give an empty result.
std::optional<std::string> PrTlkGetText(std::string_view attribute) {
    auto& t = toolkit::table();
    if (!t.selected) return std::nullopt;
    const std::int32_t k = UxAbbrevChoose(names_of(toolkit::kTextAttributes), attribute);
    if (k < 0) return std::nullopt;
    return t.selected->texts[static_cast<std::size_t>(k)];
}

void PrTlkOpen() {
    auto& t = toolkit::table();
    if (!t.selected) return;
    toolkit::Process& p = *t.selected;
    // Without a positive address no connection is tried and no failure is set.
    if (p.ints[toolkit::kNetAddress] <= 0) return;
    const std::string node = p.texts[2] ? *p.texts[2] : std::string();
    const std::int32_t channel = toolkit::transport_connect(node, p.ints[toolkit::kNetAddress]);
    // Only a positive channel opens the process. Otherwise the record stays closed without a
    // status, so callers learn the outcome from process_open.
    if (channel > 0) {
        p.ints[toolkit::kCallIdent] = channel;
        p.open = true;
    }
}

void PrTlkClose() {
    auto& t = toolkit::table();
    if (!t.selected) {
        toolkit::fail("PrTlkClose", -4, "Cannot close process, no process is selected");
        return;
    }
    toolkit::Process& p = *t.selected;
    if (!p.open) {
        toolkit::fail("PrTlkClose", -3, format_text("Cannot close %s, process is not open", p.name.c_str()));
        return;
    }
    // The transport answers with the channel as it stands after the call, 0 meaning closed. A
    // nonzero answer is kept and the process stays open, so the close can be tried again.
    p.ints[toolkit::kCallIdent] = toolkit::transport_disconnect(p.ints[toolkit::kCallIdent]);
    if (p.ints[toolkit::kCallIdent] != 0) {
        const std::string node = p.texts[2] ? *p.texts[2] : std::string();
        toolkit::fail("PrTlkClose", -8, format_text("Cannot close %s, connection to %s will not close",
                                                    p.name.c_str(), node.c_str()));
        return;
    }
    p.ints[toolkit::kAttention] = toolkit::transport_disconnect(p.ints[toolkit::kAttention]);
    p.ints[toolkit::kProcessIdent] = toolkit::transport_disconnect(p.ints[toolkit::kProcessIdent]);
    p.open = false;
}

void PrTlkDelete(std::string_view name) {
    auto& t = toolkit::table();
    const std::string n(name);
    auto it = std::find_if(t.processes.begin(), t.processes.end(),
                           [&](const auto& p) { return toolkit::equal_no_case(p->name, name); });
    if (it == t.processes.end()) {
        toolkit::fail("PrTlkDelete", -1, format_text("Cannot delete process %s, it does not exist", n.c_str()));
        return;
    }
    // An open process is refused, because erasing the record would lose the channel needed to
    // disconnect it.
    if ((*it)->open) {
        toolkit::fail("PrTlkDelete", -2,
                      format_text("Cannot delete process %s, it has an open connection", n.c_str()));
        return;
    }
    // The selection is cleared before the erase, which destroys the record; otherwise `selected`
    // would point at freed memory.
    if (t.selected == it->get()) t.selected = nullptr;
    t.processes.erase(it);
}

void PrBufSendData(std::string_view key, std::int32_t data_code) {
    auto& t = toolkit::table();
    toolkit::debug_line("PrBufSendData start");
    toolkit::Process* p = t.selected;
    const DataEntry* e = BfFindEntry(key);
    // A missing process, a closed one, an unknown key or an empty entry ends the call with a trace
    // line and no failure of its own.
    if (!p || !p->open || !e || e->count < 1) {
        toolkit::debug_line("PrBufSendData exit");
        return;
    }
    (void)data_code;
    const std::string type = BfTypeName(e->type).value_or("");
    // Shared failure exit for the steps below, where p is known to be non-null.
    auto failed = [&] {
        toolkit::fail("PrBufSendData", -9,
                      format_text("Failed to send %s data with key: %s to %s", type.c_str(),
                                  std::string(key).c_str(), p->name.c_str()));
        toolkit::debug_line("PrBufSendData error exit");
    };
    // The type travels as 100 + type, which PrTlkReceiveEvent undoes by subtracting 100. The
    // acknowledgement carries count 0, since no elements have been sent yet.
    if (!toolkit::send_header(*p, PrTlkMakeHeader(100 + e->type, e->count, key)) ||
        !toolkit::await_ack(*p, 0))
        return failed();
    const std::int32_t channel = p->ints[toolkit::kCallIdent];
    // Sends a numeric entry in one transfer. The count is in elements, not bytes: three reals go
    // as kind 'r' with count 3, and the acknowledgement must also say 3.
    auto send_numbers = [&](char kind, void* data) {
        toolkit::debug_transfer("Sending:  ", e->count, kind);
        return toolkit::transport_transfer(kind, channel, data, e->count) == e->count &&
               toolkit::await_ack(*p, e->count);
    };
    bool ok = true;
    switch (e->type) {
        case kBfInt: case kBfIvc: {
            // The entry is const and the transport wants a writable buffer, so a copy is sent; the
            // other numeric cases do the same.
            std::vector<std::int32_t> v = e->ints;
            ok = send_numbers('i', v.data());
            break;
        }
        case kBfRea: case kBfRvc: {
            std::vector<float> v = e->reals;
            ok = send_numbers('r', v.data());
            break;
        }
        case kBfDbl: case kBfDvc: {
            std::vector<double> v = e->doubles;
            ok = send_numbers('d', v.data());
            break;
        }
        default:
            // Texts differ in length, so each goes with a header of its own, code 109, whose count
            // announces the bytes that follow.
            for (const auto& text : e->texts) {
                std::string s = text ? *text : std::string();
                // The terminator is sent too: "ABC" is announced and transferred as 4 bytes.
                const std::int32_t length = static_cast<std::int32_t>(s.size()) + 1;
                // An undefined element of a text vector is announced as 0 and no bytes follow,
                // which keeps it apart from an empty text, announced as 1. An undefined single
                // text goes as an empty one.
                const std::int32_t announced = (e->type == kBfTvc && !text) ? 0 : length;
                if (!toolkit::send_header(*p, PrTlkMakeHeader(109, announced, "")) ||
                    !toolkit::await_ack(*p, 0)) {
                    ok = false;
                    // Leaves the loop over the texts, not the switch; `ok` carries the failure to
                    // the test after the switch.
                    break;
                }
                if (announced > 0) {
                    toolkit::debug_transfer("Sending:  ", length, 'b');
                    if (toolkit::transport_transfer('b', channel, s.data(), length) != length ||
                        !toolkit::await_ack(*p, length)) {
                        ok = false;
                        break;
                    }
                }
            }
            break;
    }
    if (!ok) return failed();
    toolkit::debug_line("PrBufSendData exit");
}

void PrBufReceiveData(std::string_view key, std::int32_t data_code, std::int32_t count) {
    toolkit::debug_line("PrBufReceiveData start");
    (void)key;
    (void)data_code;
    (void)count;
    // Data arrive only over an open connection, which the stub transport never gives.
    toolkit::debug_line("PrBufReceiveData exit");
}

// Sends the current buffer's entries first, if asked, and the event last, so that the data are
// there when the partner sees the event.
std::int32_t PrTlkSendEvent(std::int32_t event, std::int32_t with_data) {
    auto& t = toolkit::table();
    toolkit::debug_line("PrTlkSendEvent start");
    toolkit::Process* p = t.selected;
    if (!p || !p->open) {
        // With no connection the buffer is listed instead, and the answer is 0, as nothing was
        // delivered.
        if (with_data) {
            BfBufDump(std::nullopt, 0);
            toolkit::relabel("PrTlkSendEvent");
        }
        toolkit::debug_line("PrTlkSendEvent exit, process not opened");
        return 0;
    }
    if (with_data) {
        const std::string* key = nullptr;
        std::int32_t type = 0;
        for (BfFirst(key, type); key; BfNext(key, type)) {
            // An own copy of the key, so the send does not depend on the pointer that BfFirst and
            // BfNext move along.
            const std::string k = *key;
            PrBufSendData(k, type);
            if (STSERR()) break;
            toolkit::debug_line("PrTlkSendEvent continued");
        }
    }
    // Catches an entry that failed in the loop, and also an error already standing when no data
    // were asked for; the event is then not sent.
    if (STSERR()) {
        toolkit::debug_line("PrTlkSendEvent error exit");
        return 0;
    }
    if (!toolkit::send_header(*p, PrTlkMakeHeader(event, 0, "")) || !toolkit::await_ack(*p, 0)) {
        toolkit::fail("PrTlkSendEvent", -9,
                      format_text("Failed to send event: %d to %s", event, p->name.c_str()));
        toolkit::debug_line("PrTlkSendEvent error exit");
        return 0;
    }
    toolkit::debug_line("PrTlkSendEvent exit");
    return 1;
}

// Reads headers until the wanted event comes, handing data headers to PrBufReceiveData on the way.
// A `wanted` of 999 accepts the first event; as an answer, 999 means failure.
std::int32_t PrTlkReceiveEvent(std::int32_t wanted) {
    auto& t = toolkit::table();
    toolkit::debug_line("PrTlkReceiveEvent start");
    toolkit::Process* p = t.selected;
    if (!p || !p->open) {
        toolkit::debug_line("PrTlkReceiveEvent exit, process not opened");
        return 999;
    }
    for (;;) {
        PrTlkHeader h;
        // A header that did not come whole is traced as undefined and answered with code 1 instead
        // of 0, before the failure is reported.
        const bool whole = toolkit::transport_transfer('b', p->ints[toolkit::kCallIdent], &h, 40) == 40;
        toolkit::debug_header("Received: ", whole ? &h : nullptr);
        (void)toolkit::send_header(*p, PrTlkMakeHeader(whole ? 0 : 1, 0, ""));
        if (!whole) {
            toolkit::fail("PrTlkReceiveEvent", -10,
                          format_text("Failed to receive event from %s", p->name.c_str()));
            toolkit::relabel("PrTlkReceiveEvent");
            return 999;
        }
        // Codes 101 to 108 announce data: 103 is passed on as data code 3. The loop then goes on,
        // since the event itself follows the data.
        if (h.code >= 101 && h.code <= 108) {
            PrBufReceiveData(h.key.data(), h.code - 100, h.count);
            continue;
        }
        // Another event has already been acknowledged at this point and is dropped: waiting for
        // 201, an event 150 is passed over.
        if (wanted == 999 || h.code == wanted) {
            toolkit::debug_line("PrTlkReceiveEvent exit");
            return h.code;
        }
    }
}

std::optional<std::string> PrTlkReceiveCommand(std::string_view prompt) {
    auto& t = toolkit::table();
    toolkit::debug_line("PrTlkReceiveCommand start");
    toolkit::Process* p = t.selected;
    std::optional<std::string> command;
    if (!p || !p->open) {
        // Written by length, because the prompt need not be terminated.
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        std::fflush(stdout);
        // The line is read whole, whatever its length, so that a long command is
        // never split into two.
        std::FILE* in = t.input ? t.input : stdin;
        std::string line;
        // An int, so that EOF stays distinct from a character with value 255.
        int c = 0;
        while ((c = std::fgetc(in)) != EOF) {
            line.push_back(static_cast<char>(c));
            // The newline has been stored by now, so it is part of the command. A last line
            // without one is delivered as it stands.
            if (c == '\n') break;
        }
        command = std::move(line);
    } else if (PrTlkReceiveEvent(201) == 201) {
        std::optional<std::string> text;
        // Event 201 announces a command whose text was sent ahead under this key. An undefined
        // text becomes an empty command; if the key cannot be read there is no command.
        if (BfGetTxt("Commandtext", text) == 0) command = text ? *text : std::string();
    } else {
        toolkit::fail("PrTlkReceiveCommand", -10,
                      format_text("Failed to receive command text from %s", p->name.c_str()));
    }
    if (command) toolkit::debug_line("PrTlkReceiveCommand cmd: " + *command);
    toolkit::debug_line("PrTlkReceiveCommand exit");
    return command;
}
