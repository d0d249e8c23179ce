// services/environment/system_services.cpp
//
// The system services of the numeric code on Linux. System facts come from the
// platform layer (user database, host name, uname, a folded hardware address).
//
// Processor type numbers, as the numeric code expects the system information's
// processor type: 8664 for x86-64 (AMD64), 586 for 32-bit x86 (Pentium class), 0 for
// any other processor; the platform layer makes that mapping from uname's machine.
//
// Heap blocks live in a block store keyed by handle; a handle is never re-used while
// the program runs, so a stale handle finds no block instead of another array.
#include "services/environment/system_services.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// ---- Word-array texts --------------------------------------------------------------

// Stores the text into the word array, at most length (the capacity) characters.
void to_words(std::string_view value, std::span<std::int32_t> text, std::int32_t& length) {
    const std::size_t capacity = std::min(static_cast<std::size_t>(std::max(length, 0)), text.size());
    const std::size_t n = std::min(capacity, value.size());
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<unsigned char>(value[i]);
    length = static_cast<std::int32_t>(n);
}

// The characters of a word-array text (length characters, stopping at a NUL).
std::string from_words(std::span<const std::int32_t> words, std::int32_t length) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), words.size());
    std::string text;
    text.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(words[i] & 0xFF);
        if (c == '\0') break;
        text.push_back(c);
    }
    return text;
}

// ---- Block store ---------------------------------------------------------------------

struct Block {
    void* data = nullptr;
    std::size_t size = 0;  // elements
    bool words = true;
};

struct BlockStore {
    std::map<std::int32_t, Block> blocks;
    std::int32_t last_handle = 0;

    ~BlockStore() {
        for (auto& [handle, block] : blocks) std::free(block.data);
    }

    std::int32_t add(Block block) {
        if (last_handle == std::numeric_limits<std::int32_t>::max()) {
            std::free(block.data);
            return 0;
        }
        blocks.emplace(++last_handle, block);
        return last_handle;
    }

    Block* find(std::int32_t handle, bool words) {
        const auto it = blocks.find(handle);
        return (it == blocks.end() || it->second.words != words) ? nullptr : &it->second;
    }

    void remove(std::int32_t handle, bool words) {
        const auto it = blocks.find(handle);
        if (it == blocks.end() || it->second.words != words) return;
        std::free(it->second.data);
        blocks.erase(it);
    }
};

BlockStore& store() {
    static BlockStore s;
    return s;
}

std::int32_t allocate(std::int64_t count, std::size_t element, bool words) {
    if (count <= 0) return 0;
    void* data = std::calloc(static_cast<std::size_t>(count), element);
    if (data == nullptr) return 0;
    return store().add(Block{data, static_cast<std::size_t>(count), words});
}

// ---- Toolkit services and the status cell -------------------------------------------

services::ToolkitServices& toolkit() {
    static services::ToolkitServices bound;
    return bound;
}

std::int32_t& status_cell() {
    static std::int32_t cell = 0;
    return cell;
}

std::string name_text(std::string_view name) { return std::string(services::trim_trailing(name)); }

}  // namespace

// ---- System texts ----------------------------------------------------------------------

void UxUserNameF(std::span<std::int32_t> text, std::int32_t& length) {
    const std::string name = platform::user_name();
    to_words(name.empty() ? std::string(" ") : name, text, length);
}

void UxComputerNameF(std::span<std::int32_t> text, std::int32_t& length) {
    std::string name = platform::computer_name();
    if (name.empty()) name.assign(1, ' ');
    if (name.size() > 50) name.resize(50);
    to_words(name, text, length);
}

void UxCpuTypeF(std::span<std::int32_t> text, std::int32_t& length) {
    to_words(platform::processor_type(), text, length);
}

void UxOsTextF(std::span<std::int32_t> text, std::int32_t& length) { to_words(platform::os_text(), text, length); }

void UxAdapterIdF(std::int32_t& identifier, std::span<const std::int32_t>) {
    identifier = platform::computer_id() & 0x7FFFFFFF;
}

void UxPidF(std::int32_t& pid) { pid = platform::process_id() & 0x7FFFFFFF; }

void UxGetEnvF(std::span<const std::int32_t> name, std::int32_t name_length, std::span<std::int32_t> value,
               std::int32_t& value_length) {
    if (name_length >= 80) {
        value_length = 0;
        return;
    }
    const std::optional<std::string> found = platform::get_env(from_words(name, name_length));
    if (!found) {
        value_length = 0;
        return;
    }
    to_words(*found, value, value_length);
}

void UxAccountF(std::span<std::int32_t>, std::int32_t& length) { length = 0; }

void UxStrError(std::int32_t error_number, std::span<char> text, std::int32_t length) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), text.size());
    const std::string message = platform::error_text(error_number);
    for (std::size_t i = 0; i < n; ++i) text[i] = i < message.size() ? message[i] : '\0';
}

void UxRenameF(std::span<const std::int32_t> old_name, std::int32_t old_length,
               std::span<const std::int32_t> new_name, std::int32_t new_length, std::int32_t& status) {
    if (old_length > 255 || new_length > 255) {
        status = -2;
        return;
    }
    const std::string from = from_words(old_name, old_length);
    const std::string to = from_words(new_name, new_length);
    if (!platform::file_exists(from)) {
        status = 1;
        return;
    }
    if (platform::file_exists(to)) platform::remove_file(to);
    status = platform::rename_file(from, to) == 0 ? 0 : -1;
}

void UxExitF(std::int32_t code) { platform::stop_program(code, "UxExitF"); }

// ---- Argument values ----------------------------------------------------------------------

void UxArgIntF(std::string_view name, std::int32_t& value, std::int32_t& status) {
    status = toolkit().arg_int ? toolkit().arg_int(services::trim_keep_first(name), value) : 1;
}

void UxArgFlagF(std::string_view name, std::int32_t& value, std::int32_t& status) {
    status = toolkit().arg_flag ? toolkit().arg_flag(services::trim_keep_first(name), value) : 1;
}

void UxArgTextF(std::string_view name, std::span<char> text, std::int32_t& status) {
    std::string value;
    status = toolkit().arg_text ? toolkit().arg_text(services::trim_keep_first(name), value) : 1;
    const bool cut = services::copy_padded(text, status == 0 ? std::string_view(value) : std::string_view());
    if (status == 0 && cut) status = -4;
}

// ---- Processes, time and user messages ------------------------------------------------------

void UxSystemF(std::string_view command) {
    const std::string_view text = services::trim_trailing(command);
    if (text.empty()) return;
    platform::run_command(text, false);
}

void UxElapsed(std::int32_t& t) {
    static const std::int64_t start = platform::calendar_seconds();
    const std::int64_t elapsed = 100 * (platform::calendar_seconds() - start);
    t = static_cast<std::int32_t>(elapsed - t);
}

void UxMessageBox(std::int32_t kind, std::string_view text, std::int32_t length) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), text.size());
    const std::string body(services::trim_trailing_white(text.substr(0, n)));
    std::string_view caption;
    switch (kind) {
        case 100: caption = "Information"; break;
        case 101: caption = "Warning"; break;
        case 102: caption = "Error"; break;
        case 110: caption = "Help"; break;
        default: caption = ""; break;
    }
    if (toolkit().message_box) {
        toolkit().message_box(kind, caption, body + "\r\n");
        return;
    }
    // Line mode: standard error, which stays visible even when no log file could be opened.
    std::string out;
    if (kind == 102 && isatty(STDERR_FILENO) == 1) out += '\a';
    if (!caption.empty()) {
        out += caption;
        out += '\n';
    }
    out += body;
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

// ---- Message module from the toolkit ------------------------------------------------------------

void UxErrMsg(const char* text) {
    if (text == nullptr || *text == '\0') return;
    MSGPUT(text);
}

void UxMsgAddC(std::int32_t blanks, const char* text) {
    if (text == nullptr || *text == '\0') return;
    MSGADD(blanks, text);
}

void UxMsgIntC(std::int32_t blanks, std::int32_t value) { MSGINT(blanks, value); }

// ---- Heap blocks -------------------------------------------------------------------------------------

void UxAllocWords(std::int32_t n, std::int32_t& offset) { offset = allocate(n, sizeof(std::int32_t), true); }

void UxReallocWords(std::int32_t n, std::int32_t& offset, std::int32_t& status) {
    if (n <= 0) {
        UxFreeWords(offset);
        status = 0;
        return;
    }
    if (offset == 0) {
        const std::int32_t handle = allocate(n, sizeof(std::int32_t), true);
        status = handle == 0 ? 9999 : 0;
        if (handle != 0) offset = handle;
        return;
    }
    Block* block = store().find(offset, true);
    if (block == nullptr) {
        status = 9999;
        return;
    }
    const auto count = static_cast<std::size_t>(n);
    void* data = std::realloc(block->data, count * sizeof(std::int32_t));
    if (data == nullptr) {
        status = 9999;
        return;
    }
    if (count > block->size) {
        std::memset(static_cast<std::int32_t*>(data) + block->size, 0, (count - block->size) * sizeof(std::int32_t));
    }
    block->data = data;
    block->size = count;
    status = 0;
}

void UxFreeWords(std::int32_t& offset) {
    if (offset == 0) return;
    store().remove(offset, true);
    offset = 0;
}

void UxAllocBytes(std::int32_t size, std::int32_t& offset) { offset = allocate(size, 1, false); }

void UxFreeBytes(std::int32_t& offset) {
    if (offset == 0) return;
    store().remove(offset, false);
    offset = 0;
}

namespace services {

std::span<std::int32_t> word_block(std::int32_t offset) {
    Block* block = store().find(offset, true);
    if (block == nullptr) return {};
    return {static_cast<std::int32_t*>(block->data), block->size};
}

std::span<std::uint8_t> byte_block(std::int32_t offset) {
    Block* block = store().find(offset, false);
    if (block == nullptr) return {};
    return {static_cast<std::uint8_t*>(block->data), block->size};
}

std::int32_t& word_at(std::int32_t offset, std::int64_t index) {
    const std::span<std::int32_t> words = word_block(offset);
    if (index < 1 || static_cast<std::uint64_t>(index) > words.size()) SYSERR("UXWORD");
    return words[static_cast<std::size_t>(index - 1)];
}

std::uint8_t& byte_at(std::int32_t offset, std::int64_t index) {
    const std::span<std::uint8_t> bytes = byte_block(offset);
    if (index < 1 || static_cast<std::uint64_t>(index) > bytes.size()) SYSERR("UXBYTE");
    return bytes[static_cast<std::size_t>(index - 1)];
}

void reset_block_store() {
    for (auto& [handle, block] : store().blocks) std::free(block.data);
    store().blocks.clear();
}

void bind_toolkit_services(ToolkitServices services) { toolkit() = std::move(services); }

void unbind_toolkit_services() { toolkit() = ToolkitServices{}; }

}  // namespace services

// ---- Routines called by name -----------------------------------------------------------------------

void UxFindRoutineF(std::string_view name, services::InstalledRoutine& routine, std::int32_t& status) {
    routine = toolkit().find_routine ? toolkit().find_routine(name_text(name)) : nullptr;
    status = routine == nullptr ? 1 : 0;
}

void UxCallTxtIntF(services::InstalledRoutine routine, std::span<char> text, std::int32_t& value) {
    status_cell() = (routine != nullptr && toolkit().call_text) ? toolkit().call_text(routine, text, &value) : 1;
}

void UxCallTxtF(services::InstalledRoutine routine, std::span<char> text) {
    status_cell() = (routine != nullptr && toolkit().call_text) ? toolkit().call_text(routine, text, nullptr) : 1;
}

void UxCallSixF(services::InstalledRoutine routine, const std::array<std::span<char>, 6>& texts) {
    if (routine == nullptr || !toolkit().call_six) {
        status_cell() = 1;
        return;
    }
    toolkit().call_six(routine, texts);
    status_cell() = 0;
}

void STSCEL(std::int32_t operation, std::int32_t& value) {
    if (operation == 1) {
        value = status_cell();
    } else if (operation == 2) {
        status_cell() = value;
    }
}

namespace {

// The installed routine of that name; none found sets the status cell to 1.
services::InstalledRoutine installed_routine(std::string_view name) {
    services::InstalledRoutine routine = nullptr;
    std::int32_t status = 0;
    UxFindRoutineF(name, routine, status);
    if (status != 0) status_cell() = 1;
    return status == 0 ? routine : nullptr;
}

}  // namespace

void GETVRI(std::string_view name, std::span<char> text, std::int32_t& value) {
    const services::InstalledRoutine routine = installed_routine(name);
    if (routine == nullptr) return;
    UxCallTxtIntF(routine, text, value);
}

void GETVRT(std::string_view name, std::span<char> text) {
    const services::InstalledRoutine routine = installed_routine(name);
    if (routine == nullptr) return;
    UxCallTxtF(routine, text);
}

void GETVRC(std::string_view name, std::span<char> module_name, std::span<char> subtitle, std::span<char> version,
            std::span<char> update, std::span<char> further, std::span<char> date) {
    const std::array<std::span<char>, 6> texts{module_name, subtitle, version, update, further, date};
    const services::InstalledRoutine routine = installed_routine(name);
    if (routine == nullptr) {
        for (const std::span<char>& t : texts) services::blank(t);
        return;
    }
    UxCallSixF(routine, texts);
}

void GETVRS(std::string_view routine_name, std::string_view kind, std::span<char> text) {
    std::string module_name(20, ' '), subtitle(255, ' '), version(20, ' '), update(20, ' '), further(100, ' '),
        date(20, ' ');
    GETVRC(routine_name, module_name, subtitle, version, update, further, date);
    const char letter = kind.empty() ? ' ' : kind[0];
    switch (letter) {
        case 'P': services::copy_padded(text, module_name); break;
        case 'S': services::copy_padded(text, subtitle); break;
        case 'V': services::copy_padded(text, version); break;
        case 'I': services::copy_padded(text, update); break;
        case 'R': services::copy_padded(text, further); break;
        case 'D': services::copy_padded(text, date); break;
        default: services::copy_padded(text, "Error in GETVRS"); break;
    }
}

std::optional<std::string> UxVersionText(const char* routine_name, const char* item_name) {
    if (routine_name == nullptr || item_name == nullptr) return std::nullopt;
    services::InstalledRoutine routine = nullptr;
    std::int32_t status = 0;
    UxFindRoutineF(routine_name, routine, status);
    if (status != 0) return std::nullopt;
    std::string text(255, ' ');
    GETVRS(routine_name, item_name, text);
    return std::string(services::trim_trailing(text));
}

void UxStrMatchF(std::string_view text, std::string_view pattern, std::int32_t mode, std::int32_t& result) {
    if (!toolkit().str_match) {
        result = -99;
        return;
    }
    result = toolkit().str_match(services::trim_trailing(text), services::trim_trailing(pattern), mode);
}
