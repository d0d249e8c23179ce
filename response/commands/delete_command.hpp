// response/commands/delete_command.hpp
//
// PCDELF, the DELETE command of the response-statistics part. One routine serves
// every kind of object: the kind is found from its code in the action text ("LTR+RVa"
// long-term responses, "LTR+Sla" long-term slamming, "RCS" cross spectra, "RSp"
// response spectra, "RVa" response variables, "STR" short-term responses, "SPP"
// specific points, "WSP" wave spectra, "Wor" workability analyses, "LTF" long-term
// fatigue), searched in that order. The update empties the selection; the fill
// lists the objects of the kind under "Name" (names) or, when the dialog has no
// "Name", under "Numb" (the numbers of numbered spectra); the accept deletes each
// selected object through RSDELF and reports each deletion.
//
// Response and cross spectra are deleted only from the top of their numbering: the
// selection must run in steps of one up to the data set's highest number, else the
// accept is refused and nothing is deleted. Specific points and wave spectra live
// in the COMMON area and are deleted there whichever data set is current.
//
// Answers 0 (done, also when some deletions failed; an action text without an
// object code) or 1 (refused: nothing selected, nothing to list, a toolkit exchange
// that failed, an illegal firing point). The one state kept between calls is the
// deletion flag: after an accept, the next fill that finds nothing answers 0 once,
// without the message, so that the dialog closes quietly after its last object.
#pragma once
#include <cstdint>
#include <string_view>

void PCDELF(std::string_view ACTION, std::int32_t& STATUS);

namespace response {
// Clears the deletion flag (a new program state, tests).
void reset_delete_command();
}  // namespace response
