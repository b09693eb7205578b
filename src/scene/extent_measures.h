#pragma once

// Until the glTF writer names it where it stands now.
#include "geometry/extent_measures.h"
