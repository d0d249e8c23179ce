// drawing/device_list.cpp
//
// The candidates of the device list, its building by the package's driver inquiry,
// and the five requests of GRDVCE.
#include "drawing/device_list.hpp"

#include <algorithm>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/device_management.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// The list is created at the first call and lives until the program ends, so references to it stay
// valid. A reset assigns new contents to the same object and does not move it.
KoltraDeviceList& device_list() {
    static KoltraDeviceList list;
    return list;
}

// Also clears the mark that the screen replacement was reported, so that message can appear again.
void reset_device_list() { device_list() = KoltraDeviceList{}; }

}  // namespace drawing

namespace {
constexpr std::int32_t kScreenDevice = 72;
constexpr std::int32_t kDummyDevice = 1;
constexpr std::string_view kScreenReplaced = "The graphics window is not available in line mode; DUMMY is used.";
constexpr std::string_view kNothingShown = "The display device is DUMMY: nothing is shown in the graphics window.";
constexpr std::string_view kHowToShow = "To show them: SET DISPLAY ON WINDOWS SCREEN (Set, Display, WINDOWS).";
}  // namespace

// Asks through GRDVCE instead of reading the list, because that builds the list if nobody has done
// so yet. Only status 1, an offered display device, keeps the screen; the message is given once,
// but DUMMY is returned each time.
std::int32_t drawing::display_device_in_use(std::int32_t stored) {
    if (stored != kScreenDevice) return stored;
    // The name itself is not used, but DEVICE-NAME refuses empty arrays and writes its answer into
    // the element at the length it finds there.
    std::array<std::string, 1> names{std::string(kDeviceNameLength, ' ')};
    std::array<std::int32_t, 1> numbers{stored};
    std::int32_t count = 0, status = 0;
    GRDVCE("DEVICE-NAME", names, numbers, 1, count, status);
    if (status == 1) return stored;
    KoltraDeviceList& d = device_list();
    if (!d.screen_replacement_said) {
        MSGPUT(kScreenReplaced);
        MSGUSE(1);
        d.screen_replacement_said = true;
    }
    return kDummyDevice;
}

void drawing::report_display_on_dummy(std::int32_t device) {
    if (device != kDummyDevice) return;
    std::int32_t present = 0;
    // Asks for the driver itself and not for the list entry. Without a screen driver the advice
    // below could not be followed, so nothing is said.
    INQDRV(kScreenDevice, present);
    if (present != 1) return;
    MSGPUT(kNothingShown);
    MSGPUT(kHowToShow);
    MSGUSE(1);
}

using namespace drawing;

namespace {

// A candidate: name (blank: never offered), device number and the number given to
// the driver inquiry (the full number of a display device, the device type, number
// modulo 100, of a plot device).
struct Candidate {
    std::string_view name;
    std::int32_t number;
    std::int32_t inquiry;
};
// The order matters: the first candidate with a driver becomes the default, so the screen goes
// ahead of DUMMY.
constexpr std::array<Candidate, 2> kDisplayCandidates = {{{"WINDOWS", 72, 72}, {"DUMMY", 1, 1}}};
// Here too the first one present becomes the default. The inquiry number is the device number
// modulo 100, as in 335 and 35. The two blank names are never offered, so at most seven plot
// devices appear.
constexpr std::array<Candidate, 9> kPlotCandidates = {{
    {"BREXO-NEUTRAL", 13, 13},
    {"POSTSCRIPT", 90, 90},
    {"HPGL-7550", 80, 80},
    {"WINDOWS-PRINTER", 6, 6},
    {"HPGL-2", 93, 93},
    {"LN03-PLUS", 87, 87},
    {"", 235, 35},
    {"CGM-BINARY", 335, 35},
    {"", 435, 35},
}};
constexpr std::string_view kUnknown = "UNKNOWN";
// Lies above every position a search can return, as the longer list has nine places; it therefore
// marks that nothing has been looked up since building.
constexpr std::int32_t kPositionAfterBuilding = 10;

using Name = std::array<char, kDeviceNameLength>;

// Offers the candidates whose driver is present, packed to the front.
template <std::size_t N, std::size_t M>
std::int32_t offer(const std::array<Candidate, N>& candidates, std::array<Name, M>& names,
                   std::array<std::int32_t, M>& numbers) {
    std::size_t count = 0;
    for (const Candidate& c : candidates) {
        // The test against M keeps a longer candidate table from writing past the list's arrays.
        if (c.name.empty() || count >= M) continue;
        std::int32_t present = 0;
        INQDRV(c.inquiry, present);
        if (present != 1) continue;
        services::copy_padded(names[count], c.name);
        numbers[count] = c.number;
        // Advances only for a device that is offered, so names and numbers stay in step without
        // gaps: if WINDOWS has no driver, DUMMY takes the first place.
        ++count;
    }
    return static_cast<std::int32_t>(count);
}

void build() {
    KoltraDeviceList& d = device_list();
    // Has to come first, because the offers below depend on which drivers the inquiry finds.
    graphics::install_drivers();
    d.display_count = offer(kDisplayCandidates, d.display_names, d.display_numbers);
    d.display_default = d.display_count > 0 ? d.display_numbers[0] : 0;
    d.plot_count = offer(kPlotCandidates, d.plot_names, d.plot_numbers);
    d.plot_default = d.plot_count > 0 ? d.plot_numbers[0] : 0;
    d.built = true;
    d.last_position = kPositionAfterBuilding;
}

std::string_view name_of(const Name& name) { return services::trim_trailing(std::string_view(name.data(), name.size())); }

void put_name(std::string& target, std::string_view name) {
    // The target keeps its length, so the caller's element decides how much of the name fits: six
    // characters receive WINDOW.
    services::copy_padded(std::span<char>(target.data(), target.size()), name);
}

// Position (1-based) of the number among the first count numbers, 0 when absent.
template <std::size_t M>
std::int32_t position_of(const std::array<std::int32_t, M>& numbers, std::int32_t count, std::int32_t number) {
    // Looks only at the filled places. Those behind them hold 0, and a search for 0 must not find
    // them.
    for (std::int32_t i = 0; i < count; ++i)
        if (numbers[static_cast<std::size_t>(i)] == number) return i + 1;
    return 0;
}

template <std::size_t M>
void list_request(const std::array<Name, M>& names, const std::array<std::int32_t, M>& numbers, std::int32_t offered,
                  std::int32_t default_number, std::span<std::string> out_names, std::span<std::int32_t> out_numbers,
                  std::int32_t capacity, std::int32_t& count, std::int32_t& status) {
    // The number copied is limited by the capacity, the devices offered and both output arrays; a
    // negative capacity counts as 0. With five offered and a capacity of 3, three are copied and
    // the status is -1, so the caller still gets the first part.
    const std::size_t copied = std::min({static_cast<std::size_t>(std::clamp(capacity, 0, offered)), out_names.size(),
                                         out_numbers.size()});
    for (std::size_t i = 0; i < copied; ++i) {
        put_name(out_names[i], name_of(names[i]));
        out_numbers[i] = numbers[i];
    }
    count = static_cast<std::int32_t>(copied);
    if (capacity < offered) {
        status = -1;
        return;
    }
    // Searches just the copied part, so a positive status points into the caller's arrays unless
    // nothing was copied: an empty list also answers 1, and the count has to be looked at first.
    const std::int32_t position = position_of(numbers, count, default_number);
    status = position > 0 ? position : 1;
}

template <std::size_t M>
void default_request(const std::array<Name, M>& names, const std::array<std::int32_t, M>& numbers,
                     std::int32_t offered, std::int32_t& default_number, std::span<std::string> out_names,
                     std::span<std::int32_t> out_numbers, std::int32_t& status) {
    if (out_names.empty() || out_numbers.empty()) {
        status = -2;
        return;
    }
    // The default is a reference into the list, so a new number holds for later requests too. It
    // is stored before it is looked up: a number that is not offered answers -2 and remains the
    // default. A number of 0 or less only asks for the present one.
    if (out_numbers[0] > 0) default_number = out_numbers[0];
    out_numbers[0] = default_number;
    const std::int32_t position = position_of(numbers, offered, default_number);
    if (position == 0) {
        put_name(out_names[0], kUnknown);
        status = -2;
        return;
    }
    device_list().last_position = position;
    put_name(out_names[0], name_of(names[static_cast<std::size_t>(position - 1)]));
    status = 0;
}

void name_request(std::span<std::string> out_names, std::span<std::int32_t> out_numbers, std::int32_t& status) {
    KoltraDeviceList& d = device_list();
    if (out_names.empty() || out_numbers.empty()) {
        status = -3;
        return;
    }
    const std::int32_t number = out_numbers[0];
    // Display devices are searched first. The position is kept without saying which list it
    // belongs to, and an unknown number leaves the earlier position as it was.
    if (const std::int32_t p = position_of(d.display_numbers, d.display_count, number); p > 0) {
        d.last_position = p;
        put_name(out_names[0], name_of(d.display_names[static_cast<std::size_t>(p - 1)]));
        status = 1;
    } else if (const std::int32_t q = position_of(d.plot_numbers, d.plot_count, number); q > 0) {
        d.last_position = q;
        put_name(out_names[0], name_of(d.plot_names[static_cast<std::size_t>(q - 1)]));
        status = 2;
    } else {
        put_name(out_names[0], kUnknown);
        status = -3;
    }
}

}  // namespace

void GRDVCE(std::string_view request, std::span<std::string> names, std::span<std::int32_t> numbers,
            std::int32_t capacity, std::int32_t& count, std::int32_t& status) {
    KoltraDeviceList& d = device_list();
    // Runs ahead of the keyword test, so even an unknown request builds the list. The count is
    // written by the two list requests only; the others leave the caller's value alone.
    if (!d.built) build();
    const std::string_view r = services::trim_trailing(request);
    if (r == "DISPLAY-LIST") {
        list_request(d.display_names, d.display_numbers, d.display_count, d.display_default, names, numbers, capacity,
                     count, status);
    } else if (r == "HARDCOPY-LIST") {
        list_request(d.plot_names, d.plot_numbers, d.plot_count, d.plot_default, names, numbers, capacity, count,
                     status);
    } else if (r == "DISPLAY-DEFAULT") {
        default_request(d.display_names, d.display_numbers, d.display_count, d.display_default, names, numbers,
                        status);
    } else if (r == "HARDCOPY-DEFAULT") {
        default_request(d.plot_names, d.plot_numbers, d.plot_count, d.plot_default, names, numbers, status);
    } else if (r == "DEVICE-NAME") {
        name_request(names, numbers, status);
    } else {
        status = -99;
    }
}
