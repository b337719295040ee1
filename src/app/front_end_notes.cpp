/*
 * Writes each note to standard error as one prefixed line.
 */
#include "app/front_end_notes.h"

#include <cstdio>

namespace citydrive {

void FrontEndNote(const std::string& text) {
    std::fprintf(stderr, "[front end] %s\n", text.c_str());
}

}  // namespace citydrive
