#pragma once

#include "scene/scene_writer.h"
#include "base/survey_result.h"

namespace vorn {

void write_declarations_block(SceneWriter& scene, const SurveyResult& survey);

}  // namespace vorn
