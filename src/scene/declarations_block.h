/*
 * Declares the step that writes a target's declarations ahead of its scene data.
 */
#pragma once

#include "base/survey_result.h"
#include "scene/scene_writer.h"

namespace vorn {

void write_declarations_block(SceneWriter& scene, const SurveyResult& survey);

}  // namespace vorn
