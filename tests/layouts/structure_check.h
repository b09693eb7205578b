#pragma once

#include <string>

#include "layouts/run_context.h"

namespace vorn::testing {

// Checks the structure of POV-Ray or PolyRay scene text and returns what is
// wrong ("" when it is sound). Comments ("//" to the line end) are passed
// over. Every brace closes one that was opened before it, and none is left
// open. PolyRay: inside every object, the member objects form one sum, with
// a "+" between each two of them and none after the last; a "+" anywhere
// else is wrong too.
std::string check_scene_structure(const std::string& text, Target target);

}  // namespace vorn::testing
