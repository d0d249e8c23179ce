// response/graphs/matrix_graph.hpp
//
// The global matrix graph of the DISPLAY command: chosen terms of the 6 by 6 added-
// mass, potential-damping or total-damping matrix of bodies (or of the coupling of
// two bodies) against frequency, wave period or wave length, one curve per
// selection and term, in the open graph display.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// SELECTIONS name a body or a pair of bodies "A-B" of the body list (none: one pass
// with a blank matrix key); KIND is "ADDMASS", "POTENTIA" or "DAMPING"; a term is the
// row times 10 plus the column. STATUS 0, or -1 when no term was drawn or the drawing
// failed; terms that cannot be drawn are reported and leave the status as it is.
void DISMAT(std::int32_t NSEL, std::span<const std::string> SELECTIONS, std::string_view KIND, std::int32_t NTERM,
            std::span<const std::int32_t> TERMS, std::int32_t& STATUS);
