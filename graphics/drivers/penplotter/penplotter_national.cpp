// graphics/drivers/penplotter/penplotter_national.cpp
//
// National characters of the pen plotter's labels. The package's texts use the ISO 646
// national positions (# $ @ [ \ ] ^ ` { | } ~) for the letters of the requested national
// set; the pen plotter's sets 0..10 are ASCII and the ISO 646 versions of Norway (1),
// Sweden (2), Germany (3), France (4), the United Kingdom (5), Italy (6), Spain (7),
// Portugal (8), Norway (9) and Swedish names (10), the package's national sets 2..11
// (graphics/drivers/national_sets.hpp holds their characters).
//
// Plotters with the ISO 7-bit sets (the 7475 and later, and a 7440 that draws arcs)
// select the national set with CS and draw the national positions themselves: the
// character goes out as it is. The older plotters' sets do not follow the ISO layouts,
// so there a national letter is made of its base letter, a backspace (which a label
// executes) and a mark from the characters every HP-GL 7-bit set shares: '"' for the
// diaeresis, ',' for the cedilla, '/' for the stroke; a letter whose mark they lack is
// written as its base letter, and a sign with no letter behind it as the nearest
// common character.
//
// The table's source: the ISO 646 national versions (as above) and the decomposition
// of the Latin-1 letters into base letter and mark.
#include <array>

#include "graphics/drivers/national_sets.hpp"
#include "graphics/drivers/penplotter/penplotter_state.hpp"

namespace {

constexpr std::int32_t kBackspace = 8;

// A Latin-1 character of the national sets as the older plotters write it.
struct Composed {
    std::int32_t character;  // Latin-1 code
    char base;
    char mark;  // 0: none
};

constexpr std::array<Composed, 36> kComposed = {{
    {161, '!', 0},   {163, 'L', '-'}, {164, 'o', 0},   {167, 'S', 0},   {168, '"', 0},   {175, '-', 0},
    {176, 'o', 0},   {191, '?', 0},   {195, 'A', 0},   {196, 'A', '"'}, {197, 'A', 0},   {198, 'A', 0},
    {199, 'C', ','}, {201, 'E', 0},   {209, 'N', 0},   {213, 'O', 0},   {214, 'O', '"'}, {216, 'O', '/'},
    {220, 'U', '"'}, {223, 's', 0},   {224, 'a', 0},   {227, 'a', 0},   {228, 'a', '"'}, {229, 'a', 0},
    {230, 'a', 0},   {231, 'c', ','}, {232, 'e', 0},   {233, 'e', 0},   {236, 'i', 0},   {241, 'n', 0},
    {242, 'o', 0},   {245, 'o', 0},   {246, 'o', '"'}, {248, 'o', '/'}, {249, 'u', 0},   {252, 'u', '"'},
}};

}  // namespace

void pen_label_character(std::int32_t c) {
    PenPlotterState& d = pen_state();
    auto& out = d.out;
    const std::int32_t set = d.charSetReq;
    if (d.isoSets || set < 1 || set > 10) {
        out.put(c);
        return;
    }
    const std::int32_t character = graphics::national_character(c, set + 1);
    if (character == c) {
        out.put(c);
        return;
    }
    for (const Composed& k : kComposed) {
        if (k.character != character) continue;
        out.put(k.base);
        if (k.mark != 0) {
            out.put_raw(kBackspace);
            out.put(k.mark);
        }
        return;
    }
    out.put(c);
}
